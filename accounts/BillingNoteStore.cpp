/*
 * Keeps the billing notes in debitnote in step with the sales documents they list: a note row goes
 * together with a DebitNoteCode mark on the bill or credit note. Saving settles the note's number,
 * locks the document, inserts the row and sets the mark in one transaction; removing deletes the
 * row and clears the mark in another. Leaving either before the commit undoes what that attempt
 * wrote, a raised number counter included. The lookups open no transaction of their own.
 */
#include "accounts/BillingNoteStore.h"

#include "core/db/Db.h"
#include "core/db/LockRetry.h"
#include "masterdata/CustomerStore.h"

namespace qv {

namespace {

const DocumentTable& noteDocuments(const QString& sign)
{
    // Splits signs the same way as documentSign, so a raw sign and its stored form lead to the
    // same table.
    return sign == QLatin1String("+") ? salesBills() : salesCredits();
}

} // namespace

BillingNoteStore::BillingNoteStore(Db& db, QString terminalCode) : db_(db), terminalCode_(std::move(terminalCode)) {}

std::optional<QString> BillingNoteStore::proposeNumber() const
{
    // Only a suggestion for the window: saveOnce has settleNumber check the number again and may
    // store the note under another one.
    return DocumentNumbers(db_, terminalCode_).propose(DocumentCounter::NoteNumber);
}

std::optional<NoteHeader> BillingNoteStore::header(const QString& number)
{
    // A note has no header table, so its date and customer are those of its row with the lowest
    // id.
    const auto row =
        db_.queryOne(QStringLiteral("SELECT TDate, customerCode FROM debitnote WHERE DocNo = ? ORDER BY id LIMIT 1"),
                     {number});
    if (!row)
        return std::nullopt;
    return NoteHeader{row->text(QStringLiteral("TDate")), row->text(QStringLiteral("customerCode"))};
}

std::vector<VoucherLine> BillingNoteStore::lines(const QString& number, const QString& customer)
{
    return readLines(db_, QStringLiteral("debitnote"), QStringLiteral("DocType"), QStringLiteral("customerCode"), number,
                     customer);
}

std::optional<QString> BillingNoteStore::customerName(const QString& code)
{
    const auto row = CustomerStore(db_).find(code);
    // An unknown code gives nothing, which the caller can tell from a customer whose name is
    // blank.
    if (!row)
        return std::nullopt;
    return row->text(QStringLiteral("Name"));
}

std::optional<QString> BillingNoteStore::findNoteByBill(const QString& billNumber)
{
    const auto row = db_.queryOne(QStringLiteral("SELECT DocNo FROM debitnote WHERE BillNumber = ? ORDER BY id LIMIT 1"),
                                  {billNumber});
    if (!row)
        return std::nullopt;
    return row->text(QStringLiteral("DocNo"));
}

NoteSave BillingNoteStore::save(const NoteEntry& entry)
{
    // saveOnce holds the whole transaction, so a repeated attempt settles the number and reads the
    // document afresh instead of building on a rolled-back state.
    return withLockRetry([&] { return saveOnce(entry); });
}

NoteSave BillingNoteStore::saveOnce(const NoteEntry& entry)
{
    UnitOfWork work(db_);
    NoteSave out;
    // Comes first because the steps below depend on the number, which may differ from entry.number
    // when that one belongs to another customer. It also takes the terminal row's lock before any
    // document lock.
    const auto number = settleNumber(db_, terminalCode_, DocumentCounter::NoteNumber, QStringLiteral("debitnote"),
                                     QStringLiteral("customerCode"), entry.number, entry.customer, entry.adding);
    if (!number) {
        out.result = NoteSave::Result::NoTerminalRow;
        out.number = entry.number;
        return out;
    }
    out.number = *number;
    const QString sign = documentSign(entry.sign);
    // Must precede lockUnnoted: a document already on this very note carries its mark, so the lock
    // would find nothing and the answer would be NotOpen instead of AlreadyOnNote.
    if (db_.queryOne(QStringLiteral("SELECT id FROM debitnote WHERE DocNo = ? AND customerCode = ? AND BillNumber = ?"
                                    " AND DocType = ? LIMIT 1"),
                     {*number, entry.customer, entry.billNumber, sign})) {
        out.result = NoteSave::Result::AlreadyOnNote;
        return out;
    }
    Settlement settlement(db_);
    const DocumentTable& documents = noteDocuments(sign);
    const auto document = settlement.lockUnnoted(documents, entry.billNumber, entry.customer);
    if (!document) {
        out.result = NoteSave::Result::NotOpen;
        return out;
    }
    // Date, due date and amount come from the locked document, not from the window, so the note
    // stores what the document holds now. The amount is stored as read; DocType carries the sign.
    db_.exec(QStringLiteral("INSERT INTO debitnote (TDate, TDateFormat, DocNo, customerCode, BillNumber, BillDate,"
                            " BillDateFormat, BillAmount, BillDuePaid, DocType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {entry.date, entry.dateSortable, *number, entry.customer, entry.billNumber, document->date,
              document->dateFormat, document->amount.toSql(), document->due, sign});
    // The row is already inserted here, so a mark that reaches no document row must end the
    // attempt without a commit, or the note would list an unmarked document.
    if (settlement.markOnNote(documents, entry.billNumber, entry.customer, *number) == 0) {
        out.result = NoteSave::Result::NotOpen;
        return out; // rolled back
    }
    // Should the COMMIT answer be lost: the bill's row stands as written.
    work.setCommitCheck(rowsAsLeft(db_,
                                   QStringLiteral("SELECT TDate, TDateFormat, BillDate, BillDateFormat, BillAmount,"
                                                  " BillDuePaid FROM debitnote WHERE DocNo = ? AND customerCode = ?"
                                                  " AND BillNumber = ? AND DocType = ? ORDER BY id"),
                                   {*number, entry.customer, entry.billNumber, sign}));
    work.commit();
    return out;
}

BillingNoteStore::Removal BillingNoteStore::remove(const QString& number, const QString& customer,
                                                   const QString& billNumber, const QString& sign)
{
    return withLockRetry([&] { return removeOnce(number, customer, billNumber, sign); });
}

BillingNoteStore::Removal BillingNoteStore::removeOnce(const QString& number, const QString& customer,
                                                       const QString& billNumber, const QString& sign)
{
    UnitOfWork work(db_);
    const long long deleted = db_.exec(QStringLiteral("DELETE FROM debitnote WHERE DocNo = ? AND customerCode = ?"
                                                      " AND BillNumber = ? AND DocType = ?"),
                                       {number, customer, billNumber, documentSign(sign)});
    // Without a note row there is nothing to undo, so the document's mark is left alone.
    if (deleted == 0)
        return Removal::NotOnNote;
    // Clears the mark only where it names this note; the same document marked by another note
    // keeps its mark.
    Settlement(db_).markOffNote(noteDocuments(sign), billNumber, customer, number);
    // Should the COMMIT answer be lost: the bill's row is gone.
    work.setCommitCheck(rowsAsLeft(db_,
                                   QStringLiteral("SELECT id FROM debitnote WHERE DocNo = ? AND customerCode = ?"
                                                  " AND BillNumber = ? AND DocType = ?"),
                                   {number, customer, billNumber, documentSign(sign)}));
    work.commit();
    return Removal::Removed;
}

} // namespace qv
