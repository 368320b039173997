/*
 * Runs the goods-return window: six boxes take one return line, and a grid lists the lines already
 * stored under the current document number and customer. Leaving a box, picking a code or
 * double-clicking a grid row goes through Text_LostFocus, which loads the document, customer or
 * product into the boxes and labels. Saving and deleting hand the boxes to ReturnPosting, then
 * refill the grid from the database, so the list shows stored rows and not typed ones. The refill
 * also decides whether the header is locked: it is while the document has lines. remembered_ holds
 * the box last left, so that buttons and pickers can give the focus back to it.
 */
#include "sales/ui/ReturnWindow.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DocumentNumbers.h"
#include "core/Messenger.h"
#include "core/db/Db.h"
#include "core/report/ReportRun.h"
#include "core/report/ScratchLock.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "masterdata/ListFormat.h"
#include "sales/ReturnPosting.h"
#include "sales/ReturnPrint.h"
#include "sales/ReturnStore.h"
#include "core/Quantity.h"
#include "core/TypedNumber.h"
#include "core/ui/ColumnBoxes.h"
#include "sales/SalesDocumentRows.h"
#include "sales/SalesStore.h"
#include "sales/ui/SalesWidgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

using namespace salesui;

namespace {

const QColor kHeaderOpen(0xF5, 0xF5, 0xF5);
// Grid size in twips; layoutGrid uses the same width to share out the columns and to line the
// total up with the grid.
constexpr int kGridHeightTwips = 4400;
constexpr int kGridWidthTwips = 14400;

// Quantities are whole hundredths, so 1250 is passed on as 12.5.
QString plainHundredths(qint64 hundredths)
{
    return listfmt::plain(double(hundredths) / 100.0);
}

} // namespace

// Both stores are constructed from *db_, so db_ has to be filled before them. The clock is read
// from setup_ and not from the parameter, which has been moved from by then; without a clock in
// the setup the system one is used.
ReturnWindow::ReturnWindow(AppState& state, Messenger& messenger, std::unique_ptr<Db> db, SalesHooks hooks,
                           SalesWindowSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state), messenger_(messenger), db_(std::move(db)), sales_(std::make_unique<SalesStore>(*db_)),
      store_(std::make_unique<ReturnStore>(*db_)), hooks_(std::move(hooks)), setup_(std::move(setup)),
      clock_(setup_.clock ? *setup_.clock : Clock::system())
{
    // The folder is handed to ReturnPrint when printing; an empty one falls back to the directory
    // of the running program.
    if (setup_.programFolder.isEmpty())
        setup_.programFolder = QCoreApplication::applicationDirPath();
    // The widgets must exist before the steps below, which set limits, date checks, colours and
    // texts on them.
    build();
    widths_ = ColumnWidths::read(*db_);
    limitToColumns(widths_, columnBoxes());
    checkDatesOnLeave(*boxes_, state_.dateText, columnBoxes(), messenger_);
    paintFrame(frame1_, Qt::white);
    text_[0]->setText(state_.dateText.date(clock_.today()));
    InitReturnGrid();
    ProposeNextReturnDocNo();
    remembered_ = 0;
}

// Defaulted here, where Db, SalesStore and ReturnStore are complete types, as unique_ptr needs in
// order to delete them.
ReturnWindow::~ReturnWindow() = default;

QString ReturnWindow::title() const
{
    return state_.appTitle;
}

