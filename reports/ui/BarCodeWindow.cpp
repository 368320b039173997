/*
 * Runs the sticker window: a product code and a count are typed, checked and collected as grid
 * lines, and the whole grid is then printed. The constructor only builds the widgets and wires the
 * keys; load() opens the database and makes the store, and until it has succeeded the look-up, add
 * and print handlers return at once. Enter in the code box shows the product and moves to the
 * count, Enter in the count box adds the line and goes back to the code. The grid itself is the
 * only copy of the list, and printing reads it back through lines().
 */
#include "reports/ui/BarCodeWindow.h"

#include "core/TypedNumber.h"
#include "core/db/Db.h"
#include "core/report/ReportRun.h"
#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowHelpers.h"
#include "masterdata/ListFormat.h"
#include "masterdata/ui/ListViews.h"
#include "masterdata/ui/ProductFinderDialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kGridWidth = 9000; // twips

QLabel* bordered(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFrameShape(QFrame::Box);
    l->setMinimumHeight(twips(360));
    return l;
}

} // namespace

// Leaves db_ and store_ unset, so load() has to be called before the window is of use.
BarCodeWindow::BarCodeWindow(AppState& state, Messenger& messenger, const Clock& clock)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      state_(state), messenger_(messenger), programFolder_(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("FrmBarCode"));
    setWindowTitle(QStringLiteral("พิมพ์บาร์โค๊ด"));
    setFont(tahoma(9.75));

    QLabel* band = headerBand(QStringLiteral("พิมพ์บาร์โค๊ด"), this);

    auto* frame = new QGroupBox(QStringLiteral("เลือกรหัสสินค้า"), this);
    auto* g = new QGridLayout(frame);
    for (int i = 0; i < 2; ++i) {
        boxes_[i] = new QLineEdit(this);
        boxes_[i]->setObjectName(QStringLiteral("Text%1").arg(i));
    }
    boxes_[1]->setAlignment(Qt::AlignRight);
    name_ = bordered(this, "Label7");
    unit_ = bordered(this, "Label2");
    price_ = bordered(this, "Label4");
    price_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto caption = [this](const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    g->addWidget(caption("สินค้า : "), 0, 0);
    g->addWidget(boxes_[0], 0, 1);
    g->addWidget(name_, 0, 2, 1, 3);
    g->addWidget(caption("หน่วยนับ : "), 1, 0);
    g->addWidget(unit_, 1, 1);
    g->addWidget(caption("ราคาขาย : "), 1, 2);
    g->addWidget(price_, 1, 3);
    g->addWidget(caption("จำนวนพิมพ์ : "), 2, 0);
    g->addWidget(boxes_[1], 2, 1);
    g->setColumnMinimumWidth(2, twips(1500));
    g->setColumnStretch(4, 1);

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setFixedSize(twips(kGridWidth), twips(3600));

    print_ = new QPushButton(QStringLiteral("พิมพ์สติ๊กเกอร์"), this);
    print_->setObjectName(QStringLiteral("Command1"));
    close_ = new QPushButton(QStringLiteral("กลับเมนูระบบ"), this);
    close_->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {print_, close_})
        b->setMinimumSize(twips(1800), twips(600));
    connect(print_, &QPushButton::clicked, this, &BarCodeWindow::printStickers);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print_);
    buttons->addWidget(close_);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 12);
    body->addWidget(frame);
    body->addWidget(grid_);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addLayout(body);
    // Ties the window to the layout's size hint, so it cannot be resized and follows its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    inputs_ = new InputBoxes(this);
    inputs_->add(boxes_[0], {}, [this] { pickProduct(); });
    inputs_->add(boxes_[1]);
    // Box 0 only shows the product and passes the focus on; nothing is refused here. An unknown
    // code is turned down when the line is added.
    inputs_->onEnter(
        boxes_[0],
        [this] {
            showStickerProduct();
            boxes_[1]->setFocus();
            return true;
        },
        InputBoxes::EnterKeys::EnterAndDown);
    inputs_->onEnter(
        boxes_[1],
        [this] {
            addStickerLine();
            return true;
        },
        InputBoxes::EnterKeys::EnterAndDown);
    inputs_->onKey(Qt::Key_Escape, [this] { close(); });
    inputs_->setTabOrder({grid_, print_, close_});

    // pickProduct gets its code through this callable instead of calling findProduct itself.
    finder = [this] { return findProduct(this, state_, messenger_); };
    runner_ = engineRunner(state_, messenger_, clock);
}

