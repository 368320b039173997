/*
 * Runs the cashier screen. The bill's state lies in two places: header_ holds number, customer,
 * price level and payment mode, and the bill inside model_ holds lines and totals; the show
 * methods copy both into labels. Keys come in through eventFilter() and keyPressEvent() and become
 * a function, a pending quantity or a call of enterCode(). Enter on the empty box hands a snapshot
 * to the closing hook, which calls back through the closing's interface, and the result window's
 * finished() signal starts the next bill. Code that changes header_ must call showHeader()
 * afterwards, and syncPriceLevel() if the level may have changed.
 */
#include "pos/ui/PosWindow.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/db/Db.h"
#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowHelpers.h"
#include "pos/BillPosting.h"
#include "pos/PosKeys.h"
#include "pos/ui/BillModel.h"
#include "pos/ui/ClosingDialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTableView>

namespace qv {

namespace {

const QColor kCashColour = bgrColour(0x0000FF00);
const QColor kCreditColour = bgrColour(0x0000FFFF);
const QColor kWarningColour = bgrColour(0x000000FF);
const QColor kNoticeColour = bgrColour(0x000080FF);
const QColor kBarColour = bgrColour(0x00E0E0E0);
const QColor kHeadingColour(0xC0, 0xC0, 0xC0);
const QColor kShopColour(0x90, 0x90, 0x90);



// Both roles are set, so that the colour holds for widgets that draw with WindowText and for those
// that draw with Text. The palette is a copy and has no effect until it is set back.
void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

void setBackColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    // Without this a child widget lets its parent's background show through, and the Window colour
    // set above would not be seen.
    w->setAutoFillBackground(true);
}

// Turns a rectangle in twips into pixels. Left, top, width and height are converted one by one, so
// widgets of equal size in twips stay equal in pixels wherever they stand.
QRect px(const QRect& t)
{
    return QRect(twips(t.left()), twips(t.top()), twips(t.width()), twips(t.height()));
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QFont& f,
                  const QColor& colour, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(f);
    l->setAlignment(align);
    setTextColour(l, colour);
    return l;
}

QFrame* makeFrame(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Box);
    QPalette p = f->palette();
    // A plain box frame is drawn in the WindowText colour, so this sets the colour of the line.
    p.setColor(QPalette::WindowText, kHeadingColour);
    f->setPalette(p);
    return f;
}

// The picture that says the slip will be printed.
QPixmap slipPicture()
{
    QPixmap pm(26, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 21, 29);
    // Draws four lines of print, at 7, 12, 17 and 22; the next, 27, fails the test. All lie within
    // the sheet, which ends at 30.
    for (int y = 7; y < 27; y += 5)
        p.drawLine(6, y, 19, y);
    return pm;
}

