#pragma once

#include "masterdata/LookupKinds.h"
#include "masterdata/PagedTableModel.h"

#include <QString>
#include <optional>

namespace qv {

class Db;

// The vendor price list's data: table vndcosthistory, one purchase price per
// vendor and product. Every write is one transaction.
class VendorPriceStore {
public:
    explicit VendorPriceStore(Db& db) : db_(db) {}

    // The grid columns: product code, product name, unit, purchase price.
    static QVector<LookupColumn> gridColumns();

    std::optional<QString> vendorName(const QString& vendorCode);
    // The vendor's stored prices whose vendor and product still exist, in
    // product code order.
    PageReader gridReader(const QString& vendorCode);

    // What the product box shows after a look-up: the product's name and
    // unit when it exists, and the price to propose: the stored purchase
    // price of this vendor, else the product's level-A selling price.
    struct ProductLookup {
        std::optional<QString> name;
        QString unit;
        std::optional<double> price;
    };
    ProductLookup lookUpProduct(const QString& vendorCode, const QString& productCode);

    bool pairExists(const QString& vendorCode, const QString& productCode);

    enum class Result {
        Saved,
        PairExists, // insert refused: the pair has a row (the save becomes an update)
        NoVendor,   // the vendor code names no vendor
        NoProduct,  // the product code names no product
    };
    // Each reads the vendor and the product again inside its transaction, so
    // a price is never stored under a code that names nothing.
    Result insertPrice(const QString& vendorCode, const QString& productCode, double price);
    Result updatePrice(const QString& vendorCode, const QString& productCode, double price);
    // Deletes the pair's rows; gives how many.
    long long deletePrice(const QString& vendorCode, const QString& productCode);

private:
    Result checkCodes(const QString& vendorCode, const QString& productCode);
    Db& db_;
};

} // namespace qv
