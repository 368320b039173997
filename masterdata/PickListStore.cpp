/*
 * Joins a pick-list kind to the paged model: `lookupReader` builds the statement, opens a read
 * snapshot and returns a reader that runs the statement once per page. Readers are closures that
 * wrap one another, and each holds `db` by reference, so the Db must outlive them.
 */
#include "masterdata/PickListStore.h"

#include "core/db/Db.h"
#include "masterdata/ReadSnapshot.h"
#include "masterdata/SearchPattern.h"

namespace qv {

QVector<ListColumn> listColumns(const QVector<LookupColumn>& columns)
{
    QVector<ListColumn> out;
    for (const LookupColumn& c : columns) {
        Qt::Alignment a = Qt::AlignLeft;
        if (c.align == CellAlign::Right)
            a = Qt::AlignRight;
        else if (c.align == CellAlign::Centre)
            a = Qt::AlignHCenter;
        // The column's share is not carried over; ListColumn has only caption and alignment.
        out << ListColumn{c.caption, a};
    }
    return out;
}

ListRow listRow(const Row& row, const QVector<LookupColumn>& columns)
{
    ListRow r;
    for (const LookupColumn& c : columns)
        r.cells << listfmt::cellText(row.value(c.field), c.format);
    return r;
}

PageReader queryReader(Db& db, BoundQuery query, QVector<LookupColumn> columns,
                       std::function<bool(const Row&)> marked)
{
    // The query and columns are moved into the closure, as pages are read long after this function
    // has returned.
    return [&db, query = std::move(query), columns = std::move(columns),
            marked = std::move(marked)](int offset, int limit) {
        // Our own numbers, not user input: written into the statement.
        const QString sql = query.sql + QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset);
        std::vector<ListRow> rows;
        for (const Row& r : db.query(sql, query.params)) {
            ListRow lr = listRow(r, columns);
            // `marked` may be an empty function, which must not be called; the row then stays
            // unmarked.
            lr.marked = marked && marked(r);
            rows.push_back(std::move(lr));
        }
        return rows;
    };
}

PageReader noRows()
{
    return [](int, int) { return std::vector<ListRow>{}; };
}

PageReader endingSnapshot(Db& db, PageReader reader)
{
    return [&db, reader = std::move(reader)](int offset, int limit) {
        std::vector<ListRow> rows = reader(offset, limit);
        // The same test by which PagedTableModel finds the end, so the snapshot closes with the
        // last page the model asks for.
        if (int(rows.size()) < limit)
            endReadSnapshot(db);
        return rows;
    };
}

PageReader lookupReader(Db& db, const LookupKindInfo& kind, const QString& searchText,
                        const QStringList& args)
{
    // No stored text can hold what TIS-620 cannot, so nothing can match it.
    if (!kind.search.isEmpty() && unmatchableInTis620(searchText))
        return noRows();
    // These checks come before the snapshot is begun, so returning `noRows` leaves no transaction
    // behind.
    for (int i = 0; i < kind.argCount; ++i)
        if (unmatchableInTis620(args.value(i)))
            return noRows();
    // Begun before the first page, so that all pages see the same rows and their offsets stay in
    // step.
    beginReadSnapshot(db);
    return endingSnapshot(db, queryReader(db, lookupQuery(kind, searchText, args), kind.columns));
}

} // namespace qv
