/*
 * Edits the purchase prices of one vendor at a time. Each change of the vendor box looks up the
 * vendor's name and refills the grid, while a product code that is typed, picked or taken from the
 * grid goes through loadVendorProduct() for its name, unit and price. save() inserts a new pair or
 * hands a stored one to update(), which asks first; after a successful write or deletion the
 * product fields are cleared and the grid is read again. labelsCode_ ties the product labels to
 * the code they describe. load() must succeed first, because store_ is null until then.
 */
#include "masterdata/ui/VendorPriceListWindow.h"

#include "core/TypedNumber.h"
#include "core/db/Db.h"
#include "core/ui/ColumnBoxes.h"
#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "masterdata/ListFormat.h"
#include "masterdata/LookupKinds.h"
#include "masterdata/PickListStore.h"
#include "masterdata/VendorPriceStore.h"
#include "masterdata/ui/ListViews.h"
#include "masterdata/ui/PickListDialog.h"
#include "masterdata/ui/ProductFinderDialog.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace qv {

namespace {

// Shared by checkBoxes() and refuse(), so a code refused by the store gets the same message as one
// refused on the screen.
const QString kIncomplete = QStringLiteral("ข้อมูลไม่ครบ");
const QString kNoVendor = QStringLiteral("กรุณาใส่ข้อมูลรหัสร้านค้า/ผู้จำหน่าย");
const QString kNoProduct = QStringLiteral("กรุณาใส่ข้อมูลรหัสสินค้า");


QRect tw(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace

// The window has no Qt parent, so the main window does not own it. mainWindow_ is a QPointer and
// turns null if the main window is destroyed first.
VendorPriceListWindow::VendorPriceListWindow(AppState& state, Messenger& messenger, QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), state_(state), messenger_(messenger),
      mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("vendorPriceList"));
    setFixedSize(twips(kWidth), twips(kHeight));
    setFont(tahoma(9.75));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, bgrColour(0x00F5F5F5));
    setPalette(p);

    auto* band = new QLabel(this);
    band->setGeometry(tw(0, 0, kWidth, 525));
    band->setAutoFillBackground(true);
    QPalette bp = band->palette();
    bp.setColor(QPalette::Window, QColor(0, 51, 102));
    band->setPalette(bp);
    auto* title = new QLabel(QStringLiteral("ประวัติราคาซื้อแยกผู้จำหน่าย"), band);
    title->setFont(tahoma(15.75, true));
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(tp);
    title->setGeometry(tw(120, 45, 10000, 435));

    auto caption = [this](const QString& text, const QRect& r) {
        auto* l = new QLabel(text, this);
        l->setFont(tahoma(11.25));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(r);
        return l;
    };
    // The index is the slot in boxes_ as well as part of the object name; the rest of the class
    // reaches the boxes by these numbers.
    auto box = [this](int index, const QRect& r) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("box%1").arg(index));
        e->setFont(tahoma(11.25));
        e->setGeometry(r);
        boxes_[index] = e;
        return e;
    };
    auto label = [this](int index, const QRect& r) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("label%1").arg(index));
        l->setFont(tahoma(11.25));
        l->setFrameShape(QFrame::Box);
        l->setGeometry(r);
        labels_[index] = l;
        return l;
    };
    // Each control starts where the one before it ends: designed, they lay
    // 15 twips over their neighbours. The last row lies a pixel lower, under
    // the product's name grown to a line of Thai with stacked marks.
    caption(QStringLiteral("ผู้จำหน่าย : "), tw(0, 765, 2085, 390));
    box(0, tw(2085, 765, 1905, 390));
    label(0, tw(3990, 765, 7545, 390));
    caption(QStringLiteral("รหัสสินค้า : "), tw(0, 1545, 2085, 390));
    box(1, tw(2085, 1545, 1920, 390));
    label(1, tw(4005, 1545, 7545, 390));
    caption(QStringLiteral("หน่วยนับ : "), tw(0, 1950, 2085, 390));
    label(2, tw(2085, 1950, 1920, 390));
    caption(QStringLiteral("ราคา : "), tw(4005, 1950, 990, 390));
    box(2, tw(4995, 1950, 1350, 390))->setAlignment(Qt::AlignRight);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setGeometry(tw(60, 2565, 11835, 5160));
    grid_->setFont(tahoma(11));
    setUpDataGrid(grid_);
    gridModel_ = new HeadedGridModel(11, this);
    grid_->setModel(gridModel_);
    // Read failures inside the model arrive by this signal; the try block in fillGrid() covers
    // only what is thrown during its own calls.
    connect(gridModel_, &PagedTableModel::failed, this, &VendorPriceListWindow::reportFailure);
    connect(grid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { takeGridRow(index.row()); });

    // Slot 0 is a filler, so that captions, keys and buttons_ share the numbers 1 to 4.
    const QString captions[5] = {QString(), QStringLiteral("F2 - บันทึก"), QStringLiteral("F6 - ลบ"),
                                 QStringLiteral("F8 - ยกเลิก"), QStringLiteral("ESC - จบ")};
    const int keys[5] = {0, Qt::Key_F2, Qt::Key_F6, Qt::Key_F8, Qt::Key_Escape};
    for (int i = 1; i <= 4; ++i) {
        auto* b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("button%1").arg(i));
        // Buttons stand 1650 twips apart and are 1605 wide, which leaves gaps of 45; button 3
        // starts at 5310 + 2 * 1650 = 8610.
        b->setGeometry(tw(5310 + (i - 1) * 1650, 7860, 1605, 1020));
        QPalette btn = b->palette();
        btn.setColor(QPalette::Button, bgrColour(0x00DAE1D9));
        b->setPalette(btn);
        buttons_[i] = b;
        const int key = keys[i];
        // A click runs the same handler as the key. inputs_ is created further down, but the
        // lambda reads it through this at the click, when it is already set.
        connect(b, &QPushButton::clicked, this, [this, key] { inputs_->trigger(key); });
    }

    inputs_ = new InputBoxes(this);
    // The vendor box passes an empty function where the product box passes its look-up, because
    // its own look-up runs from textChanged.
    inputs_->add(boxes_[0], {}, [this] { pickVendor(); });
    inputs_->add(boxes_[1], [this] { loadVendorProduct(); }, [this] { pickProduct(); });
    inputs_->add(boxes_[2]);
    inputs_->setTabOrder({buttons_[1], buttons_[2], buttons_[3], buttons_[4]});
    inputs_->onKey(Qt::Key_F2, [this] { save(); });
    inputs_->onKey(Qt::Key_F6, [this] { deletePrice(); });
    inputs_->onKey(Qt::Key_F8, [this] { clearForm(); });
    inputs_->onKey(Qt::Key_Escape, [this] { closeWindow(); });
    // textChanged is also sent for changes made by setText() and clear(), so pickVendor() relies
    // on this connection to show the name and fill the grid.
    connect(boxes_[0], &QLineEdit::textChanged, this, [this] { showVendorName(); });

    // An empty optional means that nothing was picked, and the callers then leave their boxes as
    // they are.
    picker = [this](int kind) -> std::optional<QString> {
        if (kind == PickKind::Products)
            return findProduct(this, state_, messenger_);
        return pickFromList(this, state_, messenger_, PickRequest{kind, {}});
    };
}

