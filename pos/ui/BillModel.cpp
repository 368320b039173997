/*
 * Presents a bill as a Qt table model with the lines in reverse order. Changes to the bill go
 * through add, reprice and clear, which pair them with the signals that views depend on. A bill
 * without lines still counts as one row, so painting code must expect a row that has no line
 * behind it.
 */
#include "pos/ui/BillModel.h"

#include <QFont>

namespace qv {

namespace {

QString headerText(int column)
{
    switch (column) {
    case BillModel::Number: return QStringLiteral("#");
    case BillModel::Quantity: return QStringLiteral("จำนวน");
    case BillModel::Code: return QStringLiteral("รหัส");
    case BillModel::Name: return QStringLiteral("สินค้า");
    case BillModel::Unit: return QStringLiteral("หน่วยนับ");
    case BillModel::Price: return QStringLiteral("ราคา@");
    case BillModel::Amount: return QStringLiteral("จำนวนเงิน");
    // The VAT mark and the columns after it have an empty title.
    default: return QString();
    }
}

Qt::Alignment cellAlignment(int column)
{
    switch (column) {
    case BillModel::Number:
    case BillModel::VatMark:
        return Qt::AlignCenter;
    case BillModel::Quantity:
    case BillModel::Price:
    case BillModel::Amount:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

Qt::Alignment headerAlignment(int column)
{
    if (column == BillModel::Amount)
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignCenter;
}

} // namespace

BillModel::BillModel(QObject* parent) : QAbstractTableModel(parent) {}

Bill::AddResult BillModel::add(const BillProduct& product, qv::Quantity quantity, const QString& level)
{
    // Checked before anything is announced: a refused product must not leave a row insertion
    // begun, and views must hear of an insertion before the bill changes.
    const Bill::AddResult r = bill_.check(product, quantity, level);
    if (r != Bill::AddResult::Added)
        return r;
    // The row count is 1 before and after this step, so announcing an inserted row would put views
    // out of step with rowCount().
    if (bill_.isEmpty()) {
        // The first line takes the place of the empty row.
        bill_.add(product, quantity, level);
        emptyRowPriced_ = false;
        emit dataChanged(index(0, 0), index(0, ColumnCount - 1));
        return r;
    }
    // The bill may change only between the begin and end calls. The new line appears at row 0 and
    // pushes the others down.
    beginInsertRows({}, 0, 0);
    bill_.add(product, quantity, level);
    endInsertRows();
    // The line that was newest loses its highlight.
    emit dataChanged(index(1, 0), index(1, ColumnCount - 1));
    return r;
}

void BillModel::reprice(const QString& level)
{
    bill_.reprice(level);
    // No line exists to hold the new price, so the two flags remember what the empty row has to
    // show.
    if (bill_.isEmpty()) {
        emptyRowPriced_ = true;
        emptyRowHasPrice_ = priceLevelIndex(level).has_value();
    }
    // At least one row exists even for an empty bill, so the last index is valid.
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void BillModel::clear()
{
    // A full reset, because the count may drop from many rows to the single empty one.
    beginResetModel();
    bill_.clear();
    emptyRowPriced_ = false;
    endResetModel();
}

void BillModel::setFont(const QFont& font)
{
    font_ = font;
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int BillModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // The 1 is the empty row, for which lineAt() returns nullptr.
    return bill_.isEmpty() ? 1 : int(bill_.lines().size());
}

int BillModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const BillLine* BillModel::lineAt(int row) const
{
    const auto& lines = bill_.lines();
    if (row < 0 || row >= int(lines.size()))
        return nullptr;
    // Row 0 maps to the last element: with three lines, row 0 reads index 2 and row 2 reads index
    // 0.
    return &lines[lines.size() - 1 - size_t(row)];
}

QString BillModel::text(const BillLine& l, int column) const
{
    switch (column) {
    case Number: return QString::number(l.number);
    case Quantity: return l.quantity.toText();
    case Code: return l.code;
    case Name: return l.name;
    case Unit: return l.unit;
    case Price: return l.priceText();
    case Amount: return l.amountText();
    case VatMark: return l.vatMark;
    case Cost: return plainNumber(l.cost.satang());
    case BinLocation: return l.binLocation;
    case NoStock: return l.noStock ? QStringLiteral("1") : QStringLiteral("0");
    case Zero: return QStringLiteral("0");
    case PriceA:
    case PriceB:
    case PriceC:
    case PriceD:
        // Relies on the four price columns being adjacent in the enum and in the order of
        // levelPrices: PriceC gives index 2.
        return plainNumber(l.levelPrices[size_t(column - PriceA)].satang());
    default:
        return QString();
    }
}

QVariant BillModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    const BillLine* line = lineAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (line)
            return text(*line, column);
        if (emptyRowPriced_ && column == Price)
            return emptyRowHasPrice_ ? QStringLiteral("0") : QString();
        if (emptyRowPriced_ && column == Amount)
            return Money().toText();
        return QString();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(cellAlignment(column));
    case Qt::BackgroundRole:
        // The empty row and the columns after the VAT mark get no colour of their own, which
        // leaves the view's default.
        if (!line || column > VatMark)
            return {};
        return index.row() == 0 ? highlightColour() : lineColour();
    case Qt::FontRole:
        // Bold is set on a copy, so font_ stays regular for the other rows.
        if (line && index.row() == 0 && column <= VatMark) {
            QFont f = font_;
            f.setBold(true);
            return f;
        }
        return font_;
    default:
        return {};
    }
}

QVariant BillModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return headerText(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(headerAlignment(section));
    return {};
}

} // namespace qv
