/*
 * Shows what customers bought between two dates, product by product, with total, discount and net
 * underneath. The constructor builds the widgets and an empty grid; from then on keys arrive
 * through InputBoxes and clicks through clickButton, and both end in the same methods.
 * RunSalesEnquiry checks the dates, queries the database, adds up the rows and passes them to a
 * paged model through fillGrid. The chosen order is read both for the query and for the
 * highlighted heading, so the two have to agree. remembered_ holds the box last left, so that
 * focus can return to it after a click or a pick.
 */
#include "sales/ui/CustomerEnquiryWindow.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Messenger.h"
#include "core/db/Db.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/MonthCalendar.h"
#include "core/ui/Twips.h"
#include "masterdata/ListFormat.h"
#include "sales/SalesStore.h"
#include "sales/ui/SalesWidgets.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

using namespace salesui;

namespace {

constexpr int kGridWidthTwips = 13000;

// Quantities are hundredths just as money is, so Money does the formatting: 250 is shown as the
// amount 2.50 would be.
QString quantityText(qint64 hundredths)
{
    return Money::fromSatang(hundredths).toText();
}

} // namespace

// The enquiry's rows, read into cells only as they are shown; the heading of
// the column the chosen order sorts by is larger, in blue.
class CustomerEnquiryWindow::GridModel : public PagedTableModel {
public:
    using PagedTableModel::PagedTableModel;
    // Set by fillGrid before each reset, so the headings drawn afterwards mark the order of the
    // rows beneath them.
    int sortColumn = 0;
    QFont headingFont;

    // Overrides only the look of the horizontal headings; their captions and everything else come
    // from the base model.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            if (role == Qt::FontRole) {
                QFont f = headingFont;
                f.setBold(true);
                // The size changes on a copy of headingFont, so the other columns keep the
                // header's own size.
                if (section == sortColumn)
                    f.setPointSize(13);
                return f;
            }
            if (role == Qt::ForegroundRole && section == sortColumn)
                return QBrush(QColor(0, 0, 255));
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        }
        return PagedTableModel::headerData(section, orientation, role);
    }
};

// The initialisers rely on the order of the members in the class: db_ is filled before sales_
// borrows it, and setup_ before clock_ is taken from it. Without a clock in the setup the system
// clock is used. A clock that is passed in is held by reference and must outlive the window.
CustomerEnquiryWindow::CustomerEnquiryWindow(AppState& state, Messenger& messenger, std::unique_ptr<Db> db,
                                             SalesHooks hooks, SalesWindowSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state), messenger_(messenger), db_(std::move(db)), sales_(std::make_unique<SalesStore>(*db_)),
      hooks_(std::move(hooks)), setup_(std::move(setup)), clock_(setup_.clock ? *setup_.clock : Clock::system())
{
    showCalendar = [this](QLineEdit* box) { MonthCalendar::showUnder(state_, box, state_.dateText, clock_); };
    // The grid set-up below reads the model and the order buttons, so the widgets have to be built
    // first.
    build();
    InitEnquiryGrid();
    text_[1]->setText(state_.dateText.date(clock_.today()));
    text_[2]->setText(state_.dateText.date(clock_.today()));
    remembered_ = 0;
}

// Defined here because the header only forward-declares Db and SalesStore, and unique_ptr needs
// the complete types to delete them.
CustomerEnquiryWindow::~CustomerEnquiryWindow() = default;

QString CustomerEnquiryWindow::title() const
{
    return state_.appTitle;
}