VendorPriceListWindow::~VendorPriceListWindow() = default;

QLineEdit* VendorPriceListWindow::box(int index) const
{
    return index >= 0 && index < 3 ? boxes_[index] : nullptr;
}

QLabel* VendorPriceListWindow::label(int index) const
{
    return index >= 0 && index < 3 ? labels_[index] : nullptr;
}

// Numbers start at 1; 0 gives null like any number out of range.
QPushButton* VendorPriceListWindow::button(int index) const
{
    return index >= 1 && index <= 4 ? buttons_[index] : nullptr;
}

bool VendorPriceListWindow::load()
{
    try {
        db_ = Db::open(state_.connectionString);
        // If this read throws, db_ is open but store_ stays null, so a store_ that is set means
        // that both the connection and the widths are there.
        widths_ = ColumnWidths::read(*db_);
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
        return false;
    }
    limitToColumns(widths_, columnBoxes());
    // The class declares store_ after db_, so the store is destroyed before the connection it was
    // built on.
    store_ = std::make_unique<VendorPriceStore>(*db_);
    gridModel_->reset(listColumns(VendorPriceStore::gridColumns()), nullptr);
    keepColumnWidthsTwips(grid_->horizontalHeader(), {1500, 7500, 1000, 1500});
    boxes_[0]->setFocus();
    return true;
}

void VendorPriceListWindow::reportFailure(const QString& message)
{
    messenger_.critical(databaseErrorTitle(), message);
}

// An unknown vendor code gives an empty label, which checkBoxes() later takes as a missing vendor.
void VendorPriceListWindow::showVendorName()
{
    if (!store_)
        return;
    try {
        labels_[0]->setText(store_->vendorName(boxes_[0]->text()).value_or(QString()));
    } catch (const DbError& e) {
        labels_[0]->clear();
        reportFailure(e.userMessage());
    }
    fillGrid();
}

