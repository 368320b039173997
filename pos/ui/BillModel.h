#pragma once

#include "pos/Bill.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>

namespace qv {

// The bill grid: sixteen columns, the newest line on top and drawn in the
// highlight colour and bold; the oldest line at the bottom. A bill without
// lines shows one empty row.
class BillModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Number, Quantity, Code, Name, Unit, Price, Amount, VatMark,
        Cost, BinLocation, NoStock, Zero, PriceA, PriceB, PriceC, PriceD,
        ColumnCount
    };

    explicit BillModel(QObject* parent = nullptr);

    const Bill& bill() const { return bill_; }
    Bill::AddResult add(const BillProduct& product, qv::Quantity quantity, const QString& level);
    void reprice(const QString& level);
    void clear();
    // The grid's font; the newest line is drawn in its bold form.
    void setFont(const QFont& font);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The line shown in a row (row 0 holds the newest), or nullptr for the
    // empty row of a bill without lines.
    const BillLine* lineAt(int row) const;

    static QColor highlightColour() { return QColor(0xC0, 0xFF, 0xC0); }
    static QColor lineColour() { return QColor(0xD7, 0xD5, 0xC8); }

private:
    QString text(const BillLine& line, int column) const;

    Bill bill_;
    QFont font_;
    // The empty row after a level change of a bill without lines: its price
    // reads 0 (nothing without a level) and its amount 0.00.
    bool emptyRowPriced_ = false;
    bool emptyRowHasPrice_ = false;
};

} // namespace qv