void CustomerEnquiryWindow::build()
{
    setWindowTitle(QStringLiteral("สอบถามยอดขายลูกค้า"));
    setFixedSize(twips(13600), twips(9000));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 4);
    auto* heading = new QLabel(QStringLiteral("สอบถามยอดขายลูกค้า"), this);
    setFontSize(heading, 16);
    outer->addWidget(heading);

    for (int i = 0; i < 3; ++i) {
        text_[i] = new QLineEdit(this);
        text_[i]->setObjectName(QStringLiteral("Text%1").arg(i));
    }
    customerName_ = valueLabel(this, 240);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("ลูกค้า/ลูกหนี้ : "), this), 0, 0);
    form->addWidget(text_[0], 0, 1);
    form->addWidget(customerName_, 0, 2, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("จากวันที่ : "), this), 1, 0);
    form->addWidget(text_[1], 1, 1);
    form->addWidget(new QLabel(QStringLiteral("ถึงวันที่ : "), this), 1, 2);
    form->addWidget(text_[2], 1, 3);
    auto* orderBox = new QGroupBox(QStringLiteral("เรียงข้อมูล"), this);
    auto* ob = new QHBoxLayout(orderBox);
    auto* group = new QButtonGroup(this);
    const QStringList captions = {QStringLiteral("ตามรหัส"), QStringLiteral("ตามจำนวน"), QStringLiteral("ตามยอดขาย")};
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(captions.at(i), orderBox);
        group->addButton(options_[i]);
        ob->addWidget(options_[i]);
        // The order buttons never take the focus, so choosing an order leaves the user in the box
        // being typed in.
        options_[i]->setFocusPolicy(Qt::NoFocus);
        // clicked is emitted for the user's clicks and not for setChecked, so the resets made in
        // code do not move the focus. Choosing an order does not sort the rows already shown; it
        // takes effect at the next enquiry.
        connect(options_[i], &QRadioButton::clicked, this, [this] {
            if (!boxes_->current())
                focusRemembered();
        });
    }
    form->addWidget(orderBox, 0, 5, 2, 1);
    outer->addLayout(form);

    grid_ = new QTableView(this);
    setUpRowGrid(grid_);
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setAutoFillBackground(true);
    model_ = new GridModel(grid_);
    // Taken from the real header, so the headings keep its font apart from the changes headerData
    // makes.
    model_->headingFont = grid_->horizontalHeader()->font();
    grid_->setModel(model_);
    grid_->horizontalHeader()->setFixedHeight(twips(500));
    grid_->setFixedWidth(twips(kGridWidthTwips));
    outer->addWidget(grid_, 1);

    auto* sums = new QHBoxLayout;
    label5_ = valueLabel(this, 120);
    label7_ = valueLabel(this, 120);
    label9_ = valueLabel(this, 120);
    for (QLabel* l : {label5_, label7_, label9_})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sums->addStretch();
    sums->addWidget(new QLabel(QStringLiteral("รวมเงิน : "), this));
    sums->addWidget(label5_);
    sums->addWidget(new QLabel(QStringLiteral("ส่วนลด : "), this));
    sums->addWidget(label7_);
    sums->addWidget(new QLabel(QStringLiteral("สุทธิ : "), this));
    sums->addWidget(label9_);
    outer->addLayout(sums);

    auto* row = new QHBoxLayout;
    const QStringList buttonCaptions = {QStringLiteral("F1 - ทั้งหมด"), QStringLiteral("F8 - ยกเลิก"),
                                        QStringLiteral("ESC - จบ")};
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(buttonCaptions.at(i), this);
        buttons_[i]->setObjectName(QStringLiteral("CommandLine%1").arg(i));
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { clickButton(i); });
        row->addWidget(buttons_[i]);
    }
    outer->addLayout(row);

    boxes_ = new InputBoxes(this);
    // Setting the text in code does not count as leaving the box, so the customer's name is looked
    // up by an explicit call. A missing hook or a cancelled pick gives an empty code, and the box
    // keeps what it had.
    boxes_->add(text_[0], [this] { Text_LostFocus(0); }, [this] {
        const QString code = hooks_.pickCustomer ? hooks_.pickCustomer(this) : QString();
        if (!code.isEmpty()) {
            text_[0]->setText(code);
            Text_LostFocus(0);
        }
        focusRemembered();
    });
    for (int i : {1, 2})
        boxes_->add(text_[i], [this, i] { Text_LostFocus(i); }, [this, i] {
            // The box's index is put into the shared state before the calendar opens, so it is
            // already there when showCalendar runs.
            state_.lookupKind = i;
            if (showCalendar)
                showCalendar(text_[i]);
        });
    boxes_->onKey(Qt::Key_F1, [this] { RunSalesEnquiry(); });
    boxes_->onKey(Qt::Key_F8, [this] { ClearEnquiryForm(); });
    boxes_->onKey(Qt::Key_Escape, [this] { CloseForm(); });
    options_[0]->setChecked(true);
}

void CustomerEnquiryWindow::focusRemembered()
{
    boxes_->focusBox(remembered_);
}

void CustomerEnquiryWindow::clickButton(int index)
{
    // The focus goes back to the box last left before the action runs; an action that chooses a
    // box of its own, such as clearing, still has the last word.
    focusRemembered();
    switch (index) {
    case 0: RunSalesEnquiry(); break;
    case 1: ClearEnquiryForm(); break;
    case 2: CloseForm(); break;
    default: break;
    }
}

int CustomerEnquiryWindow::gridRows() const
{
    // Counts the heading as a row and an empty grid as one blank row: no rows give 2, three rows
    // give 4.
    return std::max(1, model_->rowCount()) + 1;
}

PagedTableModel* CustomerEnquiryWindow::gridModel() const
{
    return model_;
}

// The numbers are positions in enquiryColumns(): 3 is the quantity, 5 the amount and 0 the product
// code. Moving a column there means changing them here.
int CustomerEnquiryWindow::sortColumn() const
{
    if (options_[1]->isChecked())
        return 3;
    if (options_[2]->isChecked())
        return 5;
    return 0;
}

