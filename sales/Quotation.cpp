/*
 * Keeps the prices quoted to a customer per product, and prepares their printed list. A customer
 * and product form a pair, which may have several rows; save and remove treat these as one. Both
 * write in a unit of work that is retried on lock conflicts and carries a check for a lost COMMIT
 * answer, and both ask the user while no unit of work is open. The print copies one customer's
 * prices into a scratch table and points the report at it.
 */
#include "sales/Quotation.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Tis620.h"
#include "core/db/Db.h"
#include "core/db/LockRetry.h"
#include "core/report/ReportRun.h"

namespace qv {

namespace {

const QString kCustomerRow = QStringLiteral("SELECT Code FROM customer WHERE Code = ? FOR UPDATE");
const QString kPairRows =
    QStringLiteral("SELECT id FROM cuscosthistory WHERE CusCode = ? AND productCode = ? FOR UPDATE");

// What a write of a pair runs before its COMMIT: should the answer be lost,
// the pair's rows read on a fresh connection as it left them.
CommitCheck pairAsLeft(Db& db, const QString& customerCode, const QString& productCode)
{
    // Ordered by id so that the same rows come back in the same sequence on both reads. After a
    // delete the state to find is no rows.
    return rowsAsLeft(db,
                      QStringLiteral("SELECT id, Price, StdPrice, Result FROM cuscosthistory WHERE CusCode = ?"
                                     " AND productCode = ? ORDER BY id"),
                      {customerCode, productCode});
}

} // namespace

std::vector<QuotedPrice> Quotations::list(const QString& customerCode)
{
    std::vector<QuotedPrice> out;
    // A code that TIS-620 cannot express matches no customer, so the answer is empty without a
    // query.
    if (!toTis620(customerCode))
        return out;
    // The inner joins leave out a price whose customer or product is gone. A pair with two rows is
    // listed twice.
    const auto rows = db_.query(QStringLiteral("SELECT p.Code, p.Name, p.Unit, q.Price FROM cuscosthistory q"
                                               " INNER JOIN customer c ON c.Code = q.CusCode"
                                               " INNER JOIN product p ON p.Code = q.productCode"
                                               " WHERE q.CusCode = ? ORDER BY q.CusCode, q.productCode, q.id"),
                                {customerCode});
    for (const Row& r : rows)
        out.push_back(QuotedPrice{r.text(QStringLiteral("Code")), r.text(QStringLiteral("Name")),
                                  r.text(QStringLiteral("Unit")), r.money(QStringLiteral("Price"))});
    return out;
}

int Quotations::count(const QString& customerCode, const QString& productCode)
{
    return db_
        .scalar(QStringLiteral("SELECT COUNT(*) FROM cuscosthistory WHERE CusCode = ? AND productCode = ?"),
                {customerCode, productCode})
        .toInt();
}

// Inside `run`, Cancelled also means "stored, ask first". Only the unconfirmed run returns it, so
// a new pair is inserted without a question.
Quotations::Outcome Quotations::save(const QuoteValues& v, const Confirm& ask)
{
    // Run 1 inserts a new pair, or finds it stored and asks; run 2 changes
    // every row of the pair (or inserts, when they went meanwhile).
    const auto run = [&](bool confirmed) {
        UnitOfWork uow(db_);
        // The customer's row is the lock two saves of one pair meet on: a
        // pair not stored yet has no row of its own to lock.
        db_.query(kCustomerRow, {v.customerCode});
        // Read after the customer's lock is held, so another save of this pair cannot slip in
        // between this test and the write.
        const bool stored = !db_.query(kPairRows, {v.customerCode, v.productCode}).empty();
        // Leaves the unit of work uncommitted, so no lock is held while the user thinks.
        if (stored && !confirmed)
            return Outcome::Cancelled;
        if (stored) {
            db_.exec(QStringLiteral("UPDATE cuscosthistory SET Price = ?, StdPrice = ?, Result = ?"
                                    " WHERE CusCode = ? AND productCode = ?"),
                     {v.price.toSql(), v.normalPrice.toSql(), v.difference.toSql(), v.customerCode, v.productCode});
        } else {
            db_.exec(QStringLiteral("INSERT INTO cuscosthistory (CusCode, productCode, Price, StdPrice, Result)"
                                    " VALUES (?, ?, ?, ?, ?)"),
                     {v.customerCode, v.productCode, v.price.toSql(), v.normalPrice.toSql(), v.difference.toSql()});
        }
        // Set after the write and before the COMMIT, so that it describes the pair as this run
        // leaves it.
        uow.setCommitCheck(pairAsLeft(db_, v.customerCode, v.productCode));
        uow.commit();
        return stored ? Outcome::Updated : Outcome::Inserted;
    };
    const Outcome first = withLockRetry([&] { return run(false); }, kAttempts);
    if (first != Outcome::Cancelled)
        return first;
    if (!ask || !ask(QStringLiteral("ยืนยันการปรับปรุงข้อมูล"), QStringLiteral("ต้องการปรับปรุงข้อมูลนี้หรือไม่")))
        return Outcome::Cancelled;
    // Looks for the pair again: if it was deleted during the question, this run inserts it and the
    // result is Inserted, not Updated.
    return withLockRetry([&] { return run(true); }, kAttempts);
}

// Asks before anything is read, so one run is enough. Deleted means the pair is not there
// afterwards: it is also the result when no row matched, or when a code cannot be written in
// TIS-620.
Quotations::Outcome Quotations::remove(const QString& customerCode, const QString& productCode, const Confirm& ask)
{
    if (!ask || !ask(QStringLiteral("ยืนยันการลบข้อมูล"), QStringLiteral("ต้องการลบข้อมูลนี้หรือไม่")))
        return Outcome::Cancelled;
    if (!toTis620(customerCode) || !toTis620(productCode))
        return Outcome::Deleted;
    withLockRetry(
        [&] {
            UnitOfWork uow(db_);
            db_.exec(QStringLiteral("DELETE FROM cuscosthistory WHERE CusCode = ? AND productCode = ?"),
                     {customerCode, productCode});
            uow.setCommitCheck(pairAsLeft(db_, customerCode, productCode));
            uow.commit();
            return 0;
        },
        kAttempts);
    return Outcome::Deleted;
}

// Keeps references to the connection, state and clock, which must outlive this object; only the
// folder is its own.
QuotationPrint::QuotationPrint(Db& db, const AppState& state, const Clock& clock, QString programFolder)
    : db_(db), state_(state), clock_(clock), programFolder_(std::move(programFolder))
{
}

QString QuotationPrint::scratchTable() const
{
    // The terminal's code is part of the name, so terminals printing at the same time do not share
    // a table.
    return report::scratchTableName(QLatin1String(report::kBillTemp), state_.terminalCode);
}

report::ReportRequest QuotationPrint::prepare(const QString& customerCode)
{
    const QString table = scratchTable();
    report::Staging staging(db_);
    // Clears the table an earlier print on this terminal may have left, which would stand in the
    // way of the create.
    staging.drop(table);
    // The customer's name is staged as CusName because the product's column is already called
    // Name.
    staging.create(table,
                   QStringLiteral("q.CusCode, c.Name AS CusName, q.productCode, p.Name, p.Unit, q.Price"
                                  " FROM cuscosthistory q INNER JOIN customer c ON q.CusCode = c.Code"
                                  " INNER JOIN product p ON q.productCode = p.Code WHERE q.CusCode = ?"),
                   {customerCode});

    report::ReportRequest r = report::reportFrameRequest(state_, QStringLiteral("พิมพ์ใบเสนอราคาลูกค้า"),
                                                         QLatin1String(kTemplate), programFolder_, false);
    r.setFormula(0, report::orgNameFormula(state_));
    r.setFormula(1, report::orgAddressFormula(state_));
    QString today = state_.dateText.date(clock_.today());
    // The date goes into a quoted literal, so a quote inside it is doubled: 5'3 becomes
    // xDate='5''3'.
    today.replace(QLatin1Char('\''), QStringLiteral("''"));
    r.setFormula(2, QStringLiteral("xDate='") + today + QLatin1Char('\''));
    // These names must match the columns staged above, including the CusName alias.
    r.sqlQuery = report::stagedQuery(state_.dbName, table, QStringLiteral("zz_billtemp1"),
                                     {QStringLiteral("CusCode"), QStringLiteral("CusName"), QStringLiteral("productCode"),
                                      QStringLiteral("Name"), QStringLiteral("Unit"), QStringLiteral("Price")});
    return r;
}

} // namespace qv
