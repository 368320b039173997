/*
 * Prints a receipt or payment voucher, or a billing note, by copying its saved rows into a scratch
 * table and running a report over that copy. Both print methods follow one path: lock the scratch
 * table, drop and rebuild it, total the staged rows, fill the report's formulas and hand the
 * request to the runner. The totals come from the copy, so they agree with the rows the report
 * reads. The order matters: stagedTotal reads whatever the table holds, so it must follow the
 * staging and stay under the lock.
 */
#include "accounts/AccountPrints.h"

#include "core/AppState.h"
#include "core/BahtText.h"
#include "core/db/Db.h"
#include "core/report/Formula.h"
#include "core/report/ReportRun.h"
#include "core/report/ScratchLock.h"
#include "masterdata/ListFormat.h"


namespace qv {

namespace {

// The entry at index 3, "Party", is a placeholder: printVoucher overwrites it with customerCode or
// venderCode, the name that column has in the staged table. A column put in before it would shift
// the index, and the wrong name would be replaced.
const QStringList kVoucherColumns = {
    QStringLiteral("TDate"),      QStringLiteral("DocNo"),    QStringLiteral("BillType"),  QStringLiteral("Party"),
    QStringLiteral("Name"),       QStringLiteral("Address"),  QStringLiteral("BillNumber"), QStringLiteral("BillDate"),
    QStringLiteral("BillAmount"), QStringLiteral("BillDuePaid"), QStringLiteral("CashFlg"), QStringLiteral("ChqFlg"),
    QStringLiteral("BankName"),   QStringLiteral("BankAccNo"), QStringLiteral("ChqNo"),    QStringLiteral("ChqDate")};

const QStringList kNoteColumns = {
    QStringLiteral("TDate"),      QStringLiteral("DocNo"),    QStringLiteral("DocType"),  QStringLiteral("customerCode"),
    QStringLiteral("Name"),       QStringLiteral("Address"),  QStringLiteral("BillNumber"), QStringLiteral("BillDate"),
    QStringLiteral("BillDateFormat"), QStringLiteral("BillAmount"), QStringLiteral("BillDuePaid")};

// The voucher's kind of payment in words, from its marks ("-1" for yes).
QString paymentKindWords(bool cash, bool cheque)
{
    // Both marks are tested together first, since either single test below would also match a
    // voucher paid in cash and by cheque.
    if (cash && cheque)
        return QStringLiteral("เงินสด และเช็ค");
    if (cash)
        return QStringLiteral("เงินสด");
    if (cheque)
        return QStringLiteral("เช็ค");
    return QStringLiteral("-");
}

} // namespace

AccountPrints::AccountPrints(Db& db, const AppState& state, QString programFolder)
    : db_(db), state_(state), programFolder_(std::move(programFolder))
{
}

QString AccountPrints::scratchTable() const
{
    // The name is built from the terminal code, so two prints at one terminal share a table; the
    // lock on this name makes them take turns.
    return report::scratchTableName(QLatin1String(report::kBillTemp), state_.terminalCode);
}

Money AccountPrints::stagedTotal(const QString& signColumn)
{
    // Rows of "+" 1000.00, "+" 500.00 and "-" 200.00 give 1300.00; an empty table gives zero. The
    // alias Sign lets vouchers (BillType) and notes (DocType) share this loop.
    Money total;
    for (const Row& r : db_.query(QStringLiteral("SELECT %1 AS Sign, BillAmount FROM %2")
                                      .arg(quoteIdentifier(signColumn), quoteIdentifier(scratchTable()))))
        total += signedAmount(r.text(QStringLiteral("Sign")), r.money(QStringLiteral("BillAmount")));
    return total;
}

void AccountPrints::printVoucher(const VoucherSide& side, const QString& number, const QString& party,
                                 const AccountReportRunner& run)
{
    const bool receipt = side.collectionMark;
    const QString table = scratchTable();
    // Declared before staging, so it is destroyed after it, and it stays held past run(r), also
    // when an exception leaves the method.
    const report::ScratchLock lock(db_, state_.dbName, table);
    const QString v = quoteIdentifier(side.voucherTable);
    const QString partyColumn = quoteIdentifier(side.partyColumn);
    report::Staging staging(db_);
    staging.drop(table);
    // Receipts are staged by bill date, then bill number, with id settling ties; payments keep the
    // id order of their saved rows.
    staging.create(table,
                   QStringLiteral("v.TDate, v.DocNo, v.BillType, v.%1, p.Name, p.Address, v.BillNumber, v.BillDate,"
                                  " v.BillAmount, v.BillDuePaid, v.CashFlg, v.ChqFlg, v.BankName, v.BankAccNo,"
                                  " v.ChqNo, v.ChqDate FROM %2 v LEFT JOIN %3 p ON v.%1 = p.Code"
                                  " WHERE v.DocNo = ? AND v.%1 = ? ORDER BY %4")
                       .arg(partyColumn, v, quoteIdentifier(side.partyTable),
                            receipt ? QStringLiteral("v.BillDate, v.BillNumber, v.id") : QStringLiteral("v.id")),
                   {number, party});
    const Money total = stagedTotal(QStringLiteral("BillType"));
    // Every row carries the voucher's marks.
    const std::optional<Row> marks =
        db_.queryOne(QStringLiteral("SELECT CashFlg, ChqFlg FROM %1 LIMIT 1").arg(quoteIdentifier(table)));
    // With no staged row, marks is empty and both tests give false, so the kind of payment prints
    // as "-".
    const auto yes = [&marks](const char* column) {
        return marks && marks->text(QLatin1String(column)).trimmed() == QLatin1String("-1");
    };

    const QString title = receipt ? QStringLiteral("พิมพ์ใบสำคัญรับ") : QStringLiteral("พิมพ์ใบสำคัญจ่าย");
    report::ReportRequest r = report::reportFrameRequest(
        state_, title, QLatin1String(receipt ? kReceiptTemplate : kPaymentTemplate), programFolder_);
    r.setFormula(0, report::orgNameFormula(state_));
    r.setFormula(1, report::orgAddressFormula(state_));
    r.setFormula(2, report::bahtFormula(bahtText(total)));
    r.setFormula(3, report::textFormula(QStringLiteral("xPayKind"), paymentKindWords(yes("CashFlg"), yes("ChqFlg"))));
    r.setFormula(4, report::numberFormula(QStringLiteral("xTotal"), total.toSql()));
    // The party column's name differs per side, so it is set in a copy; the shared constant stays
    // as it is.
    QStringList columns = kVoucherColumns;
    columns[3] = side.partyColumn;
    r.sqlQuery = report::stagedQuery(state_.dbName, table, QStringLiteral("zz_billtemp1"), columns);
    run(r);
}

void AccountPrints::printBillingNote(const QString& number, const QString& customer, const AccountReportRunner& run)
{
    const QString table = scratchTable();
    const report::ScratchLock lock(db_, state_.dbName, table);
    report::Staging staging(db_);
    staging.drop(table);
    staging.create(table,
                   QStringLiteral("d.TDate, d.DocNo, d.DocType, d.customerCode, c.Name, c.Address, c.Telephone,"
                                  " d.BillNumber, d.BillDate, d.BillDateFormat, d.BillAmount, d.BillDuePaid"
                                  " FROM debitnote d LEFT JOIN customer c ON d.customerCode = c.Code"
                                  " WHERE d.DocNo = ? AND d.customerCode = ? ORDER BY d.id"),
                   {number, customer});
    const Money total = stagedTotal(QStringLiteral("DocType"));
    // Counts rows of either sign: two bills and one credit note give 3, although the credit note
    // lowers the total.
    const qint64 count = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteIdentifier(table))).toLongLong();

    report::ReportRequest r = report::reportFrameRequest(state_, QStringLiteral("พิมพ์ใบวางบิล"),
                                                         QLatin1String(kNoteTemplate), programFolder_);
    r.setFormula(0, report::orgNameFormula(state_));
    r.setFormula(1, report::orgAddressFormula(state_));
    r.setFormula(2, report::textFormula(QStringLiteral("xQty"), listfmt::whole(double(count)), false));
    r.setFormula(3, report::bahtFormula(bahtText(total)));
    r.sqlQuery = report::stagedQuery(state_.dbName, table, QStringLiteral("zz_billtemp1"), kNoteColumns);
    run(r);
}

} // namespace qv
