/*
 * Runs the sales invoice window, where a document is built one line at a time and each line is
 * posted to the database as it is saved. Leaving a box runs its look-up: the number loads a
 * document, the customer code fills the customer's labels, the product code fills name and price.
 * SalesPosting makes the changes, and FillSalesLinesGrid then reads the lines back and locks or
 * opens the header by what it finds. Text boxes also react to text set by code, so the order in
 * which look-ups fill them matters. The colour in `numberSource_` and the header's enabled state
 * are shared state that saving, printing and the list rely on.
 */
#include "sales/ui/SalesWindow.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/DocumentNumbers.h"
#include "core/Quantity.h"
#include "core/TypedNumber.h"
#include "core/db/Db.h"
#include "core/ui/ColumnBoxes.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowHelpers.h"
#include "masterdata/ListFormat.h"
#include "sales/SalesPrint.h"
#include "sales/SalesStore.h"
#include "sales/ui/SalesWidgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

using namespace salesui;

// States of the document number, held in `numberSource_`: green for a number the window proposed,
// yellow for a stored document that was loaded, red when no number could be proposed.
const QColor SalesWindow::kGreen(0x00, 0xFF, 0x00);
const QColor SalesWindow::kYellow(0xFF, 0xFF, 0x00);
const QColor SalesWindow::kRed(0xFF, 0x00, 0x00);

namespace {

const QColor kHeaderOpen(245, 245, 245);
const QColor kHeaderLocked(217, 225, 218);
constexpr int kGridHeightTwips = 4115;
constexpr int kGridWidthTwips = 17700;

QString plain(double value)
{
    return listfmt::plain(value);
}

// Stored quantities are whole hundredths: 250 is passed on as 2.5.
QString plainHundredths(qint64 hundredths)
{
    return listfmt::plain(double(hundredths) / 100.0);
}

QString plainMoney(Money m)
{
    return listfmt::plain(m.toDouble());
}

QLabel* caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

} // namespace

// `store_` and `clock_` are made from the members `db_` and `setup_`, because the parameters have
// been moved from by then. A DbError in the constructor body is not caught here; it goes to
// whoever creates the window.
SalesWindow::SalesWindow(AppState& state, Messenger& messenger, std::unique_ptr<Db> db, SalesHooks hooks,
                         SalesWindowSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state), messenger_(messenger), db_(std::move(db)), store_(std::make_unique<SalesStore>(*db_)),
      hooks_(std::move(hooks)), setup_(std::move(setup)), clock_(setup_.clock ? *setup_.clock : Clock::system())
{
    if (setup_.programFolder.isEmpty())
        setup_.programFolder = QCoreApplication::applicationDirPath();
    // The boxes must exist before their widths and date checks can be attached, since
    // columnBoxes() hands out pointers to them.
    build();
    widths_ = ColumnWidths::read(*db_);
    limitToColumns(widths_, columnBoxes());
    checkDatesOnLeave(*boxes_, state_.dateText, columnBoxes(), messenger_);

    // Load, in the designed order.
    text_[0]->setText(state_.dateText.date(clock_.today()));
    InitSalesGrid();
    ProposeNextSalesDocNo();
    remembered_ = 0;
    state_.salesFormOpen = true;
    // A user who is not an administrator can't type another document number, see the margin or
    // step through bills. The browsing of documents is barred separately, where F1 and its button
    // are handled.
    if (!state_.isAdmin) {
        boxes_->setLocked(text_[1], true);
        margin_->hide();
        buttons_[6]->setEnabled(false);
        buttons_[7]->setEnabled(false);
    }
    // Paired with the closing in closeEvent.
    if (hooks_.openDrawerDevice)
        hooks_.openDrawerDevice();
}

SalesWindow::~SalesWindow() = default;

QString SalesWindow::title() const
{
    return state_.appTitle;
}