BarCodeWindow::~BarCodeWindow() = default;

// Returns false, after telling the user, when the database cannot be opened; store_ is then not
// created.
bool BarCodeWindow::load()
{
    try {
        db_ = Db::open(state_.connectionString);
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
        return false;
    }
    // The store keeps a reference to *db_, not a share in it, so db_ has to outlive it.
    store_ = std::make_unique<StickerStore>(*db_);
    // InitStickerGrid: header and one empty line.
    grid_->setColumnCount(4);
    grid_->setRowCount(1);
    grid_->setHorizontalHeaderLabels({QStringLiteral("รหัสสินค้า"), QStringLiteral("ชื่อสินค้า"),
                                      QStringLiteral("ราคา@"), QStringLiteral("จำนวน")});
    const int w = kGridWidth;
    // Fractions of the 9000 twips of the grid: 1800, 5400, 900 and 900 - 300 = 600. Together they
    // take 8700 and leave 300 free.
    const int widths[4] = {int(std::lround(0.2 * w)), int(std::lround(0.6 * w)), int(std::lround(0.1 * w)),
                           int(std::lround(0.1 * w - 300))};
    for (int c = 0; c < 4; ++c)
        grid_->setColumnWidth(c, twips(widths[c]));
    fitHeadings(grid_, 1);
    // Counts lines from 1, so line n sits in grid row n - 1. At 1 the next line goes into the
    // empty row made above.
    nextLine_ = 1;
    boxes_[0]->setFocus();
    return true;
}

void BarCodeWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event comes each time the window is shown; only the first one places it, so a window
    // the user has moved stays where it is.
    if (placed_)
        return;
    placed_ = true;
    // Centred across the screen, 500 twips above its vertical centre.
    if (const QScreen* s = screen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->geometry().center() - QPoint(0, twips(500)));
        move(r.topLeft());
    }
}

// Fills the three labels for the code in the box. When there is no such product, or the query
// fails, p stays empty and the labels are cleared, so they never show another code's data.
void BarCodeWindow::showStickerProduct()
{
    if (!store_)
        return;
    std::optional<StickerStore::Product> p;
    try {
        p = store_->product(boxes_[0]->text());
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
    }
    name_->setText(p ? p->name : QString());
    unit_->setText(p ? p->unit : QString());
    price_->setText(p ? listfmt::amount(p->price) : QString());
}

void BarCodeWindow::refuse(const QString& title, const QString& text, int focusBox)
{
    messenger_.warn(title, text);
    boxes_[focusBox]->setFocus();
}