void VendorPriceListWindow::fillGrid()
{
    if (!store_)
        return;
    const QVector<ListColumn> columns = listColumns(VendorPriceStore::gridColumns());
    try {
        gridModel_->reset(columns, store_->gridReader(boxes_[0]->text()));
    } catch (const DbError& e) {
        // Drops the rows of the vendor shown before, which would otherwise stand beside a
        // different vendor code.
        gridModel_->reset(columns, nullptr);
        reportFailure(e.userMessage());
    }
}

// Overwrites the price box with the stored price, or empties it when the pair has none. save()
// therefore calls showProduct() instead, which leaves a price just typed alone.
void VendorPriceListWindow::loadVendorProduct()
{
    if (!store_)
        return;
    try {
        const auto found = store_->lookUpProduct(boxes_[0]->text(), boxes_[1]->text());
        showProduct(found);
        boxes_[2]->setText(found.price ? listfmt::plain(*found.price) : QString());
    } catch (const DbError& e) {
        reportFailure(e.userMessage());
    }
}

// The code is remembered even when no product was found. The empty name label then makes
// checkBoxes() refuse it, and save() does not look up the same code twice.
void VendorPriceListWindow::showProduct(const VendorPriceStore::ProductLookup& found)
{
    labels_[1]->setText(found.name.value_or(QString()));
    labels_[2]->setText(found.name ? found.unit : QString());
    labelsCode_ = boxes_[1]->text();
}

// One table of boxes and columns serves both the limits set in load() and the check before a
// write, so the two cannot drift apart.
QList<ColumnBox> VendorPriceListWindow::columnBoxes() const
{
    const QString table = QStringLiteral("vndcosthistory");
    return {{boxes_[0], QStringLiteral("ผู้จำหน่าย"), table, QStringLiteral("venderCode")},
            {boxes_[1], QStringLiteral("รหัสสินค้า"), table, QStringLiteral("productCode")},
            {boxes_[2], QStringLiteral("ราคา"), table, QStringLiteral("Price"), ColumnBox::Number}};
}

// An empty name label means that the code beside it names nothing, so label and box are tested
// together. The box to correct gets the focus before the message is shown.
bool VendorPriceListWindow::checkBoxes()
{
    if (!boxesFitColumns(widths_, state_.dateText, columnBoxes(), messenger_))
        return false;
    if (labels_[0]->text().isEmpty() || boxes_[0]->text().isEmpty()) {
        boxes_[0]->setFocus();
        messenger_.critical(kIncomplete, kNoVendor);
        return false;
    }
    if (labels_[1]->text().isEmpty() || boxes_[1]->text().isEmpty()) {
        boxes_[1]->setFocus();
        messenger_.critical(kIncomplete, kNoProduct);
        return false;
    }
    return true;
}

double VendorPriceListWindow::readPrice()
{
    // The number is taken from the text as typed, before the next line rewrites the box.
    const double price = typedMoney(boxes_[2]->text()).toDouble();
    boxes_[2]->setText(typedPlain(boxes_[2]->text()));
    return price;
}

void VendorPriceListWindow::save()
{
    if (!store_)
        return;
    // If the labels show product A1 and the box now holds A2 when F2 is pressed, labelsCode_
    // differs from the box and the labels are read again; without this A2 would be judged by the
    // name of A1.
    try {
        // The labels must describe the code in the box, not an earlier one.
        if (boxes_[1]->text() != labelsCode_)
            showProduct(store_->lookUpProduct(boxes_[0]->text(), boxes_[1]->text()));
        if (!checkBoxes())
            return;
        const double price = readPrice();
        if (store_->pairExists(boxes_[0]->text(), boxes_[1]->text())) {
            update(price);
            return;
        }
        switch (const auto r = store_->insertPrice(boxes_[0]->text(), boxes_[1]->text(), price)) {
        case VendorPriceStore::Result::Saved:
            // Both calls leave the vendor code in place, so the next product of the same vendor
            // can be entered straight away.
            fillGrid();
            clearProductFields();
            break;
        case VendorPriceStore::Result::PairExists: // stored meanwhile by another terminal
            update(price);
            break;
        case VendorPriceStore::Result::NoVendor:
        case VendorPriceStore::Result::NoProduct:
            refuse(r);
            break;
        }
    } catch (const DbError& e) {
        reportFailure(e.userMessage());
    }
}

