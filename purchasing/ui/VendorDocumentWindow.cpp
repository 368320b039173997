/*
 * Builds the window shared by purchases and vendor returns and drives it from typed boxes to
 * posted lines. The header boxes name a document; loadByNumber() and loadLines() read it through
 * store_ and fill the grid, whose line count decides whether the header is locked. A save goes
 * from checkedValues() through settleUnknown() to post(), and changes and deletions share
 * confirmAndPost(). load() must succeed before any look-up, because it creates db_ and store_. A
 * posting whose commit could not be confirmed is kept in unknown_, and it is resolved before
 * another posting is sent.
 */
#include "core/db/Db.h"
#include "core/TypedNumber.h"
#include "core/Quantity.h"
#include "core/ui/ColumnBoxes.h"
#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "masterdata/PickList.h"
#include "masterdata/ui/ListViews.h"
#include "masterdata/ui/PickListDialog.h"
#include "masterdata/ui/ProductFinderDialog.h"
#include "purchasing/ui/PurchasingWindows.h"

#include <QCheckBox>
#include <algorithm>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace qv {

namespace {

const QString kIncomplete = QStringLiteral("ข้อมูลไม่ครบ");
const QString kClosed = QStringLiteral("Transaction Close");
const QColor kLockedFrame(215, 213, 200);
constexpr int kGridLeft = 60;
constexpr int kGridTop = 2940;
constexpr int kGridWidth = 14835;
constexpr int kGridHeight = 4560;
constexpr int kVisibleLines = 11;
// Eleven lines of equal height, a whole number of 15-twip steps, under the header.
constexpr int kRowTwips = (kGridHeight - 500) / kVisibleLines / 15 * 15;
// With the values above a row is 4060 / 11 = 369, cut to 24 steps of 15 = 360 twips, so this is
// 360 * 11 + 515 = 4475. initGrid() fixes the grid to this height, slightly less than kGridHeight,
// and build() places the total from it.
constexpr int kGridShownHeight = kRowTwips * kVisibleLines + 515;
// The row of keys and the option frame, as designed.
constexpr int kBottomRowTop = 7620;

// Takes all four values in twips and gives widget pixels, so the layout numbers in build() can
// stay in twips.
QRect tw(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// A child widget paints its palette's window colour only with auto-fill on. Starting from the
// widget's own palette keeps its other colours. lockHeader() and unlockHeader() use this to
// recolour the header.
void paintBackground(QWidget* w, const QColor& c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

} // namespace

// Only stores its references and sets the default picker. The controls come from build() and the
// database from load(), so the other methods have nothing to work on before those have run.
VendorDocumentWindow::VendorDocumentWindow(VendorDocument kind, AppState& state, Messenger& messenger,
                                           const Clock& clock)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), kind_(kind), state_(state), messenger_(messenger),
      clock_(clock)
{
    // Products go to the finder, which yields one code, so the result is a list of one cell. Other
    // kinds open the pick-list and return the chosen entry's cells. Callers rely on the positions:
    // pickInto() reads cell 0, browse() reads cells 1 and 2.
    picker = [this](int kind, const QStringList& args) -> std::optional<QStringList> {
        if (kind == PickKind::Products) {
            if (const auto code = findProduct(this, state_, messenger_))
                return QStringList{*code};
            return std::nullopt;
        }
        return pickEntryFromList(this, state_, messenger_, PickRequest{kind, args});
    };
}

// Defined here rather than in the header because the unique_ptr to Db needs the complete type to
// delete it, and the header only forward-declares Db.
VendorDocumentWindow::~VendorDocumentWindow() = default;

// Must run before addButton(), load() and the accessors are of use. It creates boxes 0 to 5 only;
// DaysBox and DueBox stay null unless a subclass fills them.
void VendorDocumentWindow::build(const QString& title, const QString& vendorCaption, const QString& option1,
                                 const QString& option2, const QString& optionFrameTitle)
{
    setFont(tahoma(9.75));
    paintBackground(this, Qt::white);

    // The heading band: the title in white over its black shadow.
    auto* band = new QLabel(this);
    band->setGeometry(tw(0, 0, kWidth, 600));
    paintBackground(band, QColor(0, 51, 102));
    // Siblings created later lie on top, so the black copy, shifted by 30 twips, has to come
    // before the white one.
    for (const auto& [dx, colour] : {std::pair{30, QColor(Qt::black)}, std::pair{0, QColor(Qt::white)}}) {
        auto* t = new QLabel(title, band);
        t->setFont(tahoma(15.75, true));
        QPalette tp = t->palette();
        tp.setColor(QPalette::WindowText, colour);
        t->setPalette(tp);
        t->setGeometry(tw(120 + dx, 60 + dx, 12000, 480));
    }

    auto caption = [](QWidget* parent, const QString& text, const QRect& r) {
        auto* l = new QLabel(text, parent);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(r);
        return l;
    };
    // Besides placing the box, this records it in boxes_ under its enum index, the way the rest of
    // the class reaches it. The object name carries the same index.
    auto makeBox = [this](QWidget* parent, int index, const QRect& r) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("Text%1").arg(index));
        e->setGeometry(r);
        boxes_[index] = e;
        return e;
    };
    auto makeLabel = [this](QWidget* parent, int index, const QRect& r) {
        auto* l = new QLabel(parent);
        l->setObjectName(QStringLiteral("LabelText%1").arg(index));
        l->setFrameShape(QFrame::Box);
        l->setGeometry(r);
        labels_[index] = l;
        return l;
    };

    frame1_ = new QFrame(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setGeometry(tw(0, 660, kWidth, 1200));
    paintBackground(frame1_, Qt::white);
    caption(frame1_, QStringLiteral("วันที่ : "), tw(0, 60, 1800, 360));
    makeBox(frame1_, DateBox, tw(1800, 60, 1500, 360));
    caption(frame1_, QStringLiteral("เลขที่เอกสาร : "), tw(3300, 60, 1800, 360));
    makeBox(frame1_, NumberBox, tw(5100, 60, 2100, 360));
    caption(frame1_, vendorCaption, tw(0, 480, 1800, 360));
    makeBox(frame1_, VendorBox, tw(1800, 480, 1500, 360));
    makeLabel(frame1_, VendorName, tw(3360, 480, 6000, 360));
    paidMark_ = new QLabel(QStringLiteral("ชำระแล้ว"), frame1_);
    paidMark_->setObjectName(QStringLiteral("ImagePaid"));
    paidMark_->setGeometry(tw(9600, 60, 2000, 780));
    paidMark_->setStyleSheet(QStringLiteral("color: red; border: 2px solid red;"));
    paidMark_->setAlignment(Qt::AlignCenter);
    paidMark_->hide();
    summaryMark_ = new QLabel(QStringLiteral("สรุปแล้ว"), frame1_);
    summaryMark_->setObjectName(QStringLiteral("LabelTAX"));
    summaryMark_->setGeometry(tw(11800, 60, 2000, 780));
    summaryMark_->setStyleSheet(QStringLiteral("color: blue; border: 2px solid blue;"));
    summaryMark_->setAlignment(Qt::AlignCenter);
    summaryMark_->hide();

    caption(this, QStringLiteral("รหัสสินค้า : "), tw(0, 1920, 1800, 360));
    makeBox(this, ProductBox, tw(1800, 1920, 1500, 360));
    makeLabel(this, ProductName, tw(3360, 1920, 6000, 360));
    caption(this, QStringLiteral("หน่วยนับ : "), tw(0, 2400, 1800, 360));
    makeLabel(this, ProductUnit, tw(1800, 2400, 1500, 360));
    caption(this, QStringLiteral("ราคา : "), tw(3300, 2400, 900, 360));
    makeBox(this, PriceBox, tw(4200, 2400, 1500, 360))->setAlignment(Qt::AlignRight);
    caption(this, QStringLiteral("จำนวน : "), tw(5700, 2400, 1000, 360));
    makeBox(this, QtyBox, tw(6700, 2400, 1200, 360))->setAlignment(Qt::AlignRight);
    caption(this, QStringLiteral("รวมเงิน : "), tw(7900, 2400, 1100, 360));
    makeLabel(this, LineAmount, tw(9000, 2400, 1900, 360))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // These two hidden boxes hold flags of the product last looked up: loadProduct() sets them and
    // clearLine() resets them. checkedValues() reads noPrice_ to let a zero price pass.
    noCut_ = new QCheckBox(QStringLiteral("ไม่ตัด"), this);
    noCut_->setObjectName(QStringLiteral("ChkNoCut"));
    noCut_->hide();
    noPrice_ = new QCheckBox(QStringLiteral("ไม่มีราคา"), this);
    noPrice_->setObjectName(QStringLiteral("ChkNoPrice"));
    noPrice_->hide();

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setGeometry(tw(kGridLeft, kGridTop, kGridWidth, kGridHeight));
    grid_->setFont(tahoma(11));
    setUpDataGrid(grid_);
    // The grid takes no focus, so a double-click on a line leaves the focus where it was in the
    // entry boxes.
    grid_->setFocusPolicy(Qt::NoFocus);
    paintBackground(grid_->viewport(), Qt::white);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { takeGridRow(row); });

    total_ = new QLabel(QStringLiteral("0.00"), this);
    total_->setObjectName(QStringLiteral("LabelTotal"));
    total_->setFont(namedFont(QStringLiteral("Impact"), 21.75));
    showsNoThai(total_);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The total stands under the grid in its tall font; where it reaches the
    // row of keys and the option frame, they move down and the window grows.
    const int totalBottom = twips(kGridTop + kGridShownHeight) + twips(60) + twips(500);
    // In twips the total ends at 2940 + 4475 + 60 + 500 = 7975; with a gap of 60 that is 8035,
    // which is 415 below the designed row at 7620. The shift is held at zero or more, so the row
    // never moves up. It must be known before frame2_ and the buttons are placed.
    bottomShift_ = std::max(0, totalBottom + twips(60) - twips(kBottomRowTop));
    setFixedSize(twips(kWidth), twips(kHeight) + bottomShift_);

    frame2_ = new QFrame(this);
    frame2_->setObjectName(QStringLiteral("Frame2"));
    frame2_->setFrameShape(QFrame::Box);
    frame2_->setGeometry(tw(60, kBottomRowTop, 6300, 1260).translated(0, bottomShift_));
    auto* frameTitle = new QLabel(optionFrameTitle, frame2_);
    frameTitle->setGeometry(tw(120, 30, 4000, 300));
    option1_ = new QRadioButton(option1, frame2_);
    option1_->setObjectName(QStringLiteral("Option1"));
    option1_->setGeometry(tw(120, 360, 2200, 400));
    option2_ = new QRadioButton(option2, frame2_);
    option2_->setObjectName(QStringLiteral("Option2"));
    option2_->setGeometry(tw(120, 780, 2200, 400));
    // Without auto-exclusion both buttons can be unchecked, which loadByNumber() needs for a
    // document with neither option. The price is that a click on a checked button unchecks it and
    // leaves the other alone, so choose() sets both states itself after every click.
    for (QRadioButton* o : {option1_, option2_}) {
        o->setAutoExclusive(false);
        o->setFocusPolicy(Qt::NoFocus);
    }
    connect(option1_, &QRadioButton::clicked, this, [this] { choose(1); });
    connect(option2_, &QRadioButton::clicked, this, [this] { choose(2); });

    // The key actions live in inputs_, and the buttons trigger them by key code, so a key and its
    // button run the same code.
    inputs_ = new InputBoxes(this);
    inputs_->onKey(Qt::Key_F1, [this] { browse(); });
    inputs_->onKey(Qt::Key_F2, [this] { save(); });
    inputs_->onKey(Qt::Key_F6, [this] { deleteLine(); });
    inputs_->onKey(Qt::Key_F8, [this] { newDocument(); });
    inputs_->onKey(Qt::Key_Escape, [this] { closeForm(); });
    // textChanged also fires for setText(), so the amount follows prices and quantities filled in
    // by loadProduct() as well as typed ones.
    connect(boxes_[PriceBox], &QLineEdit::textChanged, this, [this] { showLineAmount(); });
    connect(boxes_[QtyBox], &QLineEdit::textChanged, this, [this] { showLineAmount(); });
}

