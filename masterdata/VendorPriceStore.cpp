/*
 * Reads and writes the purchase prices that vendors charge for products, through one shared
 * connection. The grid reads its pages inside a read snapshot that gridReader() opens, and the
 * look-ups and writes end that snapshot first, so they work on current data. Codes that the
 * server's character set cannot hold are answered here without a query. The two saves run
 * checkCodes() inside their transaction, and all three writes register a commit check just before
 * they commit.
 */
#include "masterdata/VendorPriceStore.h"

#include "core/Money.h"
#include "core/db/Db.h"
#include "masterdata/PickListStore.h"
#include "masterdata/ReadSnapshot.h"
#include "masterdata/SearchPattern.h"

namespace qv {

namespace {

// A code TIS-620 cannot hold names no stored row; the server would refuse
// to compare it.
bool storable(const QString& code)
{
    return !unmatchableInTis620(code);
}

// What a write of a vendor's price runs before its COMMIT: should the
// answer be lost, the pair's rows read on a fresh connection as it left them.
CommitCheck pairAsLeft(Db& db, const QString& vendorCode, const QString& productCode)
{
    // Call this after the write and inside its transaction, so that the rows read include the
    // change about to be committed. The order by id keeps the two readings comparable row by row.
    // After a delete the expected state is simply no rows.
    return rowsAsLeft(db,
                      QStringLiteral("SELECT id, Price FROM vndcosthistory WHERE venderCode = ? AND productCode = ?"
                                     " ORDER BY id"),
                      {vendorCode, productCode});
}

} // namespace

QVector<LookupColumn> VendorPriceStore::gridColumns()
{
    // The field names must match the result names of the SELECT in gridReader(): "Code" is p.Code,
    // and "productName" is the alias that keeps the product's name apart from the vendor's.
    return {
        lookupColumn("รหัสสินค้า", 0, "Code"),
        lookupColumn("ชื่อสินค้า", 0, "productName"),
        lookupColumn("หน่วยนับ", 0, "Unit"),
        lookupColumn("ราคาซื้อ", 0, "Price", CellAlign::Right, listfmt::Format::Amount),
    };
}

// Gives none both for a code that matches no vendor and for one that cannot be stored, so the
// caller has a single "not found" case.
std::optional<QString> VendorPriceStore::vendorName(const QString& vendorCode)
{
    endReadSnapshot(db_); // a look-up sees what other terminals wrote since the grid's fill
    if (!storable(vendorCode))
        return std::nullopt;
    auto row = db_.queryOne(QStringLiteral("SELECT Name FROM vender WHERE Code = ?"), {vendorCode});
    if (!row)
        return std::nullopt;
    return row->text(QStringLiteral("Name"));
}

PageReader VendorPriceStore::gridReader(const QString& vendorCode)
{
    // Leaves before the snapshot is begun, so an empty reader has none to end.
    if (!storable(vendorCode))
        return noRows();
    beginReadSnapshot(db_);
    // The inner joins drop a price whose vendor or product row is gone. Ordering by h.id last
    // gives rows of the same pair a fixed order, so that reading page by page neither repeats nor
    // skips one.
    BoundQuery q{QStringLiteral(
                     "SELECT h.venderCode, v.Name AS VndName, h.productCode, p.Name AS productName, "
                     "p.Code, p.Unit, h.Price FROM vndcosthistory h "
                     "INNER JOIN vender v ON h.venderCode = v.Code "
                     "INNER JOIN product p ON h.productCode = p.Code "
                     "WHERE h.venderCode = ? ORDER BY h.venderCode, h.productCode, h.id"),
                 {vendorCode}};
    return endingSnapshot(db_, queryReader(db_, std::move(q), gridColumns()));
}

// Fills the result in two steps, the later one overriding the earlier. With a product price of 120
// and a stored vendor price of 95 the proposal is 95; without a row for the pair it stays 120. An
// unknown product leaves the name unset, which is how the caller tells it from a product with an
// empty name.
VendorPriceStore::ProductLookup VendorPriceStore::lookUpProduct(const QString& vendorCode,
                                                                const QString& productCode)
{
    ProductLookup out;
    endReadSnapshot(db_);
    if (!storable(productCode))
        return out;
    if (auto p = db_.queryOne(QStringLiteral("SELECT Name, Unit, Price FROM product WHERE Code = ?"),
                              {productCode})) {
        out.name = p->text(QStringLiteral("Name"));
        out.unit = p->text(QStringLiteral("Unit"));
        out.price = p->number(QStringLiteral("Price"));
    }
    // The product's own name, unit and price are kept when only the vendor code is unusable.
    if (!storable(vendorCode))
        return out;
    // Should the pair have several rows, the order by id puts the oldest id first.
    if (auto h = db_.queryOne(QStringLiteral("SELECT Price FROM vndcosthistory "
                                             "WHERE venderCode = ? AND productCode = ? ORDER BY id"),
                              {vendorCode, productCode}))
        out.price = h->number(QStringLiteral("Price"));
    return out;
}

bool VendorPriceStore::pairExists(const QString& vendorCode, const QString& productCode)
{
    endReadSnapshot(db_);
    if (!storable(vendorCode) || !storable(productCode))
        return false;
    return db_.queryOne(QStringLiteral("SELECT id FROM vndcosthistory WHERE venderCode = ? AND productCode = ?"),
                        {vendorCode, productCode})
        .has_value();
}

// Saved here means only that both codes were found; nothing has been written yet. The vendor is
// tested first, so when both codes are wrong the answer is NoVendor. An empty code is refused
// without asking the server.
VendorPriceStore::Result VendorPriceStore::checkCodes(const QString& vendorCode,
                                                      const QString& productCode)
{
    if (vendorCode.isEmpty() || !storable(vendorCode)
        || !db_.queryOne(QStringLiteral("SELECT Code FROM vender WHERE Code = ?"),
                         {vendorCode}))
        return Result::NoVendor;
    if (productCode.isEmpty() || !storable(productCode)
        || !db_.queryOne(QStringLiteral("SELECT Code FROM product WHERE Code = ?"),
                         {productCode}))
        return Result::NoProduct;
    return Result::Saved;
}

VendorPriceStore::Result VendorPriceStore::insertPrice(const QString& vendorCode,
                                                       const QString& productCode, double price)
{
    // The snapshot has to end before the unit of work begins on the same connection.
    endReadSnapshot(db_);
    UnitOfWork work(db_);
    if (const Result r = checkCodes(vendorCode, productCode); r != Result::Saved)
        return r;
    // The vendor's row is the lock two inserts of one pair meet on: a pair
    // not stored yet has no row of its own to lock.
    db_.query(QStringLiteral("SELECT Code FROM vender WHERE Code = ? FOR UPDATE"), {vendorCode});
    // Of two terminals inserting the same pair, the second waits at the vendor's row until the
    // first transaction ends, then finds the new row here and gets PairExists instead of storing a
    // duplicate.
    if (db_.queryOne(QStringLiteral("SELECT id FROM vndcosthistory WHERE venderCode = ? AND productCode = ? FOR UPDATE"),
                     {vendorCode, productCode}))
        return Result::PairExists;
    db_.exec(QStringLiteral("INSERT INTO vndcosthistory (venderCode, productCode, Price) VALUES (?, ?, ?)"),
             {vendorCode, productCode, QVariant::fromValue(Money::fromDouble(price))});
    work.setCommitCheck(pairAsLeft(db_, vendorCode, productCode));
    work.commit();
    return Result::Saved;
}

VendorPriceStore::Result VendorPriceStore::updatePrice(const QString& vendorCode,
                                                       const QString& productCode, double price)
{
    endReadSnapshot(db_);
    UnitOfWork work(db_);
    if (const Result r = checkCodes(vendorCode, productCode); r != Result::Saved)
        return r;
    // The row is chosen by the pair and not by id, so every row of the pair gets the new price.
    db_.exec(QStringLiteral("UPDATE vndcosthistory SET Price = ? WHERE venderCode = ? AND productCode = ?"),
             {QVariant::fromValue(Money::fromDouble(price)), vendorCode, productCode});
    work.setCommitCheck(pairAsLeft(db_, vendorCode, productCode));
    work.commit();
    return Result::Saved;
}

// Does not look the codes up first, unlike the saves: a price whose vendor or product is gone can
// still be deleted. A pair without rows gives 0.
long long VendorPriceStore::deletePrice(const QString& vendorCode, const QString& productCode)
{
    if (!storable(vendorCode) || !storable(productCode))
        return 0;
    endReadSnapshot(db_);
    UnitOfWork work(db_);
    const long long n = db_.exec(
        QStringLiteral("DELETE FROM vndcosthistory WHERE venderCode = ? AND productCode = ?"),
        {vendorCode, productCode});
    work.setCommitCheck(pairAsLeft(db_, vendorCode, productCode));
    work.commit();
    return n;
}

} // namespace qv