// Puts a database message on one line, for the notice label; the message boxes show the text with
// its line breaks.
QString dbFailure(const DbError& e)
{
    QString text = e.userMessage();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

// The steps build on each other: the widgets must exist before they are placed, and initBillGrid()
// needs the places. store_ is made from *db_, so db_ must be declared ahead of it and must not be
// null. A failed number or default customer is reported here, before the window is shown, and does
// not stop the construction.
PosWindow::PosWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger, std::unique_ptr<Db> db,
                     PosHooks hooks, PosWindowSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      state_(state),
      settings_(settings),
      messenger_(messenger),
      db_(std::move(db)),
      store_(*db_),
      hooks_(std::move(hooks)),
      clock_(setup.clock ? *setup.clock : Clock::system())
{
    // Closing destroys the window, and with it the database connection and the hooks. The
    // destructor is therefore also where the drawer's device is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Point Of Sale"));
    setBackColour(this, Qt::black);
    setFont(tahoma(9.75));

    // The window takes the size of the screen.
    const QScreen* s = screen();
    // Without a screen to ask, 1024 x 768 is assumed, so that the layout still has a size to work
    // from.
    const QSize screenPx = s ? s->geometry().size() : QSize(1024, 768);
    setGeometry(s ? s->geometry() : QRect(QPoint(0, 0), screenPx));
    setWindowState(Qt::WindowFullScreen);

    buildScreen();
    orgName_->setText(state_.shopDisplayName);
    orgAddress_->setText(state_.shopDisplayAddress);
    terminal_->setText(state_.terminalCode);
    header_.terminalCode = state_.terminalCode;
    panels_[1]->setText(state_.localIpAddress);
    panels_[0]->setText(state_.currentUserName);
    // The layout is worked out in twips, 15 to the pixel: 1024 x 768 becomes 15360 x 11520.
    layoutScreen(QSize(screenPx.width() * 15, screenPx.height() * 15));

    initBillGrid();
    loadNextBillNumber();
    header_.printSlip = true;
    panels_[2]->setText(posKeyHelp(state_.shopSettings.posCredit));
    if (hooks_.openDrawerDevice)
        hooks_.openDrawerDevice();
    sounds_ = new PosSounds(setup.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                          : setup.programFolder,
                            this);
    // Comes after initBillGrid() and keeps the defaults that resetBill() puts back for each later
    // bill. showTotals() and showPending() follow because no earlier step fills their labels for
    // certain.
    loadDefaultCustomer();
    showHeader();
    showTotals();
    showPending();
}

// The counterpart of the device opening in the constructor, reached on every way the window goes.
PosWindow::~PosWindow()
{
    if (hooks_.closeDrawerDevice)
        hooks_.closeDrawerDevice();
}

// --- Building -----------------------------------------------------------------

void PosWindow::buildScreen()
{
    title_ = makeLabel(this, QStringLiteral("title"), QStringLiteral("Point Of Sale"),
                       namedFont(QStringLiteral("Impact"), 21.75), Qt::white);
    orgName_ = makeLabel(this, QStringLiteral("orgName"), QString(), tahoma(12, true), kShopColour,
                         Qt::AlignRight | Qt::AlignVCenter);
    orgAddress_ = makeLabel(this, QStringLiteral("orgAddress"), QString(), tahoma(9.75), kShopColour,
                            Qt::AlignRight | Qt::AlignVCenter);

    terminalHeading_ = makeLabel(this, QStringLiteral("terminalHeading"), QStringLiteral("POS # "), tahoma(9.75),
                                 kHeadingColour);
    terminal_ = makeLabel(this, QStringLiteral("terminal"), QString(), tahoma(12, true), Qt::white);
    billNoHeading_ = makeLabel(this, QStringLiteral("billNoHeading"), QStringLiteral("เลขที่"), tahoma(9.75),
                               kHeadingColour);
    billNo_ = makeLabel(this, QStringLiteral("billNo"), QStringLiteral("Slip Number"), tahoma(12, true), Qt::white);
    customerHeading_ = makeLabel(this, QStringLiteral("customerHeading"), QStringLiteral("รหัสสมาชิก"),
                                 tahoma(9.75), kHeadingColour);
    customerCode_ = makeLabel(this, QStringLiteral("customerCode"), QString(), tahoma(12, true), kCashColour);
    customerName_ = makeLabel(this, QStringLiteral("customerName"), QString(), tahoma(12, true), kCashColour);
    customerAddress_ = makeLabel(this, QStringLiteral("customerAddress"), QString(), tahoma(9.75), kCashColour);

    priceFrame_ = makeFrame(this, QStringLiteral("priceFrame"));
    priceLevel_ = makeLabel(this, QStringLiteral("priceLevel"), QString(), namedFont(QStringLiteral("Verdana"), 20.25, true),
                            Qt::white, Qt::AlignCenter);

    creditFrame_ = makeFrame(this, QStringLiteral("creditFrame"));
    auto* overdueHeading = makeLabel(creditFrame_, QString(), QStringLiteral("หนี้ถึงกำหนดชำระ : "), tahoma(9.75),
                                     kHeadingColour, Qt::AlignRight | Qt::AlignVCenter);
    overdue_ = makeLabel(creditFrame_, QStringLiteral("overdue"), QString(), tahoma(12, true), kWarningColour,
                         Qt::AlignRight | Qt::AlignVCenter);
    auto* balanceHeading = makeLabel(creditFrame_, QString(), QStringLiteral("วงเงินคงเหลือ : "), tahoma(9.75),
                                     kHeadingColour, Qt::AlignRight | Qt::AlignVCenter);
    creditBalance_ = makeLabel(creditFrame_, QStringLiteral("creditBalance"), QString(), tahoma(12, true),
                               kCreditColour, Qt::AlignRight | Qt::AlignVCenter);
    overdueHeading->setGeometry(px(QRect(60, 90, 2000, 360)));
    overdue_->setGeometry(px(QRect(2060, 90, 2040, 360)));
    balanceHeading->setGeometry(px(QRect(60, 510, 2000, 360)));
    creditBalance_->setGeometry(px(QRect(2060, 510, 2040, 360)));

    codeBox_ = new QLineEdit(this);
    codeBox_->setObjectName(QStringLiteral("codeBox"));
    codeBox_->setFont(tahoma(12.75));
    codeBox_->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: yellow; border: 1px solid #808080; }"));
    // Lets eventFilter() see each key first. The line edit would otherwise take * as text to
    // insert.
    codeBox_->installEventFilter(this);
    waiting_ = makeLabel(this, QStringLiteral("waiting"), QString(), tahoma(12.75, true), kWarningColour);
    // Starts hidden: it shares the code box's place, and one of the two is shown at a time.
    waiting_->hide();

    quantityHeading_ = makeLabel(this, QStringLiteral("quantityHeading"), QStringLiteral("จำนวน"), tahoma(9.75),
                                 kHeadingColour, Qt::AlignCenter);
    quantity_ = makeLabel(this, QStringLiteral("quantity"), QStringLiteral("1"), tahoma(14, true), kCreditColour,
                          Qt::AlignCenter);
    notice_ = makeLabel(this, QStringLiteral("notice"), QString(), tahoma(11, true), kNoticeColour);

    totalFrame_ = makeFrame(this, QStringLiteral("totalFrame"));
    totalHeading_ = makeLabel(this, QStringLiteral("totalHeading"), QStringLiteral("รวมยอดเงินทั้งหมด "),
                              tahoma(9.75), kHeadingColour);
    total_ = makeLabel(this, QStringLiteral("total"), QStringLiteral("0.00"), namedFont(QStringLiteral("Impact"), 48),
                       kCashColour, Qt::AlignRight | Qt::AlignVCenter);
    showsNoThai(total_);
    rule_ = new QFrame(this);
    rule_->setFrameShape(QFrame::HLine);
    setTextColour(rule_, kHeadingColour);

    model_ = new BillModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->installEventFilter(this);
    orderTabStops({codeBox_, grid_});

    thinBar_ = new QFrame(this);
    setBackColour(thinBar_, kBarColour);
    vatHeading_ = makeLabel(this, QStringLiteral("vatHeading"), QStringLiteral("สินค้ามีภาษี"), tahoma(9.75),
                            kHeadingColour);
    vatGoods_ = makeLabel(this, QStringLiteral("vatGoods"), QStringLiteral("0.00"), tahoma(12, true), Qt::white);
    noVatHeading_ = makeLabel(this, QStringLiteral("noVatHeading"), QStringLiteral("สินค้าไม่มีภาษี"),
                              tahoma(9.75), kHeadingColour);
    noVatGoods_ = makeLabel(this, QStringLiteral("noVatGoods"), QStringLiteral("0.00"), tahoma(12, true), Qt::white);
    modeHeading_ = makeLabel(this, QStringLiteral("modeHeading"), QStringLiteral("วิธีการชำระ"), tahoma(9.75),
                             kHeadingColour);
    mode_ = makeLabel(this, QStringLiteral("mode"), QStringLiteral("CASH"), tahoma(14, true), kCashColour);
    // The order matters: showHeader() writes the days into slot 0 and the due date into slot 3,
    // and termLabelPlaces() gets the sizes in this order. Slots 1 and 2 are fixed captions.
    termLabels_ = {makeLabel(this, QStringLiteral("termDays"), QString(), tahoma(12, true), kCreditColour),
                   makeLabel(this, QStringLiteral("termDaysCaption"), QStringLiteral("วัน"), tahoma(9.75), Qt::white),
                   makeLabel(this, QStringLiteral("dueDateCaption"), QStringLiteral("ครบกำหนด"), tahoma(9.75), Qt::white),
                   makeLabel(this, QStringLiteral("dueDate"), QString(), tahoma(12, true), kCreditColour)};

    slip_ = new QLabel(this);
    slip_->setObjectName(QStringLiteral("slip"));
    slip_->setPixmap(slipPicture());
    slip_->setToolTip(QStringLiteral("F12-เปิด/ปิดการพิมพ์ใบเสร็จ"));

    statusBar_ = new QWidget(this);
    setBackColour(statusBar_, kBarColour);
    for (size_t i = 0; i < panels_.size(); ++i) {
        // Object names count from 1 while the array counts from 0, so panels_[0], the user's
        // panel, is "panel1".
        panels_[i] = makeLabel(statusBar_, QStringLiteral("panel%1").arg(i + 1), QString(), tahoma(9.75), Qt::black);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        panels_[i]->setContentsMargins(4, 0, 4, 0);
    }
    // A label has no click signal, so eventFilter() catches the mouse press that opens the
    // password change.
    panels_[0]->installEventFilter(this);
}

// Places the widgets from one layout in twips and keeps that layout, because initBillGrid() and
// showHeader() read it again later. The children of creditFrame_ are not touched here:
// buildScreen() has placed them relative to their frame.
void PosWindow::layoutScreen(QSize screenTwips)
{
    layout_ = posScreenLayout(screenTwips);
    const PosScreenLayout& l = layout_;
    title_->setGeometry(px(l.title));
    orgName_->setGeometry(px(l.orgName));
    orgAddress_->setGeometry(px(l.orgAddress));
    terminalHeading_->setGeometry(px(l.terminalHeading));
    terminal_->setGeometry(px(l.terminal));
    billNoHeading_->setGeometry(px(l.billNoHeading));
    billNo_->setGeometry(px(l.billNo));
    customerHeading_->setGeometry(px(l.customerHeading));
    customerCode_->setGeometry(px(l.customerCode));
    customerName_->setGeometry(px(l.customerName));
    customerAddress_->setGeometry(px(l.customerAddress));
    priceFrame_->setGeometry(px(l.priceFrame));
    priceLevel_->setGeometry(px(l.priceLevel));
    creditFrame_->setGeometry(px(l.creditFrame));
    codeBox_->setGeometry(px(l.codeBox));
    // The same rectangle as the code box, whose place the progress text takes during a closing.
    waiting_->setGeometry(px(l.codeBox));
    quantityHeading_->setGeometry(px(l.quantityHeading));
    quantity_->setGeometry(px(l.quantity));
    notice_->setGeometry(px(l.notice));
    // The slip picture has no place of its own in the layout; it stands 240 twips right of the
    // quantity. Its 480 x 540 twips are 32 x 36 pixels, enough for the 26 x 32 picture.
    slip_->setGeometry(px(QRect(l.quantity.right() + 240, l.codeBox.top(), 480, 540)));
    totalFrame_->setGeometry(px(l.totalFrame));
    totalHeading_->setGeometry(px(l.totalHeading));
    total_->setGeometry(px(l.total));
    rule_->setGeometry(px(l.rule));
    grid_->setGeometry(px(l.grid));
    thinBar_->setGeometry(px(l.thinBar));
    vatHeading_->setGeometry(px(l.vatHeading));
    vatGoods_->setGeometry(px(l.vatGoods));
    noVatHeading_->setGeometry(px(l.noVatHeading));
    noVatGoods_->setGeometry(px(l.noVatGoods));
    modeHeading_->setGeometry(px(l.modeHeading));
    mode_->setGeometry(px(l.mode));
    statusBar_->setGeometry(px(l.statusBar));
    int left = 0;
    for (size_t i = 0; i < panels_.size(); ++i) {
        // The running left edge is kept in twips and converted for each panel, so rounding does
        // not add up: widths of 100 and 200 put the third panel at 300 twips. The height is
        // already in pixels.
        panels_[i]->setGeometry(twips(left), 0, twips(l.statusPanels[i]), statusBar_->height());
        left += l.statusPanels[i];
    }
    // Grid height as laid out; the grid's set-up shrinks it to whole rows.
    gridLayout_.gridHeight = l.grid.height();
}

// --- Bill set-up --------------------------------------------------------------

void PosWindow::initBillGrid()
{
    // Empties the bill and sets the grid up for the next one. It needs layout_ and a starting
    // gridHeight from layoutScreen(). It leaves the totals as they are on the screen, so a caller
    // has to refresh them, as startNewBill() does through resetBill().
    model_->clear();
    // The last height goes in and the new one comes out, so a height already cut to whole rows
    // must come back unchanged, or the grid would shrink with every bill. QRect::right() is left +
    // width - 1; the + 1 gives the true edge, 150 for a left of 100 and a width of 50.
    gridLayout_ = billGridLayout(layout_.grid.width(), gridLayout_.gridHeight, layout_.totalFrame.right() + 1);
    QRect g = grid_->geometry();
    g.setHeight(twips(gridLayout_.gridHeight));
    grid_->setGeometry(g);
    grid_->horizontalHeader()->setFixedHeight(twips(gridLayout_.headerHeight));
    // A font size of 0 or less is not valid for a font, so a very small screen gets size 1.
    QFont f = tahoma(std::max(1, gridLayout_.fontSize));
    // The rows hold a line of the grid's font whole, its Thai marks too,
    // also where a wide screen makes the font larger than the rows.
    grid_->verticalHeader()->setDefaultSectionSize(
        std::max(twips(gridLayout_.lineRowHeight), QFontMetrics(f).height() + 4));
    for (int c = 0; c < BillModel::ColumnCount; ++c) {
        const int w = gridLayout_.columnWidths[size_t(c)];
        // A width of 0 means that the column is not shown. The flag is set either way, so a hidden
        // column returns when a later layout gives it a width.
        grid_->setColumnHidden(c, w == 0);
        if (w > 0)
            grid_->setColumnWidth(c, twips(w));
    }
    grid_->setFont(f);
    model_->setFont(f);
    grid_->horizontalHeader()->setFont(f);
    // Each bill starts as a cash bill, with the credit figures out of sight.
    header_.credit = false;
    creditFrameShown_ = false;
    showHeader();
    grid_->repaint();
}

// Puts header, pending quantity and labels back to the start of a bill. The lines are not its
// task: initBillGrid() clears them first. The totals are shown here explicitly because
// syncPriceLevel() does so only when the level has changed.
void PosWindow::resetBill()
{
    resetHeader(header_, defaults_);
    pending_.clear();
    creditFrameShown_ = false;
    syncPriceLevel();
    showHeader();
    showTotals();
    showPending();
}

// Shows the number the next bill is expected to carry. It is a proposal: the posting may store the
// bill under another number, and the closing then says so. Without a hook the number stays as it
// was.
void PosWindow::loadNextBillNumber()
{
    if (!hooks_.nextBillNumber)
        return;
    try {
        header_.billNumber = hooks_.nextBillNumber(*db_, state_);
    } catch (const DbError& e) {
        // An old number must not stand over a new bill, so the label goes blank; lines can still
        // be added.
        header_.billNumber.clear();
        messenger_.critical(state_.appTitle, e.userMessage());
    }
    showHeader();
}

void PosWindow::loadDefaultCustomer()
{
    std::optional<PosCustomer> row;
    try {
        row = store_.defaultCustomer();
    } catch (const DbError& e) {
        messenger_.critical(state_.appTitle, e.userMessage());
    }
    // Runs after a failed query too, with an empty row, so that defaults_ and the header are set
    // in every case.
    defaults_ = applyDefaultCustomer(header_, row);
    syncPriceLevel();
    showHeader();
}

// The order counts: with the lines gone first, resetBill() has no old line to reprice and shows
// totals of zero. The number comes last, onto the header that was just reset.
void PosWindow::startNewBill()
{
    initBillGrid();
    resetBill();
    loadNextBillNumber();
}

// --- Keys ---------------------------------------------------------------------

bool PosWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == codeBox_) {
        if (event->type() == QEvent::KeyPress)
            return codeBoxKey(static_cast<QKeyEvent*>(event));
        // Not consumed: after the keyboard switch the box still gets its focus event.
        if (event->type() == QEvent::FocusIn && state_.shopSettings.autoSwitch)
            switchToEnglishKeyboard();
    } else if (watched == grid_ && event->type() == QEvent::KeyPress) {
        // Function keys work while the grid has the focus. For other keys this gives false, so the
        // table can still be scrolled with its own keys.
        return functionKey(static_cast<QKeyEvent*>(event)->key());
    } else if (watched == panels_[0] && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && hooks_.changePassword) {
            hooks_.changePassword(this);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Takes the keys that no child has used, so the function keys work wherever the focus is; the rest
// goes on to the base class.
void PosWindow::keyPressEvent(QKeyEvent* event)
{
    if (!functionKey(event->key()))
        QWidget::keyPressEvent(event);
}

// Decides what a key in the code box means, the first match winning: finder, drawer, function key,
// Enter, star. False leaves the key to the line edit, which is how digits and letters get into the
// box.
bool PosWindow::codeBoxKey(QKeyEvent* event)
{
    const int key = event->key();
    // Two empty codes would compare equal, so a session without a user code is ruled out first.
    const bool administrator = !state_.currentUserCode.isEmpty() && state_.currentUserCode == settings_.adminUserCode;
    const CodeBoxKeySteps steps = codeBoxKeySteps(key, event->modifiers(), administrator);
    if (steps.finder) {
        openFinder();
        return true;
    }
    if (steps.drawer) {
        if (hooks_.kickDrawer)
            hooks_.kickDrawer();
        // The key is used up even when there is no drawer hook, so it does not fall through to the
        // tests below.
        return true;
    }
    if (functionKey(key))
        return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        enterCode();
        return true;
    }
    // Compares the typed character and not the key, so the star of the keypad counts as well. For
    // 3, * and then a code, "3" becomes the pending quantity, the box is emptied, and
    // addBillLine() uses the quantity for the code.
    if (event->text() == QLatin1String("*")) {
        pending_.star(codeBox_->text());
        codeBox_->clear();
        showPending();
        return true;
    }
    return false;
}