// Needs build() first: it uses bottomShift_, frame2_ and inputs_. The index must be 0 to 6, the
// size of buttons_. The geometry is the designed one, without the shift, which is added here.
void VendorDocumentWindow::addButton(int index, const QString& caption, int key, const QRect& geometry)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QStringLiteral("CommandLine%1").arg(index));
    b->setGeometry(geometry.translated(0, bottomShift_));
    // A key that would lie over the option frame narrows the frame to end before it.
    if (b->geometry().intersects(frame2_->geometry()))
        frame2_->setFixedWidth(b->geometry().left() - twips(60) - frame2_->x());
    buttons_[index] = b;
    // The click may have moved the focus to the button, so the remembered box gets it back before
    // the action runs.
    connect(b, &QPushButton::clicked, this, [this, key] {
        focusRemembered();
        inputs_->trigger(key);
    });
}

// Index 1 must have been filled by addButton() before this is called.
void VendorDocumentWindow::focusSaveButton()
{
    buttons_[1]->setFocus(Qt::OtherFocusReason);
}

// Passes the buttons in index order and skips slots that were not filled, so it belongs after the
// last addButton().
void VendorDocumentWindow::orderTabs()
{
    QList<QWidget*> buttons;
    for (QPushButton* b : buttons_)
        if (b)
            buttons << b;
    inputs_->setTabOrder(buttons);
}