// Has no try block of its own: a DbError from the store is caught in save(), the only caller. The
// check is repeated on the price box as readPrice() has rewritten it.
void VendorPriceListWindow::update(double price)
{
    if (!checkBoxes())
        return;
    // Answering no leaves the boxes filled and the stored price unchanged.
    if (!messenger_.ask(QStringLiteral("ยืนยันการปรับปรุงข้อมูล"),
                        QStringLiteral("ต้องการปรับปรุงข้อมูลนี้หรือไม่")))
        return;
    switch (const auto r = store_->updatePrice(boxes_[0]->text(), boxes_[1]->text(), price)) {
    case VendorPriceStore::Result::Saved:
    case VendorPriceStore::Result::PairExists:
        clearProductFields();
        fillGrid();
        break;
    case VendorPriceStore::Result::NoVendor:
    case VendorPriceStore::Result::NoProduct:
        refuse(r);
        break;
    }
}

// Expects NoVendor or NoProduct; anything but NoVendor is treated as a product refusal.
// labelsCode_ is kept, so saving the same product code again stops in checkBoxes() at the emptied
// label until the product is looked up anew.
void VendorPriceListWindow::refuse(VendorPriceStore::Result result)
{
    if (result == VendorPriceStore::Result::NoVendor) {
        labels_[0]->clear();
        boxes_[0]->setFocus();
        messenger_.critical(kIncomplete, kNoVendor);
    } else {
        labels_[1]->clear();
        labels_[2]->clear();
        boxes_[1]->setFocus();
        messenger_.critical(kIncomplete, kNoProduct);
    }
}

void VendorPriceListWindow::deletePrice()
{
    if (!store_)
        return;
    if (!messenger_.ask(QStringLiteral("ยืนยันการลบข้อมูล"), QStringLiteral("ต้องการลบข้อมูลนี้หรือไม่")))
        return;
    try {
        store_->deletePrice(boxes_[0]->text(), boxes_[1]->text());
    } catch (const DbError& e) {
        reportFailure(e.userMessage());
        // Leaves the fields filled after a failure, so the deletion can be tried again.
        return;
    }
    clearProductFields();
    fillGrid();
}

void VendorPriceListWindow::clearProductFields()
{
    boxes_[1]->clear();
    boxes_[2]->clear();
    labels_[1]->clear();
    labels_[2]->clear();
    // Emptied together with the labels, so that the next code entered differs from it and save()
    // looks it up if nothing else has.
    labelsCode_.clear();
    boxes_[1]->setFocus();
}

void VendorPriceListWindow::clearForm()
{
    boxes_[0]->clear(); // shows no vendor name and an empty grid
    boxes_[1]->clear();
    boxes_[2]->clear();
    for (QLabel* l : labels_)
        l->clear();
    labelsCode_.clear();
    // Needed when the vendor box was empty already: clear() then sends no textChanged and nothing
    // else would reset the grid.
    gridModel_->reset(listColumns(VendorPriceStore::gridColumns()), nullptr);
    boxes_[0]->setFocus();
}

void VendorPriceListWindow::pickVendor()
{
    if (const auto code = picker(PickKind::Vendors))
        boxes_[0]->setText(*code);
    // Runs after a cancelled pick too, and brings the focus back to the box the user came from;
    // lastBox() can be null.
    if (QLineEdit* last = inputs_->lastBox())
        last->setFocus();
}

void VendorPriceListWindow::pickProduct()
{
    if (const auto code = picker(PickKind::Products)) {
        boxes_[1]->setText(*code);
        // Setting the text of the product box starts no look-up, unlike the vendor box, so it is
        // called here.
        loadVendorProduct();
    }
    if (QLineEdit* last = inputs_->lastBox())
        last->setFocus();
}

// Only the product code in column 0 is taken from the grid; name, unit and price are read afresh
// for the vendor in box 0.
void VendorPriceListWindow::takeGridRow(int row)
{
    boxes_[1]->setText(gridModel_->cell(row, 0));
    loadVendorProduct();
    boxes_[1]->setFocus();
}

void VendorPriceListWindow::closeWindow()
{
    close();
}

// Every close() passes through here, whether by Esc, the button or the window system, so the main
// window is enabled here and not in closeWindow().
void VendorPriceListWindow::closeEvent(QCloseEvent* event)
{
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    QWidget::closeEvent(event);
}

VendorPriceListWindow* openVendorPriceList(QWidget* mainWindow, AppState& state, Messenger& messenger)
{
    // The window deletes itself when closed, so the returned pointer must not be used after that.
    auto* window = new VendorPriceListWindow(state, messenger, mainWindow);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The main window is disabled only after a successful load, so a failed one leaves it usable.
    // A window never shown gets no close event and is deleted by hand.
    if (!window->load()) {
        delete window;
        return nullptr;
    }
    if (mainWindow)
        mainWindow->setEnabled(false);
    window->show();
    return window;
}

} // namespace qv