// Creates the widgets and wires their signals and keys. The index of a box, label or button is its
// identity elsewhere: boxes 0 to 5 are date, document number, customer, product, price and
// quantity, and labels 0 to 3 are customer name, product name, unit and line amount.
void ReturnWindow::build()
{
    setWindowTitle(QStringLiteral("รับคืนสินค้า (ใบลดหนี้)"));
    setFixedSize(twips(14970), twips(8985));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 4);
    outer->setSpacing(4);

    auto* band = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("รับคืนสินค้า (ใบลดหนี้)"), this);
    setFontSize(heading, 16);
    band->addWidget(heading);
    collectedMark_ = new QLabel(QStringLiteral("รับเงินที่จุดเก็บเงินแล้ว"), this);
    collectedMark_->hide();
    band->addWidget(collectedMark_);
    band->addStretch();
    outer->addLayout(band);

    for (int i = 0; i < 6; ++i) {
        text_[i] = new QLineEdit(this);
        text_[i]->setObjectName(QStringLiteral("Text%1").arg(i));
    }

    // Header: date, number, customer, and the lock marks.
    frame1_ = new QFrame(this);
    frame1_->setFrameShape(QFrame::StyledPanel);
    auto* h = new QGridLayout(frame1_);
    h->setContentsMargins(4, 2, 4, 2);
    // As children of frame1_ these three boxes are disabled together with it, which is how
    // setHeaderLocked closes them and why focusBox tests isEnabled().
    for (int i : {0, 1, 2})
        text_[i]->setParent(frame1_);
    labels_[0] = valueLabel(frame1_, 220);
    paidMark_ = new QLabel(QStringLiteral("ชำระแล้ว"), frame1_);
    paidMark_->hide();
    taxMark_ = new QLabel(QStringLiteral("TAX"), frame1_);
    taxMark_->hide();
    h->addWidget(new QLabel(QStringLiteral("วันที่ : "), frame1_), 0, 0);
    h->addWidget(text_[0], 0, 1);
    h->addWidget(new QLabel(QStringLiteral("เลขที่เอกสาร : "), frame1_), 0, 2);
    h->addWidget(text_[1], 0, 3);
    h->addWidget(paidMark_, 0, 4);
    h->addWidget(taxMark_, 0, 5);
    h->addWidget(new QLabel(QStringLiteral("ลูกค้า/ลูกหนี้ : "), frame1_), 1, 0);
    h->addWidget(text_[2], 1, 1);
    h->addWidget(labels_[0], 1, 2, 1, 4);

    // The kind.
    frame2_ = new QFrame(this);
    frame2_->setFrameShape(QFrame::StyledPanel);
    auto* k = new QVBoxLayout(frame2_);
    k->addWidget(new QLabel(QStringLiteral("• ประเภทการรับคืน •"), frame2_));
    option1_ = new QRadioButton(QStringLiteral("คืนเงินสด"), frame2_);
    option2_ = new QRadioButton(QStringLiteral("ลดหนี้"), frame2_);
    auto* group = new QButtonGroup(this);
    group->addButton(option1_);
    group->addButton(option2_);
    k->addWidget(option1_);
    k->addWidget(option2_);

    auto* top = new QHBoxLayout;
    top->addWidget(frame1_, 3);
    top->addWidget(frame2_, 1);
    outer->addLayout(top);

    // The line.
    auto* lineBand = new QFrame(this);
    paintFrame(lineBand, Qt::white);
    auto* lb = new QHBoxLayout(lineBand);
    lb->setContentsMargins(4, 2, 4, 2);
    for (int i : {3, 4, 5})
        text_[i]->setParent(lineBand);
    labels_[1] = valueLabel(lineBand, 200);
    labels_[2] = valueLabel(lineBand, 60);
    labels_[3] = valueLabel(lineBand, 100);
    // This box and the next stay hidden: they carry the product's two flags from loadProduct to
    // entry() and DeleteReturnLine.
    noCut_ = new QCheckBox(lineBand);
    noCut_->hide();
    noPrice_ = new QCheckBox(lineBand);
    noPrice_->hide();
    lb->addWidget(new QLabel(QStringLiteral("รหัสสินค้า : "), lineBand));
    lb->addWidget(text_[3]);
    lb->addWidget(labels_[1], 1);
    lb->addWidget(new QLabel(QStringLiteral("หน่วยนับ : "), lineBand));
    lb->addWidget(labels_[2]);
    lb->addWidget(new QLabel(QStringLiteral("ราคา : "), lineBand));
    lb->addWidget(text_[4]);
    lb->addWidget(new QLabel(QStringLiteral("จำนวน : "), lineBand));
    lb->addWidget(text_[5]);
    lb->addWidget(new QLabel(QStringLiteral("รวมเงิน : "), lineBand));
    lb->addWidget(labels_[3]);
    outer->addWidget(lineBand);

    grid_ = listGrid(this);
    paintFrame(grid_, Qt::white);
    outer->addWidget(grid_);

    // The total sits in a widget of its own so that layoutGrid can shift it with a right margin
    // without moving the grid.
    totalRow_ = new QWidget(this);
    auto* tr = new QHBoxLayout(totalRow_);
    tr->setContentsMargins(0, 0, 0, 0);
    tr->addStretch();
    total_ = new QLabel(QStringLiteral("0.00"), totalRow_);
    setFontSize(total_, 16);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tr->addWidget(total_);
    outer->addWidget(totalRow_);

    auto* buttonRow = new QHBoxLayout;
    const QStringList captions = {QStringLiteral("F1 - ทั้งหมด"), QStringLiteral("F2 - บันทึก"),
                                  QStringLiteral("F6 - ลบ"),      QStringLiteral("F8 - ยกเลิก"),
                                  QStringLiteral("ESC - จบ"),     QStringLiteral("F12 - พิมพ์")};
    // The position in captions is the index clickButton switches on, so the two must change
    // together.
    for (int i = 0; i < 6; ++i) {
        buttons_[i] = new QPushButton(captions.at(i), this);
        buttons_[i]->setObjectName(QStringLiteral("CommandLine%1").arg(i));
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { clickButton(i); });
    }
    // Only the placing differs from the index order: printing (5) comes before closing (4), which
    // stands last.
    for (int i : {0, 1, 2, 3, 5, 4})
        buttonRow->addWidget(buttons_[i]);
    outer->addLayout(buttonRow);

    boxes_ = new InputBoxes(this);
    for (int i = 0; i < 6; ++i) {
        std::function<void()> pick;
        // Only the customer and product boxes get a picker; the others are added with an empty
        // function.
        if (i == 2 || i == 3)
            pick = [this, i] {
                const auto& hook = i == 2 ? hooks_.pickCustomer : hooks_.findProduct;
                const QString code = hook ? hook(this) : QString();
                // An empty code, from an unset hook or one that returned nothing, leaves the box
                // as it was. Otherwise the look-up is called directly, because setText does not
                // make the box lose focus; it also sets remembered_ to this box, where the focus
                // then returns.
                if (!code.isEmpty()) {
                    text_[i]->setText(code);
                    Text_LostFocus(i);
                }
                focusRemembered();
            };
        boxes_->add(text_[i], [this, i] { Text_LostFocus(i); }, pick);
    }
    // textChanged fires for texts set by code as well as for typing, so the amount also follows a
    // stored line loaded by loadProduct.
    connect(text_[4], &QLineEdit::textChanged, this, [this] { showLineAmount(); });
    connect(text_[5], &QLineEdit::textChanged, this, [this] { showLineAmount(); });
    // The keys call the methods directly, without the focusRemembered() that clickButton does
    // first, since a key press does not move the focus to a button.
    boxes_->onKey(Qt::Key_F1, [this] { BrowseReturnDocuments(); });
    boxes_->onKey(Qt::Key_F2, [this] { SaveReturnLine(); });
    boxes_->onKey(Qt::Key_F6, [this] { DeleteReturnLine(); });
    boxes_->onKey(Qt::Key_F8, [this] { NewReturnDocument(); });
    boxes_->onKey(Qt::Key_F12, [this] { PrintReturnDocument(); });
    boxes_->onKey(Qt::Key_Escape, [this] { CloseForm(); });

    // clicked is not emitted by setChecked, so code that changes the kind, such as loadDocument,
    // has to call chooseKind itself to update the fonts.
    connect(option1_, &QRadioButton::clicked, this, [this] { chooseKind(true); });
    connect(option2_, &QRadioButton::clicked, this, [this] { chooseKind(true); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { GridDoubleClick(row); });
    // A click on a kind leaves the focus in the box it was in.
    for (QRadioButton* o : {option1_, option2_})
        o->setFocusPolicy(Qt::NoFocus);
    option1_->setChecked(true);
    chooseKind(false);
}