// Gives null for an index out of range and also for a box this window did not build, such as
// DaysBox where no subclass created it.
QLineEdit* VendorDocumentWindow::box(int index) const
{
    return index >= 0 && index < 8 ? boxes_[index] : nullptr;
}

QLabel* VendorDocumentWindow::label(int index) const
{
    return index >= 0 && index < 4 ? labels_[index] : nullptr;
}

QPushButton* VendorDocumentWindow::button(int index) const
{
    return index >= 0 && index < 7 ? buttons_[index] : nullptr;
}

// The order matters: the column widths need the connection, the limits need the widths, and
// documentStarted() comes last so that a subclass finds the store, the date and an empty grid
// ready.
bool VendorDocumentWindow::load()
{
    try {
        db_ = Db::open(state_.connectionString);
        widths_ = ColumnWidths::read(*db_);
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
        return false;
    }
    limitToColumns(widths_, columnBoxes());
    checkDatesOnLeave(*inputs_, state_.dateText, columnBoxes(), messenger_);
    // The store works on *db_, so db_ has to be open first. While store_ is null, save() and
    // deleteLine() return at once, which covers keys pressed in a window whose load() failed.
    store_ = std::make_unique<VendorDocumentStore>(*db_, kind_);
    boxes_[DateBox]->setText(state_.dateText.date(clock_.today()));
    initGrid();
    documentStarted();
    return true;
}

// Falls back to the product box when no box was left yet or the last one is disabled. That happens
// after lockHeader(): disabling the frame disables the vendor box inside it, and the cursor goes
// to the product instead.
void VendorDocumentWindow::focusRemembered()
{
    QLineEdit* last = inputs_->lastBox();
    if (last && last->isEnabled())
        last->setFocus();
    else if (boxes_[ProductBox])
        boxes_[ProductBox]->setFocus();
}

void VendorDocumentWindow::closeForm()
{
    close();
}

void VendorDocumentWindow::failed(const DbError& e)
{
    messenger_.critical(databaseErrorTitle(), e.userMessage());
}

namespace {

// Shared by post() and settleUnknown(). The number comes from the posting's result, not from the
// box, as the two can differ. The two-argument arg() replaces both places in one pass, so a
// percent sign in a product code is not expanded again.
QString unknownLineMessage(const UnsettledPosting& p)
{
    return QStringLiteral("ยังไม่ทราบว่ารายการสินค้า %1 ของเอกสารเลขที่ %2 บันทึกแล้วหรือไม่ เพราะติดต่อฐานข้อมูลไม่ได้\n"
                          "สั่งอีกครั้งเมื่อฐานข้อมูลกลับมา ระบบจะตรวจสอบรายการนี้ก่อนและไม่บันทึกซ้ำ")
        .arg(p.productCode, p.result.docNo);
}

} // namespace

