#pragma once

#include "masterdata/LookupKinds.h"
#include "masterdata/PagedTableModel.h"

#include <QString>
#include <vector>

namespace qv {

class Db;

// The product finder's data: at most 50 products whose name or code holds
// the typed text, read at every change of the search box.
inline constexpr int kFinderRowLimit = 50;

// An administrator sees the four price levels; any other user level A only.
QVector<LookupColumn> finderColumns(bool isAdmin);

// The statement for the text as typed (not trimmed): empty gives the first
// products in code order; otherwise the products whose name or code contains
// the text, in code order when the text reads as a number, else in name order.
BoundQuery finderQuery(const QString& text, int limit = kFinderRowLimit);

std::vector<ListRow> findProducts(Db& db, const QString& text, bool isAdmin,
                                  int limit = kFinderRowLimit);

} // namespace qv
