#pragma once

#include "core/Money.h"
#include "core/Quantity.h"
#include "core/db/Db.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace qv {

class Clock;
class Db;
class DateText;

// The two documents of goods between the shop and a vendor: a purchase
// (`purchase`, numbered by the vendor's own invoice) and a return to the
// vendor (`purchaseback`, numbered from the terminal's counter DiscVender).
// A document is the set of its line rows that share one number and one
// vendor; every row repeats the header.
enum class VendorDocument { Purchase, Return };

// The product as the product box finds it.
struct FoundProduct {
    QString code;
    QString name;
    QString unit;
    bool noCut = false;
    bool noPrice = false;
};

// A stored line as the boxes show it again.
struct StoredLine {
    Money price;
    Quantity qty;
};

// A line as the grid lists it.
struct ListedLine {
    QString productCode;
    QString name;
    QString unit;
    Money price;
    Quantity qty;
    Money amount;
};

// The header of a document, from one of its rows.
struct DocumentHeader {
    QString date;
    QString vendorCode;
    bool cash = false;
    bool credit = false;
    QString termDays; // purchases only
    QString duePaid;  // purchases only
    bool paid = false; // a settled credit document: PaidFlg "1" and CreditFlg -1
};

// What the windows read of their documents and of the master data. Every
// value from a box is a bound parameter. Failures throw DbError.
class VendorDocumentStore {
public:
    VendorDocumentStore(Db& db, VendorDocument kind);

    std::optional<QString> vendorName(const QString& code);
    // By Code, or by Plu where Plu is not "-".
    std::optional<FoundProduct> findProduct(const QString& codeOrPlu);
    // The vendor's price of the product (vndcosthistory).
    std::optional<Money> vendorPrice(const QString& vendorCode, const QString& productCode);
    std::optional<StoredLine> line(const QString& docNo, const QString& vendorCode, const QString& productCode);
    // The document with this number: the row of `preferredVendor` when that
    // vendor has one, else the first row of any vendor.
    std::optional<DocumentHeader> header(const QString& docNo, const QString& preferredVendor);
    // The lines of the number and vendor whose product exists.
    std::vector<ListedLine> lines(const QString& docNo, const QString& vendorCode);
    // Whether the summary table (purcsummary, backsummary) has the number.
    bool hasSummary(const QString& docNo);

    const QString& table() const { return table_; }

private:
    Db& db_;
    VendorDocument kind_;
    QString table_;
};

// The values of one line as the window's boxes give them, read and checked.
struct LineValues {
    QDate date;       // the date box read as a date
    QString dateText; // the date box as typed
    QString docNo;
    QString vendorCode;
    QString productCode;
    Money price;
    Quantity qty;
    bool cash = false;  // purchase: cash; return: cash refund
    bool credit = false; // purchase: credit; return: debt reduction
    int termDays = 0;   // purchases only
    QString duePaid = QStringLiteral("-"); // purchases only
    // Returns: the window shows no lines of this number and vendor, so the
    // save starts a document; a number found used by then is not joined.
    bool newDocument = false;
};

// How a posting ended. Nothing is written unless it is Saved, Updated or
// Deleted.
enum class PostOutcome {
    Saved,
    Updated,
    Deleted,
    LineExists, // the document holds the product already: a change, after its confirmation
    Gone,       // the line to change or delete is no longer stored
    Paid,       // the document has been settled by a payment
    NoVendor,   // the vendor code names no vendor
    NoProduct,  // the product code names no product
    NoPrice,    // the price is refused for a product that has a price
    TooLarge,   // price times quantity does not fit an amount column
};

struct PostResult {
    PostOutcome outcome = PostOutcome::Saved;
    QString docNo;         // the number the line is stored under
    bool numberChanged = false; // a return drew a fresh number
};

// A posting whose COMMIT answer was lost and could not be learnt: what it
// would have returned, the product of its line, and the check that tells on
// a fresh connection whether it is stored.
struct UnsettledPosting {
    PostResult result;
    QString productCode;
    CommitCheck check;
};

// The postings of document lines: save a new line, change a stored one,
// delete one. Each runs as one unit of work (the line, the terms, the
// cost, the cost history, the stock, the stock card and the counter),
// under the deadlock retry; the product row is locked before anything is
// read from it, and the vendor, the product, the stored line and the paid
// mark are read again inside it. A purchase line re-averages the cost;
// changes and deletions never touch it. Should the answer to a COMMIT be
// lost, the line is looked up on a fresh connection: standing as the posting
// left it, the posting returns as usual; otherwise it throws DbError, or
// CommitOutcomeUnknown while the server stays away; unsettled() then holds
// what settle() learns later.
class VendorDocumentPosting {
public:
    VendorDocumentPosting(Db& db, VendorDocument kind, const Clock& clock, const DateText& dates,
                          QString userCode, QString terminalCode = QString());

    PostResult save(const LineValues& values);
    PostResult update(const LineValues& values);
    PostResult remove(const QString& docNo, const QString& vendorCode, const QString& productCode);

    // The posting of the last call that threw CommitOutcomeUnknown.
    const std::optional<UnsettledPosting>& unsettled() const { return unsettled_; }
    // What became of an unsettled posting, learnt on the connection it ran
    // on: its result when it is stored, nothing when it is not. Throws
    // DbError while the server is still away.
    static std::optional<PostResult> settle(Db& db, const UnsettledPosting& posting);

    // The amount of a line: price times quantity to whole satang.
    static std::optional<Money> amountOf(Money price, Quantity qty);

    static constexpr int kMaxFreshNumbers = 1000;

private:
    struct Product;
    std::optional<Product> lockProduct(const QString& code);
    bool vendorExists(const QString& code);
    bool paid(const QString& docNo, const QString& vendorCode);
    std::optional<StoredLine> lockLine(const QString& docNo, const QString& vendorCode, const QString& productCode);
    bool priceRefused(Money price, bool noPrice) const;
    // Returns: the number the line goes under, with the terminal row locked.
    QString settleNumber(const LineValues& values, bool* changed);
    void writeTerms(const LineValues& values);
    void writeCost(const Product& product, const LineValues& values);

    // Commits the unit of work under `check`; an unknown outcome is kept
    // in unsettled() before it is thrown on.
    PostResult commitLine(UnitOfWork& work, const QString& productCode, CommitCheck check, PostResult result);
    PostResult saveOnce(const LineValues& values);
    PostResult updateOnce(const LineValues& values);
    PostResult removeOnce(const QString& docNo, const QString& vendorCode, const QString& productCode);

    Db& db_;
    VendorDocument kind_;
    const Clock& clock_;
    const DateText& dates_;
    QString userCode_;
    QString terminalCode_;
    QString table_;
    std::optional<UnsettledPosting> unsettled_;
};

} // namespace qv