// Builds a new posting object for each call, with the current user and terminal. Only an unknown
// commit is handled here; a DbError for which this handler does not apply goes on to save() or
// confirmAndPost(), which report it.
std::optional<PostResult> VendorDocumentWindow::post(const std::function<PostResult(VendorDocumentPosting&)>& run)
{
    // Declared outside the try block because the handler still has to ask it for unsettled().
    VendorDocumentPosting posting(*db_, kind_, clock_, state_.dateText, state_.currentUserCode, state_.terminalCode);
    try {
        // The scope ends before the handler runs, so the busy pointer object is gone by the time
        // the message is shown.
        BusyPointer busy; // while the posting waits for the server
        return run(posting);
    } catch (const CommitOutcomeUnknown&) {
        // The line stays in the boxes; the next posting learns this one first.
        unknown_ = posting.unsettled();
        messenger_.critical(databaseErrorTitle(), unknownLineMessage(*unknown_));
        return std::nullopt;
    }
}

// Works on the copy in unknown_, not on the boxes, which the user may have edited since. With
// nothing pending it returns true without touching the database, so calling it twice on one path,
// as save() followed by change() does, costs nothing.
bool VendorDocumentWindow::settleUnknown()
{
    if (!unknown_)
        return true;
    std::optional<PostResult> stored;
    try {
        BusyPointer busy; // while the window waits for the server
        stored = VendorDocumentPosting::settle(*db_, *unknown_);
    } catch (const DbError& e) {
        // unknown_ is kept on this path, so the next attempt asks the database again.
        messenger_.critical(databaseErrorTitle(), unknownLineMessage(*unknown_) + QLatin1Char('\n') + e.userMessage());
        return false;
    }
    // The copy outlives the reset, because the message below still needs the product code.
    const UnsettledPosting was = *unknown_;
    unknown_.reset();
    if (!stored)
        return true;
    messenger_.inform(state_.appTitle,
                      (stored->outcome == PostOutcome::Deleted
                           ? QStringLiteral("ลบรายการสินค้า %1 ของเอกสารเลขที่ %2 แล้ว")
                           : QStringLiteral("รายการสินค้า %1 บันทึกไว้แล้วในเอกสารเลขที่ %2"))
                          .arg(was.productCode, stored->docNo));
    // The number has to be in the box before loadLines(), which reads the document by that box.
    if (stored->numberChanged)
        boxes_[NumberBox]->setText(stored->docNo);
    clearLine();
    loadLines();
    return false;
}

// ---------------------------------------------------------------------------
// The grid and the header

void VendorDocumentWindow::initGrid()
{
    // clear() also removes the header items, so they are created again on each call. listedLines_
    // goes back to 0 before the columns are laid out, which gives the layout without a scroll bar.
    grid_->clear();
    grid_->setRowCount(0);
    grid_->setColumnCount(6);
    const QStringList headers = {QStringLiteral("รหัสสินค้า"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("จำนวน"),
                                 QStringLiteral("หน่วย"), QStringLiteral("ราคา@"), QStringLiteral("รวมเงิน")};
    QFont bold = grid_->font();
    bold.setBold(true);
    for (int c = 0; c < 6; ++c) {
        auto* h = new QTableWidgetItem(headers[c]);
        h->setFont(bold);
        h->setTextAlignment(Qt::AlignCenter);
        grid_->setHorizontalHeaderItem(c, h);
    }
    grid_->verticalHeader()->setDefaultSectionSize(twips(kRowTwips));
    grid_->setFixedHeight(twips(kGridShownHeight));
    listedLines_ = 0;
    layoutGridColumns();
}

void VendorDocumentWindow::layoutGridColumns()
{
    // From the twelfth line on the scroll bar takes 300 twips of the name column.
    const int scrollTwips = listedLines_ > kVisibleLines ? 300 : 0;
    // The shares add up to 1. Of 14835 twips the name column gets 6675, or 6375 when the scroll
    // bar is there, and the code column 2225.
    const double shares[6] = {0.15, 0.45, 0.1, 0.1, 0.1, 0.1};
    for (int c = 0; c < 6; ++c)
        grid_->setColumnWidth(c, twips(int(kGridWidth * shares[c]) - (c == 1 ? scrollTwips : 0)));
    fitColumnsToViewport(grid_, 1, scrollTwips > 0);
    // The total's right edge follows the last column: 60 + 14835 = 14895 twips, or 14595 beside a
    // scroll bar. Its top is taken from the grid's real height, so initGrid() sets that height
    // before it calls this method.
    const int right = kGridLeft + kGridWidth - scrollTwips;
    total_->setGeometry(twips(right - 4000), grid_->geometry().bottom() + twips(60), twips(4000), twips(500));
}

// Disabling the frames disables the boxes and options inside them, so the date, number, vendor and
// option cannot be edited while the document has lines. Their texts stay readable for the look-ups
// and for a save.
void VendorDocumentWindow::lockHeader()
{
    headerLocked_ = true;
    paintBackground(frame1_, kLockedFrame);
    frame1_->setEnabled(false);
    frame2_->setEnabled(false);
}

void VendorDocumentWindow::unlockHeader()
{
    headerLocked_ = false;
    paintBackground(frame1_, Qt::white);
    frame1_->setEnabled(true);
    frame2_->setEnabled(true);
}

// Reads the document named by the number and vendor boxes, so both must be right before the call.
// It also settles the header lock, the total, the summary mark and listedLines_, from which
// checkedValues() tells whether a document is new.
void VendorDocumentWindow::loadLines()
{
    grid_->hide();
    // Lets the window repaint without the grid while keys and clicks wait in the queue, so no
    // other action can start in the middle of the reload.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    initGrid();
    total_->setText(QStringLiteral("0"));
    std::vector<ListedLine> lines;
    bool summary = false;
    // Both reads finish before any row is added, so a failure cannot leave a partly filled grid.
    try {
        lines = store_->lines(boxes_[NumberBox]->text(), boxes_[VendorBox]->text());
        summary = store_->hasSummary(boxes_[NumberBox]->text());
    } catch (const DbError& e) {
        grid_->show();
        failed(e);
        return;
    }
    if (lines.empty())
        unlockHeader();
    else
        lockHeader();
    Money total;
    grid_->setRowCount(int(lines.size()));
    for (int r = 0; r < int(lines.size()); ++r) {
        const ListedLine& l = lines[std::size_t(r)];
        const QString cells[6] = {l.productCode, l.name, l.qty.toText(), l.unit, formatPrice(l.price),
                                  formatAmount(l.amount)};
        const Qt::Alignment align[6] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                        Qt::AlignRight, Qt::AlignRight};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(align[c] | Qt::AlignVCenter);
            grid_->setItem(r, c, item);
        }
        total += l.amount;
    }
    // Must be set before layoutGridColumns(), which uses it to decide on the scroll bar: 11 lines
    // need none, 12 do.
    listedLines_ = int(lines.size());
    layoutGridColumns();
    total_->setText(total.toText());
    grid_->show();
    summaryMark_->setVisible(summary);
}