// Creates the widgets, then the shared box behaviour, keys and signals, and last the starting
// choices. The nine boxes are made first with the window as parent and moved into their frames as
// each frame is built.
void SalesWindow::build()
{
    setWindowTitle(QStringLiteral("ขายสินค้าประจำวัน"));
    setFixedSize(twips(17970), twips(9465));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 4);
    outer->setSpacing(4);

    // Title band.
    auto* band = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("ขายสินค้าประจำวัน"), this);
    setFontSize(heading, 16);
    band->addWidget(heading);
    collectedMark_ = new QLabel(QStringLiteral("รับเงินที่จุดเก็บเงินแล้ว"), this);
    collectedMark_->hide();
    band->addWidget(collectedMark_);
    band->addStretch();
    margin_ = new QLabel(QStringLiteral("0.00"), this);
    band->addWidget(margin_);
    outer->addLayout(band);

    // The index is a box's identity throughout the class: 0 date, 1 document number, 2 customer, 3
    // product, 4 price, 5 quantity, 6 term in days, 7 due date, 8 remark. Look-ups, focus rules
    // and columnBoxes() all use these numbers, so a box can't be moved to another index on its
    // own.
    for (int i = 0; i < 9; ++i) {
        text_[i] = new QLineEdit(this);
        text_[i]->setObjectName(QStringLiteral("Text%1").arg(i));
    }

    // Header: date, number, customer.
    frame1_ = new QFrame(this);
    frame1_->setFrameShape(QFrame::StyledPanel);
    auto* h = new QGridLayout(frame1_);
    h->setContentsMargins(4, 2, 4, 2);
    text_[0]->setParent(frame1_);
    text_[1]->setParent(frame1_);
    text_[2]->setParent(frame1_);
    h->addWidget(caption(QStringLiteral("วันที่ : "), frame1_), 0, 0);
    h->addWidget(text_[0], 0, 1);
    h->addWidget(caption(QStringLiteral("เลขที่เอกสาร : "), frame1_), 0, 2);
    h->addWidget(text_[1], 0, 3);
    paidMark_ = new QLabel(QStringLiteral("ชำระแล้ว"), frame1_);
    paidMark_->hide();
    h->addWidget(paidMark_, 0, 4);
    taxMark_ = new QLabel(QStringLiteral("TAX"), frame1_);
    taxMark_->hide();
    h->addWidget(taxMark_, 0, 5);
    h->addWidget(caption(QStringLiteral("ชื่อลูกค้า : "), frame1_), 1, 0);
    h->addWidget(text_[2], 1, 1);
    command1_ = new QPushButton(QStringLiteral("....."), frame1_);
    h->addWidget(command1_, 1, 2);
    customerName_ = valueLabel(frame1_);
    h->addWidget(customerName_, 1, 3, 1, 3);
    level_ = valueLabel(frame1_);
    customerType_ = valueLabel(frame1_);
    creditLimit_ = valueLabel(frame1_);
    creditUsed_ = valueLabel(frame1_);
    days_ = valueLabel(frame1_);
    auto* cusRow = new QHBoxLayout;
    cusRow->addWidget(caption(QStringLiteral("ราคา"), frame1_));
    cusRow->addWidget(level_);
    cusRow->addWidget(customerType_);
    cusRow->addWidget(caption(QStringLiteral("วงเงิน : "), frame1_));
    cusRow->addWidget(creditLimit_);
    cusRow->addWidget(caption(QStringLiteral("วงเงินใช้ไป : "), frame1_));
    cusRow->addWidget(creditUsed_);
    cusRow->addWidget(caption(QStringLiteral("เครดิต"), frame1_));
    cusRow->addWidget(days_);
    h->addLayout(cusRow, 2, 0, 1, 6);

    // Payment.
    frame2_ = new QFrame(this);
    frame2_->setFrameShape(QFrame::StyledPanel);
    auto* p = new QGridLayout(frame2_);
    p->setContentsMargins(4, 2, 4, 2);
    cash_ = new QRadioButton(QStringLiteral("เงินสด"), frame2_);
    credit_ = new QRadioButton(QStringLiteral("เงินเชื่อ"), frame2_);
    auto* payGroup = new QButtonGroup(this);
    payGroup->addButton(cash_);
    payGroup->addButton(credit_);
    delivery_ = new QCheckBox(QStringLiteral("จัดส่งสินค้า"), frame2_);
    text_[6]->setParent(frame2_);
    text_[7]->setParent(frame2_);
    imageSave_ = new QPushButton(QStringLiteral("ปรับประเภทบิล"), frame2_);
    // Stays hidden until FillSalesLinesGrid finds lines under a number the window itself proposed.
    imageSave_->hide();
    p->addWidget(caption(QStringLiteral("• การชำระเงิน •"), frame2_), 0, 0);
    p->addWidget(cash_, 0, 1);
    p->addWidget(credit_, 0, 2);
    p->addWidget(delivery_, 0, 3);
    p->addWidget(caption(QStringLiteral("ระยะเวลา : "), frame2_), 1, 0);
    p->addWidget(text_[6], 1, 1);
    p->addWidget(caption(QStringLiteral("วันที่ต้องชำระ : "), frame2_), 1, 2);
    p->addWidget(text_[7], 1, 3);
    p->addWidget(imageSave_, 1, 4);

    frameCash_ = new QFrame(this);
    auto* fc = new QVBoxLayout(frameCash_);
    fc->setContentsMargins(2, 0, 2, 0);
    receipt_ = new QRadioButton(QStringLiteral("ใบเสร็จรับเงิน"), frameCash_);
    note_ = new QRadioButton(QStringLiteral("ใบส่งของชั่วคราว"), frameCash_);
    auto* titleGroup = new QButtonGroup(this);
    titleGroup->addButton(receipt_);
    titleGroup->addButton(note_);
    fc->addWidget(receipt_);
    fc->addWidget(note_);
    auto* framePrint = new QFrame(this);
    auto* fp = new QVBoxLayout(framePrint);
    fp->setContentsMargins(2, 0, 2, 0);
    dot_ = new QRadioButton(QStringLiteral("DOT"), framePrint);
    slip_ = new QRadioButton(QStringLiteral("SLIP"), framePrint);
    auto* layoutGroup = new QButtonGroup(this);
    layoutGroup->addButton(dot_);
    layoutGroup->addButton(slip_);
    fp->addWidget(dot_);
    fp->addWidget(slip_);

    auto* top = new QHBoxLayout;
    top->addWidget(frame1_, 3);
    top->addWidget(frame2_, 2);
    top->addWidget(frameCash_);
    top->addWidget(framePrint);
    outer->addLayout(top);

    // The line boxes.
    auto* lineBand = new QFrame(this);
    paintFrame(lineBand, Qt::white);
    auto* lb = new QHBoxLayout(lineBand);
    lb->setContentsMargins(4, 2, 4, 2);
    for (int i : {3, 4, 5})
        text_[i]->setParent(lineBand);
    text_[3]->setProperty("tag", QStringLiteral("E"));
    productName_ = valueLabel(lineBand);
    productName_->setMinimumWidth(220);
    unit_ = valueLabel(lineBand);
    classPrice_ = valueLabel(lineBand);
    lineAmount_ = valueLabel(lineBand);
    lb->addWidget(caption(QStringLiteral("รหัสสินค้า : "), lineBand));
    lb->addWidget(text_[3]);
    lb->addWidget(productName_, 1);
    lb->addWidget(unit_);
    lb->addWidget(caption(QStringLiteral("ราคา : "), lineBand));
    lb->addWidget(classPrice_);
    lb->addWidget(text_[4]);
    lb->addWidget(caption(QStringLiteral("จำนวน : "), lineBand));
    lb->addWidget(text_[5]);
    lb->addWidget(caption(QStringLiteral("รวมเงิน : "), lineBand));
    lb->addWidget(lineAmount_);
    outer->addWidget(lineBand);

    grid_ = listGrid(this);
    outer->addWidget(grid_);

    // Remark, total and the buttons.
    auto* bottom = new QHBoxLayout;
    auto* remarkFrame = new QGroupBox(QStringLiteral("• หมายเหตุ •"), this);
    auto* rf = new QVBoxLayout(remarkFrame);
    text_[8]->setParent(remarkFrame);
    rf->addWidget(text_[8]);
    bottom->addWidget(remarkFrame, 2);
    frame5_ = new QFrame(this);
    auto* tf = new QVBoxLayout(frame5_);
    tf->addWidget(caption(QStringLiteral("รวมเงินทั้งหมด  "), frame5_));
    total_ = new QLabel(QStringLiteral("0.00"), frame5_);
    setFontSize(total_, 18);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tf->addWidget(total_);
    bottom->addWidget(frame5_, 1);
    outer->addLayout(bottom);

    auto* buttonRow = new QHBoxLayout;
    const QStringList captions = {QStringLiteral("F1 - ทั้งหมด"),  QStringLiteral("F2 - บันทึก"),
                                  QStringLiteral("F6 - ลบ"),       QStringLiteral("F8 - ยกเลิก"),
                                  QStringLiteral("ESC - จบ"),      QStringLiteral("F12 - พิมพ์ใบเสร็จ"),
                                  QStringLiteral("◀"),             QStringLiteral("▶")};
    // The position in `captions` is the number clickButton() switches on, so a new button must
    // keep the two in step.
    for (int i = 0; i < 8; ++i) {
        buttons_[i] = new QPushButton(captions.at(i), this);
        buttons_[i]->setObjectName(QStringLiteral("CommandLine%1").arg(i));
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { clickButton(i); });
    }
    // The order on screen differs from the index: the two stepping buttons come first and closing
    // comes last.
    for (int i : {6, 7, 0, 1, 2, 3, 5, 4})
        buttonRow->addWidget(buttons_[i]);
    outer->addLayout(buttonRow);

    // The boxes' shared behaviour; every box remembers itself when it is left.
    boxes_ = new InputBoxes(this);
    for (int i = 0; i < 9; ++i) {
        // Stays empty except for the customer and the product box, which have a list to pick from.
        // A chosen code goes into the box and Text_LostFocus is called by hand, so that picking
        // has the same effect as typing the code and leaving the box. An empty answer leaves the
        // box as it was.
        std::function<void()> pick;
        if (i == 2)
            pick = [this] {
                const QString code = hooks_.pickCustomer ? hooks_.pickCustomer(this) : QString();
                if (!code.isEmpty()) {
                    text_[2]->setText(code);
                    Text_LostFocus(2);
                }
                focusRemembered();
            };
        if (i == 3)
            pick = [this] {
                const QString code = hooks_.findProduct ? hooks_.findProduct(this) : QString();
                if (!code.isEmpty()) {
                    text_[3]->setText(code);
                    Text_LostFocus(3);
                }
                focusRemembered();
            };
        boxes_->add(text_[i], [this, i] { Text_LostFocus(i); }, pick);
        // QLineEdit sends textChanged for setText and clear as well as for typing. Code that fills
        // several boxes must therefore set the one that resets others first.
        connect(text_[i], &QLineEdit::textChanged, this, [this, i] { textChanged(i); });
    }
    connect(boxes_, &InputBoxes::entered, this, [this](QLineEdit* box) { Text_GotFocus(boxes_->indexOf(box)); });
    // Enter (or Down) past the line boxes while the header is locked goes to
    // the save button, and from the remark whatever the header.
    for (int i : {5, 6, 7})
        boxes_->onEnter(
            text_[i],
            [this] {
                if (!headerLocked())
                    return false;
                buttons_[1]->setFocus();
                return true;
            },
            InputBoxes::EnterKeys::EnterAndDown);
    boxes_->onEnter(
        text_[8],
        [this] {
            buttons_[1]->setFocus();
            return true;
        },
        InputBoxes::EnterKeys::EnterAndDown);

    // The same administrator check as in clickButton(), because the key calls the method without
    // going through the button.
    boxes_->onKey(Qt::Key_F1, [this] {
        if (state_.isAdmin)
            BrowseSalesDocuments();
    });
    boxes_->onKey(Qt::Key_F2, [this] { SaveSalesLine(); });
    boxes_->onKey(Qt::Key_F6, [this] { DeleteSalesLine(); });
    boxes_->onKey(Qt::Key_F8, [this] { NewSalesDocument(); });
    boxes_->onKey(Qt::Key_F12, [this] { PrintSalesDocument(); });
    boxes_->onKey(Qt::Key_Escape, [this] { CloseForm(); });
    auto* drawerKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), this);
    drawerKey->setContext(Qt::WindowShortcut);
    // Kicks the drawer first and then runs whatever F12 does, which is printing.
    connect(drawerKey, &QShortcut::activated, this, [this] {
        OpenCashDrawer();
        boxes_->trigger(Qt::Key_F12);
    });

    // `clicked` comes from the user and not from setChecked. Code that sets a choice itself must
    // call chooseCash or chooseCredit afterwards, as loadDocument and NewSalesDocument do.
    connect(cash_, &QRadioButton::clicked, this, [this] { chooseCash(true); });
    connect(credit_, &QRadioButton::clicked, this, [this] { chooseCredit(true); });
    connect(delivery_, &QCheckBox::clicked, this, [this] {
        setFontSize(delivery_, delivery_->isChecked() ? 13 : 10);
        // The payment frame is disabled for a loaded document with lines; focus then goes to the
        // product box instead of the term.
        focusBox(frame2_->isEnabled() ? 6 : 3);
    });
    connect(receipt_, &QRadioButton::clicked, this, [this] { focusRemembered(); });
    connect(note_, &QRadioButton::clicked, this, [this] { focusRemembered(); });
    connect(imageSave_, &QPushButton::clicked, this, [this] { ImageSave_Click(); });
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { GridDoubleClick(row); });

    // setChecked doesn't send `clicked`, so the sizes, the visible options and the locks that go
    // with cash are set by hand below.
    cash_->setChecked(true);
    receipt_->setChecked(true);
    dot_->setChecked(true);
    showPaymentChoice();
    boxes_->setLocked(text_[6], true);
    boxes_->setLocked(text_[7], true);
    paintFrame(frame1_, Qt::white);
}

