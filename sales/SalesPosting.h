#pragma once

#include "core/Money.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace qv {

class Clock;
class Db;
class DateText;

// A sales document is the set of its sales rows under one number and one
// customer; each product is on it at most once.
struct SalesDocKey {
    QString docNo;
    QString customerCode;
};

// The payment terms of a document as its window holds them.
struct SalesTerms {
    bool cash = true;
    bool credit = false;
    QString termDays; // the days box, as typed
    QString dueDate;  // the due-date box, as shown
    bool delivery = false;
};

// One line as the window hands it to the posting: the header boxes, the line
// boxes and what the look-ups left in the labels.
struct SalesLineEntry {
    QString date;                  // the date box, as typed
    QString docNo;                 // the number box
    // The first line of a new document under the number the window proposed:
    // the number is taken from the terminal row as the line is saved.
    bool numberAsProposed = false;
    QString customerCode;
    QString customerName;          // empty when the code was not found
    QString productCode;
    QString productName;           // empty when the code was not found
    QString price;                 // the price box, as typed
    QString quantity;              // the quantity box, as typed
    Money amount;                  // the line amount as shown
    SalesTerms terms;
    QString customerType;          // "ทั่วไป" or "ค้าช่วง" (anything else counts as general)
    Money cost;                    // the product's cost when it was looked up
    std::array<double, 4> levelPrices{}; // the product's four prices (a stored line's own)
    bool noCut = false;
    bool noPrice = false;
};

// Where the window puts the focus after a refusal.
enum class SalesFocus { Remembered, Date, Number, Customer, Product, Price, Quantity, Days };

// The box of a focus in the line windows' order: date 0, number 1, customer 2,
// product 3, price 4, quantity 5, days 6. Remembered has none: the window
// goes back to the box it remembers.
std::optional<int> salesFocusBox(SalesFocus focus);

struct SalesPostingResult {
    enum class Kind {
        Saved,        // a new line was stored
        Changed,      // the document's line of the product was changed
        Deleted,
        TermsChanged,
        Refused,      // a message to show; nothing was written
        Cancelled,    // the user did not confirm; nothing was written
        NotFound,     // the line to change or delete is not there; nothing was written
    };
    Kind kind = Kind::Refused;
    QString title; // empty: the program's title
    QString text;
    SalesFocus focus = SalesFocus::Remembered;
    std::optional<QString> restoreQuantity; // put back into the quantity box
    QString docNo;              // the number the line was saved under
    bool numberChanged = false; // it differs from the number the window held
    SalesTerms terms;           // the terms as stored (cash: no days, due date "-")

    bool ok() const { return kind == Kind::Saved || kind == Kind::Changed || kind == Kind::Deleted
                             || kind == Kind::TermsChanged; }
};

// The posting of the sales invoice's lines: a new line, a change of the
// document's line of a product, a deleted line, and the payment terms of a
// whole document. Each runs as one unit of work (run again after a deadlock):
// the document's rows, the product and the customer are read locked inside
// it, so the collection and settled marks, the stock check and the credit
// check see what is stored now; a refusal writes nothing. The user's
// confirmation of a change or a delete is asked between two runs, never while
// rows are locked. Failures throw DbError, with nothing written. Should the
// answer to the COMMIT of a line be lost, the line's row is looked up on a
// fresh connection: standing as the posting left it, the posting returns as
// usual; otherwise it throws DbError, or CommitOutcomeUnknown while the
// server stays away.
//
// A customer-return window can post its lines the same way: the entry and the
// result are plain values, and the window keeps only the boxes.
class SalesPosting {
public:
    // `ask(title, text)` is true when the user confirms.
    using Confirm = std::function<bool(const QString& title, const QString& text)>;

    SalesPosting(Db& db, const Clock& clock, const DateText& dates, QString userCode, QString terminalCode,
                 bool stockControl);

    // F2: a new line, or the change of the document's line of this product.
    SalesPostingResult save(const SalesLineEntry& entry, const Confirm& ask);
    // F6: the document's line of the product.
    SalesPostingResult remove(const SalesDocKey& doc, const QString& productCode, bool noCut, const Confirm& ask);
    // The payment terms of every line of the document (its cash or credit
    // mark, days, due date, delivery and collection mark).
    SalesPostingResult changeTerms(const SalesDocKey& doc, const SalesTerms& terms, const Confirm& ask);

    // The refusal when the line would be saved under a number the terminal
    // cannot give (no terminal row).
    static QString noTerminalRowMessage(const QString& terminalCode);
    static constexpr int kAttempts = 6;

private:
    struct Document;
    Document readDocument(const QString& docNo, const QString& customerCode);
    SalesPostingResult saveOnce(const SalesLineEntry& entry, bool confirmed);
    SalesPostingResult removeOnce(const SalesDocKey& doc, const QString& productCode, bool noCut, bool confirmed);
    SalesPostingResult termsOnce(const SalesDocKey& doc, const SalesTerms& terms, bool confirmed);
    std::optional<SalesPostingResult> checkCredit(const Document& doc, const QString& customerCode,
                                                  const QString& productCode, Money amount, const QString& text);
    void writeTerms(const SalesDocKey& doc, const SalesTerms& terms);

    Db& db_;
    const Clock& clock_;
    const DateText& dates_;
    QString userCode_;
    QString terminalCode_;
    bool stockControl_;
};

// The terms as a line stores them: a cash sale has no days and no due date;
// an empty due date is "-".
SalesTerms storedTerms(const SalesTerms& terms);

} // namespace qv