// Empties the entry line only; the header, the grid and the total stay. The flags must go with the
// product, or the next one could inherit the permission to have no price.
void VendorDocumentWindow::clearLine()
{
    for (int b : {ProductBox, PriceBox, QtyBox})
        boxes_[b]->clear();
    for (int l : {ProductName, ProductUnit, LineAmount})
        labels_[l]->clear();
    noCut_->setChecked(false);
    noPrice_->setChecked(false);
    boxes_[ProductBox]->setFocus();
}

void VendorDocumentWindow::newDocument()
{
    initGrid();
    boxes_[DateBox]->setText(state_.dateText.date(clock_.today()));
    // The date box, index 0, is left out because it has just been set to today. The null check is
    // for DaysBox and DueBox, which build() does not create.
    for (int b = NumberBox; b <= DueBox; ++b)
        if (boxes_[b])
            boxes_[b]->clear();
    for (QLabel* l : labels_)
        l->clear();
    total_->clear();
    choose(1);
    noCut_->setChecked(false);
    noPrice_->setChecked(false);
    // Comes after the boxes are cleared, so a number proposed by the subclass survives, and before
    // loadLines(), which looks up that number.
    documentStarted();
    paidMark_->hide();
    summaryMark_->hide();
    loadLines();
    // The date box sits in the header frame and can take the focus only while that is enabled;
    // loadLines() has just unlocked it if no lines were found.
    boxes_[DateBox]->setFocus();
}

void VendorDocumentWindow::browse()
{
    const int kind = kind_ == VendorDocument::Purchase ? PickKind::Purchases : PickKind::VendorReturns;
    // An entry names its vendor beside its number: that vendor's document loads.
    if (const auto entry = picker(kind, {})) {
        // The vendor is set first because loadByNumber() looks a document up by number and vendor
        // together. A closed list gives no entry and leaves the window as it is.
        boxes_[VendorBox]->setText(entry->value(2));
        boxes_[NumberBox]->setText(entry->value(1));
        loadByNumber();
    }
    if (headerLocked_)
        boxes_[ProductBox]->setFocus();
    else
        focusRemembered();
}

// Sets both buttons explicitly, since they do not exclude each other, and enlarges the chosen one
// to 13 points against 11. It runs for clicks, for loaded documents and for new ones, so an
// override's effects occur in all three cases.
void VendorDocumentWindow::choose(int option)
{
    option1_->setChecked(option == 1);
    option2_->setChecked(option == 2);
    QFont big = option1_->font();
    big.setPointSizeF(13);
    QFont small = big;
    small.setPointSizeF(11);
    option1_->setFont(option == 1 ? big : small);
    option2_->setFont(option == 2 ? big : small);
}

// ---------------------------------------------------------------------------
// The look-ups of the boxes

void VendorDocumentWindow::loadByNumber()
{
    std::optional<DocumentHeader> h;
    try {
        h = store_->header(boxes_[NumberBox]->text(), boxes_[VendorBox]->text());
    } catch (const DbError& e) {
        failed(e);
        return;
    }
    // An unused number is no error: the grid is emptied, and the boxes keep what was typed so that
    // a new document can be entered.
    if (!h) {
        initGrid();
        return;
    }
    boxes_[DateBox]->setText(h->date);
    boxes_[VendorBox]->setText(h->vendorCode);
    if (h->cash)
        choose(1);
    if (h->credit)
        choose(2);
    // Neither option is marked, so checkedValues() will ask for a choice before a line can be
    // saved.
    if (!h->cash && !h->credit) {
        option1_->setChecked(false);
        option2_->setChecked(false);
    }
    loaded(*h);
    paidMark_->setVisible(h->paid);
    // The vendor box already holds the header's vendor at this point, which loadLines() and
    // showVendor() both read.
    loadLines();
    showVendor();
    afterLoadByNumber();
}

