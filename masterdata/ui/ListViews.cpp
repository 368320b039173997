#include "masterdata/ui/ListViews.h"

#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"

#include <QApplication>
#include <QBrush>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

namespace qv {

void setUpRowGrid(QTableView* grid)
{
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void setUpDataGrid(QTableView* grid)
{
    setUpRowGrid(grid);
    grid->horizontalHeader()->setFixedHeight(twips(500));
    grid->horizontalHeader()->setStretchLastSection(false);
}

void fitColumnsToViewport(QTableView* grid, int column, std::optional<bool> scrollBar)
{
    int room = grid->width() - 2 * grid->frameWidth();
    if (grid->verticalHeader()->isVisibleTo(grid))
        room -= grid->verticalHeader()->width();
    if (!scrollBar) {
        const int rows = grid->model() != nullptr ? grid->model()->rowCount() : 0;
        const int height = grid->height() - 2 * grid->frameWidth() - grid->horizontalHeader()->height();
        scrollBar = rows * grid->verticalHeader()->defaultSectionSize() > height;
    }
    if (*scrollBar)
        room -= grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    const int excess = grid->horizontalHeader()->length() - room;
    if (excess > 0)
        grid->setColumnWidth(column, std::max(0, grid->columnWidth(column) - excess));
}

namespace {

// Applies the shares at every resize of the viewport it watches.
class ColumnShares : public QObject {
public:
    ColumnShares(QAbstractItemView* view, QHeaderView* header, QVector<double> shares)
        : QObject(view->viewport()), view_(view), header_(header), shares_(std::move(shares))
    {
        view->viewport()->installEventFilter(this);
        apply();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        const int width = view_->viewport()->width();
        for (int i = 0; i < shares_.size() && i < header_->count(); ++i)
            header_->resizeSection(i, int(width * shares_.at(i)));
    }
    QAbstractItemView* view_;
    QHeaderView* header_;
    QVector<double> shares_;
};

} // namespace

void keepColumnShares(QAbstractItemView* view, const QVector<double>& shares)
{
    QHeaderView* header = nullptr;
    if (auto* tree = qobject_cast<QTreeView*>(view))
        header = tree->header();
    else if (auto* table = qobject_cast<QTableView*>(view))
        header = table->horizontalHeader();
    if (header != nullptr)
        new ColumnShares(view, header, shares);
}

void fitHeadings(QTableView* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    const int margin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < header->count(); ++c) {
        QFont font = header->font();
        const QVariant own = header->model()->headerData(c, Qt::Horizontal, Qt::FontRole);
        if (own.canConvert<QFont>())
            font = own.value<QFont>();
        const QString heading = header->model()->headerData(c, Qt::Horizontal).toString();
        const int short_ = QFontMetrics(font).horizontalAdvance(heading) + margin - header->sectionSize(c);
        if (c == column || short_ <= 0 || header->isSectionHidden(c))
            continue;
        grid->setColumnWidth(c, header->sectionSize(c) + short_);
        grid->setColumnWidth(column, std::max(0, header->sectionSize(column) - short_));
    }
}

void setUpReportList(QTreeView* view)
{
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true); // long lists lay out without measuring every row
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTextElideMode(Qt::ElideRight);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionsMovable(false);
    view->setSortingEnabled(false);
}

void setColumnWidthsTwips(QTreeView* view, const QVector<int>& twipsWidths)
{
    for (int i = 0; i < twipsWidths.size(); ++i)
        view->setColumnWidth(i, twips(twipsWidths.at(i)));
}

void keepColumnWidthsTwips(QHeaderView* header, const QVector<int>& twipsWidths)
{
    auto apply = [header, twipsWidths] {
        for (int i = 0; i < twipsWidths.size() && i < header->count(); ++i)
            header->resizeSection(i, twips(twipsWidths.at(i)));
    };
    apply();
    QObject::connect(header, &QHeaderView::sectionCountChanged, header, apply);
}

void selectRow(QTreeView* view, int row)
{
    QAbstractItemModel* m = view->model();
    if (!m || row < 0 || row >= m->rowCount())
        return;
    const QModelIndex index = m->index(row, 0);
    view->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

int currentRow(const QTreeView* view)
{
    const QModelIndex i = view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void setListFontSize(QTreeView* view, int points)
{
    QFont f = view->font();
    f.setPointSize(points);
    view->setFont(f);
}

QVariant MarkedRowsModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && isMarked(index.row())) {
        if (role == Qt::ForegroundRole)
            return QBrush(Qt::red);
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
    }
    return PagedTableModel::data(index, role);
}

HeadedGridModel::HeadedGridModel(double headingPoints, QObject* parent)
    : PagedTableModel(parent), headingPoints_(headingPoints)
{
}

QVariant HeadedGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::FontRole)
        return tahoma(headingPoints_, true);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return PagedTableModel::headerData(section, orientation, role);
}

LookupHeaderStrip::LookupHeaderStrip(const QString& title, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("headerStrip"));
    setFixedHeight(twips(525));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 51, 102));
    setPalette(p);

    title_ = new QLabel(title, this);
    title_->setObjectName(QStringLiteral("title"));
    title_->setFont(tahoma(15.75, true));
    QPalette tp = title_->palette();
    tp.setColor(QPalette::WindowText, Qt::white);
    title_->setPalette(tp);

    auto icon = [this](const QString& text, const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedSize(twips(405), twips(390));
        QPalette bp = b->palette();
        bp.setColor(QPalette::ButtonText, Qt::white);
        b->setPalette(bp);
        return b;
    };
    smaller_ = icon(QStringLiteral("ก-"), "smallerText");
    larger_ = icon(QStringLiteral("ก+"), "largerText");
    close_ = icon(QStringLiteral("X"), "close");

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(twips(1005), 0, twips(60), 0);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addStretch(1);
    layout->addWidget(smaller_);
    layout->addWidget(larger_);
    layout->addWidget(close_);

    connect(smaller_, &QToolButton::clicked, this, &LookupHeaderStrip::smallerClicked);
    connect(larger_, &QToolButton::clicked, this, &LookupHeaderStrip::largerClicked);
    connect(close_, &QToolButton::clicked, this, &LookupHeaderStrip::closeClicked);
}

BusyPointer::BusyPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    QApplication::restoreOverrideCursor();
}

QString databaseErrorTitle()
{
    return QStringLiteral("ฐานข้อมูลขัดข้อง");
}

} // namespace qv