// --- Small helpers -----------------------------------------------------------

bool SalesWindow::headerLocked() const
{
    return !frame1_->isEnabled();
}

void SalesWindow::setHeaderLocked(bool locked)
{
    frame1_->setEnabled(!locked);
    paintFrame(frame1_, locked ? kHeaderLocked : kHeaderOpen);
}

void SalesWindow::setNumberSource(const QColor& colour)
{
    numberSource_ = colour;
}

// An index outside 0 to 8 does nothing. A box that is disabled or hidden gets a plain setFocus
// instead of going through InputBoxes.
void SalesWindow::focusBox(int index)
{
    if (index >= 0 && index < 9 && text_[index]->isEnabled() && text_[index]->isVisible())
        boxes_->focusBox(index);
    else if (index >= 0 && index < 9)
        text_[index]->setFocus();
}

void SalesWindow::focusRemembered()
{
    focusBox(remembered_);
}

// Focus goes back to the last box left before the action runs, so the button doesn't keep it; the
// action may then move it on.
void SalesWindow::clickButton(int index)
{
    focusRemembered();
    switch (index) {
    case 0:
        if (state_.isAdmin)
            BrowseSalesDocuments();
        break;
    case 1:
        SaveSalesLine();
        // A saved line can change what the customer owes, so the credit figure is read again.
        RefreshCreditUsed();
        break;
    case 2:
        DeleteSalesLine();
        break;
    case 3:
        // The button works in two steps: with a product code in its box it clears the line, and
        // with that box empty it starts a new document. The F8 key goes straight to the new
        // document.
        if (!text_[3]->text().isEmpty())
            ClearSalesLine();
        else
            NewSalesDocument();
        break;
    case 4:
        CloseForm();
        break;
    case 5:
        PrintSalesDocument();
        break;
    case 6:
        StepBill(true);
        break;
    case 7:
        StepBill(false);
        break;
    }
}

