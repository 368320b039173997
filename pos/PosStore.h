#pragma once

#include "core/Money.h"
#include "pos/Bill.h"

#include <QDate>
#include <QString>
#include <optional>

namespace qv {

class Db;

// A customer row as the cashier screen reads it.
struct PosCustomer {
    QString code;
    QString name;
    QString address;
    QString priceLevel; // as stored: "A" to "D", or anything else
    Money creditLimit;
    bool retail = false;
    bool wholesale = false;
    int days = 0;       // standard credit term; 0 means none given
};

// The customer's credit as the cashier screen shows it.
struct CreditFigures {
    Money remaining; // credit limit - open credit sales + open credit returns
    Money overdue;   // open credit sales due before today
};

// The database work of the cashier screen. Every value typed goes in as a
// bound parameter; each look-up is one statement on indexed columns.
// Failures throw DbError.
class PosStore {
public:
    explicit PosStore(Db& db) : db_(db) {}

    // The product whose Code is the text, else one whose PLU is the text (a
    // PLU of "-" means none). An exact code wins over another product's PLU.
    // A text that the shop's character set cannot hold, or that holds a
    // control character (NUL and the like), matches nothing and is not sent
    // to the server.
    std::optional<BillProduct> findProduct(const QString& text);

    // The customer marked as the point of sale's default, if any.
    std::optional<PosCustomer> defaultCustomer();
    std::optional<PosCustomer> customer(const QString& code);

    // Open credit sales and returns of the customer (PaidFlg "-", CreditFlg
    // -1), and the sales among them whose due date lies before `today`.
    CreditFigures creditFigures(const QString& customerCode, Money creditLimit, const QDate& today);

private:
    Db& db_;
};

} // namespace qv
