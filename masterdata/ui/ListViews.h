#pragma once

#include "masterdata/PagedTableModel.h"

#include <QFrame>
#include <QVector>
#include <optional>

class QAbstractItemView;
class QHeaderView;
class QLabel;
class QTableView;
class QToolButton;
class QTreeView;

namespace qv {

// A report-style list: rows under column headers, whole rows selected, one
// at a time, never edited in place.
void setUpReportList(QTreeView* view);
// A grid of rows: whole rows selected, one at a time, never edited in
// place, no row headings.
void setUpRowGrid(QTableView* grid);
// A data grid: a grid of rows whose column headings are 500 twips high.
void setUpDataGrid(QTableView* grid);
// Columns sized to a grid's outer width run past its viewport by its frame
// (and a vertical scroll bar, with `scrollBar`; without it, when its rows
// overflow its height): takes that from `column`, so no horizontal scroll bar
// shows for columns that fit.
void fitColumnsToViewport(QTableView* grid, int column, std::optional<bool> scrollBar = std::nullopt);
// Keeps the columns of `view` (a table or a tree) at these shares of its
// viewport's width whenever the viewport is resized (a window's layout sizes
// it only once shown).
void keepColumnShares(QAbstractItemView* view, const QVector<double>& shares);
// Widens every column whose heading its width cuts, taking the room from `column`.
void fitHeadings(QTableView* grid, int column);
// Column widths given in twips.
void setColumnWidthsTwips(QTreeView* view, const QVector<int>& twips);
// Keeps these widths (twips) on the header's columns across every reset
// of its model, which would otherwise give them their default widths.
void keepColumnWidthsTwips(QHeaderView* header, const QVector<int>& twips);
// Makes `row` the current and selected row of the view (when it exists).
void selectRow(QTreeView* view, int row);
// The selected (current) row, or -1.
int currentRow(const QTreeView* view);
// Sets the font size of a list in points.
void setListFontSize(QTreeView* view, int points);

// The paged model whose marked rows show in red and bold.
class MarkedRowsModel : public PagedTableModel {
    Q_OBJECT
public:
    using PagedTableModel::PagedTableModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// The paged model of a grid whose column headings are bold and centred,
// in Tahoma of the given size.
class HeadedGridModel : public PagedTableModel {
    Q_OBJECT
public:
    explicit HeadedGridModel(double headingPoints, QObject* parent = nullptr);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    double headingPoints_;
};

// The header strip of the pick-list and the finder: the title on the left,
// and at the right end the icons smaller text, larger text and close.
class LookupHeaderStrip : public QFrame {
    Q_OBJECT
public:
    explicit LookupHeaderStrip(const QString& title, QWidget* parent = nullptr);
    QLabel* title() const { return title_; }
    QToolButton* smallerButton() const { return smaller_; }
    QToolButton* largerButton() const { return larger_; }
    QToolButton* closeButton() const { return close_; }

signals:
    void smallerClicked();
    void largerClicked();
    void closeClicked();

private:
    QLabel* title_;
    QToolButton* smaller_;
    QToolButton* larger_;
    QToolButton* close_;
};

// The busy pointer while a list is read.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// The title of the message shown when the database fails.
QString databaseErrorTitle();

} // namespace qv
