/*
 * Stores vouchers as one table row per settled bill, with the date, party and manner of payment
 * repeated on the rows and read back from the first. A VoucherSide supplies the table, party
 * column and counter, so the same statements serve receipts and payments. Saving and removing each
 * run one attempt in a UnitOfWork, and withLockRetry governs its repetition. An attempt checks the
 * stamp before it touches a voucher row, then changes that row and the mark on the settled
 * document together. A refusal simply returns before commit(), which leaves nothing written.
 */
#include "accounts/VoucherStore.h"

#include "core/db/Db.h"
#include "core/db/LockRetry.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/VendorStore.h"

namespace qv {

// Lines of "+" 500.00 and "-" 120.00 give 380.00; an empty list gives the default Money.
Money linesTotal(const std::vector<VoucherLine>& lines)
{
    Money total;
    for (const VoucherLine& l : lines)
        total += signedAmount(l.sign, l.amount);
    return total;
}

std::vector<VoucherLine> readLines(Db& db, const QString& table, const QString& signColumn,
                                   const QString& partyColumn, const QString& number, const QString& party)
{
    std::vector<VoucherLine> out;
    // Table and column names cannot be bound as parameters, so they are quoted into the text,
    // while the number and party are bound. The alias lets the loop read the sign under one name
    // whatever column the caller gave.
    const auto rows = db.query(QStringLiteral("SELECT %1 AS Sign, BillNumber, BillDate, BillAmount, BillDuePaid FROM %2"
                                              " WHERE DocNo = ? AND %3 = ? ORDER BY id")
                                   .arg(quoteIdentifier(signColumn), quoteIdentifier(table), quoteIdentifier(partyColumn)),
                               {number, party});
    for (const Row& r : rows) {
        VoucherLine l;
        l.billNumber = r.text(QStringLiteral("BillNumber"));
        l.billDate = r.text(QStringLiteral("BillDate"));
        l.amount = r.money(QStringLiteral("BillAmount"));
        l.amountText = plainAmount(l.amount);
        l.due = r.text(QStringLiteral("BillDuePaid"));
        l.sign = r.text(QStringLiteral("Sign"));
        out.push_back(l);
    }
    return out;
}

// Both the database and the side are kept by reference and must outlive the store; the terminal
// code is its own copy.
VoucherStore::VoucherStore(Db& db, const VoucherSide& side, QString terminalCode)
    : db_(db), side_(side), terminalCode_(std::move(terminalCode))
{
}

// Only a suggestion for the window: saveOnce() settles the number again, so the one returned by a
// save can differ.
std::optional<QString> VoucherStore::proposeNumber() const
{
    return DocumentNumbers(db_, terminalCode_).propose(side_.counter);
}

// Searches by number alone, since the party is not yet known to the caller; the row with the
// lowest id supplies it.
std::optional<VoucherHeader> VoucherStore::header(const QString& number)
{
    // The two stamp columns are selected only for a side that has them. The test of h.stamped
    // below checks the same flag first, so it does not read columns left out of the query.
    const QString mark = side_.collectionMark ? QStringLiteral(", CashRegister, RegDate") : QString();
    const auto row = db_.queryOne(QStringLiteral("SELECT TDate, %1 AS Party, CashFlg, ChqFlg, BankName, BankAccNo,"
                                                 " ChqNo, ChqDate%2 FROM %3 WHERE DocNo = ? ORDER BY id LIMIT 1")
                                      .arg(quoteIdentifier(side_.partyColumn), mark,
                                           quoteIdentifier(side_.voucherTable)),
                                  {number});
    if (!row)
        return std::nullopt;
    VoucherHeader h;
    h.date = row->text(QStringLiteral("TDate"));
    h.party = row->text(QStringLiteral("Party"));
    // saveOnce() writes a set flag as -1, so the test is for anything but zero, not for 1.
    h.cash = row->integer(QStringLiteral("CashFlg")) != 0;
    h.cheque = row->integer(QStringLiteral("ChqFlg")) != 0;
    h.bankName = row->text(QStringLiteral("BankName"));
    h.bankAccNo = row->text(QStringLiteral("BankAccNo"));
    h.chqNo = row->text(QStringLiteral("ChqNo"));
    h.chqDate = row->text(QStringLiteral("ChqDate"));
    // "Y" with RegDate "-" is a cash voucher still waiting for the station; "Y" with anything else
    // in RegDate counts as taken over. A voucher marked "N" is not stamped.
    h.stamped = side_.collectionMark && row->text(QStringLiteral("CashRegister")) == QLatin1String("Y")
                && row->text(QStringLiteral("RegDate")) != QLatin1String("-");
    return h;
}

std::vector<VoucherLine> VoucherStore::lines(const QString& number, const QString& party)
{
    return readLines(db_, side_.voucherTable, QStringLiteral("BillType"), side_.partyColumn, number, party);
}

// Every party table other than "customer" is looked up among the vendors.
std::optional<QString> VoucherStore::partyName(const QString& code)
{
    std::optional<Row> row = side_.partyTable == QLatin1String("customer") ? CustomerStore(db_).find(code)
                                                                          : VendorStore(db_).find(code);
    if (!row)
        return std::nullopt;
    return row->text(QStringLiteral("Name"));
}

// FOR UPDATE holds the stamped row only until the transaction ends, so call this inside a
// UnitOfWork. The table is named outright: a side with collectionMark must keep its rows in
// paidcustomer.
bool VoucherStore::stampedLocked(const QString& number)
{
    if (!side_.collectionMark)
        return false;
    return db_.queryOne(QStringLiteral("SELECT id FROM paidcustomer WHERE DocNo = ? AND CashRegister = 'Y'"
                                       " AND RegDate <> '-' LIMIT 1 FOR UPDATE"),
                        {number})
        .has_value();
}

// A retry runs the whole attempt again, number included, so saveOnce() must keep its working state
// in locals.
VoucherSave VoucherStore::save(const VoucherEntry& entry)
{
    return withLockRetry([&] { return saveOnce(entry); });
}

VoucherSave VoucherStore::saveOnce(const VoucherEntry& entry)
{
    UnitOfWork work(db_);
    VoucherSave out;
    // Runs inside the transaction, so a counter moved for a fresh number is undone with the rest
    // when a later check refuses the save.
    const auto number = settleNumber(db_, terminalCode_, side_.counter, side_.voucherTable, side_.partyColumn,
                                     entry.number, entry.party, entry.adding);
    if (!number) {
        out.result = VoucherSave::Result::NoTerminalRow;
        out.number = entry.number;
        return out;
    }
    out.number = *number;
    // The stamp is read again here: the station may have taken the voucher
    // over since the window loaded it.
    if (stampedLocked(*number)) {
        out.result = VoucherSave::Result::Stamped;
        return out;
    }
    const QString table = quoteIdentifier(side_.voucherTable);
    const QString party = quoteIdentifier(side_.partyColumn);
    // The sign is part of the key: a bill and a credit note that share a number may both be on one
    // voucher.
    if (db_.queryOne(QStringLiteral("SELECT id FROM %1 WHERE DocNo = ? AND %2 = ? AND BillNumber = ? AND BillType = ?"
                                    " LIMIT 1")
                         .arg(table, party),
                     {*number, entry.party, entry.billNumber, entry.sign})) {
        out.result = VoucherSave::Result::AlreadyOnVoucher;
        return out;
    }
    // The entry carries no amount, bill date or due date. They are taken from the document locked
    // here, so the row holds the document's values and not the text in the window.
    const DocumentTable& documents = side_.documents(entry.sign);
    Settlement settlement(db_);
    const auto document = settlement.lockOpen(documents, entry.billNumber, entry.party);
    if (!document) {
        out.result = VoucherSave::Result::NotOpen;
        return out;
    }
    const QString sign = documentSign(entry.sign);
    // Columns, marks and values must stay in step: nine of each, ten with the collection mark. The
    // column list is used once more for the commit check.
    QString columns = QStringLiteral("TDate, TDateFormat, DocNo, %1, BillNumber, BillDate, BillAmount, BillDuePaid,"
                                     " BillType")
                          .arg(party);
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?");
    QVariantList values{entry.date,    entry.dateSortable, *number,      entry.party,   entry.billNumber,
                        document->date, document->amount.toSql(), document->due, sign};
    if (side_.collectionMark) {
        columns += QStringLiteral(", CashRegister");
        marks += QStringLiteral(", ?");
        values << (entry.cash ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    db_.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks), values);
    // The manner of payment of the whole voucher follows the window; while
    // the voucher is not stamped so does the collection mark of every row.
    QString manner = QStringLiteral("CashFlg = ?, ChqFlg = ?, BankName = ?, BankAccNo = ?, ChqNo = ?, ChqDate = ?");
    // The INSERT leaves these columns out; the UPDATE fills them for the new row along with the
    // older ones. If two rows were saved as cash and a third is added by cheque, all three end
    // with CashFlg 0 and ChqFlg -1.
    QVariantList mannerValues{entry.cash ? -1 : 0, entry.cheque ? -1 : 0, entry.bankName, entry.bankAccNo,
                              entry.chqNo,         entry.chqDate};
    if (side_.collectionMark) {
        manner += QStringLiteral(", CashRegister = ?");
        mannerValues << (entry.cash ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    // The values of the WHERE clause go in last, after the optional mark, to match the order of
    // the placeholders.
    mannerValues << *number << entry.party;
    db_.exec(QStringLiteral("UPDATE %1 SET %2 WHERE DocNo = ? AND %3 = ?").arg(table, manner, party), mannerValues);
    // Zero marked rows means the document was not settled by this save, so the voucher row
    // inserted above must not be kept either.
    if (settlement.markBillPaid(documents, entry.billNumber, entry.party, *number) == 0) {
        out.result = VoucherSave::Result::NotOpen;
        return out; // rolled back
    }
    // Should the COMMIT answer be lost: the bill's row stands as written.
    work.setCommitCheck(rowsAsLeft(db_,
                                   QStringLiteral("SELECT %1, CashFlg, ChqFlg, BankName, BankAccNo, ChqNo, ChqDate"
                                                  " FROM %2 WHERE DocNo = ? AND %3 = ? AND BillNumber = ?"
                                                  " AND BillType = ? ORDER BY id")
                                       .arg(columns, table, party),
                                   {*number, entry.party, entry.billNumber, sign}));
    // The commit check has to be set before this call and after the UPDATE, because its query
    // includes the payment columns.
    work.commit();
    return out;
}

VoucherStore::Removal VoucherStore::remove(const QString& number, const QString& party, const QString& billNumber,
                                           const QString& sign)
{
    return withLockRetry([&] { return removeOnce(number, party, billNumber, sign); });
}

// The stamp is checked before the DELETE, so a voucher the station has taken over keeps its rows.
VoucherStore::Removal VoucherStore::removeOnce(const QString& number, const QString& party,
                                               const QString& billNumber, const QString& sign)
{
    UnitOfWork work(db_);
    if (stampedLocked(number))
        return Removal::Stamped;
    const long long deleted =
        db_.exec(QStringLiteral("DELETE FROM %1 WHERE DocNo = ? AND %2 = ? AND BillNumber = ? AND BillType = ?")
                     .arg(quoteIdentifier(side_.voucherTable), quoteIdentifier(side_.partyColumn)),
                 {number, party, billNumber, documentSign(sign)});
    if (deleted == 0)
        return Removal::NotOnVoucher;
    // Reached only when a voucher row was deleted; a bill that was not on this voucher is
    // therefore not reopened.
    Settlement(db_).markBillOpen(side_.documents(sign), billNumber, party, number);
    // Should the COMMIT answer be lost: the bill's row is gone.
    work.setCommitCheck(rowsAsLeft(db_,
                                   QStringLiteral("SELECT id FROM %1 WHERE DocNo = ? AND %2 = ? AND BillNumber = ?"
                                                  " AND BillType = ?")
                                       .arg(quoteIdentifier(side_.voucherTable), quoteIdentifier(side_.partyColumn)),
                                   {number, party, billNumber, documentSign(sign)}));
    work.commit();
    return Removal::Removed;
}

} // namespace qv
