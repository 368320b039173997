/*
 * Feeds a Qt view from a PageReader, keeping the rows read so far in memory. `reset` installs the
 * reader and loads the first page; after that the view, or `fetchAll`, drives `canFetchMore` and
 * `fetchMore`, and both paths go through `read`. The number of rows held is the next offset, so
 * rows may only be appended while a reader is active. Once atEnd_ is set, nothing more is read
 * until the next `reset`.
 */
#include "masterdata/PagedTableModel.h"

#include "core/db/DbError.h"

namespace qv {

PagedTableModel::PagedTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void PagedTableModel::reset(QVector<ListColumn> columns, PageReader reader, int firstPage, int page)
{
    beginResetModel();
    columns_ = std::move(columns);
    rows_.clear();
    reader_ = std::move(reader);
    // A page size of zero or less falls back to kPage.
    page_ = page > 0 ? page : kPage;
    // An empty reader is allowed and gives a list with columns but no rows.
    atEnd_ = !reader_;
    endResetModel();
    if (atEnd_)
        return;
    // Read after the model reset is closed, so a view that reacts to `failed` meets a consistent,
    // empty model with the new columns.
    std::vector<ListRow> first = read(0, firstPage);
    if (first.empty())
        return;
    // Qt takes the last row inclusively, hence the -1 and the return above for an empty page.
    beginInsertRows({}, 0, int(first.size()) - 1);
    rows_ = std::move(first);
    endInsertRows();
}

void PagedTableModel::clear()
{
    beginResetModel();
    columns_.clear();
    rows_.clear();
    reader_ = nullptr;
    atEnd_ = true;
    endResetModel();
}

void PagedTableModel::clearRows()
{
    beginResetModel();
    rows_.clear();
    reader_ = nullptr;
    atEnd_ = true;
    endResetModel();
}

void PagedTableModel::fetchAll()
{
    // Ends because `read` sets atEnd_ on a short page or a failure.
    while (canFetchMore({}))
        fetchMore({});
}

std::vector<ListRow> PagedTableModel::read(int offset, int limit)
{
    std::vector<ListRow> rows;
    try {
        rows = reader_(offset, limit);
    } catch (const DbError& e) {
        // The end is marked before the signal goes out, so a slot that asks for more rows gets
        // none.
        atEnd_ = true;
        reader_ = nullptr;
        emit failed(e.userMessage());
        return {};
    }
    // A short page is the end. With 300 rows, the pages of 100 and 200 are both full, so a third
    // read returning nothing is what ends the list. Dropping the reader also releases what it
    // captured.
    if (int(rows.size()) < limit) {
        atEnd_ = true;
        reader_ = nullptr;
    }
    return rows;
}

QString PagedTableModel::cell(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()))
        return QString();
    return rows_[std::size_t(row)].cells.value(column);
}

void PagedTableModel::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= columns_.size())
        return;
    QStringList& cells = rows_[std::size_t(row)].cells;
    // A row may hold fewer cells than there are columns, so it is padded up to the one being set.
    while (cells.size() <= column)
        cells << QString();
    cells[column] = text;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

bool PagedTableModel::isMarked(int row) const
{
    return row >= 0 && row < int(rows_.size()) && rows_[std::size_t(row)].marked;
}

int PagedTableModel::rowFlags(int row) const
{
    return row >= 0 && row < int(rows_.size()) ? rows_[std::size_t(row)].flags : 0;
}

int PagedTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int PagedTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_.size();
}

QVariant PagedTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= columns_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(columns_[index.column()].align | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant PagedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[section].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(columns_[section].align | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags PagedTableModel::flags(const QModelIndex& index) const
{
    // Rows are chosen, never edited in place.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool PagedTableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !atEnd_;
}

void PagedTableModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    std::vector<ListRow> more = read(int(rows_.size()), page_);
    if (more.empty())
        return;
    // Taken before the append, as the views must be told the new range before the rows exist.
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(more.size()) - 1);
    for (ListRow& r : more)
        rows_.push_back(std::move(r));
    endInsertRows();
}

} // namespace qv