// True says that the key belongs to a function, not that the function did anything: Leave on an
// open bill is refused and the key is still used up.
bool PosWindow::functionKey(int qtKey)
{
    const PosFunction function = posFunctionFor(qtKey);
    if (function == PosFunction::None)
        return false;
    runFunction(function);
    return true;
}

// The one place where the functions' database errors are caught. They must not get past here,
// since Qt does not support exceptions that pass through its event handlers.
void PosWindow::runFunction(PosFunction function)
{
    try {
        switch (function) {
        case PosFunction::Leave:
            leave();
            break;
        case PosFunction::Customer:
            chooseCustomer();
            break;
        case PosFunction::CashCredit:
            switchMode();
            break;
        case PosFunction::Slip:
            toggleSlip();
            break;
        case PosFunction::None:
            break;
        }
    } catch (const DbError& e) {
        messenger_.critical(QString(), QStringLiteral("Err : %1 Desc : %2").arg(e.nativeCode()).arg(e.userMessage()));
    }
}

// True while the cashier can type. showProgress() hides the box, so leaving and the choice of a
// customer are refused during a closing. isVisibleTo() asks whether the box itself is hidden and
// ignores whether the window is on the screen yet.
bool PosWindow::codeBoxActive() const
{
    return codeBox_->isVisibleTo(this) && codeBox_->isEnabled();
}

