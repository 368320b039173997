/*
 * Reads the rows the main window needs at its load and turns them into program state. The shop row
 * passes through applyShopRow, which fills in defaults without touching the database, while the
 * terminal code and the rights go back to the caller as plain values.
 */
#include "core/MainStore.h"

#include "core/MachineIdentity.h"

namespace qv {

namespace {

const char* const kDefaultBillCash = "ใบเสร็จรับเงิน";
const char* const kDefaultBillCredit = "ใบส่งของชั่วคราว";

// Only NULL brings the fallback; an empty text is kept, so a BillCash of "" gives an empty bill
// title.
QString textOr(const Row& row, const char* column, const QString& fallback)
{
    const QString name = QString::fromLatin1(column);
    return row.isNull(name) ? fallback : row.text(name);
}

bool isOn(const Row& row, const char* column)
{
    const QString name = QString::fromLatin1(column);
    return !row.isNull(name) && row.integer(name) == 1;
}

} // namespace

void applyShopRow(const std::optional<Row>& row, AppState& state)
{
    ShopSettings& s = state.shopSettings;
    // Set before the row is looked at, so a repeated load without a usable tax name returns to the
    // demo pair and does not keep the previous shop's name.
    state.shopDisplayName = QString::fromLatin1(kDemoShopName);
    state.shopDisplayAddress = QString::fromLatin1(kDemoShopAddress);
    if (!row) {
        s.billCash = QString::fromUtf8(kDefaultBillCash);
        s.billCredit = QString::fromUtf8(kDefaultBillCredit);
        s.realShow = s.realPrint = s.autoSwitch = s.posCredit = false;
        return;
    }
    const QString none = QStringLiteral("-");
    s.receiptName = textOr(*row, "ReceiptName", none);
    s.receiptAddress = textOr(*row, "ReceiptAddress", none);
    s.taxName = textOr(*row, "TaxName", none);
    s.taxAddress = textOr(*row, "TaxAddress", none);
    s.taxId = textOr(*row, "TaxID", none);
    // Name and address switch together: with a TaxName of "-" a filled TaxAddress is not
    // displayed, and with a real TaxName a NULL address displays as "-".
    if (s.taxName != none) {
        state.shopDisplayName = s.taxName;
        state.shopDisplayAddress = s.taxAddress;
    }
    s.billCash = textOr(*row, "BillCash", QString::fromUtf8(kDefaultBillCash));
    s.billCredit = textOr(*row, "BillCredit", QString::fromUtf8(kDefaultBillCredit));
    s.stockControl = isOn(*row, "StockControl");
    s.realShow = isOn(*row, "RealShow");
    s.realPrint = isOn(*row, "RealPrint");
    s.autoSwitch = isOn(*row, "AutoSwitch");
    s.posCredit = isOn(*row, "PosCredit");
}

void MainStore::loadShopSettings(AppState& state)
{
    applyShopRow(db_.queryOne(QStringLiteral("Select * From digitset Where ClientIP='localhost'")), state);
}

QString MainStore::terminalCode(const QString& machineId)
{
    // Has to come before the query: unbound rows carry "-" as their ClientMac, so that value would
    // match one of them and hand its code to this computer.
    if (!isTerminalIdentity(machineId))
        return QString();
    const auto row = db_.queryOne(QStringLiteral("Select ClientPos From digitset Where ClientMac=?"), {machineId});
    return row ? row->text(QStringLiteral("ClientPos")) : QString();
}

std::vector<MenuRight> MainStore::userRights(const QString& userCode)
{
    std::vector<MenuRight> rights;
    const auto rows = db_.query(QStringLiteral("Select MenuCode, AllowFlg From userauthorize Where UserCode=?"),
                                {userCode});
    rights.reserve(rows.size());
    // A NULL AllowFlg becomes 0, which grants nothing.
    for (const Row& r : rows)
        rights.push_back(MenuRight{r.text(QStringLiteral("MenuCode")),
                                   r.isNull(QStringLiteral("AllowFlg")) ? 0 : r.integer(QStringLiteral("AllowFlg"))});
    return rights;
}

} // namespace qv
