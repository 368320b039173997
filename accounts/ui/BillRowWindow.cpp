/*
 * Builds and drives the frame shared by the vouchers and the billing note: header boxes, a bill
 * row, a grid of saved rows and a command row. The constructor lays out the widgets and wires the
 * keys; load() must follow on the finished object, since it opens the database and calls the steps
 * a derived window supplies. The open-bill list and a double-click in the grid both fill the bill
 * row, which the derived window then saves or deletes. showLines() sets the row count that the
 * rest depends on: above zero, the header is locked and focus meant for it goes to box 3.
 */
#include "accounts/ui/BillRowWindow.h"

#include "core/db/Db.h"
#include "core/report/ReportRun.h"
#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowHelpers.h"
#include "core/ui/report/ReportEngine.h"
#include "masterdata/PickList.h"
#include "masterdata/ui/ListViews.h"
#include "masterdata/ui/PickListDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kGridWidth = 11000; // twips
constexpr int kGridHeight = 5205;
constexpr int kShownRows = 15;
// Integer arithmetic rounds the row height down to a multiple of 15 twips, one pixel at 96 dpi:
// 4705 / 15 is 313, / 15 is 20, * 15 is 300.
constexpr int kRowTwips = (kGridHeight - 500) / kShownRows / 15 * 15;
// Fifteen rows of 300 twips plus 515 make 5015; 500 of the extra is the header height set in
// initVoucherGrid().
constexpr int kGridShownHeight = kRowTwips * kShownRows + 515;