// --- Small helpers -----------------------------------------------------------

bool ReturnWindow::headerLocked() const
{
    // The frame's enabled state is the record of the lock; there is no separate flag to keep in
    // step.
    return !frame1_->isEnabled();
}

// Date, number, customer and kind are locked together. FillReturnLinesGrid calls this after each
// read of the lines, so the header opens again once the last line is deleted.
void ReturnWindow::setHeaderLocked(bool locked)
{
    frame1_->setEnabled(!locked);
    frame2_->setEnabled(!locked);
    paintFrame(frame1_, locked ? QApplication::palette().color(QPalette::Button) : kHeaderOpen);
}

// An index outside 0 to 5 is ignored. A box closed by the header lock sends the focus to the
// product box, which lies outside the locked frames.
void ReturnWindow::focusBox(int index)
{
    if (index < 0 || index >= 6)
        return;
    if (text_[index]->isEnabled())
        boxes_->focusBox(index);
    else
        text_[3]->setFocus();
}

void ReturnWindow::focusRemembered()
{
    focusBox(remembered_);
}

void ReturnWindow::clickButton(int index)
{
    // The click may have taken the focus to the button, so it goes back first; the action can then
    // move it on, as saving does to the product box.
    focusRemembered();
    switch (index) {
    case 0: BrowseReturnDocuments(); break;
    case 1: SaveReturnLine(); break;
    case 2: DeleteReturnLine(); break;
    case 3: NewReturnDocument(); break;
    case 4: CloseForm(); break;
    case 5: PrintReturnDocument(); break;
    default: break;
    }
}

