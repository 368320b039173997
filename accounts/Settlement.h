#pragma once

#include "core/DocumentNumbers.h"
#include "core/Money.h"

#include <QString>
#include <optional>

namespace qv {

class Db;

// One document table that a voucher or a billing note marks.
struct DocumentTable {
    QString table;        // "sales", "salesreturn", "purchase", "purchaseback"
    QString partyColumn;  // "customerCode" or "venderCode"
    bool hasDue = false;  // bills carry a due date, credit notes do not
    bool nullPaidIsOpen = false; // purchases: a NULL PaidFlg counts as open
};

// What tells the receipt voucher and the payment voucher apart: their
// tables, counter and the documents they settle.
struct VoucherSide {
    QString voucherTable;  // "paidcustomer" / "paidvender"
    QString partyColumn;   // "customerCode" / "venderCode"
    QString partyTable;    // "customer" / "vender"
    DocumentTable bills;   // sign "+"
    DocumentTable credits; // sign "-"
    DocumentCounter counter;
    bool collectionMark = false; // receipts are taken over by the cash-collection station

    // The bill table for "+", the credit-note table for any other sign.
    const DocumentTable& documents(const QString& sign) const
    {
        return sign == QLatin1String("+") ? bills : credits;
    }
};

const VoucherSide& receiptSide();
const VoucherSide& paymentSide();
// The sales documents that billing notes list.
const DocumentTable& salesBills();
const DocumentTable& salesCredits();

// A document as read, its rows locked, inside a save's transaction.
struct LockedDocument {
    QString date;       // TDate of its first row
    QString dateFormat; // TDateFormat of its first row
    QString due;        // DuePaid of its first row; "-" for a credit note
    Money amount;       // the sum of NetAmount over its rows
};

// Settlement marks on the documents: a document is its number and its party
// (two vendors' invoices with one number stay apart), and a mark is set only
// on a document that is still open, and taken off only by the voucher or
// note that set it. Every call runs inside the caller's transaction.
class Settlement {
public:
    explicit Settlement(Db& db) : db_(db) {}

    // The party's open credit document of this number, its rows locked;
    // nothing when it has no such rows (settled meanwhile, another party's,
    // a cash document).
    std::optional<LockedDocument> lockOpen(const DocumentTable& t, const QString& number, const QString& party);
    // Likewise, for a billing note: a credit document on no note yet.
    std::optional<LockedDocument> lockUnnoted(const DocumentTable& t, const QString& number, const QString& party);

    // PaidFlg "1" and PaidDocNo the voucher on the open rows of the party's
    // document; the number of rows marked.
    long long markBillPaid(const DocumentTable& t, const QString& number, const QString& party,
                           const QString& voucherNumber);
    // PaidFlg and PaidDocNo back to "-" on the rows this voucher marked.
    long long markBillOpen(const DocumentTable& t, const QString& number, const QString& party,
                           const QString& voucherNumber);

    // DebitNoteCode the note on the rows on no note; back to "-" on the
    // rows this note marked.
    long long markOnNote(const DocumentTable& t, const QString& number, const QString& party,
                         const QString& noteNumber);
    long long markOffNote(const DocumentTable& t, const QString& number, const QString& party,
                          const QString& noteNumber);

private:
    std::optional<LockedDocument> lockWhere(const DocumentTable& t, const QString& number, const QString& party,
                                            const QString& condition);
    Db& db_;
};

// The number a new document of a voucher or note table is saved under,
// inside the save's transaction (the terminal row locked first, so two
// terminals sharing it take turns):
// - the number as given when it is free, or when it is the party's own
//   voucher that the window has loaded (`adding`); a first row raises the
//   counter to it;
// - else (another party's number, or used meanwhile by another terminal)
//   the next free number from the terminal's counter, which is stored;
// - nothing when a fresh number is needed and the terminal has no row.
std::optional<QString> settleNumber(Db& db, const QString& terminalCode, DocumentCounter counter,
                                    const QString& table, const QString& partyColumn,
                                    const QString& number, const QString& party, bool adding);

// A row's sign as stored: "+" for a bill, "-" for anything else.
QString documentSign(const QString& sign);

// The voucher or note total: "+" rows add, others take away.
Money signedAmount(const QString& sign, Money amount);

// An amount as the grids show what is stored: its shortest plain form
// ("1500", "2345.5").
QString plainAmount(Money amount);

} // namespace qv
