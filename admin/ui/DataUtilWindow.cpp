/*
 * Shows products in a grid, copies a clicked row into six boxes and stores the three editable
 * numbers. load() opens the connection and creates the grid store, without which loading and
 * saving do nothing. pickRow() remembers the row and its displayed numbers, and saveProductRow()
 * passes these with the edited ones to the store, then writes the result into that same row.
 * Closing releases the model, store and connection in that order.
 */
#include "admin/ui/DataUtilWindow.h"

#include "core/db/Db.h"
#include "core/ui/ColumnBoxes.h"
#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowHelpers.h"
#include "core/ui/WindowRegistry.h"
#include "masterdata/ui/ListViews.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

DataUtilWindow::DataUtilWindow(AppState& state, Messenger& messenger, QWidget* mainWindow, const Clock& clock)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state), messenger_(messenger), mainWindow_(mainWindow), clock_(clock)
{
    setObjectName(QStringLiteral("FrmDataUtil"));
    setWindowTitle(state_.appTitle);
    setFont(tahoma(9.75));

    auto* heading = new QLabel(QStringLiteral("ตารางแก้ไข ราคาทุน ราคาขาย จำนวนคงเหลือ สินค้า"));
    heading->setFont(tahoma(14.25, true));

    grid_ = new QTableView;
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    setUpDataGrid(grid_);
    model_ = new HeadedGridModel(9.75, this);
    grid_->setModel(model_);
    // Errors the model signals while it supplies rows end in the same message box as those caught
    // in load().
    connect(model_, &PagedTableModel::failed, this, &DataUtilWindow::reportFailure);
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) { pickRow(index.row()); });

    auto* frame = new QGroupBox(QStringLiteral("รายการเปลี่ยนแปลง"));
    auto* boxes = new QGridLayout(frame);
    const char* const captions[6] = {"รหัส : ", "ชื่อสินค้า : ", "หน่วยนับ : ", "ทุน : ", "ขาย : ", "คงเหลือ : "};
    for (int i = 0; i < 6; ++i) {
        boxes_[i] = new QLineEdit;
        boxes_[i]->setObjectName(QStringLiteral("Text%1").arg(i));
        // Code, name and unit are for display; the last three boxes take numbers and align right.
        if (i < 3)
            boxes_[i]->setReadOnly(true);
        else
            boxes_[i]->setAlignment(Qt::AlignRight);
        // Three pairs of caption and box fill a grid row. Index 4 gives row 1, with the caption in
        // column 2 and the box in column 3.
        boxes->addWidget(new QLabel(QString::fromUtf8(captions[i])), i / 3, (i % 3) * 2, Qt::AlignRight);
        boxes->addWidget(boxes_[i], i / 3, (i % 3) * 2 + 1);
    }

    store_ = new QPushButton(QStringLiteral("ปรับปรุง"));
    store_->setObjectName(QStringLiteral("CommandLine3"));
    close_ = new QPushButton(QStringLiteral("จบ"));
    close_->setObjectName(QStringLiteral("CommandLine5"));
    connect(store_, &QPushButton::clicked, this, &DataUtilWindow::saveProductRow);
    connect(close_, &QPushButton::clicked, this, &DataUtilWindow::closeForm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(store_);
    buttons->addWidget(close_);

    auto* top = new QVBoxLayout(this);
    top->addWidget(heading);
    top->addWidget(grid_, 1);
    top->addWidget(frame);
    top->addLayout(buttons);
    setFixedSize(twips(11500), twips(8500));
    orderTabStops({grid_, boxes_[0], boxes_[1], boxes_[2], boxes_[3], boxes_[4], boxes_[5], store_, close_});
}

// Defined here because the header only declares Db, and destroying the unique_ptr needs the
// complete type.
DataUtilWindow::~DataUtilWindow() = default;

// An index outside 0 to 5 gives null.
QLineEdit* DataUtilWindow::box(int index) const
{
    return index >= 0 && index < 6 ? boxes_[index] : nullptr;
}

// The column widths are read before the grid store is made, so a failure in either step leaves
// gridStore_ null and the other methods inactive.
bool DataUtilWindow::load()
{
    try {
        db_ = Db::open(state_.connectionString);
        widths_ = ColumnWidths::read(*db_);
    } catch (const DbError& e) {
        reportFailure(e.userMessage());
        return false;
    }
    gridStore_ = std::make_unique<ProductGridStore>(*db_, clock_, state_.dateText, state_.currentUserCode);
    loadProductGrid();
    return true;
}