// Shows the checked kind in a larger font. focusAfter is true for a user's click and false when
// code set the kind, so loading a document does not move the focus.
void ReturnWindow::chooseKind(bool focusAfter)
{
    setFontSize(option1_, option1_->isChecked() ? 13 : 11);
    setFontSize(option2_, option2_->isChecked() ? 13 : 11);
    if (focusAfter && !boxes_->current())
        focusRemembered();
}

int ReturnWindow::gridRows() const
{
    // One more than Qt's rowCount(), which leaves the heading out: after InitReturnGrid, with its
    // single blank row, the result is 2.
    return grid_->rowCount() + 1;
}

void ReturnWindow::showLineAmount()
{
    // A quantity that cannot be read as a number counts as 0. With price 12.50 and quantity 3,
    // held as 300 hundredths, the label shows the amount for 37.50.
    labels_[3]->setText(lineAmount(typedMoney(text_[4]->text()), typedHundredths(text_[5]->text()).value_or(0)).toText());
}

// --- Grid and number ----------------------------------------------------------

void ReturnWindow::InitReturnGrid()
{
    // clear() drops the headings along with the cells, so they are set again below. One blank row
    // stays, and fillPosition_ 1 points to it.
    grid_->clear();
    grid_->setColumnCount(6);
    grid_->setRowCount(1);
    setHeadings(grid_, {QStringLiteral("รหัสสินค้า"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("จำนวน"),
                        QStringLiteral("หน่วย"), QStringLiteral("ราคา@"), QStringLiteral("รวมเงิน")});
    setFontSize(grid_, 11);
    sizeListGrid(grid_, kGridHeightTwips, kGridWidthTwips, 11);
    layoutGrid(1);
    fillPosition_ = 1;
}

// Shares the grid width among six columns, the fractions adding up to 1. Scrolling is assumed from
// 12 lines on: 11 lines give 12, which is not above 12, while 12 lines give 13. The name column
// then gives up 300 twips.
void ReturnWindow::layoutGrid(int lineRows)
{
    const int w = twips(kGridWidthTwips);
    const bool scrolls = lineRows + 1 > 12;
    const std::array<double, 6> shares = {0.15, 0.45, 0.10, 0.10, 0.10, 0.10};
    for (int c = 0; c < 6; ++c) {
        int width = int(w * shares[c]);
        if (c == 1 && scrolls)
            width -= twips(300);
        grid_->setColumnWidth(c, width);
    }
    fitColumnsToViewport(grid_, 1, scrolls);
    // The total's right edge follows the grid's, 300 twips in while it scrolls.
    totalRow_->setContentsMargins(0, 0, (width() - w) / 2 + (scrolls ? twips(300) : 0), 0);
}

void ReturnWindow::ProposeNextReturnDocNo()
{
    try {
        const auto next = proposeNextReturnDocNo(*db_, state_.terminalCode);
        // Without a proposal both the box and proposed_ keep their values. When there is one,
        // proposed_ keeps a copy so that entry() can tell whether the user typed another number.
        if (!next)
            return;
        proposed_ = *next;
        text_[1]->setText(*next);
    } catch (const DbError& e) {
        messenger_.critical(title(), e.userMessage());
    }
}

// --- Look-ups -----------------------------------------------------------------------

void ReturnWindow::Text_LostFocus(int index)
{
    // Set before the look-up, so the focus still has a box to return to when the database fails.
    // The load methods let DbError through and rely on the catch here.
    remembered_ = index;
    try {
        switch (index) {
        case 1: loadDocument(); break;
        case 2: loadCustomer(); break;
        case 3: loadProduct(); break;
        default: break;
        }
    } catch (const DbError& e) {
        messenger_.critical(title(), e.userMessage());
    }
}

void ReturnWindow::loadDocument()
{
    const auto header = store_->document(text_[1]->text());
    // For a number with no document just the grid is emptied; date, customer and kind keep what
    // was entered.
    if (!header) {
        InitReturnGrid();
        return;
    }
    collectedMark_->setVisible(header->collected);
    text_[0]->setText(header->date);
    text_[2]->setText(header->customerCode);
    // Credit wins if both flags are set; with neither, the current choice stays.
    if (header->credit)
        option2_->setChecked(true);
    else if (header->cash)
        option1_->setChecked(true);
    chooseKind(false);
    paidMark_->setVisible(header->settled);
    // The customer box is already filled at this point, which matters because FillReturnLinesGrid
    // reads the lines by number and customer together.
    loadCustomer();
    FillReturnLinesGrid();
}

void ReturnWindow::loadCustomer()
{
    const auto c = sales_->customer(text_[2]->text());
    labels_[0]->setText(c ? c->name : QString());
}

void ReturnWindow::loadProduct()
{
    const auto p = sales_->findProduct(text_[3]->text());
    if (p) {
        // The box takes the code of the product found, and the stored line below is looked up by
        // that code, so this has to come first.
        text_[3]->setText(p->code);
        labels_[1]->setText(p->name);
        labels_[2]->setText(p->unit);
        cost_ = p->cost;
        noCut_->setChecked(p->noCut);
        noPrice_->setChecked(p->noPrice);
    } else {
        labels_[1]->clear();
        labels_[2]->clear();
        // The cost is not displayed; it goes to the posting through entry(). Resetting it and the
        // flags keeps the previous product's values from being posted with an unknown code.
        cost_ = Money();
        noCut_->setChecked(false);
        noPrice_->setChecked(false);
    }
    // If this document already has the product, its price and quantity come back for editing,
    // which is what makes GridDoubleClick work. If not, both boxes keep their contents.
    if (const auto stored = store_->line(text_[1]->text(), text_[2]->text(), text_[3]->text())) {
        text_[4]->setText(listfmt::plain(stored->price.toDouble()));
        text_[5]->setText(plainHundredths(stored->quantity));
    }
}

// --- The list --------------------------------------------------------------------

void ReturnWindow::FillReturnLinesGrid()
{
    grid_->hide();
    // Lets the window repaint but holds back keys and clicks, so no user action can start another
    // fill while this one is under way.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    InitReturnGrid();
    total_->setText(QStringLiteral("0"));
    std::vector<ReturnListedLine> lines;
    bool tax = false;
    try {
        lines = store_->lines(text_[1]->text(), text_[2]->text());
        tax = store_->hasSummary(text_[1]->text());
    } catch (const DbError& e) {
        // After the message the method carries on with whatever was read, possibly nothing, so the
        // grid hidden above is shown again.
        messenger_.critical(title(), e.userMessage());
    }
    setHeaderLocked(!lines.empty());
    Money sum;
    for (const ReturnListedLine& l : lines) {
        // fillPosition_ counts from 1 and InitReturnGrid left one row, so the first line needs no
        // new one. The third line has position 3, makes the row count 3 and fills row 2.
        if (fillPosition_ > 1)
            grid_->setRowCount(fillPosition_);
        const int row = fillPosition_ - 1;
        setCell(grid_, row, 0, l.productCode, Qt::AlignLeft);
        setCell(grid_, row, 1, l.name, Qt::AlignLeft);
        setCell(grid_, row, 2, plainHundredths(l.quantity), Qt::AlignRight);
        setCell(grid_, row, 3, l.unit, Qt::AlignHCenter);
        setCell(grid_, row, 4, l.price.toText(), Qt::AlignRight);
        setCell(grid_, row, 5, l.amount.toText(), Qt::AlignRight);
        sum += l.amount;
        ++fillPosition_;
    }
    layoutGrid(int(lines.size()));
    total_->setText(sum.toText());
    grid_->show();
    taxMark_->setVisible(tax);
}

void ReturnWindow::ClearReturnLine()
{
    // The boxes go before the labels: emptying price or quantity triggers showLineAmount, which
    // writes to label 3, and the loop below then blanks it.
    for (int i : {3, 4, 5})
        text_[i]->clear();
    for (int i : {1, 2, 3})
        labels_[i]->clear();
    noCut_->setChecked(false);
    noPrice_->setChecked(false);
    cost_ = Money();
    focusBox(3);
}

void ReturnWindow::NewReturnDocument()
{
    InitReturnGrid();
    text_[0]->setText(state_.dateText.date(clock_.today()));
    for (int i = 1; i < 6; ++i)
        text_[i]->clear();
    for (QLabel* l : labels_)
        l->clear();
    total_->clear();
    paidMark_->hide();
    noCut_->setChecked(false);
    noPrice_->setChecked(false);
    cost_ = Money();
    // Emptied first so that, if no new number can be proposed, the old one cannot pass as the
    // proposal.
    proposed_.clear();
    ProposeNextReturnDocNo();
    // Reads the lines for the new number with the customer box empty; finding none unlocks the
    // header. Only then can focusBox(0) reach the date box, as a locked one would send the focus
    // to the product box.
    FillReturnLinesGrid();
    collectedMark_->hide();
    focusBox(0);
}

void ReturnWindow::BrowseReturnDocuments()
{
    const QString number = hooks_.browseBills ? hooks_.browseBills(this) : QString();
    if (!number.isEmpty()) {
        text_[1]->setText(number);
        Text_LostFocus(1);
    }
    // A chosen document with lines is locked, so entry continues at the product box, whichever box
    // was remembered.
    if (!headerLocked())
        focusRemembered();
    else
        focusBox(3);
}

void ReturnWindow::GridDoubleClick(int row)
{
    const QTableWidgetItem* code = grid_->item(row, 0);
    // The blank row of an empty grid has no items, so a double-click there does nothing.
    if (!code || code->text().isEmpty())
        return;
    text_[3]->setText(code->text());
    Text_LostFocus(3);
    focusBox(3);
}

// --- Posting ---------------------------------------------------------------------

SalesLineEntry ReturnWindow::entry() const
{
    SalesLineEntry e;
    e.date = text_[0]->text();
    e.docNo = text_[1]->text();
    // True just for the first line of a document whose number was left as proposed. Once a line is
    // listed the header is locked, and the same number counts as that of an existing document.
    e.numberAsProposed = !proposed_.isEmpty() && e.docNo == proposed_ && !headerLocked();
    e.customerCode = text_[2]->text();
    e.customerName = labels_[0]->text();
    e.productCode = text_[3]->text();
    e.productName = labels_[1]->text();
    e.price = text_[4]->text();
    e.quantity = text_[5]->text();
    // Worked out again from the typed texts, not read back from the label.
    e.amount = lineAmount(typedMoney(e.price), typedHundredths(e.quantity).value_or(0));
    e.terms.cash = option1_->isChecked();
    e.terms.credit = option2_->isChecked();
    e.cost = cost_;
    e.noCut = noCut_->isChecked();
    e.noPrice = noPrice_->isChecked();
    return e;
}

void ReturnWindow::showRefusal(const SalesPostingResult& r)
{
    // Other outcomes pass silently, so callers may hand over any result that did not succeed.
    if (r.kind != SalesPostingResult::Kind::Refused)
        return;
    messenger_.critical(r.title.isEmpty() ? title() : r.title, r.text);
    // The window has no days box: that focus goes back to the remembered box.
    const auto box = salesFocusBox(r.focus);
    if (box && *box < 6)
        focusBox(*box);
    else
        focusRemembered();
}

// Pairs each box with its column in salesreturn. The length limits, the date checks on leaving a
// box and the check before saving share this list, so a new box has to be added here to get all
// three.
QList<ColumnBox> ReturnWindow::columnBoxes() const
{
    const QString table = QStringLiteral("salesreturn");
    return {{text_[0], QStringLiteral("วันที่"), table, QStringLiteral("TDate"), ColumnBox::Date},
            {text_[1], QStringLiteral("เลขที่เอกสาร"), table, QStringLiteral("DocNo")},
            {text_[2], QStringLiteral("ลูกค้า/ลูกหนี้"), table, QStringLiteral("customerCode")},
            {text_[3], QStringLiteral("รหัสสินค้า"), table, QStringLiteral("productCode")},
            {text_[4], QStringLiteral("ราคา"), table, QStringLiteral("Price"), ColumnBox::Number},
            {text_[5], QStringLiteral("จำนวน"), table, QStringLiteral("Qty"), ColumnBox::Number}};
}

void ReturnWindow::SaveReturnLine()
{
    if (!boxesFitColumns(widths_, state_.dateText, columnBoxes(), messenger_))
        return;
    // The amount is derived and has no box in columnBoxes(), so it needs its own check: price
    // 1000.00 and quantity 1000 may each fit their columns while 1000000.00 does not fit
    // NetAmount. An empty result is refused in the same way.
    const auto amount = lineAmount(typedMoney(text_[4]->text()),
                                   Quantity::fromHundredths(typedHundredths(text_[5]->text()).value_or(0)));
    if (!amount || !widths_.holdsNumber(QStringLiteral("salesreturn"), QStringLiteral("NetAmount"), amount->satang())) {
        messenger_.critical(refusalTitle(), tooLargeMessage(QStringLiteral("รวมเงิน")));
        text_[5]->setFocus();
        return;
    }
    SalesPostingResult r;
    try {
        r = ReturnPosting(*db_, clock_, state_.dateText, state_.currentUserCode, state_.terminalCode)
                .save(entry(), [this](const QString& t, const QString& q) { return messenger_.ask(t, q); });
    } catch (const DbError& e) {
        messenger_.critical(title(), QStringLiteral("บันทึกรายการไม่สำเร็จ ยังไม่มีข้อมูลใดของรายการนี้ถูกบันทึก\n")
                                         + e.userMessage());
        return;
    }
    if (!r.ok()) {
        showRefusal(r);
        // showRefusal places the focus for a refusal and does nothing for other outcomes, so those
        // get it back here.
        if (r.kind != SalesPostingResult::Kind::Refused)
            focusRemembered();
        return;
    }
    if (r.numberChanged) {
        // Must come before the refill, which reads the lines under the number in this box.
        text_[1]->setText(r.docNo);
        proposed_ = r.docNo;
        messenger_.inform(title(), QStringLiteral("รายการนี้บันทึกภายใต้เลขที่เอกสาร %1").arg(r.docNo));
    }
    // Either order ends with the line listed and the line boxes empty: the refill reads just the
    // number and customer, which ClearReturnLine leaves alone.
    if (r.kind == SalesPostingResult::Kind::Saved) {
        FillReturnLinesGrid();
        ClearReturnLine();
    } else {
        ClearReturnLine();
        FillReturnLinesGrid();
    }
}

void ReturnWindow::DeleteReturnLine()
{
    SalesPostingResult r;
    try {
        r = ReturnPosting(*db_, clock_, state_.dateText, state_.currentUserCode, state_.terminalCode)
                .remove(SalesDocKey{text_[1]->text(), text_[2]->text()}, text_[3]->text(), noCut_->isChecked(),
                        [this](const QString& t, const QString& q) { return messenger_.ask(t, q); });
    } catch (const DbError& e) {
        messenger_.critical(title(), QStringLiteral("ลบรายการไม่สำเร็จ ข้อมูลยังเป็นเหมือนเดิม\n") + e.userMessage());
        return;
    }
    if (r.kind != SalesPostingResult::Kind::Deleted) {
        showRefusal(r);
        return;
    }
    ClearReturnLine();
    FillReturnLinesGrid();
}

void ReturnWindow::PrintReturnDocument()
{
    // A failure inside the lambda comes back as a value and is shown below, once the lock has been
    // released.
    const auto failure = report::guardReportRun([&] {
        ReturnPrint print(*db_, state_, setup_.programFolder);
        // Terminals without a row of their own share the scratch table.
        const report::ScratchLock lock(*db_, state_.dbName, print.scratchTable());
        const report::ReportRequest request = print.prepare(text_[1]->text(), text_[2]->text());
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Without a hook the report is prepared but nothing is run, and no message appears.
        if (hooks_.runReport)
            hooks_.runReport(request);
    });
    if (failure)
        messenger_.critical(title(), failure->message());
}

void ReturnWindow::CloseForm()
{
    close();
}

} // namespace qv