// Without autoFillBackground a child widget would not paint its own Window colour.
void setBack(QWidget* w, const QColor& c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// boxCount must be at least 7, because boxes 0 to 6 are used by index below. The derived part does
// not exist yet, so its virtual steps appear only inside lambdas that run later.
BillRowWindow::BillRowWindow(AppState& state, Messenger& messenger, const Clock& clock, Texts texts, int boxCount,
                             int partyPickKind)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), state_(state), messenger_(messenger), clock_(clock),
      texts_(std::move(texts)), partyPickKind_(partyPickKind)
{
    setObjectName(texts_.objectName);
    setWindowTitle(texts_.title);
    setFont(tahoma(9.75));
    setBack(this, Qt::white);

    for (int i = 0; i < boxCount; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Text%1").arg(i));
        e->setFont(tahoma(11.25));
        boxes_.push_back(e);
    }

    auto* band = new QLabel(texts_.title, this);
    band->setObjectName(QStringLiteral("Label16"));
    band->setFont(tahoma(15.75, true));
    band->setFixedHeight(twips(525));
    setBack(band, QColor(0, 51, 102));
    QPalette bp = band->palette();
    bp.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(bp);

    head_ = new QFrame(this);
    head_->setObjectName(QStringLiteral("FrameHead"));
    head_->setFrameShape(QFrame::StyledPanel);
    auto* hl = new QGridLayout(head_);
    compactFrameLayout(hl);
    // The boxes were created as children of the window; each header box moves into the frame so
    // that disabling the frame disables it too.
    for (int i = 0; i < 3; ++i)
        boxes_[size_t(i)]->setParent(head_);
    hl->addWidget(caption(QStringLiteral("วันที่ : "), head_), 0, 0);
    hl->addWidget(boxes_[0], 0, 1);
    hl->addWidget(caption(texts_.numberCaption, head_), 0, 2);
    hl->addWidget(boxes_[1], 0, 3);
    hl->addWidget(caption(texts_.partyCaption, head_), 1, 0);
    hl->addWidget(boxes_[2], 1, 1);
    name_ = new QLabel(head_);
    name_->setObjectName(QStringLiteral("LabelText0"));
    name_->setFrameShape(QFrame::Box);
    name_->setFont(tahoma(11.25));
    hl->addWidget(name_, 1, 2, 1, 2);
    auto* legend = new QLabel(QStringLiteral("(+ บิลเงินเชื่อ - ใบลดหนี้)"), head_);
    legend->setObjectName(QStringLiteral("Label11"));
    QPalette lp = legend->palette();
    lp.setColor(QPalette::WindowText, Qt::blue);
    legend->setPalette(lp);
    hl->addWidget(legend, 2, 3);

    bill_ = new QFrame(this);
    bill_->setObjectName(QStringLiteral("Frame1"));
    bill_->setFrameShape(QFrame::StyledPanel);
    auto* bl = new QHBoxLayout(bill_);
    compactFrameLayout(bl);
    const QString billCaptions[4] = {texts_.billCaption, QStringLiteral("วันที่บิล : "), QStringLiteral("จำนวนเงิน : "),
                                     QStringLiteral("กำหนด : ")};
    for (int i = 3; i <= 6; ++i) {
        QLineEdit* e = boxes_[size_t(i)];
        e->setParent(bill_);
        bl->addWidget(caption(billCaptions[i - 3], bill_));
        bl->addWidget(e);
    }
    boxes_[5]->setAlignment(Qt::AlignRight);
    sign_ = new QLabel(bill_);
    sign_->setObjectName(QStringLiteral("Text1"));
    sign_->setFont(tahoma(14, true));
    sign_->setFixedWidth(twips(400));
    sign_->setAlignment(Qt::AlignCenter);
    bl->addWidget(sign_);

    // Left empty for the derived window; it gets its parent when it is added to the body layout
    // below.
    extra_ = new QGridLayout;

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    setUpRowGrid(grid_);
    // A click in the grid leaves the focus in the current box, while a double-click still reaches
    // takeGridRow().
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setFixedSize(twips(kGridWidth), twips(kGridShownHeight));
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { takeGridRow(row); });

    showBills_ = new QPushButton(texts_.showBillsCaption, this);
    showBills_->setObjectName(QStringLiteral("Command2"));
    print_ = new QPushButton(texts_.printCaption, this);
    print_->setObjectName(QStringLiteral("Command3"));
    connect(showBills_, &QPushButton::clicked, this, [this] { showBills(); });
    connect(print_, &QPushButton::clicked, this, [this] {
        // The print works on what the boxes show: a number typed and not
        // yet left loads its voucher first.
        inputs_->runLeave();
        focusLastBox();
        printDocument();
    });

    auto* totalFrame = new QFrame(this);
    totalFrame->setObjectName(QStringLiteral("Frame2"));
    auto* tl = new QVBoxLayout(totalFrame);
    tl->addWidget(new QLabel(texts_.totalCaption, totalFrame));
    total_ = new QLabel(QStringLiteral("0.00"), totalFrame);
    total_->setObjectName(QStringLiteral("Label9"));
    total_->setFont(tahoma(14, true));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setBack(total_, Qt::white);
    tl->addWidget(total_);

    side_ = new QVBoxLayout;
    side_->addWidget(showBills_);
    side_->addWidget(print_);
    side_->addWidget(totalFrame);
    side_->addStretch(1);

    auto* commands = new QHBoxLayout;
    // Slots 0 and 3 have no button: the loop skips them and their pointers stay null. The gaps
    // keep each index equal to the number in the object name.
    const QString captions[6] = {QString(), QStringLiteral("F2 - บันทึก"), QStringLiteral("F6 - ลบ"), QString(),
                                 QStringLiteral("F8 - ยกเลิก"), QStringLiteral("ESC - จบ")};
    const int keys[6] = {0, Qt::Key_F2, Qt::Key_F6, 0, Qt::Key_F8, Qt::Key_Escape};
    commands->addStretch(1);
    for (int i : {1, 2, 4, 5}) {
        auto* b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("CommandLine%1").arg(i));
        b->setMinimumHeight(twips(700));
        commands_[i] = b;
        commands->addWidget(b);
        const int key = keys[i];
        // The key is captured by value because the lambda outlives the loop. Apart from Esc, a
        // click first puts the focus back in the last box and then triggers the same action as the
        // key.
        connect(b, &QPushButton::clicked, this, [this, key] {
            if (key == Qt::Key_Escape) {
                closeForm();
                return;
            }
            focusLastBox();
            inputs_->trigger(key);
        });
    }

    auto* middle = new QHBoxLayout;
    middle->addWidget(grid_);
    middle->addLayout(side_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, twips(120));
    layout->addWidget(band);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(twips(120), 0, twips(120), 0);
    body->addWidget(head_);
    body->addWidget(bill_);
    body->addLayout(extra_);
    body->addLayout(middle);
    body->addLayout(commands);
    layout->addLayout(body);

    inputs_ = new InputBoxes(this);
    // Only the number and party boxes act on being left, and only the party box has a pick-list.
    // Boxes a derived window adds from 7 on are registered here too, without actions.
    for (int i = 0; i < boxCount; ++i) {
        std::function<void()> leave;
        std::function<void()> pick;
        if (i == 1)
            leave = [this] { leaveNumber(); };
        if (i == 2) {
            leave = [this] { showParty(); };
            pick = [this] {
                if (const auto code = picker(partyPickKind_)) {
                    // Setting the text does not look up the name, so showParty() is called
                    // directly.
                    boxes_[2]->setText(*code);
                    showParty();
                }
                focusLastBox();
            };
        }
        inputs_->add(boxes_[size_t(i)], leave, pick);
    }
    // The bill row is not for typing: its values come from the open-bill list or from a grid row.
    for (int i = 3; i <= 6; ++i)
        inputs_->setLocked(boxes_[size_t(i)], true);
    orderTabs({});
    inputs_->onKey(Qt::Key_F2, [this] { saveBill(); });
    inputs_->onKey(Qt::Key_F6, [this] { deleteBill(); });
    inputs_->onKey(Qt::Key_F8, [this] { startNew(); });
    inputs_->onKey(Qt::Key_Escape, [this] { closeForm(); });
    // Catches the focus reaching a header box by a way that does not pass through focusBox().
    connect(inputs_, &InputBoxes::entered, this, [this](QLineEdit* box) {
        if (headerLocked() && inputs_->indexOf(box) <= 2)
            focusBox(3);
    });

    // These defaults can be replaced from outside. billPicker gets none here and must be set
    // before showBills() needs it, as calling an empty std::function throws.
    picker = [this](int kind) { return pickFromList(this, state_, messenger_, PickRequest{kind, {}}); };
    // The options are built anew for each run, so a print uses the date pattern in force at that
    // moment.
    runner = [this](const report::ReportRequest& request) {
        report::ReportEngine::Options o;
        o.clock = &clock_;
        o.datePattern = state_.dateText.pattern();
        o.messenger = &messenger_;
        report::ReportEngine(o).run(request);
    };
    programFolder_ = QCoreApplication::applicationDirPath();
}

