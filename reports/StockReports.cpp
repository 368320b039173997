// The stock reports: on hand by code, by name and of one group, the
// catalogue, the reorder list and the products without sales.

#include "reports/ReportDescription.h"

#include "core/AppState.h"
#include "core/DateText.h"
#include "core/report/Formula.h"
#include "core/TypedNumber.h"
#include "core/report/ReportError.h"

namespace qv {

namespace {

const QString kGroupCaption = QStringLiteral("กลุ่ม : ");

// Common base of the three on-hand reports. `selection` is added straight after "FROM product", so
// it has to begin with a space (inside the brackets, if it has them) and brings its own WHERE and
// ORDER BY.
ReportDescription onHand(const char* name, const char* item, const QString& heading, const QString& selection)
{
    ReportDescription d;
    d.menuItem = QLatin1String(item);
    d.dialog.objectName = QLatin1String(name);
    d.dialog.heading = heading;
    d.windowTitle = QStringLiteral("รายงานสินค้าคงเหลือ");
    d.drops = QStringList{QStringLiteral("reptemp")};
    d.staging = QStringList{QStringLiteral("CREATE TABLE {reptemp} SELECT Code, Name, Unit, Qty, uCost FROM product")
                            + selection};
    d.hideCost = true;
    d.formulas = QStringList{QStringLiteral("OrgName")};
    d.layouts = {{QStringLiteral("_OnHand.Rpt"), columnList("Code Name Unit Qty uCost"), {}}};
    return d;
}

// Starts from onHand and overrides what differs. Its group condition stands without brackets, so
// this report is always for one group; the by-name report puts the same condition in brackets.
ReportDescription onHandByType()
{
    ReportDescription d = onHand("FrmOnhandType", "stock_onhand_bytype", QStringLiteral("รายงานยอดคงเหลือสินค้า(กลุ่ม)"),
                                 QStringLiteral(" WHERE GCode = {code} ORDER BY Code"));
    d.windowTitle = QStringLiteral("รายงานสินค้าคงเหลือแยกกลุ่ม");
    d.dialog.codeKind = 1;
    d.dialog.codeBox = ReportDialogSpec::CodeBox::PickOnly;
    // This replaces the list set by onHand, so OrgName has to be named again.
    d.formulas = QStringList{QStringLiteral("xHead"), QStringLiteral("OrgName")};
    // The head names the group chosen: "(code-name)".
    d.before = [](ReportStep& step) {
        // With code text 01 and label Drinks the head reads "(01-Drinks)".
        const QString head = QLatin1Char('(') + step.in.codeText + QLatin1Char('-') + step.in.codeLabel + QLatin1Char(')');
        step.formulas.insert(QStringLiteral("xHead"), report::textFormula(QStringLiteral("xHead"), head, false));
    };
    return d;
}

// One staging serves two layouts with the same columns; only the template differs. The rows are
// staged by group and product code for both, so a name order cannot come from this statement. The
// inner join leaves out products whose gcode has no productgroup record.
ReportDescription catalog()
{
    ReportDescription d;
    d.menuItem = QStringLiteral("Catalog_Print_Item");
    d.dialog.objectName = QStringLiteral("FrmCatalog");
    d.dialog.heading = QStringLiteral("แค๊ตตาล็อกสินค้า");
    d.dialog.codeKind = 1;
    d.dialog.codeCaption = kGroupCaption;
    d.dialog.codeBox = ReportDialogSpec::CodeBox::TextArray;
    d.dialog.checkCaption = QStringLiteral("เรียงตามชื่อ");
    d.windowTitle = QStringLiteral("รายงาน Catalog สินค้า");
    d.drops = QStringList{QStringLiteral("reptemp")};
    d.staging = QStringList{QStringLiteral(
        "CREATE TABLE {reptemp} SELECT product.gcode, productgroup.name AS gname, product.code, product.name, "
        "product.unit, product.price, product.price2, product.price3, product.price4, product.ucost FROM product "
        "INNER JOIN productgroup ON product.gcode = productgroup.code[[ WHERE product.gcode = {code}]] "
        "ORDER BY product.gcode, product.code")};
    d.formulas = QStringList{QStringLiteral("OrgName"), QStringLiteral("OrgAddress")};
    const QStringList columns = columnList("gcode gname code name unit price price2 price3 price4 ucost");
    d.layouts = {{QStringLiteral("_Catalog.Rpt"), columns, {}}, {QStringLiteral("_CatalogName.Rpt"), columns, {}}};
    d.silentErrors = {report::kErrCancelled};
    return d;
}

// Lists products at or below their reorder point. With MinQty 5, a quantity of 5 or 4 is listed
// and 6 is not. MinQty 0 means the product is left out, even at quantity 0 or below. The bracketed
// group condition starts with AND because a WHERE already stands before it.
ReportDescription reorder()
{
    ReportDescription d;
    d.menuItem = QStringLiteral("ReOrderStockRep_Item");
    d.dialog.objectName = QStringLiteral("FrmReOrderStock");
    d.dialog.heading = QStringLiteral("รายงานสินค้าถึงจุดสั่งซื้อ");
    d.dialog.codeKind = 1;
    d.dialog.codeCaption = kGroupCaption;
    d.dialog.codeBox = ReportDialogSpec::CodeBox::TextArray;
    d.windowTitle = QStringLiteral("รายงานสินค้าถึงจุดสั่งซื้อ");
    d.drops = QStringList{QStringLiteral("reptemp")};
    d.staging = QStringList{QStringLiteral(
        "CREATE TABLE {reptemp} SELECT Code, Name, Unit, Qty, uCost, MinQty, MaxQty FROM product WHERE Qty <= MinQty "
        "AND MinQty <> 0[[ AND GCode = {code}]] ORDER BY Code")};
    d.formulas = QStringList{QStringLiteral("OrgName")};
    d.layouts = {{QStringLiteral("_ReOrder.Rpt"), columnList("Code Name Unit Qty MinQty MaxQty"), {}}};
    return d;
}

// Lists products whose last sale lies on or before a cut-off day. The day is worked out in the
// `before` step, which fills the {cutoff} used by the staging statement. Last sale and cut-off are
// compared as text, so both need the same sortable form.
ReportDescription noMovement()
{
    ReportDescription d;
    d.menuItem = QStringLiteral("NoMoveProductSale_Rep");
    d.dialog.objectName = QStringLiteral("FrmNoMovement");
    d.dialog.heading = QStringLiteral("สินค้าไม่เคลื่อนไหว");
    d.dialog.daysCaption = QStringLiteral("จำนวนวันที่ไม่เคลื่อนไหว : ");
    d.windowTitle = QStringLiteral("รายงานสินค้าไม่เคลื่อนไหว");
    d.drops = QStringList{QStringLiteral("reptemp")};
    // "-" (never sold) sorts before every digit: it is left out on its own.
    d.staging = QStringList{QStringLiteral(
        "CREATE TABLE {reptemp} SELECT product.gcode, productgroup.name AS gname, product.code, product.name, "
        "product.unit, product.qty, product.minqty, product.maxqty, product.last_purchase, product.last_sale FROM "
        "product INNER JOIN productgroup ON product.gcode = productgroup.code WHERE product.last_sale_format <= "
        "{cutoff} AND product.last_sale_format <> '-' ORDER BY product.gcode, product.code")};
    d.formulas = QStringList{QStringLiteral("OrgName"), QStringLiteral("OrgAddress")};
    d.layouts = {{QStringLiteral("_nomovement.Rpt"), columnList("gcode gname code name unit qty last_sale"), {}}};
    d.silentErrors = {report::kErrCancelled};
    // The cut-off: today less the days typed ("1,000" reads 1; no number, 0).
    // A cut-off beyond the four-digit years compares as the first or last day.
    d.before = [](ReportStep& step) {
        // Counted back from 15 March 2024, 30 days give 14 February 2024: a product last sold on
        // that day is listed, one sold on 15 February is not.
        long long days = 0;
        // A false result ends the report with an error that repeats the typed text, before a date
        // is computed from it.
        if (!typedWholeNumber(step.in.days, days))
            throw report::ReportError(report::kErrStatement,
                                      QStringLiteral("จำนวนวันที่ไม่เคลื่อนไหวมากเกินไป: ") + step.in.days);
        // A negative number of days moves the cut-off into the future, which is how the upper
        // limit below can be reached.
        const QDate cutoff = step.in.today.addDays(-days);
        QString bound = DateText::sortable(cutoff);
        // Needed because the comparison is by text: a five-digit year such as 10000 begins with 1
        // and would sort before 2024. The highest eight-digit day keeps every ordinary date at or
        // below the bound, the zeros keep them above it.
        if (cutoff.year() > 9999)
            bound = QStringLiteral("99991231");
        else if (cutoff.year() < 1)
            bound = QStringLiteral("00000000");
        // The key must match the {cutoff} placeholder in the staging statement.
        step.values.insert(QStringLiteral("cutoff"), bound);
    };
    return d;
}

} // namespace

QList<ReportDescription> stockReports()
{
    // The brackets take in the word WHERE itself, while ORDER BY stays outside, so the statement
    // is valid SQL with or without the bracketed part.
    ReportDescription byName = onHand("FrmOnHandName", "onhand_stock_byname", QStringLiteral("รายงานยอดคงเหลือสินค้า(ชื่อ)"),
                                      QStringLiteral("[[ WHERE GCode = {code}]] ORDER BY Name"));
    byName.dialog.codeKind = 1;
    byName.dialog.codeCaption = kGroupCaption;
    byName.dialog.codeBox = ReportDialogSpec::CodeBox::TextArray;
    return {onHand("FrmOnHandCode", "stock_onhand_bycode", QStringLiteral("รายงานยอดคงเหลือสินค้า(รหัส)"),
                   QStringLiteral(" ORDER BY Code")),
            byName,
            onHandByType(),
            catalog(),
            reorder(),
            noMovement()};
}

} // namespace qv