// QTableWidget doesn't count its header as a row, hence the one added. A grid just set up has one
// blank row and gives 2.
int SalesWindow::gridRows() const
{
    return grid_->rowCount() + 1;
}

// Term and due date go out as typed text; reading them is left to the posting.
SalesTerms SalesWindow::terms() const
{
    SalesTerms t;
    t.cash = cash_->isChecked();
    t.credit = credit_->isChecked();
    t.termDays = text_[6]->text();
    t.dueDate = text_[7]->text();
    t.delivery = delivery_->isChecked();
    return t;
}

// Gathers the line as it stands on screen together with what loadProduct last kept: cost, level
// prices and the two product flags. Those belong to the code in the product box only if its
// look-up has run.
SalesLineEntry SalesWindow::entry() const
{
    SalesLineEntry e;
    e.date = text_[0]->text();
    e.docNo = text_[1]->text();
    // True only for the first line under an untouched proposal: the number is still green, equals
    // the proposal, and the header is open. If the user types another number over it, or the
    // document already has lines, this is false.
    e.numberAsProposed = numberSource_ == kGreen && !proposed_.isEmpty() && e.docNo == proposed_ && !headerLocked();
    e.customerCode = text_[2]->text();
    e.customerName = customerName_->text();
    e.productCode = text_[3]->text();
    e.productName = productName_->text();
    e.price = text_[4]->text();
    e.quantity = text_[5]->text();
    // A blank or unreadable amount counts as zero.
    e.amount = Money::parse(lineAmount_->text()).value_or(Money());
    e.terms = terms();
    e.customerType = customerType_->text();
    e.cost = cost_;
    e.levelPrices = levelPrices_;
    e.noCut = noCut_;
    e.noPrice = noPrice_;
    return e;
}

// Made afresh for each action, so the user, terminal and stock setting are the ones in force at
// that moment.
SalesPosting SalesWindow::posting()
{
    return SalesPosting(*db_, clock_, state_.dateText, state_.currentUserCode, state_.terminalCode,
                        state_.shopSettings.stockControl);
}

// --- Grid, number, credit ------------------------------------------------------