void PosWindow::leave()
{
    // The total decides, not the number of lines: lines that add up to 0 do not hold the cashier
    // back.
    if (!codeBoxActive() || !model_->bill().total().isZero())
        return;
    // Set before close(), so that closeEvent() lets the window go without testing the bill again.
    leaving_ = true;
    emit leaving();
    close();
}

// Changes the customer of the bill on the screen. Lines already entered are repriced when the new
// customer has another price level.
void PosWindow::chooseCustomer()
{
    if (!codeBoxActive() || !hooks_.pickCustomer)
        return;
    translucent(true);
    const QString code = hooks_.pickCustomer(this);
    translucent(false);
    codeBox_->setFocus(Qt::OtherFocusReason);
    // An empty code, as when the list is left without a choice, takes the customer off the bill.
    if (code.isEmpty()) {
        clearCustomer(header_);
    } else {
        // The code is kept even when no row is found for it; name, level and credit figures are
        // then left as they were.
        header_.customerCode = code;
        if (const auto row = store_.customer(code)) {
            applyChosenCustomer(header_, code, *row, today());
            // Repriced before the credit query, which can throw and skip the rest of this method;
            // the lines then already match the customer's level.
            syncPriceLevel();
            // Cleared ahead of the query, so that the overdue debt of the previous customer does
            // not remain if the query fails.
            header_.overdue = Money();
            applyCreditFigures(header_, store_.creditFigures(code, row->creditLimit, today()));
        }
    }
    // Covers the paths that skipped the call above, such as a cleared customer; it does nothing
    // when the level is already in step.
    syncPriceLevel();
    showHeader();
}

