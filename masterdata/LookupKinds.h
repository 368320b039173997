#pragma once

#include "masterdata/ListFormat.h"
#include "masterdata/PickList.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace qv {

enum class CellAlign { Left, Right, Centre };

// One column of a list: its header, its share of the usable width, its
// alignment, how it shows its value, and the result field it reads.
struct LookupColumn {
    QString caption;
    double share = 0;
    CellAlign align = CellAlign::Left;
    listfmt::Format format = listfmt::Format::AsStored;
    QString field;
};

// A column from UTF-8 texts, as the lists' tables write them.
LookupColumn lookupColumn(const char* caption, double share, const char* field,
                          CellAlign align = CellAlign::Left,
                          listfmt::Format format = listfmt::Format::AsStored);

// One kind of the pick-list. The statement is put together as
//   select [WHERE where AND argWhere AND search] [GROUP BY groupBy] ORDER BY order
// where `search` (with its `?` bound `searchBinds` times to the pattern) is
// used only when the search box holds text, and the order is the search
// order then. Each order ends in columns that make it total, so that rows
// read page by page neither repeat nor go missing.
struct LookupKindInfo {
    int kind = 0;
    QString title;
    QString select;      // SELECT list, FROM and joins
    QString where;       // fixed condition, also in the search form
    QString argWhere;    // condition on the caller's values (kind 13)
    int argCount = 0;
    QString search;      // condition on the search pattern; empty: no search form
    int searchBinds = 0;
    QString groupBy;
    QString fullOrder;
    QString searchOrder;
    QVector<LookupColumn> columns;
    int resultColumn = 0; // the cell handed back
    int widerByTwips = 0; // the list is this much wider than designed (kind 7)
};

// The kind's description, or nullptr for a number without a list.
const LookupKindInfo* lookupKindInfo(int kind);
// Every kind with a list, in number order.
const QVector<LookupKindInfo>& lookupKinds();

struct BoundQuery {
    QString sql;
    QVariantList params;
};

// The statement of one fill: the full list for an empty search text,
// otherwise the search form (the text as typed, not trimmed). `args` are the
// caller's values for a kind that takes them; missing ones count as empty.
BoundQuery lookupQuery(const LookupKindInfo& kind, const QString& searchText,
                       const QStringList& args = {});

// The column widths in twips for a list of the given width: (width - 300)
// times each column's share.
QVector<int> lookupColumnWidthsTwips(const QVector<LookupColumn>& columns, int listWidthTwips);

} // namespace qv