void SalesWindow::InitSalesGrid()
{
    // QTableWidget::clear removes the headings as well as the cells, which is why they are set
    // again each time.
    grid_->clear();
    grid_->setColumnCount(5);
    grid_->setRowCount(1);
    setHeadings(grid_, {QStringLiteral("รหัสสินค้า"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("จำนวน"),
                        QStringLiteral("ราคา/หน่วย"), QStringLiteral("รวมเงิน")});
    setFontSize(grid_, 11);
    // Ten whole line rows.
    sizeListGrid(grid_, kGridHeightTwips, kGridWidthTwips, 10);
    layoutGrid(1);
    // Counts from 1, so the next line goes into grid row 0, the blank row made above.
    fillPosition_ = 1;
}

// Shares the width out among the five columns. From eleven lines on the list no longer fits its
// ten rows, so the name column gives up 300 twips for the scroll bar, and the total's panel moves
// in by the same amount to stay under the amounts. For example, 10 lines give 11 with the heading
// and nothing changes; 11 lines give 12 and the room is made.
void SalesWindow::layoutGrid(int lineRows)
{
    const int w = twips(kGridWidthTwips);
    const bool scrolls = lineRows + 1 >= 12;
    const std::array<double, 5> shares = {0.15, 0.45, 0.10, 0.15, 0.15};
    for (int c = 0; c < 5; ++c) {
        int width = int(w * shares[c]);
        if (c == 1 && scrolls)
            width -= twips(300);
        grid_->setColumnWidth(c, width);
    }
    fitColumnsToViewport(grid_, 1, scrolls);
    frame5_->setContentsMargins(0, 0, scrolls ? twips(300) : 0, 0);
}

// Without a proposal the number box keeps its text and only the colour turns red. With one, the
// text is also kept in `proposed_`, so entry() can tell whether the user has changed it.
void SalesWindow::ProposeNextSalesDocNo()
{
    const auto next = proposeNextSalesDocNo(*db_, state_.terminalCode);
    if (!next) {
        setNumberSource(kRed);
        return;
    }
    proposed_ = *next;
    text_[1]->setText(*next);
    setNumberSource(kGreen);
    frame2_->setEnabled(true);
}

// Catches its own database error, since clickButton calls it outside any try. On failure the label
// keeps the text it had.
void SalesWindow::RefreshCreditUsed()
{
    try {
        creditUsed_->setText(plainMoney(store_->creditUsed(text_[2]->text())));
    } catch (const DbError& e) {
        messenger_.critical(title(), e.userMessage());
    }
}

// --- Focus and look-ups ---------------------------------------------------------

void SalesWindow::Text_GotFocus(int index)
{
    // A negative index stands for a box that isn't among the nine.
    if (index < 0)
        return;
    if (index == 3 && state_.shopSettings.autoSwitch)
        switchToEnglishKeyboard();
    // The clipboard is the system's own, shared with other programs; it is emptied on entering a
    // locked box.
    if (boxes_->isLocked(text_[index]))
        QApplication::clipboard()->clear();
}

// Runs a box's look-up. Picking, browsing, stepping and a double click in the grid call it
// directly after filling a box. The loaders leave their database errors to the catch here, so a
// new call to a loader from elsewhere needs its own.
void SalesWindow::Text_LostFocus(int index)
{
    // Set before the look-up, so the box is remembered even when the look-up fails or moves the
    // focus.
    remembered_ = index;
    try {
        switch (index) {
        case 1:
            loadDocument();
            break;
        case 2:
            loadCustomer();
            break;
        case 3:
            loadProduct();
            break;
        default:
            break;
        }
    } catch (const DbError& e) {
        messenger_.critical(title(), e.userMessage());
    }
}

// Brings a stored document into the window. An unknown number only empties the grid and leaves the
// header as typed, which is how a new document under a typed number begins.
void SalesWindow::loadDocument()
{
    const QString number = text_[1]->text();
    const auto header = store_->document(number);
    if (!header) {
        InitSalesGrid();
    } else {
        collectedMark_->setVisible(header->collected);
        text_[0]->setText(header->date);
        text_[2]->setText(header->customerCode);
        if (header->cash) {
            cash_->setChecked(true);
            // No focus move here, as the rest of the header has yet to be filled.
            chooseCash(false);
        }
        if (header->credit) {
            credit_->setChecked(true);
            chooseCredit(false);
        }
        // These two lines must follow the payment choice and the date, and keep this order.
        // Choosing credit puts in a standard term, and setting the term works out a due date from
        // the document date; the stored term and then the stored due date replace both.
        text_[6]->setText(QString::number(header->termDays));
        text_[7]->setText(header->dueDate);
        delivery_->setChecked(header->delivery);
        paidMark_->setVisible(header->settled);
        loadCustomer();
        // Must come before FillSalesLinesGrid, which reads the colour to decide whether the button
        // for changing the bill's terms appears.
        setNumberSource(kYellow);
        // FillSalesLinesGrid enables this again if the document turns out to have no lines.
        frame2_->setEnabled(false);
        imageSave_->hide();
        FillSalesLinesGrid();
        focusBox(3);
    }
    // Read whether or not a document was found. Without a stored remark the box keeps its text.
    if (const auto remark = store_->summaryRemark(number))
        text_[8]->setText(*remark);
}

// An unknown code empties every customer label, so no figures of an earlier customer remain beside
// it.
void SalesWindow::loadCustomer()
{
    const auto c = store_->customer(text_[2]->text());
    if (!c) {
        for (QLabel* l : {customerName_, level_, days_, creditLimit_, creditUsed_, customerType_})
            l->clear();
        return;
    }
    customerName_->setText(c->name);
    level_->setText(c->priceLevel);
    creditLimit_->setText(plainMoney(c->creditLimit));
    days_->setText(QString::number(c->days));
    // Emptied first because RefreshCreditUsed leaves the label alone on failure; otherwise another
    // customer's figure could stay.
    creditUsed_->clear();
    if (c->retail)
        customerType_->setText(QStringLiteral("ทั่วไป"));
    // Comes second, so it wins for a customer with both marks.
    if (c->wholesale)
        customerType_->setText(QStringLiteral("ค้าช่วง"));
    RefreshCreditUsed();
}

// Besides the labels, this resets the values entry() passes on unseen. The two product flags are
// not among them; callers reset those themselves.
void SalesWindow::clearProductFields()
{
    for (QLabel* l : {productName_, unit_, classPrice_})
        l->clear();
    levelPrices_ = {};
    cost_ = Money();
    binLocation_.clear();
}

// Fills the line boxes for the typed code. The price comes from the first that applies: none for a
// product without a price, then the price quoted to this customer, then the customer's price
// level. If the document already holds the product, the stored line replaces all of that, so the
// user changes the line instead of starting another.
void SalesWindow::loadProduct()
{
    const QString typed = text_[3]->text();
    const auto p = store_->findProduct(typed);
    if (!p) {
        noCut_ = false;
        noPrice_ = false;
        text_[3]->clear();
        text_[4]->clear();
        clearProductFields();
        text_[5]->setReadOnly(false);
        return;
    }
    noCut_ = p->noCut;
    noPrice_ = p->noPrice;
    // With stock control on, a product with nothing left is refused unless its stock isn't cut or
    // this document already has a line of it. That exception keeps an existing line open to change
    // after it has used up the stock.
    if (!p->noCut && state_.shopSettings.stockControl && p->quantity <= 0
        && !store_->line(text_[1]->text(), text_[2]->text(), typed)) {
        messenger_.critical(title(), QStringLiteral("สินค้านี้มีจำนวนไม่พอจำหน่าย"));
        text_[3]->clear();
        focusBox(3);
        return;
    }
    // Comes before the other fields: if the stored code differs from what was typed, the change
    // runs textChanged(3), which empties the name, prices and quantity.
    text_[3]->setText(p->code);
    productName_->setText(p->name);
    unit_->setText(p->unit);
    cost_ = p->cost;
    levelPrices_ = p->prices;
    binLocation_ = p->binLocation;

    if (p->noPrice) {
        text_[4]->clear();
    } else if (const auto quoted = store_->quotedPrice(text_[2]->text(), p->code)) {
        text_[4]->setText(plainMoney(*quoted));
    } else {
        const QString lvl = level_->text().toUpper();
        // Small letters count too, and an unknown or empty level means the first price. For
        // example, "c" picks index 2, the third price.
        const int i = lvl == QLatin1String("B") ? 1 : lvl == QLatin1String("C") ? 2 : lvl == QLatin1String("D") ? 3 : 0;
        text_[4]->setText(plain(p->prices[i]));
        classPrice_->setText(plain(p->prices[i]));
        // A level whose price shows as 0 falls back to the first price in the price box; the label
        // beside it goes on showing the level's own.
        if (text_[4]->text() == QLatin1String("0"))
            text_[4]->setText(plain(p->prices[0]));
    }
    if (const auto stored = store_->line(text_[1]->text(), text_[2]->text(), p->code)) {
        text_[4]->setText(plainMoney(stored->price));
        text_[5]->setText(plainHundredths(stored->quantity));
        // Set after price and quantity, because each of those recalculates the amount; the stored
        // amount has to have the last word.
        lineAmount_->setText(stored->amount.toText());
        levelPrices_ = stored->levelPrices;
    }
}

// Keeps dependent fields in step with typing and with text set by code. A new product code drops
// everything that belonged to the previous one, so a price can't stay behind with another product.
void SalesWindow::textChanged(int index)
{
    switch (index) {
    case 3:
        productName_->clear();
        classPrice_->clear();
        text_[4]->clear();
        text_[5]->clear();
        break;
    case 4:
    case 5: {
        // An amount too large for its column shows nothing.
        const auto amount = qv::lineAmount(typedMoney(text_[4]->text()),
                                           Quantity::fromHundredths(typedHundredths(text_[5]->text()).value_or(0)));
        lineAmount_->setText(amount ? amount->toText() : QString());
        break;
    }
    case 6:
        if (credit_->isChecked()) {
            const auto date = state_.dateText.read(text_[0]->text());
            // Stays 0 if no whole number is put in. With credit, a document dated 1 March and a
            // term of 30 gives 31 March; an unreadable document date leaves the due date empty.
            // Since this runs when the term changes, the date must be filled in first.
            long long days = 0;
            typedWholeNumber(text_[6]->text(), days);
            text_[7]->setText(date ? state_.dateText.date(date->addDays(days)) : QString());
        } else {
            text_[7]->clear();
        }
        break;
    default:
        break;
    }
}

// --- Payment options ---------------------------------------------------------

void SalesWindow::showPaymentChoice()
{
    const bool cash = cash_->isChecked();
    frameCash_->setVisible(cash);
    setFontSize(cash_, cash ? 13 : 10);
    setFontSize(credit_, cash ? 10 : 13);
}

// Cash has no term, so both term boxes are emptied and locked. With `focusAfter` false the caller
// decides where the focus goes.
void SalesWindow::chooseCash(bool focusAfter)
{
    showPaymentChoice();
    text_[6]->clear();
    text_[7]->clear();
    boxes_->setLocked(text_[6], true);
    boxes_->setLocked(text_[7], true);
    if (focusAfter) {
        if (frame1_->isEnabled() && frame2_->isEnabled())
            focusRemembered();
        else
            focusBox(3);
    }
}

void SalesWindow::chooseCredit(bool focusAfter)
{
    showPaymentChoice();
    long long standard = 0;
    typedWholeNumber(days_->text(), standard);
    // A customer without standard days, or with none above zero, gets 30: "45" gives 45, while an
    // empty label or "0" gives 30. Setting the text also fills in the due date through
    // textChanged, which needs credit to be checked already.
    text_[6]->setText(standard > 0 ? QString::number(standard) : QStringLiteral("30"));
    boxes_->setLocked(text_[6], false);
    boxes_->setLocked(text_[7], false);
    if (focusAfter)
        focusBox(frame2_->isEnabled() ? 6 : 3);
}

// --- Posting ---------------------------------------------------------------------

void SalesWindow::showResult(const SalesPostingResult& r)
{
    if (r.kind == SalesPostingResult::Kind::Refused) {
        messenger_.critical(r.title.isEmpty() ? title() : r.title, r.text);
        // Setting the quantity also recalculates the line's amount.
        if (r.restoreQuantity)
            text_[5]->setText(*r.restoreQuantity);
        if (const auto box = salesFocusBox(r.focus))
            focusBox(*box);
        else
            focusRemembered();
        return;
    }
    if (!r.ok())
        focusRemembered();
}

// Ties each box to its table and column, with the caption to use for it. The constructor limits
// typing and checks dates by this list, and boxesFit() checks again before a save, so a box left
// out here would miss all three. The remark is stored with the document's summary and the rest
// with its lines.
QList<ColumnBox> SalesWindow::columnBoxes() const
{
    const QString sales = QStringLiteral("sales");
    return {{text_[0], QStringLiteral("วันที่"), sales, QStringLiteral("TDate"), ColumnBox::Date},
            {text_[1], QStringLiteral("เลขที่เอกสาร"), sales, QStringLiteral("DocNo")},
            {text_[2], QStringLiteral("รหัสลูกค้า"), sales, QStringLiteral("customerCode")},
            {text_[3], QStringLiteral("รหัสสินค้า"), sales, QStringLiteral("productCode")},
            {text_[4], QStringLiteral("ราคา"), sales, QStringLiteral("Price"), ColumnBox::Number},
            {text_[5], QStringLiteral("จำนวน"), sales, QStringLiteral("Qty"), ColumnBox::Number},
            {text_[6], QStringLiteral("ระยะเวลา"), sales, QStringLiteral("TermDay"), ColumnBox::Number},
            {text_[7], QStringLiteral("วันที่ต้องชำระ"), sales, QStringLiteral("DuePaid"), ColumnBox::Date},
            {text_[8], QStringLiteral("หมายเหตุ"), QStringLiteral("salesummary"), QStringLiteral("Remark")}};
}

// Checks what typing limits alone can't: the amount has no box of its own, yet price and quantity
// that each fit may multiply to more than the NetAmount column holds. Such an amount, or one that
// can't be worked out, is refused with the focus on the quantity.
bool SalesWindow::boxesFit()
{
    if (!boxesFitColumns(widths_, state_.dateText, columnBoxes(), messenger_))
        return false;
    const auto amount = qv::lineAmount(typedMoney(text_[4]->text()),
                                       Quantity::fromHundredths(typedHundredths(text_[5]->text()).value_or(0)));
    if (!amount || !widths_.holdsNumber(QStringLiteral("sales"), QStringLiteral("NetAmount"), amount->satang())) {
        messenger_.critical(refusalTitle(), tooLargeMessage(QStringLiteral("รวมเงิน")));
        text_[5]->setFocus();
        return false;
    }
    return true;
}

// Posts the line in the boxes, asking the user through the callback where the posting needs an
// answer. A database error or a refusal returns before anything is cleared, so the typed line
// stays for another try.
void SalesWindow::SaveSalesLine()
{
    if (!boxesFit())
        return;
    SalesPostingResult r;
    try {
        r = posting().save(entry(), [this](const QString& t, const QString& q) {
            // A question that brings no title of its own gets the window's.
            return messenger_.ask(t.isEmpty() ? title() : t, q);
        });
    } catch (const DbError& e) {
        messenger_.critical(title(), QStringLiteral("บันทึกรายการไม่สำเร็จ ยังไม่มีข้อมูลใดของรายการนี้ถูกบันทึก\n")
                                         + e.userMessage());
        return;
    }
    if (!r.ok()) {
        showResult(r);
        return;
    }
    // The line may have been stored under another number than the one shown. The box has to take
    // that number before the list is reloaded, because FillSalesLinesGrid reads the lines by it;
    // otherwise the new line would be missing from the grid.
    if (r.numberChanged) {
        text_[1]->setText(r.docNo);
        proposed_ = r.docNo;
        messenger_.inform(title(), QStringLiteral("รายการนี้บันทึกภายใต้เลขที่เอกสาร %1").arg(r.docNo));
    }
    // The term goes first, since setting it recalculates the due date that the next line replaces
    // with the posted one.
    text_[6]->setText(r.terms.termDays);
    text_[7]->setText(r.terms.dueDate);
    if (r.kind == SalesPostingResult::Kind::Saved) {
        FillSalesLinesGrid();
        ClearSalesLine();
    } else {
        UpdateSalesLine();
    }
}

// The window's end of a change of the document's line of a product: the
// posting's save has changed the stored line (its stock given back and taken
// again) after the user confirmed; the boxes empty, then the list reloads.
void SalesWindow::UpdateSalesLine()
{
    ClearSalesLine();
    FillSalesLinesGrid();
}

// Removes the document's line of the product in the box. `noCut_` is passed along as the last
// product look-up set it. Once the last line is gone, the reload finds nothing and opens the
// header again.
void SalesWindow::DeleteSalesLine()
{
    SalesPostingResult r;
    try {
        r = posting().remove(SalesDocKey{text_[1]->text(), text_[2]->text()}, text_[3]->text(), noCut_,
                             [this](const QString& t, const QString& q) { return messenger_.ask(t, q); });
    } catch (const DbError& e) {
        messenger_.critical(title(), QStringLiteral("ลบรายการไม่สำเร็จ ข้อมูลยังเป็นเหมือนเดิม\n") + e.userMessage());
        return;
    }
    if (r.kind != SalesPostingResult::Kind::Deleted) {
        showResult(r);
        return;
    }
    ClearSalesLine();
    FillSalesLinesGrid();
}

// Applies the chosen payment terms to a document whose lines are already stored. The due date is
// taken back as the posting settled it, and the credit figure is read again because a change
// between cash and credit can move it.
void SalesWindow::ImageSave_Click()
{
    if (!boxesFit())
        return;
    SalesPostingResult r;
    try {
        r = posting().changeTerms(SalesDocKey{text_[1]->text(), text_[2]->text()}, terms(),
                                  [this](const QString&, const QString& q) { return messenger_.ask(title(), q); });
    } catch (const DbError& e) {
        messenger_.critical(title(), QStringLiteral("ปรับประเภทบิลไม่สำเร็จ ข้อมูลยังเป็นเหมือนเดิม\n") + e.userMessage());
        return;
    }
    if (r.kind != SalesPostingResult::Kind::TermsChanged) {
        showResult(r);
        return;
    }
    text_[7]->setText(r.terms.dueDate);
    RefreshCreditUsed();
    focusRemembered();
}

// --- The list and a new document ----------------------------------------------------

void SalesWindow::FillSalesLinesGrid()
{
    margin_->setText(QStringLiteral("0.00"));
    focusBox(3);
    // While the lines load nothing in the window takes input. Every path below has to reach the
    // setEnabled(true) near the end, which is why the database error is caught without returning.
    setEnabled(false);
    InitSalesGrid();
    total_->setText(QStringLiteral("0"));
    grid_->hide();
    // If reading the lines fails this stays empty, and the window then behaves as for a document
    // without lines. If only the tax check fails, the lines are still shown and the tax mark is
    // hidden.
    std::vector<SalesStoredLine> lines;
    bool tax = false;
    try {
        lines = store_->lines(text_[1]->text(), text_[2]->text(), state_.shopSettings.realShow);
        tax = store_->hasTaxNumber(text_[1]->text());
    } catch (const DbError& e) {
        messenger_.critical(title(), e.userMessage());
    }
    if (lines.empty()) {
        setHeaderLocked(false);
        frame2_->setEnabled(true);
        imageSave_->hide();
    } else {
        // Green with lines present means the document was begun in this window under the proposed
        // number; a loaded document is yellow and doesn't get the button.
        imageSave_->setVisible(numberSource_ == kGreen);
        setHeaderLocked(true);
        if (lines.front().retail == 1)
            customerType_->setText(QStringLiteral("ทั่วไป"));
        if (lines.front().wholesale == 1)
            customerType_->setText(QStringLiteral("ค้าช่วง"));
    }
    Money sum;
    double marginSum = 0.0;
    for (const SalesStoredLine& l : lines) {
        // The first line uses the blank row left by InitSalesGrid; from the second on the grid
        // grows to the position. Three lines fill rows 0, 1 and 2 and leave the position at 4.
        if (fillPosition_ > 1 || grid_->rowCount() < fillPosition_)
            grid_->setRowCount(fillPosition_);
        const int row = fillPosition_ - 1;
        auto cell = [&](int col, const QString& text, Qt::Alignment align) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(align);
            grid_->setItem(row, col, item);
        };
        cell(0, l.productCode, Qt::AlignLeft | Qt::AlignBottom);
        cell(1, l.productName.value_or(SalesPrint::missingProductName()), Qt::AlignLeft | Qt::AlignBottom);
        cell(2, plainHundredths(l.quantity), Qt::AlignRight | Qt::AlignTop);
        cell(3, l.price.toText(), Qt::AlignRight | Qt::AlignTop);
        cell(4, l.amount.toText(), Qt::AlignRight | Qt::AlignTop);
        sum += l.amount;
        const double qty = double(l.quantity) / 100.0;
        // The margin is the gap between the first and second level price times the quantity; the
        // line's own price plays no part. For 2.5 units at 100 and 80 it is 250 - 200 = 50.
        marginSum += qty * l.levelPrices[0] - qty * l.levelPrices[1];
        ++fillPosition_;
    }
    layoutGrid(int(lines.size()));
    total_->setText(sum.toText());
    margin_->setText(listfmt::amount(marginSum));
    grid_->show();
    taxMark_->setVisible(tax);
    // Qt leaves children that were disabled in their own right as they are, so a header locked
    // above stays locked. The focus call has to follow, as a disabled window can't take it.
    setEnabled(true);
    focusBox(3);
}