void DataUtilWindow::loadProductGrid()
{
    if (!gridStore_)
        return;
    // The order is taken from the scratch value at the time of loading, so a later call follows
    // whatever the slot holds then.
    model_->reset(ProductGridStore::columns(), gridStore_->reader(state_.scratchValue[1].toString()));
    keepColumnWidthsTwips(grid_->horizontalHeader(), {1500, 3500, 1500, 1500, 1500, 1500});
    fitColumnsToViewport(grid_, 1);
}

void DataUtilWindow::pickRow(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    // Kept so that a successful save can refresh this row without reloading the grid.
    picked_ = row;
    for (int i = 0; i < 3; ++i)
        boxes_[i]->setText(model_->cell(row, i));
    // The grid's own text is kept apart from the boxes, which show the same numbers in boxNumber()
    // form. The store later receives both, the values as displayed and the values as edited.
    shown_ = {model_->cell(row, 3), model_->cell(row, 4), model_->cell(row, 5)};
    boxes_[3]->setText(ProductGridStore::boxNumber(shown_.cost));
    boxes_[4]->setText(ProductGridStore::boxNumber(shown_.price));
    boxes_[5]->setText(ProductGridStore::boxNumber(shown_.qty));
    // An empty row (an empty product table) shows empty boxes.
    if (boxes_[0]->text().isEmpty())
        for (QLineEdit* b : boxes_)
            b->clear();
}

void DataUtilWindow::saveProductRow()
{
    // The code box is read-only and filled by pickRow(), so an empty one means that no product is
    // picked.
    if (!gridStore_ || boxes_[0]->text().isEmpty())
        return;
    const QString code = boxes_[0]->text();
    const QString product = QStringLiteral("product");
    // The numbers are checked against the widths of their product columns first; if one does not
    // fit, the boxes and the picked row stay for correction.
    if (!boxesFitColumns(widths_, state_.dateText,
                         {{boxes_[3], QStringLiteral("ทุน"), product, QStringLiteral("UCost"), ColumnBox::Number},
                          {boxes_[4], QStringLiteral("ขาย"), product, QStringLiteral("Price"), ColumnBox::Number},
                          {boxes_[5], QStringLiteral("คงเหลือ"), product, QStringLiteral("Qty"), ColumnBox::Number}},
                         messenger_))
        return;
    ProductGridStore::StoreOutcome out;
    try {
        out = gridStore_->store(code, shown_, {boxes_[3]->text(), boxes_[4]->text(), boxes_[5]->text()});
    } catch (const DbError& e) {
        // After a database error the boxes and picked_ are kept, so the user can try again without
        // picking the row anew.
        reportFailure(e.userMessage());
        return;
    }
    if (out.result == ProductGridStore::StoreResult::Vanished) {
        messenger_.warn(state_.appTitle,
                        QStringLiteral("ไม่พบรหัสสินค้า %1 ในระบบแล้ว จึงไม่ได้บันทึกการเปลี่ยนแปลง").arg(code));
    } else if (picked_ >= 0) {
        // The grid takes the values the store reports as stored, not the typed text, and shows
        // them in its own number format.
        model_->setCell(picked_, 3, ProductGridStore::gridNumber(out.stored.cost.toDouble()));
        model_->setCell(picked_, 4, ProductGridStore::gridNumber(out.stored.price.toDouble()));
        model_->setCell(picked_, 5, ProductGridStore::gridNumber(out.stored.qty.toDouble()));
    }
    for (QLineEdit* b : boxes_)
        b->clear();
    // Reached for a vanished product as well as a stored one. With the boxes empty and no row
    // picked, a second click on the store button does nothing.
    picked_ = -1;
}

void DataUtilWindow::reportFailure(const QString& message)
{
    messenger_.critical(databaseErrorTitle(), message);
}

void DataUtilWindow::closeForm()
{
    close();
}

void DataUtilWindow::closeEvent(QCloseEvent* event)
{
    // The QPointer turns null if the main window was destroyed first.
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    // The model reads through a reader obtained from the grid store, and the grid store works on
    // *db_, so users go before what they use.
    model_->clear();
    gridStore_.reset();
    db_.reset();
    QWidget::closeEvent(event);
}

QWidget* createDataUtilWindow(AppState& state, Messenger& messenger, QWidget* mainWindow)
{
    return loadedWindow<DataUtilWindow>(state, messenger, mainWindow);
}

} // namespace qv
