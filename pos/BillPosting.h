#pragma once

#include "pos/Bill.h"
#include "core/Quantity.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace qv {

class Clock;
class Db;
class DateText;

// One product of a bill as the closing sums it: the quantities of all its
// lines, and the no-stock mark of the first of its lines met.
struct BillProductSum {
    QString code;
    Quantity sold;
    bool noStock = false;
};

// The bill's products in the order their codes are first met reading the
// bill newest line first, as the screen lists them.
std::vector<BillProductSum> sumBillByProduct(const std::vector<BillLine>& linesInEntryOrder);

// Why a bill cannot be closed; the closing shows the notice and changes nothing.
enum class ClosingRefusal {
    None,
    NoTerminal,       // the screen has no terminal code: the bill would have no number
    EmptyBill,        // no line
    CreditLimit,      // a credit bill above the customer's remaining credit
    NoCustomer,       // neither a customer code nor a name
    NegativeQuantity, // a product whose lines add up to less than 0
};

struct ClosingCheck {
    ClosingRefusal refusal = ClosingRefusal::None;
    QString notice; // the text for the notice line
    std::vector<BillProductSum> products;
    bool ok() const { return refusal == ClosingRefusal::None; }
};

// The checks before the tender or confirmation dialog.
ClosingCheck checkBillForClosing(const BillSnapshot& bill);
// The notice of a credit bill whose total is more than the credit left.
QString creditLimitNotice();

// What a posted bill leaves for the drawer, the slip and the result window.
struct PostedBill {
    QString number;       // the number the bill was saved under
    bool numberChanged = false; // it differs from the number the screen proposed
    QDate date;           // the bill's date, taken once
    int lineCount = 0;
    Quantity quantitySum; // the exact sum of the lines' quantities
    std::vector<BillProductSum> products;
};

// The posting of a closed bill as one unit of work: the bill number taken
// from the terminal's locked row, one sales row per line, the bill counter,
// and the stock of every product (with the packs opened where the shelf runs
// short) through the shared stock movement. Either all of it is stored or
// nothing is. A lock conflict with another terminal runs it again.
//
// When the link to the server breaks at the COMMIT, the posting asks a fresh
// connection whether the bill's sales rows are there: stored, it returns the
// bill as posted; not stored, it throws DbError as any failure. When even
// that cannot be learnt it throws CommitOutcomeUnknown; unknownBill() then
// gives the bill it took, and resolve() settles it later, so the bill is
// never posted twice.
class BillPosting {
public:
    BillPosting(Db& db, const Clock& clock, const DateText& dates, QString userCode);

    // Throws DbError when a statement fails (nothing is then stored). Nothing
    // is posted, and nothing is given, when the terminal has no counter row.
    std::optional<PostedBill> post(const BillSnapshot& bill);

    // The bill of the last post() that threw CommitOutcomeUnknown.
    const std::optional<PostedBill>& unknownBill() const { return unknown_; }
    // Whether a bill's sales rows are stored under its number.
    static bool isBillStored(Db& db, const QString& number);
    // Deadlocks the postings of this object ran again.
    int lockRetries() const { return lockRetries_; }

    static QString noTerminalRowMessage(const QString& terminalCode);

private:
    std::optional<PostedBill> postOnce(const BillSnapshot& bill);
    void insertSalesRows(const BillSnapshot& bill, const QString& number, const QDate& date);
    void cutStock(const std::vector<BillProductSum>& products, const QString& number, const QDate& date);

    Db& db_;
    const Clock& clock_;
    const DateText& dates_;
    QString userCode_;
    std::optional<PostedBill> unknown_;
    int lockRetries_ = 0;
};

// Packs to open for a sale: the sold quantity over the pack's content,
// raised to the next whole pack; the whole sale counts, not only what the
// shelf lacks. Nothing when the pack does not cover the sale (content times
// packs in stock below the sale) or holds no positive content, so a pack
// with content 0 is never divided by.
std::optional<qint64> packsToOpen(qint64 soldHundredths, qint64 packQtyHundredths,
                                  std::optional<qint64> contentHundredths);

} // namespace qv
