/*
 * Holds the menu bar as fixed tables and works out which parts of it a user may see and use. The
 * tables are built once and never change; a MenuState is a separate copy of their visible and
 * enabled flags, keyed by object name. For a non-administrator the state starts from the design,
 * loses its restricted items and then regains the ones the rights rows grant. Rights are matched
 * by menu code and everything else by name, so both kinds of string must stay in step with the
 * tables.
 */
#include "core/MenuRights.h"

namespace qv {

namespace {

// Names must be unique over all menus, separators included, because MenuState keys its flags by
// name alone and a second item of the same name would overwrite the first one's flags.
QList<MenuItem> buildItems()
{
    using O = MenuOpen;
    const auto w = O::Window;
    const auto d = O::Dialog;
    // Captions go through fromUtf8 because they hold Thai text; the other strings are plain ASCII,
    // for which fromLatin1 is enough.
    auto item = [](const char* section, const char* name, const char* caption, const char* code,
                   MenuOpen opens, bool visible = true, bool enabled = true) {
        return MenuItem{QString::fromLatin1(section), QString::fromLatin1(name), QString::fromUtf8(caption),
                        QString::fromLatin1(code), opens, visible, enabled};
    };
    // The empty code keeps separators out of the reach of rights rows, and MenuOpen::None is what
    // isSeparator tests.
    auto line = [&](const char* section, const char* name, bool visible = true) {
        return item(section, name, "-", "", O::None, visible);
    };
    const char* t = "transaction_section";
    const char* m = "maindata_of_system";
    const char* r = "report_section";
    const char* u = "utility_section";
    const char* a = "Menu_Admin";
    const char* x = "exit_section";
    // The list order is the menu order and need not follow the codes: "03.21" stands between
    // "03.16" and "03.19". An item can be moved freely, but changing its code cuts it off from the
    // rights rows stored under the old one.
    return {
        item(t, "purchase_press", "รายการซื้อสินค้า", "02.01", w),
        item(t, "return_press", "รายการส่งคืนสินค้า (ใบลดหนี้เจ้าหนี้)", "02.02", w),
        item(t, "pos_sales_press", "รายการขายสินค้า-Pos", "02.02.01", w),
        item(t, "sales_press", "รายการขายสินค้า-Back Office", "02.03", w),
        item(t, "receive_press", "รายการรับคืนสินค้า (ใบลดหนี้ลูกหนี้)", "02.04", w),
        item(t, "debit_note_section", "รายการใบวางบิล", "02.05", w),
        item(t, "venderpaid_section", "รายการชำระหนี้ให้เจ้าหนี้", "02.06", w),
        item(t, "custompaid_section", "รายการรับชำระหนี้จากลูกหนี้", "02.07", w),
        item(t, "quotation_section", "จัดทำใบเสนอราคาลูกค้า", "02.08", w),
        item(t, "customer_request", "สอบถามยอดขายลูกค้า", "02.09", w),

        item(m, "group_of_product", "ข้อมูลหลักกลุ่มสินค้า", "01.01", w),
        item(m, "product_detail", "ข้อมูลหลักสินค้า", "01.02", w),
        item(m, "vender_detail", "ข้อมูลหลักผู้ขายสินค้า", "01.03", w),
        item(m, "customer_detail", "ข้อมูลหลักลูกค้า", "01.04", w),

        item(r, "BarcodeRepPrint", "พิมพ์สติ๊กเกอร์บาร์โค๊ด", "03.01", w),
        item(r, "Catalog_Print_Item", "Catalog สินค้า", "03.02", w),
        line(r, "RepLine0"),
        item(r, "dailysales_report", "รายงานสรุปยอดขาย-แยกตามสินค้า", "03.03", w),
        item(r, "customer_summary_sales", "รายงานสรุปยอดขาย-แยกตามลูกค้า", "03.04", w),
        item(r, "ProductSaleStatRep", "รายงานสรุปยอดขาย-อันดับยอดขายสินค้า", "03.05", w),
        line(r, "RepLine1"),
        item(r, "product_purchase_report", "รายงานสรุปยอดซื้อ-แยกตามสินค้า", "03.06", w),
        item(r, "vender_purchase_report", "รายงานสรุปยอดซื้อ-แยกตามร้านค้า", "03.07", w),
        line(r, "RepLine2"),
        item(r, "vender_paid_summary", "รายงานสรุปการชำระหนี้เจ้าหนี้", "03.08", w),
        item(r, "customer_receive_summary", "รายงานสรุปการรับชำระหนี้ลูกหนี้", "03.09", w),
        item(r, "vender_balance", "รายงานสรุปยอดคงเหลือเจ้าหนี้", "03.10", w),
        item(r, "customer_balance", "รายงานสรุปยอดคงเหลือลูกหนี้", "03.11", w),
        line(r, "RepLine3"),
        item(r, "profit_byproduct_summary", "รายงานสรุปยอดกำไร/ขาดทุน-แยกตามสินค้า", "03.12", w),
        item(r, "profit_bybill_section", "รายงานสรุปยอดกำไร/ขาดทุน-แยกตามบิลขาย", "03.13", w),
        line(r, "RepLine4"),
        item(r, "stock_onhand_bycode", "รายงานยอดคงเหลือสินค้า-เรียงตามรหัส", "03.14", w),
        item(r, "onhand_stock_byname", "รายงานยอดคงเหลือสินค้า-เรียงตามชื่อ", "03.15", w),
        item(r, "stock_onhand_bytype", "รายงานยอดคงเหลือสินค้า-แยกกลุ่มสินค้า", "03.16", w),
        item(r, "ReOrderStockRep_Item", "รายงานสินค้าถึงจุดสั่งซื้อ", "03.21", w),
        line(r, "RepLine5"),
        item(r, "ReturnSale_rep", "รายงานรับคืนสินค้า", "03.19", w),
        item(r, "NoMoveProductSale_Rep", "รายงานสินค้าไม่เคลื่อนไหว", "03.20", w),
        line(r, "RepLine6"),
        item(r, "CustomerListRep_Item", "รายงานรายชื่อลูกค้า", "03.17", w),
        item(r, "SupplyListRep_Item", "รายงานรายชื่อผู้จำหน่าย", "03.18", w),
        line(r, "RepLine7"),
        item(r, "SpecialRep1_Item", "รายงานยอดขายลูกค้า (พิเศษ)", "", w),
        item(r, "SpecialRep2_Item", "รายงานยอดขายหมวดหมู่ (พิเศษ)", "", w),
        item(r, "SpecialRep3_Item", "รายงานกำไรขาดทุน (พิเศษ)", "", w),

        item(u, "printer_setup", "เปลี่ยนเครื่องพิมพ์", "", d, false),
        item(u, "RepairDatabaseItem", "ซ่อมแซมฐานข้อมูล", "", d, false),
        item(u, "backup_system", "สำรองข้อมูลระบบ", "", w, false),
        item(u, "byname_util", "ตารางราคาทุน/ขาย/คงเหลือสินค้า-เรียงตามชื่อสินค้า", "", w, false, false),
        item(u, "bycode_util", "ตารางราคาทุน/ขาย/คงเหลือสินค้า-เรียงตามรหัสสินค้า", "", w, false, false),
        line(u, "ToolLine1", false),
        item(u, "PriceList_Request_Item", "สอบถามราคาสินค้า", "04.04", w),
        item(u, "vender_cost_util", "ตารางราคาซื้อสินค้าจากผู้จำหน่าย", "04.05", w),

        item(a, "digit_qty_setting", "กำหนดจำนวนหลักรหัสต่าง ๆ", "", w),
        item(a, "del_process", "ลบข้อมูลออกจากระบบ", "", w),
        item(a, "UserProfile_Item", "แฟ้มผู้ใช้งานในระบบ", "", w),

        item(x, "AboutItem", "About", "", d),
        item(x, "exit_command", "จบการทำงาน", "", O::EndProgram),
    };
}

// The items without a code that a non-administrator starts without.
const char* const kOffWithoutCode[] = {"printer_setup", "RepairDatabaseItem", "backup_system"};
// The special reports and their separator, hidden from non-administrators.
const char* const kHiddenForUsers[] = {"RepLine7", "SpecialRep1_Item", "SpecialRep2_Item", "SpecialRep3_Item"};

} // namespace

// These names must match the section strings used in buildItems and the "Menu_Admin" that
// menuStateForUser hides.
const QList<MenuSection>& menuSections()
{
    static const QList<MenuSection> sections = {
        {QStringLiteral("transaction_section"), QString::fromUtf8("รายการประจำวัน"), true},
        {QStringLiteral("maindata_of_system"), QString::fromUtf8("ข้อมูลหลัก"), true},
        {QStringLiteral("report_section"), QString::fromUtf8("รายงาน"), true},
        {QStringLiteral("utility_section"), QString::fromUtf8("อรรถประโยชน์"), false},
        {QStringLiteral("Menu_Admin"), QStringLiteral("Admin"), true},
        {QStringLiteral("exit_section"), QString::fromUtf8("ออกจากโปรแกรม"), true},
    };
    return sections;
}

// The list is built at the first call and lives until the program ends, which is what lets
// findMenuItem return pointers into it.
const QList<MenuItem>& menuItems()
{
    static const QList<MenuItem> items = buildItems();
    return items;
}

// Compares names with case and gives nullptr for an unknown name, so the caller must test the
// result. The pointer refers to the shared table and must not be deleted.
const MenuItem* findMenuItem(const QString& name)
{
    for (const MenuItem& item : menuItems())
        if (item.name == name)
            return &item;
    return nullptr;
}

// Each call builds a fresh state, so changing one user's state leaves the tables and other states
// untouched.
MenuState MenuState::design()
{
    MenuState state;
    for (const MenuSection& s : menuSections())
        state.sections_.insert(s.name, s.designVisible);
    for (const MenuItem& item : menuItems())
        state.items_.insert(item.name, ItemState{item.designEnabled, item.designVisible});
    return state;
}

bool MenuState::itemEnabled(const QString& name) const
{
    const auto it = items_.constFind(name);
    return it != items_.cend() && it->enabled;
}

bool MenuState::itemVisible(const QString& name) const
{
    const auto it = items_.constFind(name);
    return it != items_.cend() && it->visible;
}

bool MenuState::sectionVisible(const QString& name) const
{
    return sections_.value(name, false);
}

// An unknown name is ignored and not inserted, so the state keeps exactly the names of the tables
// and a misspelt name has no effect and gives no error. The two setters below work the same way.
void MenuState::setItemEnabled(const QString& name, bool enabled)
{
    const auto it = items_.find(name);
    if (it != items_.end())
        it->enabled = enabled;
}

void MenuState::setItemVisible(const QString& name, bool visible)
{
    const auto it = items_.find(name);
    if (it != items_.end())
        it->visible = visible;
}

void MenuState::setSectionVisible(const QString& name, bool visible)
{
    const auto it = sections_.find(name);
    if (it != sections_.end())
        *it = visible;
}

// Coded items are found by their code, so a new coded item is covered without a change here; an
// item without a code is affected only if one of the two name lists holds it. The uncoded items of
// the Admin menu are in neither list, as menuStateForUser hides that menu as a whole.
void turnMenuOff(MenuState& state)
{
    for (const MenuItem& item : menuItems())
        if (!item.code.isEmpty())
            state.setItemEnabled(item.name, false);
    for (const char* name : kOffWithoutCode)
        state.setItemEnabled(QString::fromLatin1(name), false);
    for (const char* name : kHiddenForUsers)
        state.setItemVisible(QString::fromLatin1(name), false);
}

// The test for an empty code matters because uncoded items all share the empty string: a rights
// row with an empty menu code and flag 1 would otherwise enable every one of them, printer_setup
// and RepairDatabaseItem included.
void turnMenu(MenuState& state, const QString& code, qint64 allowFlag)
{
    if (allowFlag != 1 || code.isEmpty())
        return;
    // Codes are compared as whole texts, so a right for "02.02" enables return_press but not
    // pos_sales_press, whose code is "02.02.01". The loop does not stop at a match, so items
    // sharing a code would be enabled together.
    for (const MenuItem& item : menuItems())
        if (item.code == code)
            state.setItemEnabled(item.name, true);
}

// Since a row can only enable, neither order nor duplicates matter: rows for "02.01" with flags 1
// and 0 leave purchase_press enabled whichever comes first.
void applyUserRights(MenuState& state, const std::vector<MenuRight>& rights)
{
    for (const MenuRight& right : rights)
        turnMenu(state, right.menuCode, right.allowFlag);
}

// The rights must come after turnMenuOff, which would otherwise disable what they had just
// granted. With a single row "03.05" and flag 1, ProductSaleStatRep ends up enabled and the other
// coded items stay disabled; with no rows at all, every coded item stays disabled.
MenuState menuStateForUser(bool isAdmin, const std::vector<MenuRight>& rights)
{
    MenuState state = MenuState::design();
    if (isAdmin)
        return state;
    turnMenuOff(state);
    state.setSectionVisible(QStringLiteral("Menu_Admin"), false);
    applyUserRights(state, rights);
    return state;
}

} // namespace qv