void PosWindow::switchMode()
{
    // A refused switch gives false and leaves the screen alone. creditFrameShown_ follows the mode
    // here but is a flag of its own, because confirmCredit() hides the figures while the bill is
    // still a credit bill.
    if (switchPaymentMode(header_, state_.shopSettings.posCredit, defaults_.code)) {
        creditFrameShown_ = header_.credit;
        // A cash bill has no credit to run short of.
        if (!header_.credit && notice_->text() == creditLimitNotice())
            notice_->clear();
        showHeader();
    }
}

void PosWindow::toggleSlip()
{
    // The flag travels to the closing inside the snapshot's header, so it counts as it stands when
    // Enter closes the bill.
    header_.printSlip = !header_.printSlip;
    showHeader();
}

void PosWindow::openFinder()
{
    translucent(true);
    const QString code = hooks_.findProduct ? hooks_.findProduct(this) : QString();
    translucent(false);
    codeBox_->setFocus(Qt::OtherFocusReason);
    if (code.isEmpty())
        return;
    // From here the chosen code is treated as if typed, so a quantity entered with * before the
    // finder was opened applies to it. It replaces whatever stood in the box.
    codeBox_->setText(code);
    enterCode();
}

// One key, two meanings: with text in the box Enter adds a line, and without text it closes the
// bill.
void PosWindow::enterCode()
{
    const QString text = codeBox_->text();
    if (text.isEmpty())
        closeBill();
    else
        addBillLine(text);
}

