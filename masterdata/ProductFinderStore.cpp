/*
 * Finds products for a typed text and shapes them into list rows. findProducts() answers text the
 * tables cannot hold with no rows; otherwise it runs the statement from finderQuery() and converts
 * each row by the columns from finderColumns(). The statement reads all four price levels for
 * either kind of user; only the column choice differs.
 */
#include "masterdata/ProductFinderStore.h"

#include "core/db/Db.h"
#include "masterdata/ListFormat.h"
#include "masterdata/PickListStore.h"
#include "masterdata/SearchPattern.h"

namespace qv {

QVector<LookupColumn> finderColumns(bool isAdmin)
{
    using listfmt::Format;
    auto col = [](const char* caption, double share, const char* field, bool number) {
        return LookupColumn{QString::fromUtf8(caption), share,
                            number ? CellAlign::Right : CellAlign::Left,
                            number ? Format::Amount : Format::AsStored, QString::fromUtf8(field)};
    };
    // In both layouts the shares add up to 1, so widening one column means narrowing another.
    if (isAdmin)
        return {col("รหัส", 0.15, "Code", false),     col("ชื่อ", 0.35, "Name", false),
                col("หน่วยนับ", 0.10, "Unit", false), col("ราคา-A@", 0.08, "Price", true),
                col("ราคา-B@", 0.08, "Price2", true), col("ราคา-C@", 0.08, "Price3", true),
                col("ราคา-D@", 0.08, "Price4", true), col("คงเหลือ", 0.08, "Qty", true)};
    return {col("รหัส", 0.15, "Code", false), col("ชื่อ", 0.40, "Name", false),
            col("หน่วยนับ", 0.15, "Unit", false), col("ราคา@", 0.15, "Price", true),
            col("คงเหลือ", 0.15, "Qty", true)};
}

BoundQuery finderQuery(const QString& text, int limit)
{
    BoundQuery q;
    const QString columns = QStringLiteral("Code, Name, Unit, Price, Price2, Price3, Price4, Qty");
    if (text.isEmpty()) {
        q.sql = QStringLiteral("SELECT %1 FROM product ORDER BY Code LIMIT %2").arg(columns).arg(limit);
        return q;
    }
    const QString pattern = containsPattern(text);
    q.params << pattern << pattern;
    // The placeholder %1 stands twice and arg() fills both, so the condition holds two question
    // marks. That is why the pattern is bound twice, whichever statement follows.
    const QString match = QStringLiteral("Name %1 OR Code %1").arg(likeContains());
    if (listfmt::readsAsNumber(text)) {
        // Walking the code index stops after the first `limit` matches.
        q.sql = QStringLiteral("SELECT %1 FROM product WHERE %2 ORDER BY Code LIMIT %3")
                    .arg(columns, match)
                    .arg(limit);
        return q;
    }
    // The codes come from walking the name index alone (it holds the code
    // too), which stops after the first `limit` matches whatever the table's
    // statistics say; only those rows are then read whole.
    q.sql = QStringLiteral("SELECT p.Code, p.Name, p.Unit, p.Price, p.Price2, p.Price3, p.Price4, p.Qty "
                           "FROM (SELECT Code FROM product WHERE %1 ORDER BY Name, Code LIMIT %2) AS hit "
                           "INNER JOIN product p ON p.Code = hit.Code ORDER BY p.Name, p.Code")
                .arg(match)
                .arg(limit);
    return q;
}

std::vector<ListRow> findProducts(Db& db, const QString& text, bool isAdmin, int limit)
{
    std::vector<ListRow> rows;
    if (unmatchableInTis620(text))
        return rows;
    const BoundQuery q = finderQuery(text, limit);
    const QVector<LookupColumn> columns = finderColumns(isAdmin);
    for (const Row& r : db.query(q.sql, q.params))
        rows.push_back(listRow(r, columns));
    return rows;
}

} // namespace qv