// Empties the line and leaves header, payment and remark alone, ready for the document's next
// product.
void SalesWindow::ClearSalesLine()
{
    text_[3]->clear();
    text_[4]->clear();
    text_[5]->clear();
    text_[5]->setReadOnly(false);
    noCut_ = false;
    noPrice_ = false;
    clearProductFields();
    // Comes after the price and quantity boxes, because emptying those recalculates the amount and
    // would write to this label again.
    lineAmount_->clear();
    focusBox(3);
}

// Empties the window and proposes the next number. The boxes are cleared before the list is
// reloaded, so that FillSalesLinesGrid looks for a blank number and customer, and with no lines
// found opens the header and payment frame.
void SalesWindow::NewSalesDocument()
{
    InitSalesGrid();
    text_[0]->setText(state_.dateText.date(clock_.today()));
    for (int i = 1; i <= 8; ++i)
        text_[i]->clear();
    text_[5]->setReadOnly(false);
    for (QLabel* l : {level_, days_, customerName_, productName_, unit_, classPrice_, lineAmount_, creditLimit_,
                      creditUsed_, customerType_})
        l->clear();
    levelPrices_ = {};
    binLocation_.clear();
    paidMark_->hide();
    noCut_ = false;
    noPrice_ = false;
    delivery_->setChecked(false);
    cash_->setChecked(true);
    // Needed beside setChecked, which doesn't send `clicked`: this is what locks the term boxes
    // again.
    chooseCash(false);
    FillSalesLinesGrid();
    // Dropped before asking for a new one, so that if none can be given, the previous proposal
    // isn't taken for the current one.
    proposed_.clear();
    ProposeNextSalesDocNo();
    collectedMark_->hide();
    focusBox(0);
}

