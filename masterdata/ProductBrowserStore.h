#pragma once

#include "masterdata/LookupKinds.h"
#include "masterdata/PagedTableModel.h"

#include <QString>

namespace qv {

class Db;

// The product browser's data: the groups with their product counts, the
// products of one group, and a search by name. It only reads.
QVector<LookupColumn> browserGroupColumns();
QVector<LookupColumn> browserProductColumns();

// Groups in code order; a group without products is marked.
PageReader browserGroupsReader(Db& db);
// The products of a group in code order; a product with no stock (0 or
// below) is marked.
PageReader browserGroupProductsReader(Db& db, const QString& groupCode);

// The products whose name contains the text, in name order, none marked,
// with their number (read in the same snapshot as the rows).
struct BrowserNameSearch {
    qint64 count = 0;
    PageReader reader;
};
BrowserNameSearch browserNameSearch(Db& db, const QString& text);

} // namespace qv