// Defined here, where Db is a complete type; the header only declares it, and unique_ptr needs the
// full type to delete it.
BillRowWindow::~BillRowWindow() = default;

void BillRowWindow::orderTabs(const QList<QWidget*>& sideControls)
{
    inputs_->setTabOrder(QList<QWidget*>{showBills_, print_} + sideControls
                         + QList<QWidget*>{commands_[1], commands_[2], commands_[4], commands_[5]});
}

// The order matters: the connection comes before the store, the column widths before the limits
// set from them, and the number is proposed last, once the store is open. When openStore() returns
// false, no message is shown here.
bool BillRowWindow::load()
{
    try {
        db_ = Db::open(state_.connectionString);
        if (!openStore())
            return false;
        widths_ = ColumnWidths::read(*db_);
        limitToColumns(widths_, columnBoxes());
        checkDatesOnLeave(*inputs_, state_.dateText, columnBoxes(), messenger_);
        boxes_[0]->setText(state_.dateText.date(clock_.today()));
        initVoucherGrid();
        proposeNumber();
    } catch (const DbError& e) {
        reportDbError(e);
        return false;
    }
    boxes_[0]->setFocus();
    return true;
}

// An index out of range gives null, which focusBox() relies on to ignore it: with seven boxes, -1
// and 7 both give null.
QLineEdit* BillRowWindow::box(int index) const
{
    return index >= 0 && index < int(boxes_.size()) ? boxes_[size_t(index)] : nullptr;
}