// --- Print, drawer, browsing -----------------------------------------------------------

void SalesWindow::OpenCashDrawer()
{
    if (hooks_.kickDrawer)
        hooks_.kickDrawer();
}

void SalesWindow::PrintSalesDocument()
{
    // An empty remark is replaced in the box itself, so the dash stays on screen after printing.
    if (text_[8]->text().isEmpty())
        text_[8]->setText(QStringLiteral("-"));
    SalesPrintInput in;
    in.doc = SalesDocKey{text_[1]->text(), text_[2]->text()};
    in.date = text_[0]->text();
    in.cash = cash_->isChecked();
    in.receipt = receipt_->isChecked();
    in.slip = slip_->isChecked();
    in.dueDate = text_[7]->text();
    in.remark = text_[8]->text();
    // Taken from the total on screen, which FillSalesLinesGrid last wrote; text that can't be read
    // counts as zero.
    in.total = Money::parse(total_->text()).value_or(Money());
    // The header is locked exactly when the last reload found lines, so the lock serves as the
    // sign that there is something to print.
    in.hasLines = headerLocked();
    SalesReportRunner run = hooks_.runReport;
    if (!run)
        run = [](const report::ReportRequest&) {};
    // The drawer is handed over as a callback, leaving it to SalesPrint whether and when to open
    // it. A null result means there is no failure to report.
    const auto failure = SalesPrint(*db_, state_, clock_, setup_.programFolder)
                             .print(in, [this] { OpenCashDrawer(); }, run);
    if (failure)
        messenger_.critical(title(), failure->message());
}