// An unknown code and a failed look-up both leave the name empty, and checkedValues() takes an
// empty name as a missing vendor.
void VendorDocumentWindow::showVendor()
{
    try {
        labels_[VendorName]->setText(store_->vendorName(boxes_[VendorBox]->text()).value_or(QString()));
    } catch (const DbError& e) {
        labels_[VendorName]->clear();
        failed(e);
    }
}

void VendorDocumentWindow::loadProduct()
{
    try {
        const auto found = store_->findProduct(boxes_[ProductBox]->text());
        if (found) {
            // The typed text is replaced by the stored code, so the price and line look-ups below
            // use the code that was found.
            boxes_[ProductBox]->setText(found->code);
            labels_[ProductName]->setText(found->name);
            labels_[ProductUnit]->setText(found->unit);
            noCut_->setChecked(found->noCut);
            noPrice_->setChecked(found->noPrice);
        } else {
            labels_[ProductName]->clear();
            labels_[ProductUnit]->clear();
            noCut_->setChecked(false);
            noPrice_->setChecked(false);
        }
        // A purchase proposes the vendor's price; with none the box is emptied.
        if (kind_ == VendorDocument::Purchase) {
            const auto price = store_->vendorPrice(boxes_[VendorBox]->text(), boxes_[ProductBox]->text());
            boxes_[PriceBox]->setText(price ? plainNumber(price->satang()) : QString());
        }
        // Runs last so that a line already in the document wins over the proposal: with a vendor
        // price of 1200 satang and a stored line at 1150, the box ends with 1150. Without such a
        // line the quantity box is not touched.
        if (const auto line = store_->line(boxes_[NumberBox]->text(), boxes_[VendorBox]->text(),
                                           boxes_[ProductBox]->text())) {
            boxes_[PriceBox]->setText(plainNumber(line->price.satang()));
            boxes_[QtyBox]->setText(line->qty.toText());
        }
    } catch (const DbError& e) {
        failed(e);
    }
}

// A price of 12.50 and a quantity of 3.00 show 37.50. When either box cannot be read, or
// lineAmount() gives no result, the label is emptied rather than left with an old amount.
void VendorDocumentWindow::showLineAmount()
{
    const auto price = typedHundredths(boxes_[PriceBox]->text());
    const auto qty = typedHundredths(boxes_[QtyBox]->text());
    std::optional<Money> amount;
    if (price && qty)
        amount = lineAmount(Money::fromSatang(*price), Quantity::fromHundredths(*qty));
    labels_[LineAmount]->setText(amount ? amount->toText() : QString());
}

// Any box other than VendorBox is treated as the product box. The focus returns to the remembered
// box whether or not an entry was chosen.
void VendorDocumentWindow::pickInto(int boxIndex, int kind)
{
    if (const auto entry = picker(kind, {})) {
        boxes_[boxIndex]->setText(entry->value(0));
        if (boxIndex == VendorBox)
            showVendor();
        else
            loadProduct();
    }
    focusRemembered();
}

// Only the code is taken from the grid; loadProduct() then reads the price and quantity from the
// stored line, not from the formatted cells. A missing or empty cell changes nothing but the
// focus.
void VendorDocumentWindow::takeGridRow(int row)
{
    const QTableWidgetItem* item = grid_->item(row, 0);
    if (!item || item->text().isEmpty()) {
        focusRemembered();
        return;
    }
    boxes_[ProductBox]->setText(item->text());
    focusRemembered();
    loadProduct();
}

// ---------------------------------------------------------------------------
// Saving, changing and deleting a line

QList<ColumnBox> VendorDocumentWindow::columnBoxes() const
{
    // Ties each box to the table column it is written to. load() uses the list for input limits
    // and date checks, checkedValues() for the final check. The two terms boxes are listed for
    // purchases only, so the purchase window must have created them before load().
    const bool purchase = kind_ == VendorDocument::Purchase;
    const QString table = purchase ? QStringLiteral("purchase") : QStringLiteral("purchaseback");
    QList<ColumnBox> boxes{{boxes_[DateBox], QStringLiteral("วันที่"), table, QStringLiteral("TDate"), ColumnBox::Date},
                           {boxes_[NumberBox], QStringLiteral("เลขที่เอกสาร"), table, QStringLiteral("DocNo")},
                           {boxes_[VendorBox], QStringLiteral("รหัสร้านค้า"), table, QStringLiteral("venderCode")},
                           {boxes_[ProductBox], QStringLiteral("รหัสสินค้า"), table, QStringLiteral("productCode")},
                           {boxes_[PriceBox], QStringLiteral("ราคา"), table, QStringLiteral("Price"), ColumnBox::Number},
                           {boxes_[QtyBox], QStringLiteral("จำนวน"), table, QStringLiteral("Qty"), ColumnBox::Number}};
    if (purchase)
        // A purchase line's cost history row holds its price and quantity again.
        boxes += QList<ColumnBox>{{boxes_[PriceBox], QStringLiteral("ราคา"), QStringLiteral("costhistory"),
                                   QStringLiteral("cost_purc"), ColumnBox::Number},
                                  {boxes_[QtyBox], QStringLiteral("จำนวน"), QStringLiteral("costhistory"),
                                   QStringLiteral("qty_purc"), ColumnBox::Number},
                                  {boxes_[DaysBox], QStringLiteral("ระยะเวลา"), table, QStringLiteral("TermDay"), ColumnBox::Number},
                                  {boxes_[DueBox], QStringLiteral("วันที่ต้องชำระ"), table, QStringLiteral("DuePaid"),
                                   ColumnBox::Date}};
    return boxes;
}

