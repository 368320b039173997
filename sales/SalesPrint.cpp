/*
 * Prints a sales document as a bill. print() records the print in salesummary, copies the
 * document's lines with customer and product names into a scratch table, then hands the report
 * engine a request whose query reads that table and whose formulas carry the texts around the
 * lines. The order of these steps matters: the request needs the print times and the staged rows.
 */
#include "sales/SalesPrint.h"

#include "core/AppState.h"
#include "core/BahtText.h"
#include "core/Clock.h"
#include "core/db/Db.h"
#include "core/db/LockRetry.h"
#include "core/report/Formula.h"
#include "core/report/ReportRun.h"
#include "core/report/ScratchLock.h"

namespace qv {

namespace {

using report::textFormula;

// The fields the templates read, in the query's order.
const QStringList kPrintedFields = {
    QStringLiteral("TDate"),       QStringLiteral("DocNo"), QStringLiteral("CusName"), QStringLiteral("Address"),
    QStringLiteral("Telephone"),   QStringLiteral("productCode"), QStringLiteral("Name"), QStringLiteral("Unit"),
    QStringLiteral("Price"),       QStringLiteral("Qty"),   QStringLiteral("NetAmount")};

} // namespace

SalesPrint::SalesPrint(Db& db, const AppState& state, const Clock& clock, QString programFolder)
    : db_(db), state_(state), clock_(clock), programFolder_(std::move(programFolder))
{
}

QString SalesPrint::missingProductName()
{
    return QStringLiteral("? -------- ไม่พบชื่อสินค้า -------- ?");
}

// Named after the terminal, so machines with different codes do not overwrite each other's rows.
// Lock, staging and request take the name from here and must agree on it.
QString SalesPrint::scratchTable() const
{
    return report::scratchTableName(QLatin1String(report::kBillTemp), state_.terminalCode);
}

// Stores the bill's summary and returns the first and last print times. The body may run again
// after a lock failure, so it works everything out afresh, the clock included.
PrintTimes SalesPrint::writeSummary(const SalesPrintInput& in)
{
    return withLockRetry([&] {
        UnitOfWork uow(db_);
        const QString now = state_.dateText.dateTime(clock_.now());
        const auto date = state_.dateText.read(in.date);
        const QString sortable = date ? DateText::sortable(*date) : QStringLiteral("-");
        const QString remark = in.remark.isEmpty() ? QStringLiteral("-") : in.remark;
        // Locked, so a second print of the same number waits and refreshes
        // the row the first one wrote.
        const auto stored = db_.queryOne(
            QStringLiteral("SELECT id, FirstPrint FROM salesummary WHERE DocNo = ? ORDER BY id LIMIT 1 FOR UPDATE"),
            {in.doc.docNo});
        PrintTimes t;
        t.last = now;
        // The first print inserts the row; a later one leaves FirstPrint alone and reads it back.
        // A bill printed at 10:05 and again at 11:20 shows 10:05 as first and 11:20 as last.
        if (!stored) {
            db_.exec(QStringLiteral("INSERT INTO salesummary (TDate, TDateFormat, DocNo, customerCode, Amount, Discount,"
                                    " NetAmount, Remark, FirstPrint, LastPrint) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                     {in.date, sortable, in.doc.docNo, in.doc.customerCode, in.total.toSql(), in.total.toSql(), remark,
                      now, now});
            t.first = now;
        } else {
            db_.exec(QStringLiteral("UPDATE salesummary SET TDate = ?, TDateFormat = ?, customerCode = ?, Amount = ?,"
                                    " Discount = 0, NetAmount = ?, Remark = ?, LastPrint = ? WHERE DocNo = ?"),
                     {in.date, sortable, in.doc.customerCode, in.total.toSql(), in.total.toSql(), remark, now,
                      in.doc.docNo});
            t.first = stored->text(QStringLiteral("FirstPrint"));
        }
        uow.commit();
        return t;
    });
}

void SalesPrint::stageLines(const SalesPrintInput& in)
{
    report::Staging staging(db_);
    const QString table = scratchTable();
    // The name is used again from print to print, so an earlier table has to go before the create.
    staging.drop(table);
    // LEFT JOIN keeps a line whose customer or product is no longer on file; an inner join would
    // drop it from the bill. With realPrint the newest line comes first, otherwise lines follow
    // the product code.
    staging.create(table,
                   QStringLiteral("s.TDate, s.DocNo, s.customerCode, c.Name AS CusName, c.Address, c.Telephone,"
                                  " s.productCode, p.Name, p.Unit, s.Price, s.Qty, s.NetAmount, s.TermDay, s.DuePaid,"
                                  " s.CashFlg, s.CreditFlg FROM sales s"
                                  " LEFT JOIN customer c ON s.customerCode = c.Code"
                                  " LEFT JOIN product p ON s.productCode = p.Code"
                                  " WHERE s.DocNo = ? AND s.customerCode = ? ORDER BY %1")
                       .arg(state_.shopSettings.realPrint ? QStringLiteral("s.id DESC")
                                                          : QStringLiteral("s.productCode, s.id")),
                   {in.doc.docNo, in.doc.customerCode});
    staging.exec(QStringLiteral("UPDATE %1 SET Name = ?, Unit = '-' WHERE Name IS NULL").arg(report::quotedName(table)),
                 {missingProductName()});
}

report::ReportRequest SalesPrint::request(const SalesPrintInput& in, const PrintTimes& times) const
{
    report::ReportRequest r =
        report::reportFrameRequest(state_, QStringLiteral("พิมพ์ใบเสร็จ/ใบส่งของ"),
                                   QLatin1String(in.slip ? kSlipTemplate : kDotTemplate), programFolder_, false);
    const QString remark = in.remark.isEmpty() ? QStringLiteral("-") : in.remark;
    // "-" is what storedTerms writes for no due date; the formula then stays empty.
    QString cashLine = QStringLiteral("xCash=;");
    if (in.dueDate != QLatin1String("-"))
        cashLine = QStringLiteral("xCash='ครบกำหนด : ' + ") + report::formulaText(in.dueDate) + QLatin1Char(';');
    // The cash title needs both marks: a cash sale without a receipt prints under billCredit.
    const QString& title = in.cash && in.receipt ? state_.shopSettings.billCash : state_.shopSettings.billCredit;
    r.formulas = {textFormula(QStringLiteral("xTime"), clock_.now().time().toString(QStringLiteral("HH:mm")), false),
                  report::bahtFormula(bahtText(in.total)),
                  report::orgNameFormula(state_),
                  report::orgAddressFormula(state_),
                  textFormula(QStringLiteral("xRemark"), remark),
                  cashLine,
                  textFormula(QStringLiteral("xBillName"), title),
                  textFormula(QStringLiteral("FirstPrint"), times.first),
                  textFormula(QStringLiteral("LastPrint"), times.last),
                  textFormula(QStringLiteral("UserName"), state_.currentUserName)};
    // Each name in kPrintedFields must be a column stageLines creates, so the two lists change
    // together.
    r.sqlQuery = report::stagedQuery(state_.dbName, scratchTable(), QStringLiteral("zz_billtemp1"), kPrintedFields);
    return r;
}

std::optional<report::ReportError> SalesPrint::print(const SalesPrintInput& in, const std::function<void()>& kick,
                                                     const SalesReportRunner& run)
{
    return report::guardReportRun([&] {
        // Comes first, so a database failure later does not hold it back. Calling an empty
        // std::function would throw, hence the test.
        if (in.cash && kick)
            kick();
        // Commits on its own: if the report fails afterwards, the summary and its print times stay
        // stored. Without lines no summary is written.
        const PrintTimes times = in.hasLines ? writeSummary(in) : PrintTimes{};
        // Held until the engine has read the staged rows: a machine without a
        // terminal row shares the bare table name with others like it.
        report::ScratchLock lock(db_, state_.dbName, scratchTable());
        stageLines(in);
        // run must not return before the engine has read the rows, as the lock ends with this
        // block.
        run(request(in, times));
    });
}

} // namespace qv
