/*
 * Supplies the column layouts and the paged readers for browsing product groups, the products of
 * one group, and a search by name. Each reader opens a read snapshot before it runs its query and
 * is then wrapped by endingSnapshot(). Opening a snapshot first ends the one before it on the same
 * connection, so only the newest list still reads from its own snapshot.
 */
#include "masterdata/ProductBrowserStore.h"

#include "core/db/Db.h"
#include "masterdata/PickListStore.h"
#include "masterdata/ReadSnapshot.h"
#include "masterdata/SearchPattern.h"

namespace qv {

namespace {

using listfmt::Format;

const char* kProductColumns = "SELECT Code, Name, Qty, Unit, Price FROM product";

} // namespace

QVector<LookupColumn> browserGroupColumns()
{
    return {lookupColumn("รหัส", 0.20, "Code"), lookupColumn("กลุ่มสินค้า", 0.55, "Name"),
            lookupColumn("รายการ", 0.20, "Products", CellAlign::Right, Format::Whole)};
}

QVector<LookupColumn> browserProductColumns()
{
    return {lookupColumn("รหัส", 0.15, "Code"), lookupColumn("ชื่อสินค้า", 0.50, "Name"),
            lookupColumn("จำนวน", 0.10, "Qty", CellAlign::Right, Format::Whole),
            lookupColumn("หน่วย", 0.10, "Unit", CellAlign::Centre),
            lookupColumn("ราคา@", 0.10, "Price", CellAlign::Right, Format::Amount)};
}

PageReader browserGroupsReader(Db& db)
{
    beginReadSnapshot(db);
    // The LEFT JOIN gives a group without products one row whose p.Code is NULL. COUNT(p.Code)
    // skips it and yields 0, which the marking test below relies on; COUNT(*) would yield 1.
    BoundQuery q{QStringLiteral("SELECT g.Code, g.Name, COUNT(p.Code) AS Products "
                                "FROM productgroup g LEFT JOIN product p ON p.GCode = g.Code "
                                "GROUP BY g.Code, g.Name ORDER BY g.Code"),
                 {}};
    return endingSnapshot(db, queryReader(db, std::move(q), browserGroupColumns(), [](const Row& r) {
                              return r.integer(QStringLiteral("Products")) == 0;
                          }));
}

PageReader browserGroupProductsReader(Db& db, const QString& groupCode)
{
    if (unmatchableInTis620(groupCode))
        return noRows();
    beginReadSnapshot(db);
    BoundQuery q{QString::fromLatin1(kProductColumns) + QStringLiteral(" WHERE GCode = ? ORDER BY Code"),
                 {groupCode}};
    // A NULL quantity is left unmarked, so that test comes first.
    return endingSnapshot(db, queryReader(db, std::move(q), browserProductColumns(), [](const Row& r) {
                              return !r.isNull(QStringLiteral("Qty")) && r.number(QStringLiteral("Qty")) <= 0;
                          }));
}

BrowserNameSearch browserNameSearch(Db& db, const QString& text)
{
    BrowserNameSearch s;
    if (unmatchableInTis620(text)) {
        s.reader = noRows();
        return s;
    }
    beginReadSnapshot(db);
    const QString condition = QStringLiteral(" WHERE Name ") + likeContains();
    const QString pattern = containsPattern(text);
    s.count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM product") + condition, {pattern})
                  .toLongLong();
    // Code breaks ties between equal names, which keeps the row order fixed from page to page.
    BoundQuery q{QString::fromLatin1(kProductColumns) + condition + QStringLiteral(" ORDER BY Name, Code"),
                 {pattern}};
    s.reader = endingSnapshot(db, queryReader(db, std::move(q), browserProductColumns()));
    return s;
}

} // namespace qv