std::optional<LineValues> VendorDocumentWindow::checkedValues()
{
    const bool purchase = kind_ == VendorDocument::Purchase;
    // A focusBox of 0 or more names the box to return to; -2 means the remembered box, used for
    // the option check, where no single box is at fault.
    auto refuse = [this](const QString& title, const QString& text, int focusBox) {
        messenger_.critical(title, text);
        if (focusBox >= 0)
            boxes_[focusBox]->setFocus();
        else if (focusBox == -2)
            focusRemembered();
        return std::nullopt;
    };
    if (paidMark_->isVisible()) {
        messenger_.critical(kClosed, QStringLiteral("เอกสารนี้ไม่สามารถเพิ่มเติมข้อมูลได้ !!"));
        return std::nullopt;
    }
    if (!boxesFitColumns(widths_, state_.dateText, columnBoxes(), messenger_))
        return std::nullopt;
    LineValues v;
    v.dateText = boxes_[DateBox]->text();
    const auto date = state_.dateText.read(v.dateText);
    if (v.dateText.isEmpty() || !date)
        return refuse(kIncomplete, QStringLiteral("กรุณาใส่วันที่ในเอกสาร"), DateBox);
    v.date = *date;
    v.docNo = boxes_[NumberBox]->text();
    if (v.docNo.isEmpty())
        return refuse(kIncomplete, QStringLiteral("กรุณาใส่เลขที่เอกสาร"), NumberBox);
    v.vendorCode = boxes_[VendorBox]->text();
    if (v.vendorCode.isEmpty() || labels_[VendorName]->text().isEmpty())
        return refuse(kIncomplete, QStringLiteral("กรุณาใส่รหัสร้านค้า"), VendorBox);
    v.productCode = boxes_[ProductBox]->text();
    // A filled label stands for a successful look-up, so no query is made here. A purchase relies
    // on the unit and a return on the name, which is why refused() clears both.
    const QLabel* productLabel = labels_[purchase ? ProductUnit : ProductName];
    if (v.productCode.isEmpty() || productLabel->text().isEmpty())
        return refuse(kIncomplete, QStringLiteral("กรุณาใส่รหัสสินค้า"), ProductBox);
    const QString priceMessage = purchase ? QStringLiteral("กรุณาใส่ราคา") : QStringLiteral("กรุณาใส่ราคาสินค้าที่ส่งคืน");
    const QString qtyMessage = purchase ? QStringLiteral("กรุณาใส่จำนวน") : QStringLiteral("กรุณาใส่จำนวนสินค้าคืน");
    const auto price = typedHundredths(boxes_[PriceBox]->text());
    const auto qty = typedHundredths(boxes_[QtyBox]->text());
    // A purchase refuses only zero, so a price of -500 satang passes there, while a return needs
    // more than zero. The no-price flag lifts this rule, but the text must still be readable as a
    // number.
    if (!price || (!noPrice_->isChecked() && (purchase ? *price == 0 : *price <= 0)))
        return refuse(kIncomplete, priceMessage, PriceBox);
    if (!qty || (purchase ? *qty == 0 : *qty <= 0))
        return refuse(kIncomplete, qtyMessage, QtyBox);
    // Two numbers that are fine alone may still give no line amount. The refusal points to the
    // price box, as refused() does for TooLarge.
    if (!lineAmount(Money::fromSatang(*price), Quantity::fromHundredths(*qty)))
        return refuse(kIncomplete, priceMessage, PriceBox);
    if (!option1_->isChecked() && !option2_->isChecked()) {
        if (purchase)
            return refuse(QStringLiteral("เลือกประเภท"), QStringLiteral("กรุณาเลือกเงินสด หรือเงินเชื่อ"), -2);
        return refuse(QStringLiteral("เลือกประเภทการส่งคืน"), QStringLiteral("เลือกประเภทการส่งคืนสินค้า"), -2);
    }
    v.price = Money::fromSatang(*price);
    v.qty = Quantity::fromHundredths(*qty);
    v.cash = option1_->isChecked();
    v.credit = option2_->isChecked();
    // No listed lines means that this line starts the document.
    v.newDocument = listedLines_ == 0;
    if (purchase) {
        // Cash has no credit terms, so both boxes are emptied and the line gets 0 days and a due
        // date of "-". This comes after the last check, so a refused save leaves the typed terms
        // alone.
        if (v.cash) {
            boxes_[DaysBox]->clear();
            boxes_[DueBox]->clear();
        }
        if (boxes_[DueBox]->text().isEmpty())
            boxes_[DueBox]->setText(QStringLiteral("-"));
        // The reader gives hundredths, so 3050 becomes 30 whole days, and an empty or unreadable
        // box becomes 0. The clamp runs on 64 bits, before the value is narrowed to int.
        const qint64 days = typedHundredths(boxes_[DaysBox]->text()).value_or(0) / 100;
        v.termDays = int(std::clamp<qint64>(days, -99999, 99999));
        v.duePaid = boxes_[DueBox]->text();
    }
    return v;
}

