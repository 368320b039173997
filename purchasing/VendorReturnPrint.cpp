/*
 * Turns one vendor return into a report request in two stages: the document's rows are copied into
 * a scratch table, then the request is pointed at that table. The amount in words is worked out
 * from the staged rows, so staging comes before the sum and the sum before the first formula. The
 * sum stays in the object until the next prepare() replaces it.
 */
#include "purchasing/VendorReturnPrint.h"

#include "core/AppState.h"
#include "core/BahtText.h"
#include "core/db/Db.h"
#include "core/report/ReportRun.h"

namespace qv {

VendorReturnPrint::VendorReturnPrint(Db& db, const AppState& state, QString programFolder)
    : db_(db), state_(state), programFolder_(std::move(programFolder))
{
}

QString VendorReturnPrint::scratchTable() const
{
    return report::scratchTableName(QLatin1String(report::kBillTemp), state_.terminalCode);
}

report::ReportRequest VendorReturnPrint::prepare(const QString& docNo, const QString& vendorCode)
{
    const QString table = scratchTable();
    report::Staging staging(db_);
    // The name varies only with the terminal code, so a table left by an earlier print on this
    // terminal would still hold the name that create() needs.
    staging.drop(table);
    staging.create(table,
                   QStringLiteral("b.TDate, b.DocNo, b.venderCode, v.Name AS venderName, b.productCode, p.Name,"
                                  " p.Unit, b.Price, b.Qty, b.NetAmount, b.CashFlg, b.CreditFlg FROM purchaseback b"
                                  " INNER JOIN vender v ON b.venderCode = v.Code"
                                  " INNER JOIN product p ON b.productCode = p.Code"
                                  " WHERE b.DocNo = ? AND b.venderCode = ? ORDER BY b.id"),
                   {docNo, vendorCode});
    // SQL gives NULL for a sum over no rows. A text that does not parse as money falls back to a
    // default Money and does not stop the print.
    total_ = Money::parse(staging.sumText(QStringLiteral("SELECT SUM(NetAmount) FROM %1").arg(report::quotedName(table))))
                 .value_or(Money());

    report::ReportRequest r = report::reportFrameRequest(state_, QStringLiteral("พิมพ์ใบส่งคืนสินค้า (ใบลดหนี้)"),
                                                         QLatin1String(kTemplate), programFolder_, false);
    r.setFormula(0, report::bahtFormula(bahtText(total_)));
    r.setFormula(1, report::orgNameFormula(state_));
    r.setFormula(2, report::orgAddressFormula(state_));
    // A column listed here has to be among those staged above; productCode is staged but not
    // listed.
    r.sqlQuery = report::stagedQuery(
        state_.dbName, table, QStringLiteral("zz_billtemp1"),
        {QStringLiteral("TDate"), QStringLiteral("DocNo"), QStringLiteral("venderCode"), QStringLiteral("venderName"),
         QStringLiteral("Name"), QStringLiteral("Unit"), QStringLiteral("Price"), QStringLiteral("Qty"),
         QStringLiteral("NetAmount"), QStringLiteral("CashFlg"), QStringLiteral("CreditFlg")});
    return r;
}

} // namespace qv