// --- Bill lines ---------------------------------------------------------------

void PosWindow::addBillLine(const QString& typed)
{
    // Looks the typed code up and adds it at the pending quantity and the customer's price level.
    // The code box is emptied first and gets the focus back on every path, so the cashier can go
    // on typing whatever the outcome.
    notice_->clear();
    codeBox_->clear();
    // The box stays enabled: keys typed during the look-up are queued and
    // follow once it has answered.
    codeBox_->repaint();

    std::optional<BillProduct> product;
    try {
        product = store_.findProduct(typed);
    } catch (const DbError& e) {
        // The message starts with the typed code because the box has already been emptied. The
        // pending quantity is kept, so the same code can be tried again.
        notice_->setText(typed + QStringLiteral(" : ค้นหาสินค้าไม่ได้ ") + dbFailure(e));
        sounds_->play(PosSound::Error);
        codeBox_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A code that is not found drops the pending quantity, unlike a failed look-up above or a
    // refused line below, which keep it.
    if (!product) {
        sounds_->play(PosSound::Error);
        pending_.clear();
        showPending();
        codeBox_->setFocus(Qt::OtherFocusReason);
        return;
    }

    // Holds painting back so that the new line, the column width and the scrolling appear as one
    // change.
    grid_->setUpdatesEnabled(false);
    const Bill::AddResult result = model_->add(*product, pending_.quantity(), header_.priceLevel);
    if (result == Bill::AddResult::Added) {
        // The name column makes room for the scroll bar once the lines pass the rows.
        const int nameWidth = gridLayout_.columnWidths[BillModel::Name]
            - (model_->rowCount() > 15 ? 300 : 0);
        // Up to 15 lines the name has its full width; from the 16th it gives up 300 twips, 20
        // pixels. initBillGrid() restores the full width for the next bill.
        grid_->setColumnWidth(BillModel::Name, twips(nameWidth));
        grid_->scrollToTop();
    }
    grid_->setUpdatesEnabled(true);

    // There is no default case, so the compiler can warn when a new result is added without a
    // branch. A refused line changes neither the totals nor the pending quantity.
    switch (result) {
    case Bill::AddResult::Added:
        showTotals();
        sounds_->play(PosSound::Save);
        pending_.clear();
        showPending();
        break;
    case Bill::AddResult::NoBasePrice:
        notice_->setText(typed + QStringLiteral(" (ไม่มีราคาขาย)"));
        sounds_->play(PosSound::Error);
        break;
    case Bill::AddResult::NoLevel:
        notice_->setText(typed + QStringLiteral(" (ระดับราคาของลูกค้าต้องเป็น A ถึง D)"));
        sounds_->play(PosSound::Error);
        break;
    case Bill::AddResult::AmountTooLarge:
        notice_->setText(typed + QStringLiteral(" (จำนวนเงินเกินกว่าที่บันทึกได้)"));
        sounds_->play(PosSound::Error);
        break;
    }
    codeBox_->setFocus(Qt::OtherFocusReason);
}

void PosWindow::closeBill()
{
    // One closing at a time, whatever reaches the box while its dialogs are open.
    if (!hooks_.closeBill || closing_)
        return;
    closing_ = true;
    // Clears the flag when the method is left, by return or by exception. A flag left set would
    // block every later closing.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{closing_};
    // The closing works on a copy, so nothing that happens while its dialogs are open can change
    // what is posted. The hook returns while the result window is still up; from then on the
    // disabled window, not closing_, keeps a second closing away.
    hooks_.closeBill(*this, snapshot());
}

// --- Showing ------------------------------------------------------------------

void PosWindow::syncPriceLevel()
{
    // levelShown_ is the level the lines were last priced at. addBillLine() prices at
    // header_.priceLevel, so the two must agree before a line is added, or one bill would mix two
    // levels.
    if (header_.priceLevel == levelShown_)
        return;
    levelShown_ = header_.priceLevel;
    model_->reprice(levelShown_);
    showTotals();
}

// Brings the labels in line with header_, which it only reads. It can be called at any time after
// a change, and calling it twice does no harm.
void PosWindow::showHeader()
{
    billNo_->setText(header_.billNumber);
    customerCode_->setText(header_.customerCode);
    customerName_->setText(header_.customerName);
    // The address on one line, made smaller where it is longer than its label.
    setFittedText(customerAddress_, header_.customerAddress.simplified(), 9.75);
    priceLevel_->setText(header_.priceLevel);
    // A customer without a balance figure gets a blank here, which is not the same as a balance of
    // 0.00.
    creditBalance_->setText(header_.creditBalance ? header_.creditBalance->toText() : QString());
    overdue_->setText(header_.overdue.toText());
    termLabels_[0]->setText(header_.termDays ? QString::number(*header_.termDays) : QString());
    termLabels_[3]->setText(header_.dueDate ? state_.dateText.date(*header_.dueDate) : QString());
    mode_->setText(header_.credit ? QStringLiteral("CREDIT") : QStringLiteral("CASH"));
    const QColor colour = header_.credit ? kCreditColour : kCashColour;
    // The casts give the list one element type; pointers to different widget classes would not
    // make one.
    for (QWidget* w : {static_cast<QWidget*>(mode_), static_cast<QWidget*>(customerCode_),
                       static_cast<QWidget*>(customerName_), static_cast<QWidget*>(customerAddress_),
                       static_cast<QWidget*>(total_)})
        setTextColour(w, colour);
    if (header_.credit) {
        std::array<QSize, 4> sizes;
        for (size_t i = 0; i < sizes.size(); ++i) {
            // The labels' widths depend on the texts set above, so they are measured here and not
            // in layoutScreen(). Pixels become twips for the placing, 40 to 600, and px() turns
            // the places back.
            termLabels_[i]->adjustSize();
            sizes[i] = termLabels_[i]->size() * 15;
        }
        const auto places = termLabelPlaces(layout_.mode, sizes);
        for (size_t i = 0; i < places.size(); ++i)
            termLabels_[i]->setGeometry(px(places[i]));
    }
    for (QLabel* l : termLabels_)
        l->setVisible(header_.credit);
    // Follows its own flag and not header_.credit, since a confirmed credit bill no longer shows
    // the customer's debt figures.
    creditFrame_->setVisible(creditFrameShown_);
    slip_->setVisible(header_.printSlip);
}

// Reads the totals from the bill in the model, so it must run after the lines or their prices have
// changed.
void PosWindow::showTotals()
{
    const Bill& b = model_->bill();
    vatGoods_->setText(b.vatGoods().toText());
    noVatGoods_->setText(b.noVatGoods().toText());
    total_->setText(b.total().toText());
}

void PosWindow::showPending()
{
    quantity_->setText(pending_.label());
    // A negative quantity is shown in the warning colour, so that the cashier notices it before
    // the next code is added.
    setTextColour(quantity_, pending_.negative() ? kWarningColour : kCreditColour);
}

// Used in pairs around a pick-list: on before it opens, off once it has answered.
void PosWindow::translucent(bool on)
{
    setTranslucency(this, on ? 200 : 255);
}

// --- The closing's interface -------------------------------------------------

const Bill& PosWindow::bill() const
{
    return model_->bill();
}

const QDate PosWindow::today() const
{
    return clock_.today();
}

// Copies header, lines and totals in one go, so that the three agree with each other and stay
// fixed while the bill is being closed.
BillSnapshot PosWindow::snapshot() const
{
    const Bill& b = model_->bill();
    BillSnapshot s;
    s.header = header_;
    s.lines = b.lines();
    s.total = b.total();
    s.vatGoods = b.vatGoods();
    s.noVatGoods = b.noVatGoods();
    return s;
}

void PosWindow::setNotice(const QString& text)
{
    notice_->setText(text);
}

QString PosWindow::notice() const
{
    return notice_->text();
}

// Puts a progress text in the place of the code box. The closing that calls this must later bring
// the box back with showCodeBox(), or leave that to the result window.
void PosWindow::showProgress(const QString& text, const QColor& colour)
{
    setTextColour(waiting_, colour);
    waiting_->setText(text);
    waiting_->show();
    codeBox_->hide();
    // Painted at once, because the closing may next wait for the server without returning to the
    // event loop.
    waiting_->repaint();
}

// Ends a progress text and makes the box ready for typing. The bill's lines are not touched, so a
// cancelled or failed closing goes on with the same bill.
void PosWindow::showCodeBox()
{
    setTextColour(waiting_, kWarningColour);
    waiting_->clear();
    waiting_->hide();
    codeBox_->clear();
    codeBox_->setEnabled(true);
    codeBox_->show();
    // Comes after enabling and showing, since Qt gives no focus to a disabled widget.
    codeBox_->setFocus(Qt::OtherFocusReason);
}

void PosWindow::playSound(PosSound sound)
{
    sounds_->play(sound);
}

std::optional<TenderResult> PosWindow::takeCash(Money due)
{
    return TenderDialog::ask(due, this);
}

bool PosWindow::confirmCredit()
{
    const bool ok = ConfirmDialog::ask(this);
    if (ok) {
        // Hides the debt figures only; header_.credit stays set, so the bill on the screen is
        // still a credit bill.
        creditFrameShown_ = false;
        showHeader();
    }
    return ok;
}

// Opens the result and returns at once. The posted bill stays on the screen behind it, and the
// next bill starts in the handler of finished().
void PosWindow::showResult(const std::optional<TenderResult>& cash)
{
    // While the result is up the window takes no input, so nothing can be added to a bill that is
    // already stored.
    setEnabled(false);
    auto* w = new ResultWindow(cash, this);
    result_ = w;
    if (w->isCredit()) {
        connect(w, &ResultWindow::activated, this, [this] {
            creditFrameShown_ = false;
            showHeader();
        });
    }
    connect(w, &ResultWindow::finished, this, [this] {
        // Enabled first, or the code box could not take the focus. showCodeBox() then ends the
        // progress text before startNewBill() clears the posted lines.
        setEnabled(true);
        showCodeBox();
        startNewBill();
        activateWindow();
        // Asked for again after the window is activated, so the cashier can type the next code
        // without a click.
        codeBox_->setFocus(Qt::OtherFocusReason);
    });
    w->show();
}

// --- Window events ------------------------------------------------------------

bool PosWindow::event(QEvent* event)
{
    // Whenever the screen becomes active, the code box takes the focus.
    if (event->type() == QEvent::WindowActivate && codeBoxActive())
        codeBox_->setFocus(Qt::ActiveWindowFocusReason);
    return QWidget::event(event);
}

void PosWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Covers the first showing. The constructor leaves the focus alone, and a box hidden by a
    // closing is passed over.
    if (codeBoxActive())
        codeBox_->setFocus(Qt::ActiveWindowFocusReason);
}

// Tests only a close that comes from the desktop. A close() call in the program has spontaneous()
// false and passes, as does leave(), which has already checked the bill.
void PosWindow::closeEvent(QCloseEvent* event)
{
    // The screen is left by Esc; a close from the desktop obeys the same rule.
    if (!leaving_ && event->spontaneous() && !(codeBoxActive() && model_->bill().total().isZero())) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace qv