// Showing the mark as well covers a document found to be paid only at posting time: later saves
// and deletions then stop at the mark without a posting.
void VendorDocumentWindow::showPaidRefusal(bool deleting)
{
    paidMark_->show();
    messenger_.critical(kClosed, deleting ? QStringLiteral("เอกสารนี้ไม่สามารถลบข้อมูลได้ !!")
                                          : QStringLiteral("เอกสารนี้ไม่สามารถเพิ่มเติมข้อมูลได้ !!"));
}

// Each case brings the window in line with what the posting found. Clearing a name label makes
// checkedValues() stop the next save until the code has been looked up again. Outcomes not listed
// pass without a message.
void VendorDocumentWindow::refused(const PostResult& r, bool deleting)
{
    const bool purchase = kind_ == VendorDocument::Purchase;
    switch (r.outcome) {
    case PostOutcome::Paid:
        showPaidRefusal(deleting);
        break;
    case PostOutcome::NoVendor:
        labels_[VendorName]->clear();
        messenger_.critical(kIncomplete, QStringLiteral("กรุณาใส่รหัสร้านค้า"));
        break;
    case PostOutcome::NoProduct:
        labels_[ProductName]->clear();
        labels_[ProductUnit]->clear();
        messenger_.critical(kIncomplete, QStringLiteral("กรุณาใส่รหัสสินค้า"));
        boxes_[ProductBox]->setFocus();
        break;
    case PostOutcome::NoPrice:
    case PostOutcome::TooLarge:
        messenger_.critical(kIncomplete, purchase ? QStringLiteral("กรุณาใส่ราคา")
                                                  : QStringLiteral("กรุณาใส่ราคาสินค้าที่ส่งคืน"));
        boxes_[PriceBox]->setFocus();
        break;
    default:
        break;
    }
}

void VendorDocumentWindow::save()
{
    if (!store_)
        return;
    // The checks come before settleUnknown(), so an incomplete line is refused without asking the
    // database about an earlier posting.
    const auto values = checkedValues();
    if (!values || !settleUnknown())
        return;
    try {
        // A product the document holds already is a change, confirmed first.
        if (store_->line(values->docNo, values->vendorCode, values->productCode)) {
            change(*values);
            return;
        }
        const auto posted = post([&](VendorDocumentPosting& posting) { return posting.save(*values); });
        if (!posted)
            return;
        const PostResult& r = *posted;
        // The look-up above and the posting are separate steps, so the line can appear between
        // them. The posting reports this, and the user is asked to confirm a change just as if it
        // had been found at first.
        if (r.outcome == PostOutcome::LineExists) { // stored meanwhile by another terminal
            change(*values);
            return;
        }
        if (r.outcome != PostOutcome::Saved) {
            refused(r, false);
            return;
        }
        // The line was stored under another number. The box must take it over before loadLines()
        // below, which would otherwise list the old number's document.
        if (r.numberChanged) {
            boxes_[NumberBox]->setText(r.docNo);
            messenger_.inform(state_.appTitle,
                              QStringLiteral("เลขที่เอกสาร %1 ถูกใช้แล้ว รายการนี้บันทึกเป็นเลขที่ %2")
                                  .arg(values->docNo, r.docNo));
        }
    } catch (const DbError& e) {
        failed(e);
        return;
    }
    // The reload may lock the header and disable the box that has the focus; clearLine() follows
    // and puts the cursor in the product box for the next line.
    loadLines();
    clearLine();
}

void VendorDocumentWindow::confirmAndPost(const QString& title, const QString& question, PostOutcome done,
                                          const std::function<PostResult(VendorDocumentPosting&)>& run)
{
    // Settled before the question, so the user does not confirm an action that would then be
    // dropped because the earlier posting turned out to be stored.
    if (!settleUnknown())
        return;
    if (!messenger_.ask(title, question)) {
        focusRemembered();
        return;
    }
    try {
        const auto posted = post(run);
        if (!posted)
            return;
        const PostResult& r = *posted;
        if (r.outcome == PostOutcome::Gone)
            return;
        // The expected outcome also picks the wording: a paid document is refused with the
        // deletion text when `done` is Deleted, and otherwise with the text about adding to it.
        if (r.outcome != done) {
            refused(r, done == PostOutcome::Deleted);
            return;
        }
    } catch (const DbError& e) {
        failed(e);
        return;
    }
    clearLine();
    loadLines();
}

// Capturing the values by reference works because confirmAndPost() runs the function before it
// returns.
void VendorDocumentWindow::change(const LineValues& values)
{
    confirmAndPost(QStringLiteral("ยืนยันการปรับปรุงข้อมูล"), QStringLiteral("คุณแน่ใจที่จะปรับปรุงข้อมูลนี้"),
                   PostOutcome::Updated, [&](VendorDocumentPosting& posting) { return posting.update(values); });
}

void VendorDocumentWindow::deleteLine()
{
    if (!store_)
        return;
    if (paidMark_->isVisible()) {
        showPaidRefusal(true);
        return;
    }
    // checkedValues() is not used here: number, vendor and product identify the line, so an empty
    // price or quantity does not prevent a deletion.
    confirmAndPost(QStringLiteral("ยืนยันการลบข้อมูล"), QStringLiteral("คุณแน่ใจที่จะลบข้อมูลนี้"), PostOutcome::Deleted,
                   [this](VendorDocumentPosting& posting) {
                       return posting.remove(boxes_[NumberBox]->text(), boxes_[VendorBox]->text(),
                                             boxes_[ProductBox]->text());
                   });
}

} // namespace qv