// Does not check for an administrator itself; the F1 key and the button do so before calling.
void SalesWindow::BrowseSalesDocuments()
{
    const QString number = hooks_.browseBills ? hooks_.browseBills(this) : QString();
    if (!number.isEmpty()) {
        text_[1]->setText(number);
        Text_LostFocus(1);
    }
    // A chosen document with lines has locked its header, where the remembered number box can't
    // take the focus, so the product box gets it.
    if (frame1_->isEnabled())
        focusRemembered();
    else
        focusBox(3);
}

// Moves to the bill before or after the number in the box, among those made at this terminal. When
// there is none the user is told and the window stays as it is.
void SalesWindow::StepBill(bool previous)
{
    std::optional<QString> found;
    try {
        found = previous ? store_->previousBill(state_.terminalCode, text_[1]->text())
                         : store_->nextBill(state_.terminalCode, text_[1]->text());
    } catch (const DbError& e) {
        messenger_.critical(title(), e.userMessage());
        return;
    }
    if (!found) {
        messenger_.inform(title(), previous ? QStringLiteral("ไม่มีบิลที่ถูกสร้างจากเครื่องนี้ ก่อนหน้านี้อีกแล้ว")
                                            : QStringLiteral("ไม่มีบิลที่ถูกสร้างจากเครื่องนี้ หลังจากนี้อีกแล้ว"));
        return;
    }
    // Leaving the current box may start a look-up of its own. The focus is moved and pending
    // events are run first, so that this is over before the new number goes in.
    focusBox(3);
    QCoreApplication::processEvents();
    // loadDocument doesn't touch the product, price and quantity boxes, so a half-typed line would
    // otherwise carry over into the other bill.
    ClearSalesLine();
    text_[1]->setText(*found);
    Text_LostFocus(1);
}

void SalesWindow::Command1_Click()
{
    state_.salesFormOpen = true;
    if (hooks_.openCustomerCard)
        hooks_.openCustomerCard(this);
}

// Brings a listed line back into the boxes for a change. Only the code is copied from the grid;
// loadProduct then finds the stored line and fills in its price, quantity and amount. The blank
// row of an empty list has no code and is passed over.
void SalesWindow::GridDoubleClick(int row)
{
    grid_->setCurrentCell(row, 0);
    const QTableWidgetItem* code = grid_->item(row, 0);
    if (!code || code->text().isEmpty())
        return;
    text_[3]->setText(code->text());
    Text_LostFocus(3);
    focusRemembered();
}

// Goes through close(), so that Esc and the button reach the same tidying up in closeEvent as any
// other way of closing.
void SalesWindow::CloseForm()
{
    close();
}

// Undoes what the constructor set up: the drawer device is released and the flag for an open sales
// form is taken back. The event is accepted without a question, so a line typed but not yet saved
// is dropped.
void SalesWindow::closeEvent(QCloseEvent* event)
{
    if (hooks_.closeDrawerDevice)
        hooks_.closeDrawerDevice();
    state_.salesFormOpen = false;
    event->accept();
}

} // namespace qv
