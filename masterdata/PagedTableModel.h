#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

struct ListColumn {
    QString caption;
    Qt::Alignment align = Qt::AlignLeft;
};

struct ListRow {
    QStringList cells;
    bool marked = false; // shown in red and bold by the windows that use it
    int flags = 0;       // a window's own marks of the row, for its model's looks
};

// Reads `limit` rows starting at row `offset`; fewer than `limit` means the end.
using PageReader = std::function<std::vector<ListRow>(int offset, int limit)>;

// Pages over rows already read: each row is turned into its cells by
// `format(item, index)` only when its page is shown.
template <typename T, typename Format>
PageReader pagesOf(std::vector<T> items, Format format)
{
    auto all = std::make_shared<const std::vector<T>>(std::move(items));
    return [all, format](int offset, int limit) {
        std::vector<ListRow> rows;
        const int end = std::min(int(all->size()), offset + limit);
        for (int i = std::max(0, offset); i < end; ++i)
            rows.push_back(format((*all)[std::size_t(i)], i));
        return rows;
    };
}

// A read-only list whose rows are read page by page as the view scrolls to
// its end (canFetchMore / fetchMore), so a long list shows its first screen
// at once. A failed read ends the list where it stands and reports `failed`.
class PagedTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFirstPage = 100; // more than a screen
    static constexpr int kPage = 200;

    explicit PagedTableModel(QObject* parent = nullptr);

    // Replaces the columns and the rows; the first page is read at once.
    void reset(QVector<ListColumn> columns, PageReader reader, int firstPage = kFirstPage,
               int page = kPage);
    // Removes every row and every column.
    void clear();
    // Removes every row; the columns stay.
    void clearRows();
    // Reads every page that is left.
    void fetchAll();

    const QVector<ListColumn>& columns() const { return columns_; }
    QString cell(int row, int column) const;
    // Shows another text in a cell that has been read (a row stored from
    // the window that shows the list); other cells change nothing.
    void setCell(int row, int column, const QString& text);
    bool isMarked(int row) const;
    int rowFlags(int row) const;
    bool atEnd() const { return atEnd_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void failed(const QString& message);

private:
    std::vector<ListRow> read(int offset, int limit);

    QVector<ListColumn> columns_;
    std::vector<ListRow> rows_;
    PageReader reader_;
    int page_ = kPage;
    bool atEnd_ = true;
};

} // namespace qv