QPushButton* BillRowWindow::commandLine(int index) const
{
    return index >= 0 && index < 6 ? commands_[index] : nullptr;
}

// clear() drops the header labels as well as the cells, so everything is set up again. One blank
// row remains. The row count behind the header lock is not touched; showLines() sets it.
void BillRowWindow::initVoucherGrid()
{
    grid_->clear();
    grid_->setColumnCount(5);
    grid_->setRowCount(1);
    grid_->setFont(tahoma(11));
    grid_->setHorizontalHeaderLabels({QStringLiteral("บิลเลขที่"), QStringLiteral("วันที่ในบิล"),
                                      QStringLiteral("จำนวนเงิน"), QStringLiteral("ครบกำหนด"), QStringLiteral("+/-")});
    grid_->horizontalHeader()->setFont(tahoma(11, true));
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->horizontalHeader()->setFixedHeight(twips(500));
    grid_->verticalHeader()->setDefaultSectionSize(twips(kRowTwips));
    grid_->setFixedHeight(twips(kGridShownHeight));
    // Of 11000 twips the columns get 2200, 2200, 2750, 2200 and 1650, the last one less 15.
    const double shares[5] = {0.2, 0.2, 0.25, 0.2, 0.15};
    for (int c = 0; c < 5; ++c)
        grid_->setColumnWidth(c, twips(int(kGridWidth * shares[c]) - (c == 4 ? 15 : 0)));
    fitColumnsToViewport(grid_, 2);
}

void BillRowWindow::compactFrameLayout(QLayout* layout)
{
    layout->setContentsMargins(twips(90), twips(45), twips(90), twips(45));
    layout->setSpacing(twips(60));
}

// Reads the layout's minimum height, so the derived window's own rows must already be in place.
// Only the height can grow; the width stays as designed.
void BillRowWindow::setDesignedSize(int widthTwips, int heightTwips)
{
    setFixedSize(twips(widthTwips), std::max(twips(heightTwips), layout()->minimumSize().height()));
}

// Starts from a fresh grid so that widths narrowed for an earlier, longer list do not remain.
// lineCount_ is set early because headerLocked(), and through it focusBox(), reads it.
void BillRowWindow::showLines(const std::vector<VoucherLine>& lines)
{
    initVoucherGrid();
    lineCount_ = int(lines.size());
    const Qt::Alignment aligns[5] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignHCenter};
    // An empty document still shows one blank row, whose cells hold no items.
    grid_->setRowCount(std::max(1, lineCount_));
    for (int r = 0; r < lineCount_; ++r) {
        const VoucherLine& l = lines[size_t(r)];
        const QString cells[5] = {l.billNumber, l.billDate, l.amountText, l.due, l.sign};
        const bool plus = l.sign == QLatin1String("+");
        for (int c = 0; c < 5; ++c) {
            auto* cell = new QTableWidgetItem(cells[c]);
            cell->setTextAlignment(aligns[c] | Qt::AlignVCenter);
            // Any sign other than "+" takes the credit note colour; a "+" row keeps the default
            // colour unless the window gave a valid one.
            if (!plus)
                cell->setForeground(bgrColour(0x0000FF));
            else if (texts_.plusColour.isValid())
                cell->setForeground(texts_.plusColour);
            // The grid takes ownership of the item, and the next clear() deletes it.
            grid_->setItem(r, c, cell);
        }
    }
    // Room for the scroll bar once more than the shown rows are listed.
    if (lineCount_ > kShownRows)
        grid_->setColumnWidth(2, twips(int(kGridWidth * 0.25) - 300));
    // With 15 rows no room is set aside; from 16 on the amount column drops from 2750 to 2450
    // twips before the columns are fitted.
    fitColumnsToViewport(grid_, 2, lineCount_ > kShownRows);
    // An empty document shows a blank total, not 0.00.
    total_->setText(lineCount_ > 0 ? linesTotal(lines).toText() : QString());
    head_->setEnabled(lineCount_ == 0);
    setBack(head_, lineCount_ == 0 ? bgrColour(0xF5F5F5) : bgrColour(0xDAE1D9));
    // A locked header hands the focus to the bill row.
    QWidget* focus = QApplication::focusWidget();
    // Disabling the frame may have left no widget with the focus, hence the null test. Focus that
    // is already outside the header stays where it is.
    if (lineCount_ > 0 && (!focus || focus == this || head_->isAncestorOf(focus)))
        focusBox(3);
}