namespace {

QVector<ListColumn> enquiryColumns()
{
    return {{QStringLiteral("รหัสสินค้า")},
            {QStringLiteral("ชื่อสินค้า")},
            {QStringLiteral("หน่วยนับ")},
            {QStringLiteral("จำนวน"), Qt::AlignRight},
            {QStringLiteral("ราคา/หน่วย"), Qt::AlignRight},
            {QStringLiteral("รวมเงิน"), Qt::AlignRight}};
}

} // namespace

void CustomerEnquiryWindow::InitEnquiryGrid()
{
    fillGrid({});
}

void CustomerEnquiryWindow::fillGrid(PageReader rows)
{
    // Comes before the reset, which makes the view read its headings again.
    model_->sortColumn = sortColumn();
    model_->reset(enquiryColumns(), std::move(rows));
    const int w = twips(kGridWidthTwips - 500);
    const std::array<double, 6> shares = {0.15, 0.45, 0.1, 0.1, 0.1, 0.1};
    // Widths can only be set once the reset has given the model its columns. The shares add up to
    // 1 over 12500 of the grid's 13000 twips, so the name column gets 0.45 of that, about 5625
    // twips.
    for (int c = 0; c < 6; ++c)
        grid_->setColumnWidth(c, int(w * shares[c]));
}

// The date boxes are only remembered here; their contents are checked when the enquiry runs. An
// unknown customer code clears the name, and a database failure leaves the name as it was.
void CustomerEnquiryWindow::Text_LostFocus(int index)
{
    remembered_ = index;
    if (index != 0)
        return;
    try {
        const auto c = sales_->customer(text_[0]->text());
        customerName_->setText(c ? c->name : QString());
    } catch (const DbError& e) {
        messenger_.critical(title(), e.userMessage());
    }
}

void CustomerEnquiryWindow::RunSalesEnquiry()
{
    // A date box that holds no date is refused; nothing is read.
    const auto from = state_.dateText.read(text_[1]->text());
    const auto to = state_.dateText.read(text_[2]->text());
    if (!from || !to) {
        messenger_.critical(QStringLiteral("ข้อมูลไม่ครบ"), QStringLiteral("วันที่ไม่ถูกต้อง กรุณาใส่วันที่ให้ถูกต้อง"));
        // When both dates are wrong, the first one gets the focus.
        boxes_->focusBox(!from ? 1 : 2);
        return;
    }
    grid_->hide();
    // Lets the hidden grid be repainted before the query blocks the window; user input is held
    // back so that a key press cannot start a second enquiry inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    label5_->setText(QStringLiteral("0.00"));
    // One customer is asked for only when the code is filled in and its name was found; otherwise
    // the empty optional passed below means every customer.
    const bool one = !text_[0]->text().isEmpty() && !customerName_->text().isEmpty();
    const EnquiryOrder order = options_[1]->isChecked()   ? EnquiryOrder::ByQuantity
                               : options_[2]->isChecked() ? EnquiryOrder::ByAmount
                                                          : EnquiryOrder::ByCode;
    EnquiryResult result;
    try {
        result = runSalesEnquiry(*db_, DateText::sortable(*from), DateText::sortable(*to),
                                 one ? std::optional<QString>(text_[0]->text()) : std::nullopt, order);
    } catch (const DbError& e) {
        // The grid was hidden above, so this early way out has to show it again; it still holds
        // the rows of the enquiry before.
        grid_->show();
        messenger_.critical(title(), e.userMessage());
        return;
    }
    // The total is a member and starts again from zero at each run. It has to be added up before
    // fillGrid, because the rows are moved into the pager there.
    total_ = Money();
    for (const EnquiryRow& r : result.rows)
        total_ += r.netAmount;
    fillGrid(pagesOf(std::move(result.rows), [](const EnquiryRow& r, int) {
        return ListRow{{r.productCode, r.name, r.unit, quantityText(r.netQuantity), r.averagePrice.toText(),
                        r.netAmount.toText()}};
    }));
    label5_->setText(total_.toText());
    grid_->show();
    label7_->setText(result.discount.toText());
    // A total of 1000.00 with a discount of 50.00 gives a net of 950.00.
    label9_->setText((total_ - result.discount).toText());
}

void CustomerEnquiryWindow::ClearEnquiryForm()
{
    text_[0]->clear();
    for (QLabel* l : {customerName_, label5_, label7_, label9_})
        l->clear();
    text_[1]->setText(state_.dateText.date(clock_.today()));
    text_[2]->setText(state_.dateText.date(clock_.today()));
    // The order is reset before the grid, since emptying the grid reads it to choose the
    // highlighted heading.
    options_[0]->setChecked(true);
    InitEnquiryGrid();
    boxes_->focusBox(0);
}

void CustomerEnquiryWindow::CloseForm()
{
    close();
}

} // namespace qv