// Checks in this order: product, count above zero, count within the limit. The first failure gives
// its message, puts the focus on the box to correct and leaves the grid unchanged. Only a line
// that passes them all is written, and then the input is cleared for the next code.
void BarCodeWindow::addStickerLine()
{
    if (!store_)
        return;
    const QString code = boxes_[0]->text();
    // The line takes the name and price of the code now in the box, never
    // what an earlier code left in the labels.
    std::optional<StickerStore::Product> p;
    try {
        // An empty code is not looked up; it falls through to the refusal below with the labels
        // cleared.
        p = code.isEmpty() ? std::nullopt : store_->product(code);
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
        // After a database error the typed code and count and the labels stay as they are, so the
        // user can try again.
        return;
    }
    name_->setText(p ? p->name : QString());
    unit_->setText(p ? p->unit : QString());
    price_->setText(p ? listfmt::amount(p->price) : QString());
    // An empty name label means no product was found, or one stored without a name; both are
    // refused. Past this point p holds a value, which the use of p->name and p->price below relies
    // on.
    if (code.isEmpty() || name_->text().isEmpty()) {
        refuse(QStringLiteral("ห้ามเป็นช่องว่าง"), QStringLiteral("กรุณากำหนดรหัสสินค้าที่ต้องการพิมพ์บาร์โค๊ด"), 0);
        return;
    }
    const QString count = boxes_[1]->text();
    // When typedHundredths gives no value, 1 stands in for it, so the text is not refused here but
    // goes on to the limit check.
    if (!(typedHundredths(count).value_or(1) > 0)) {
        refuse(QStringLiteral("กำหนดจำนวน"), QStringLiteral("กำหนดจำนวนที่ต้องการพิมพ์"), 1);
        return;
    }
    // Uses the same rounding and limit as StickerStore::print, so a line accepted here is not
    // refused there. 32767.4 rounds to 32767 and passes; 32767.5 goes to the even 32768 and is
    // refused.
    if (StickerStore::roundedCount(count) > StickerStore::kMaxCount) {
        refuse(QStringLiteral("กำหนดจำนวน"),
               QStringLiteral("จำนวนพิมพ์ต้องไม่เกิน %1 ดวงต่อรายการ").arg(StickerStore::kMaxCount), 1);
        return;
    }
    // The first line fills the empty row from load(); the second finds one row, needs two and
    // grows the grid.
    if (grid_->rowCount() < nextLine_)
        grid_->setRowCount(nextLine_);
    // The price goes in as plain number text, not in the label's format, because the print reads a
    // number back from this cell. The count stays as typed and is rounded again when printing.
    const QString cells[4] = {code, p->name, listfmt::plain(p->price), count};
    for (int c = 0; c < 4; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment((c >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        // The table takes ownership of the item.
        grid_->setItem(nextLine_ - 1, c, item);
    }
    ++nextLine_;
    // Clears the boxes and labels before a message can appear; `code` is a copy and still holds
    // the text for the check below.
    clearStickerInput();
    // The line stays; its sticker then carries the code as text only.
    const auto bars = StickerStore::stickerBars(code, programFolder_);
    // No result means the template could not be read or has no bars, and nothing is said at this
    // point.
    if (bars && bars->kind != report::BarcodeFit::Drawn)
        messenger_.inform(windowTitle(),
                          QStringLiteral("รหัสสินค้า %1 %2 สติ๊กเกอร์จะพิมพ์เฉพาะรหัสเป็นตัวหนังสือ ไม่มีแท่งบาร์โค๊ด")
                              .arg(code, bars->kind == report::BarcodeFit::Uncarried
                                             ? QStringLiteral("มีตัวอักษรที่แท่งบาร์โค๊ดพิมพ์ไม่ได้")
                                             : QStringLiteral("ยาวเกินกว่าแท่งบาร์โค๊ดบนสติ๊กเกอร์")));
}

void BarCodeWindow::clearStickerInput()
{
    boxes_[0]->clear();
    boxes_[1]->clear();
    unit_->clear();
    price_->clear();
    name_->clear();
    boxes_[0]->setFocus();
}

// Reads every grid row back in order. A cell without an item gives an empty text, so the blank row
// of an untouched grid becomes a line with an empty count, which the print takes as 0 and skips.
QVector<StickerStore::Line> BarCodeWindow::lines() const
{
    QVector<StickerStore::Line> out;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const auto cell = [this, r](int c) {
            const QTableWidgetItem* i = grid_->item(r, c);
            return i ? i->text() : QString();
        };
        out << StickerStore::Line{cell(0), cell(1), cell(2), cell(3)};
    }
    return out;
}

void BarCodeWindow::printStickers()
{
    if (!store_)
        return;
    const QVector<StickerStore::Line> list = lines();
    std::optional<report::ReportError> failure;
    {
        // The inner block ends the busy state before the error message is shown.
        const BusyWindow busy(this);
        // A report failure comes back as a value instead of an exception, so it can be kept until
        // the block has closed.
        failure = report::guardReportRun([&] { store_->print(state_, list, programFolder_, runner_); });
    }
    if (failure)
        messenger_.critical(state_.appTitle, failure->message());
}

void BarCodeWindow::pickProduct()
{
    // When the finder gives no code, the box keeps its text; the focus returns to it in both
    // cases.
    if (const auto code = finder())
        boxes_[0]->setText(*code);
    boxes_[0]->setFocus();
}

} // namespace qv
