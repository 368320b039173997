#pragma once

#include "masterdata/LookupKinds.h"
#include "masterdata/PagedTableModel.h"

#include <QString>
#include <QVector>
#include <optional>

namespace qv {

class Db;

// The price enquiry's data: it only reads. One of three lists (a customer's
// quoted prices, a vendor's prices, the products), each beside the shop
// price, and a product's purchase history.
class PriceEnquiryStore {
public:
    explicit PriceEnquiryStore(Db& db) : db_(db) {}

    enum class Kind { Customer, Vendor, Products };
    // Which list the boxes ask for: the customer's when its box is filled,
    // else the vendor's when that box is, else the products.
    static Kind kindFor(const QString& customerCode, const QString& vendorCode);

    // The list's columns (captions, widths in twips) and its title; `partyName`
    // is the customer's or vendor's name label.
    struct ListLayout {
        QVector<ListColumn> columns;
        QVector<int> widthsTwips;
        QString title;
    };
    static ListLayout listLayout(Kind kind, const QString& partyName = {});

    // The list's rows page by page, values as the database gives them: at most
    // `limit` rows when it is above 0, else all. The customer and vendor codes
    // and the name fragment (anywhere in the name; "%" and "_" keep their
    // wildcard meaning) are bound. Throws DbError.
    PageReader list(Kind kind, const QString& partyCode, const QString& fragment, long long limit);

    // The purchase-history columns for a grid `gridWidthTwips` wide.
    static ListLayout historyLayout(int gridWidthTwips);
    // The purchases of the product, newest date first: date as stored, the
    // vendor's name and telephone, quantity and price "###,###,##0.00".
    PageReader purchaseHistory(const QString& productCode);

    // The Name of the customer, vendor or product with that Code.
    std::optional<QString> customerName(const QString& code);
    std::optional<QString> vendorName(const QString& code);
    std::optional<QString> productName(const QString& code);

private:
    std::optional<QString> name(const char* table, const QString& code);
    Db& db_;
};

} // namespace qv
