#pragma once

#include <QString>
#include <optional>

namespace qv {

class Db;

// The counters of a terminal row (digitset, the row whose ClientPos is the
// terminal code) that number the documents a terminal issues.
enum class DocumentCounter {
    BillNumber,   // point-of-sale bills and sales invoices, one sequence
    DiscCustomer, // customer returns
    DiscVender,   // returns to vendors
    ReceiveDocNo, // receipt vouchers
    PaidDocNo,    // payment vouchers
    NoteNumber,   // billing notes
};

// The counter's column in digitset.
QString counterColumn(DocumentCounter counter);

// The number that follows a counter: the terminal code, then the counter read
// as a number plus one, zero-padded to the counter's length ("P1" and
// "0000041" give "P10000042"; an empty counter gives "P11").
QString nextDocumentNumber(const QString& terminalCode, const QString& counter);

// What a saved number stores in its counter: the number without the terminal
// code in front ("P110000000" of "P1" gives "10000000"). A number that does
// not begin with the code gives its last seven characters.
QString counterPart(const QString& terminalCode, const QString& number);

// The counter's text read as a whole number from its start (leading blanks
// skipped, a sign and digits); 0 when it begins with no digit.
qint64 counterValue(const QString& text);

// A terminal's document numbers. A proposal only reads the counter; the
// number a document is saved under is taken, and the counter moved, inside
// the save's own transaction with the terminal row locked, so two terminals
// sharing a row, or the cashier screen and a sales invoice, never save under
// one number. A counter never moves backwards.
class DocumentNumbers {
public:
    DocumentNumbers(Db& db, QString terminalCode);

    // The next number as the windows propose it; nothing when the terminal
    // code is empty or has no row.
    std::optional<QString> propose(DocumentCounter counter) const;

    // Inside the caller's transaction: locks the terminal row, gives the next
    // number and stores its counter part. Nothing (and nothing written) when
    // the terminal has no row.
    std::optional<QString> take(DocumentCounter counter);

    // Inside the caller's transaction: a document saved under a number of its
    // own (typed, or proposed earlier) raises the counter to that number when
    // its counter part reads greater than the counter; a smaller one leaves
    // the counter as it is. Gives whether the counter changed.
    bool raiseTo(DocumentCounter counter, const QString& savedNumber);

    const QString& terminalCode() const { return terminalCode_; }

private:
    // The counter of the terminal's first row; with lock, the rows are locked.
    std::optional<QString> readCounter(DocumentCounter counter, bool lock) const;
    void store(DocumentCounter counter, const QString& value);

    Db& db_;
    QString terminalCode_;
};

// The proposals of the document windows: the cashier screen and the sales
// invoice draw on the bill counter, the customer return and the return to a
// vendor on their own. Nothing when the terminal has no row.
std::optional<QString> proposeNextBillNumber(Db& db, const QString& terminalCode);
std::optional<QString> proposeNextSalesDocNo(Db& db, const QString& terminalCode);
std::optional<QString> proposeNextReturnDocNo(Db& db, const QString& terminalCode);
std::optional<QString> proposeVendorReturnNumber(Db& db, const QString& terminalCode);

} // namespace qv
