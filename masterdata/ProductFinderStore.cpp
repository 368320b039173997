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
    q.sql = QStringLiteral("SELECT Code, Name, Unit, Price, Price2, Price3, Price4, Qty FROM product");
    if (text.isEmpty()) {
        q.sql += QStringLiteral(" ORDER BY Code");
    } else {
        // Walking the index of the order column stops after the first
        // `limit` matches, so a large catalogue costs no more per keystroke.
        q.sql += QStringLiteral(" WHERE Name %1 OR Code %1").arg(likeContains());
        q.sql += listfmt::readsAsNumber(text) ? QStringLiteral(" ORDER BY Code")
                                              : QStringLiteral(" ORDER BY Name, Code");
        const QString pattern = containsPattern(text);
        q.params << pattern << pattern;
    }
    q.sql += QStringLiteral(" LIMIT %1").arg(limit);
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
