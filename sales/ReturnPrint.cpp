/*
 * Stages one customer's return in the terminal's scratch table and builds the report request that
 * prints it. prepare() rebuilds the table, sums it into total_, and derives the amount in words
 * from that sum, so staging has to come before both.
 */
#include "sales/ReturnPrint.h"

#include "core/AppState.h"
#include "core/BahtText.h"
#include "core/db/Db.h"
#include "core/report/ReportRun.h"

namespace qv {

ReturnPrint::ReturnPrint(Db& db, const AppState& state, QString programFolder)
    : db_(db), state_(state), programFolder_(std::move(programFolder))
{
}

QString ReturnPrint::scratchTable() const
{
    // The terminal code in the name keeps two terminals printing at once from replacing each
    // other's rows.
    return report::scratchTableName(QLatin1String(report::kBillTemp), state_.terminalCode);
}

report::ReportRequest ReturnPrint::prepare(const QString& docNo, const QString& customerCode)
{
    const QString table = scratchTable();
    report::Staging staging(db_);
    // The table of the previous print may still exist, and creating it again would then fail.
    staging.drop(table);
    // Selected by customer as well as number, since rows of another customer may be stored under
    // the same number.
    staging.create(table,
                   QStringLiteral("r.TDate, r.DocNo, r.customerCode, c.Name AS CusName, r.productCode, p.Name, p.Unit,"
                                  " r.Price, r.Qty, r.NetAmount, r.CashFlg, r.CreditFlg FROM salesreturn r"
                                  " INNER JOIN customer c ON r.customerCode = c.Code"
                                  " INNER JOIN product p ON r.productCode = p.Code"
                                  " WHERE r.DocNo = ? AND r.customerCode = ? ORDER BY r.id"),
                   {docNo, customerCode});
    // SUM over no rows is NULL; text that doesn't parse as money gives a total of zero.
    total_ = Money::parse(staging.sumText(QStringLiteral("SELECT SUM(NetAmount) FROM %1").arg(report::quotedName(table))))
                 .value_or(Money());

    report::ReportRequest r = report::reportFrameRequest(state_, QStringLiteral("พิมพ์ใบลดหนี้"),
                                                         QLatin1String(kTemplate), programFolder_, false);
    r.setFormula(0, report::orgNameFormula(state_));
    r.setFormula(1, report::orgAddressFormula(state_));
    r.setFormula(2, report::bahtFormula(bahtText(total_)));
    // These names must match the staged columns: CusName is the customer's name, Name the
    // product's.
    r.sqlQuery = report::stagedQuery(
        state_.dbName, table, QStringLiteral("zz_billtemp1"),
        {QStringLiteral("TDate"), QStringLiteral("DocNo"), QStringLiteral("customerCode"), QStringLiteral("CusName"),
         QStringLiteral("productCode"), QStringLiteral("Name"), QStringLiteral("Unit"), QStringLiteral("Price"),
         QStringLiteral("Qty"), QStringLiteral("NetAmount"), QStringLiteral("CashFlg"), QStringLiteral("CreditFlg")});
    return r;
}

} // namespace qv
