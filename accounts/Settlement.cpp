/*
 * Holds the rules by which vouchers and billing notes claim sales and purchase documents. The side
 * and table descriptions supply table and column names, so one set of SQL serves customers and
 * vendors. A save first settles its number, then locks the document, then sets a mark; a removal
 * clears the mark by the number that set it. The locks last until the caller's transaction ends,
 * so without one the check and the mark could be split by another terminal.
 */
#include "accounts/Settlement.h"

#include "core/db/Db.h"
#include "masterdata/ListFormat.h"

namespace qv {

namespace {

DocumentTable documentTable(const char* table, const char* party, bool hasDue, bool nullPaidIsOpen = false)
{
    return DocumentTable{QLatin1String(table), QLatin1String(party), hasDue, nullPaidIsOpen};
}

QString openPaidCondition(const DocumentTable& t)
{
    // Shared by lockOpen and markBillPaid, so the rows read and summed are chosen by the same test
    // as the rows marked. SQL's PaidFlg = '-' is never true for NULL, hence the extra test for
    // purchases.
    return t.nullPaidIsOpen ? QStringLiteral("(PaidFlg = '-' OR PaidFlg IS NULL)") : QStringLiteral("PaidFlg = '-'");
}

// How many numbers past the counter a save looks at for a free one.
constexpr int kFreeNumberTries = 1000;

} // namespace

const VoucherSide& receiptSide()
{
    // The values are matched to VoucherSide's fields by position, so a field added or moved there
    // must be followed here and in paymentSide. The static is built on the first call and handed
    // out by reference from then on.
    static const VoucherSide side{QStringLiteral("paidcustomer"), QStringLiteral("customerCode"),
                                  QStringLiteral("customer"),     salesBills(),
                                  salesCredits(),                 DocumentCounter::ReceiveDocNo,
                                  true};
    return side;
}

const VoucherSide& paymentSide()
{
    static const VoucherSide side{QStringLiteral("paidvender"),
                                  QStringLiteral("venderCode"),
                                  QStringLiteral("vender"),
                                  documentTable("purchase", "venderCode", true, true),
                                  documentTable("purchaseback", "venderCode", false),
                                  DocumentCounter::PaidDocNo,
                                  false};
    return side;
}

const DocumentTable& salesBills()
{
    // A function-local static, so receiptSide can copy it whatever the order in which source files
    // are initialised.
    static const DocumentTable t = documentTable("sales", "customerCode", true);
    return t;
}

const DocumentTable& salesCredits()
{
    static const DocumentTable t = documentTable("salesreturn", "customerCode", false);
    return t;
}

std::optional<LockedDocument> Settlement::lockWhere(const DocumentTable& t, const QString& number,
                                                    const QString& party, const QString& condition)
{
    // Tables without a due date yield the literal '-' under the same alias, so the reading below
    // needs no second case. ORDER BY id makes the front row the document's first.
    const QString sql = QStringLiteral("SELECT TDate, TDateFormat, %1 AS Due, NetAmount FROM %2"
                                       " WHERE DocNo = ? AND %3 = ? AND CreditFlg = -1 AND %4 ORDER BY id FOR UPDATE")
                            .arg(t.hasDue ? QStringLiteral("DuePaid") : QStringLiteral("'-'"),
                                 quoteIdentifier(t.table), quoteIdentifier(t.partyColumn), condition);
    const auto rows = db_.query(sql, {number, party});
    // No match covers every reason alike: unknown number, other party, cash document or failed
    // condition.
    if (rows.empty())
        return std::nullopt;
    LockedDocument d;
    d.date = rows.front().text(QStringLiteral("TDate"));
    d.dateFormat = rows.front().text(QStringLiteral("TDateFormat"));
    d.due = rows.front().text(QStringLiteral("Due"));
    // A document may span several rows; 100.00 and 50.00 give one amount of 150.00.
    for (const Row& r : rows)
        d.amount += r.money(QStringLiteral("NetAmount"));
    return d;
}

std::optional<LockedDocument> Settlement::lockOpen(const DocumentTable& t, const QString& number,
                                                   const QString& party)
{
    return lockWhere(t, number, party, openPaidCondition(t));
}

std::optional<LockedDocument> Settlement::lockUnnoted(const DocumentTable& t, const QString& number,
                                                      const QString& party)
{
    // Tests the note mark alone, where lockOpen tests the payment mark; the two marks are kept in
    // separate columns.
    return lockWhere(t, number, party, QStringLiteral("DebitNoteCode = '-'"));
}

long long Settlement::markBillPaid(const DocumentTable& t, const QString& number, const QString& party,
                                   const QString& voucherNumber)
{
    // The open condition is repeated in the UPDATE, so a second call for the same document changes
    // nothing and returns 0.
    return db_.exec(QStringLiteral("UPDATE %1 SET PaidFlg = '1', PaidDocNo = ?"
                                   " WHERE DocNo = ? AND %2 = ? AND CreditFlg = -1 AND %3")
                        .arg(quoteIdentifier(t.table), quoteIdentifier(t.partyColumn), openPaidCondition(t)),
                    {voucherNumber, number, party});
}

long long Settlement::markBillOpen(const DocumentTable& t, const QString& number, const QString& party,
                                   const QString& voucherNumber)
{
    // Matching PaidDocNo keeps one voucher's removal from reopening a document that another
    // voucher settled. A purchase row that held NULL before it was paid comes back as '-', which
    // also counts as open.
    return db_.exec(QStringLiteral("UPDATE %1 SET PaidFlg = '-', PaidDocNo = '-'"
                                   " WHERE DocNo = ? AND %2 = ? AND PaidFlg = '1' AND PaidDocNo = ?")
                        .arg(quoteIdentifier(t.table), quoteIdentifier(t.partyColumn)),
                    {number, party, voucherNumber});
}

long long Settlement::markOnNote(const DocumentTable& t, const QString& number, const QString& party,
                                 const QString& noteNumber)
{
    // Uses the same tests as lockUnnoted, so a note never overwrites the mark of another. The
    // bound values follow the question marks: note number first, then document and party.
    return db_.exec(QStringLiteral("UPDATE %1 SET DebitNoteCode = ?"
                                   " WHERE DocNo = ? AND %2 = ? AND CreditFlg = -1 AND DebitNoteCode = '-'")
                        .arg(quoteIdentifier(t.table), quoteIdentifier(t.partyColumn)),
                    {noteNumber, number, party});
}

long long Settlement::markOffNote(const DocumentTable& t, const QString& number, const QString& party,
                                  const QString& noteNumber)
{
    return db_.exec(QStringLiteral("UPDATE %1 SET DebitNoteCode = '-' WHERE DocNo = ? AND %2 = ? AND DebitNoteCode = ?")
                        .arg(quoteIdentifier(t.table), quoteIdentifier(t.partyColumn)),
                    {number, party, noteNumber});
}

std::optional<QString> settleNumber(Db& db, const QString& terminalCode, DocumentCounter counter,
                                    const QString& table, const QString& partyColumn,
                                    const QString& number, const QString& party, bool adding)
{
    DocumentNumbers numbers(db, terminalCode);
    // Locks the terminal row before anything else; a first row's number
    // raises the counter (a lower one leaves it).
    numbers.raiseTo(counter, number);
    // Reads which party holds a number, by its first row. The same query serves the given number
    // and each fresh candidate, and FOR UPDATE keeps a row it finds locked until the transaction
    // ends.
    const QString firstParty = QStringLiteral("SELECT %1 FROM %2 WHERE DocNo = ? ORDER BY id LIMIT 1 FOR UPDATE")
                                   .arg(quoteIdentifier(partyColumn), quoteIdentifier(table));
    const auto first = db.queryOne(firstParty, {number});
    // With adding false, even the party's own existing number is refused, so a new document does
    // not merge into an old one. With adding true, a number held by another party still leads to a
    // fresh one.
    if (!first || (adding && first->text(partyColumn) == party))
        return number;
    // A counter may lag behind numbers already in the table. If the first two numbers taken are in
    // use and the third is free, the third is returned and the counter stays there; a rollback by
    // the caller takes the counter back too.
    for (int i = 0; i < kFreeNumberTries; ++i) {
        const auto fresh = numbers.take(counter);
        if (!fresh)
            return std::nullopt;
        if (!db.queryOne(firstParty, {*fresh}))
            return fresh;
    }
    // Reached after 1000 used numbers in a row; the caller gets the same empty answer as for a
    // terminal without a row.
    return std::nullopt;
}

QString documentSign(const QString& sign)
{
    // An empty or unknown sign becomes "-", in line with VoucherSide::documents, so the stored
    // sign and the chosen table agree.
    return sign == QLatin1String("+") ? QStringLiteral("+") : QStringLiteral("-");
}

Money signedAmount(const QString& sign, Money amount)
{
    // Expects credit amounts stored as positive figures: "-" with 200.00 gives -200.00, while a
    // stored -200.00 would raise the total.
    return sign == QLatin1String("+") ? amount : -amount;
}

QString plainAmount(Money amount)
{
    // Passes through a double, so the result is meant for showing; totals are added up in Money.
    return listfmt::plain(amount.toDouble());
}

} // namespace qv