// An empty code leaves the name label as it was, which is why checkEntry() tests the code box as
// well as the label.
void BillRowWindow::showParty()
{
    if (boxes_[2]->text().isEmpty())
        return;
    try {
        // An unknown code blanks the name, and so does a database error below. checkEntry() takes
        // a blank name to mean there is no such party, so an earlier name cannot pass for the new
        // code.
        name_->setText(lookUpParty(boxes_[2]->text()).value_or(QString()));
    } catch (const DbError& e) {
        name_->clear();
        reportDbError(e);
    }
}

void BillRowWindow::clearBillRow()
{
    for (int i = 3; i <= 6; ++i)
        boxes_[size_t(i)]->clear();
    // The sign goes first because setSignColours() reads it from the label.
    sign_->clear();
    setSignColours();
}

// The colour follows the text of the sign label, so call this after every change to that label.
// Without a sign the boxes return to the window's normal text colour.
void BillRowWindow::setSignColours()
{
    QColor colour = palette().color(QPalette::Text);
    if (sign_->text() == QLatin1String("+"))
        colour = bgrColour(0xFF0000);
    else if (sign_->text() == QLatin1String("-"))
        colour = bgrColour(0x0000FF);
    for (int i = 3; i <= 6; ++i) {
        QPalette p = boxes_[size_t(i)]->palette();
        p.setColor(QPalette::Text, colour);
        boxes_[size_t(i)]->setPalette(p);
    }
}

void BillRowWindow::takeGridRow(int row)
{
    if (row < 0 || row >= grid_->rowCount())
        return;
    // Columns 0 to 3 go to boxes 3 to 6, so the amount in column 2 lands in box 5. The blank row
    // of an empty grid has no items, and double-clicking it empties the bill row.
    for (int c = 0; c < 4; ++c)
        boxes_[size_t(3 + c)]->setText(grid_->item(row, c) ? grid_->item(row, c)->text() : QString());
    sign_->setText(grid_->item(row, 4) ? grid_->item(row, 4)->text() : QString());
    setSignColours();
}

void BillRowWindow::showBills()
{
    inputs_->runLeave(); // the list is the party's in the box, not an earlier one's
    focusLastBox();
    if (boxes_[2]->text().isEmpty())
        return;
    // Closing the list without a choice leaves the bill row unchanged.
    if (const auto picked = billPicker()) {
        boxes_[3]->setText(picked->number);
        boxes_[4]->setText(picked->date);
        boxes_[5]->setText(picked->amount);
        boxes_[6]->setText(picked->due);
        sign_->setText(picked->sign);
        setSignColours();
    }
    focusLastBox();
}

// While the header is locked, 0, 1 and 2 all become 3; otherwise the index is used as given, and
// one without a box does nothing.
void BillRowWindow::focusBox(int index)
{
    if (headerLocked() && index <= 2)
        index = 3;
    if (QLineEdit* b = box(index))
        b->setFocus();
}

