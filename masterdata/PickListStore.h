#pragma once

#include "masterdata/LookupKinds.h"
#include "masterdata/PagedTableModel.h"

#include <QString>
#include <QStringList>

namespace qv {

class Db;
class Row;

// The data side of the pick-list dialog: the rows of one fill of a kind.
QVector<ListColumn> listColumns(const QVector<LookupColumn>& columns);
ListRow listRow(const Row& row, const QVector<LookupColumn>& columns);

// Reads the fill of `kind` for the search text (empty: the full list) page by
// page, in a read snapshot begun here. The reader keeps a reference to `db`.
PageReader lookupReader(Db& db, const LookupKindInfo& kind, const QString& searchText,
                        const QStringList& args = {});

// Reads the rows of a bound statement page by page (LIMIT/OFFSET appended);
// the statement's order must be total.
PageReader queryReader(Db& db, BoundQuery query, QVector<LookupColumn> columns,
                       std::function<bool(const Row&)> marked = {});

// A reader of no rows, for a search that no stored row can match.
PageReader noRows();

// Ends the read snapshot of `db` once `reader` has read its last page, so a
// list read to its end holds no transaction open.
PageReader endingSnapshot(Db& db, PageReader reader);

} // namespace qv
