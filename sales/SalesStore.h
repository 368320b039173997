#pragma once

#include "core/Money.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace qv {

class Db;

// The header of a stored sales document, as its first row holds it.
struct SalesDocHeader {
    QString date;
    QString customerCode;
    bool cash = false;
    bool credit = false;
    int termDays = 0;
    QString dueDate;
    bool delivery = false;
    bool collected = false; // taken at the cash-collection station (CashRegister "Y", stamped)
    bool settled = false;   // a credit document settled by a receipt
};

struct SalesCustomer {
    QString code;
    QString name;
    QString priceLevel;
    Money creditLimit;
    int days = 0;
    bool retail = false;
    bool wholesale = false;
};

struct SalesProduct {
    QString code;
    QString name;
    QString unit;
    Money cost;
    std::array<double, 4> prices{}; // levels A to D
    qint64 quantity = 0;            // on hand, hundredths
    bool noCut = false;
    bool noPrice = false;
    QString binLocation;
};

// A line of a document as stored.
struct SalesStoredLine {
    qint64 id = 0;
    QString productCode;
    std::optional<QString> productName; // none when the product is gone
    Money price;
    qint64 quantity = 0; // hundredths
    Money amount;
    int retail = 0;
    int wholesale = 0;
    std::array<double, 4> levelPrices{};
};

// The look-ups of the sales invoice window. Every value typed goes in as a
// bound parameter; each look-up is one statement on indexed columns.
// Failures throw DbError.
class SalesStore {
public:
    explicit SalesStore(Db& db) : db_(db) {}

    // The header from the document's first row (lowest id), any customer.
    std::optional<SalesDocHeader> document(const QString& docNo);
    // The remark of the document's summary row, when it has one.
    std::optional<QString> summaryRemark(const QString& docNo);
    // Whether the summary row carries a tax-invoice number (neither "-" nor NULL).
    bool hasTaxNumber(const QString& docNo);

    std::optional<SalesCustomer> customer(const QString& code);
    // The credit the customer has in use: open credit sales less open credit returns.
    Money creditUsed(const QString& customerCode);

    // The product whose Code is the text, else one whose PLU is the text (a
    // PLU of "-" never matches).
    std::optional<SalesProduct> findProduct(const QString& text);
    // The price quoted to the customer for the product, if any.
    std::optional<Money> quotedPrice(const QString& customerCode, const QString& productCode);

    // The document's line of a product.
    std::optional<SalesStoredLine> line(const QString& docNo, const QString& customerCode, const QString& productCode);
    // The document's lines: newest first, or by product code then entry.
    std::vector<SalesStoredLine> lines(const QString& docNo, const QString& customerCode, bool newestFirst);

    // The terminal's bill before or after `docNo` (numbers compared as text,
    // beginning with the terminal code; an empty code reaches every bill).
    std::optional<QString> previousBill(const QString& terminalCode, const QString& docNo);
    std::optional<QString> nextBill(const QString& terminalCode, const QString& docNo);

private:
    std::optional<QString> neighbourBill(const QString& terminalCode, const QString& docNo, bool previous);
    Db& db_;
};

} // namespace qv