// Before any box has been visited this goes to box 0, or to box 3 when the header is locked.
void BillRowWindow::focusLastBox()
{
    focusBox(inputs_->lastBox() ? inputs_->indexOf(inputs_->lastBox()) : 0);
}

// The message comes first, so the focus is set after it has been answered.
void BillRowWindow::refuse(const QString& title, const QString& text, int focus)
{
    messenger_.critical(title, text);
    focusBox(focus);
}

void BillRowWindow::reportDbError(const DbError& e)
{
    messenger_.critical(databaseErrorTitle(), e.userMessage());
}

// The inner block ends the busy state before the message appears. The failure is kept outside it
// so that it can still be shown.
void BillRowWindow::runPrint(const std::function<void()>& steps)
{
    std::optional<report::ReportError> failure;
    {
        const BusyWindow busy(this);
        failure = report::guardReportRun(steps);
    }
    if (failure)
        messenger_.critical(state_.appTitle, failure->message());
}

QList<ColumnBox> BillRowWindow::headerColumnBoxes(const QString& table, const QString& partyColumn) const
{
    // Turns a caption into a plain field name for messages: "วันที่บิล : " becomes "วันที่บิล".
    // The parameter is a copy because remove() changes the string in place.
    const auto name = [](QString caption) { return caption.remove(QLatin1Char(':')).trimmed(); };
    return {{boxes_[0], QStringLiteral("วันที่"), table, QStringLiteral("TDate"), ColumnBox::Date},
            {boxes_[1], name(texts_.numberCaption), table, QStringLiteral("DocNo")},
            {boxes_[2], name(texts_.partyCaption), table, partyColumn},
            {boxes_[3], name(texts_.billCaption), table, QStringLiteral("BillNumber")}};
}

// Stops at the first failure, so the user gets one message at a time. The column check comes first
// and reports through the messenger it is given.
std::optional<QString> BillRowWindow::checkEntry(const QString& title, const QString& noNumber,
                                                const QString& noParty, const QString& noBill)
{
    if (!boxesFitColumns(widths_, state_.dateText, columnBoxes(), messenger_))
        return std::nullopt;
    // The name must be that of the code in the box, not an earlier one.
    showParty();
    const auto date = state_.dateText.read(boxes_[0]->text());
    std::optional<std::pair<QString, int>> refusal;
    if (!date)
        refusal = {QStringLiteral("กรุณาใส่วันที่"), 0};
    else if (boxes_[1]->text().isEmpty())
        refusal = {noNumber, 1};
    else if (boxes_[2]->text().isEmpty() || name_->text().isEmpty())
        refusal = {noParty, 2};
    else if (boxes_[3]->text().isEmpty())
        refusal = {noBill, 3};
    if (refusal) {
        refuse(title, refusal->first, refusal->second);
        return std::nullopt;
    }
    // The date is certain to be set here, since a missing one was refused above.
    return DateText::sortable(*date);
}

bool BillRowWindow::confirmRemoval()
{
    return messenger_.ask(QStringLiteral("ยืนยันการลบข้อมูล"), QStringLiteral("คุณแน่ใจที่จะลบข้อมูลนี้"));
}

// The focus goes to the number box, where a different number can be entered.
void BillRowWindow::refuseNoTerminalRow()
{
    refuse(QStringLiteral("บันทึกข้อมูลไม่ได้"),
           QStringLiteral("เลขที่เอกสารนี้ถูกใช้แล้ว และไม่พบข้อมูลเครื่องนี้ในตารางตั้งค่า จึงออกเลขที่ใหม่ไม่ได้"), 1);
}

// The rows are reloaded before the focus moves, so the header lock already matches what is stored.
void BillRowWindow::clearVoucherBill()
{
    clearBillRow();
    loadLines();
    focusBox(3);
}

// Goes through QWidget::close(), so a close event handler can still keep the window open.
void BillRowWindow::closeForm()
{
    close();
}

} // namespace qv
