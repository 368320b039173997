/*
 * Keeps the prices quoted to a customer, one product at a time, and prints them as a quotation.
 * Leaving the customer box lists that customer's quotes; leaving the product box fills in the
 * normal price and any quote already stored. Saving and deleting go through Quotations, which puts
 * its questions to the user through a callback, and afterwards the list is read again. The price
 * box drives the difference label through its change signal, so the order in which boxes and
 * labels are cleared matters. fillPosition_ is shared by the two methods that reset and fill the
 * grid.
 */
#include "sales/ui/QuotationWindow.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/db/Db.h"
#include "core/report/ReportRun.h"
#include "core/report/ScratchLock.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "masterdata/ListFormat.h"
#include "sales/Quotation.h"
#include "core/TypedNumber.h"
#include "core/ui/ColumnBoxes.h"
#include "sales/SalesDocumentRows.h"
#include "sales/SalesStore.h"
#include "sales/ui/SalesWidgets.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

using namespace salesui;

namespace {

constexpr int kGridHeightTwips = 6200;
constexpr int kGridWidthTwips = 11000;
const QString kIncomplete = QStringLiteral("ข้อมูลไม่ครบ");

} // namespace

QuotationWindow::QuotationWindow(AppState& state, Messenger& messenger, std::unique_ptr<Db> db, SalesHooks hooks,
                                 SalesWindowSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state), messenger_(messenger), db_(std::move(db)), sales_(std::make_unique<SalesStore>(*db_)),
      quotes_(std::make_unique<Quotations>(*db_)), hooks_(std::move(hooks)), setup_(std::move(setup)),
      clock_(setup_.clock ? *setup_.clock : Clock::system())
{
    // Without a folder in the setup, the application's own folder is used; PrintQuotation hands it
    // to the print.
    if (setup_.programFolder.isEmpty())
        setup_.programFolder = QCoreApplication::applicationDirPath();
    build();
    widths_ = ColumnWidths::read(*db_);
    // The limits are put on the text boxes, so this has to follow build().
    limitToColumns(widths_, columnBoxes());
    paintFrame(grid_, Qt::white);
    InitQuotationGrid();
    remembered_ = 0;
}

QuotationWindow::~QuotationWindow() = default;

QString QuotationWindow::title() const
{
    return state_.appTitle;
}

void QuotationWindow::build()
{
    setWindowTitle(QStringLiteral("ใบเสนอราคาลูกค้า (ประวัติราคา)"));
    setFixedSize(twips(11600), twips(9300));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 4);
    auto* heading = new QLabel(QStringLiteral("ใบเสนอราคาลูกค้า (ประวัติราคา)"), this);
    setFontSize(heading, 16);
    outer->addWidget(heading);

    auto* form = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        text_[i] = new QLineEdit(this);
        text_[i]->setObjectName(QStringLiteral("Text%1").arg(i));
    }
    // Label 0 is the customer's name, 1 the product's name, 2 its unit, 3 the normal price and 4
    // the difference; the two names get the wider labels.
    for (int i = 0; i < 5; ++i)
        labels_[i] = valueLabel(this, i < 2 ? 220 : 80);
    form->addWidget(new QLabel(QStringLiteral("ลูกค้า/ลูกหนี้ : "), this), 0, 0);
    form->addWidget(text_[0], 0, 1);
    form->addWidget(labels_[0], 0, 2, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("รหัสสินค้า : "), this), 1, 0);
    form->addWidget(text_[1], 1, 1);
    form->addWidget(labels_[1], 1, 2, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("หน่วยนับ : "), this), 2, 0);
    form->addWidget(labels_[2], 2, 1);
    form->addWidget(new QLabel(QStringLiteral("ราคาเสนอ : "), this), 3, 0);
    form->addWidget(text_[2], 3, 1);
    form->addWidget(new QLabel(QStringLiteral("ราคาปกติ : "), this), 3, 2);
    form->addWidget(labels_[3], 3, 3);
    form->addWidget(new QLabel(QStringLiteral("ส่วนต่าง : "), this), 4, 2);
    form->addWidget(labels_[4], 4, 3);
    outer->addLayout(form);

    grid_ = listGrid(this);
    outer->addWidget(grid_);

    auto* row = new QHBoxLayout;
    const QStringList captions = {QStringLiteral("F12 - พิมพ์ใบเสนอราคา"), QStringLiteral("F2 - บันทึก"),
                                  QStringLiteral("F6 - ลบ"), QStringLiteral("F8 - ยกเลิก"), QStringLiteral("ESC - จบ")};
    for (int i = 0; i < 5; ++i) {
        buttons_[i] = new QPushButton(captions.at(i), this);
        buttons_[i]->setObjectName(QStringLiteral("CommandLine%1").arg(i));
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { clickButton(i); });
        row->addWidget(buttons_[i]);
    }
    outer->addLayout(row);

    boxes_ = new InputBoxes(this);
    for (int i = 0; i < 3; ++i) {
        // Stays empty for the price box, which has nothing to pick from.
        std::function<void()> pick;
        if (i < 2)
            pick = [this, i] {
                const auto& hook = i == 0 ? hooks_.pickCustomer : hooks_.findProduct;
                const QString code = hook ? hook(this) : QString();
                // An empty code means that nothing was picked, or that no hook is set; the box
                // then keeps its text. A picked code is looked up by hand, because setting the
                // text does not count as leaving the box.
                if (!code.isEmpty()) {
                    text_[i]->setText(code);
                    Text_LostFocus(i);
                }
                focusRemembered();
            };
        boxes_->add(text_[i], [this, i] { Text_LostFocus(i); }, pick);
    }
    // The signal is also emitted when the code changes the text, so the difference follows
    // looked-up prices as well as typed ones. It does not see a change of the normal price label,
    // which is why Text_LostFocus also calls showDifference itself.
    connect(text_[2], &QLineEdit::textChanged, this, [this] { showDifference(); });
    boxes_->onKey(Qt::Key_F2, [this] { SaveQuotedPrice(); });
    boxes_->onKey(Qt::Key_F6, [this] { DeleteQuotedPrice(); });
    boxes_->onKey(Qt::Key_F8, [this] { ClearQuotationForm(); });
    boxes_->onKey(Qt::Key_F12, [this] { PrintQuotation(); });
    boxes_->onKey(Qt::Key_Escape, [this] { CloseForm(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { GridDoubleClick(r); });
}

void QuotationWindow::focusBox(int index)
{
    // Any index outside the three boxes is ignored.
    if (index >= 0 && index < 3)
        boxes_->focusBox(index);
}

void QuotationWindow::focusRemembered()
{
    focusBox(remembered_);
}

void QuotationWindow::clickButton(int index)
{
    focusRemembered();
    // The indexes follow the order of the button captions in build(), so moving a caption means
    // moving its case.
    switch (index) {
    case 0: PrintQuotation(); break;
    case 1: SaveQuotedPrice(); break;
    case 2: DeleteQuotedPrice(); break;
    case 3: ClearQuotationForm(); break;
    case 4: CloseForm(); break;
    default: break;
    }
}

int QuotationWindow::gridRows() const
{
    // Adds the heading to the table's rows. The table keeps one blank row when there are no
    // quotes, so an empty list counts as 2, the same as a single quote.
    return grid_->rowCount() + 1;
}

void QuotationWindow::showDifference()
{
    // Normal price less quoted price: 100 against 90 gives 10, and a quote above the normal price
    // gives a negative difference.
    labels_[4]->setText(listfmt::plain((typedMoney(labels_[3]->text()) - typedMoney(text_[2]->text())).toDouble()));
}

void QuotationWindow::InitQuotationGrid()
{
    // Clearing a table widget removes its headings along with the cells, so they are set again
    // below.
    grid_->clear();
    grid_->setColumnCount(4);
    // One blank row remains, and the first quote is written into it.
    grid_->setRowCount(1);
    setHeadings(grid_, {QStringLiteral("รหัสสินค้า"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("หน่วยนับ"),
                        QStringLiteral("ราคาขาย")});
    setFontSize(grid_, 11);
    sizeListGrid(grid_, kGridHeightTwips, kGridWidthTwips, 19);
    const int w = twips(kGridWidthTwips);
    grid_->setColumnWidth(0, int(w * 0.2));
    grid_->setColumnWidth(1, int(w * 0.5));
    grid_->setColumnWidth(2, int(w * 0.15));
    grid_->setColumnWidth(3, int(w * 0.15) - twips(15));
    fitColumnsToViewport(grid_, 1);
    // Rows are counted from 1 here, so 1 stands for table row 0.
    fillPosition_ = 1;
}

void QuotationWindow::Text_LostFocus(int index)
{
    remembered_ = index;
    try {
        if (index == 0) {
            const auto c = sales_->customer(text_[0]->text());
            labels_[0]->setText(c ? c->name : QString());
            // The quotes belong to the customer, so the list is read again each time this box is
            // left, also when the code is unknown.
            FillQuotedPriceGrid();
        } else if (index == 1) {
            if (const auto p = sales_->findProduct(text_[1]->text())) {
                // The text may have been a PLU; putting the product's code in its place makes the
                // quote look-up below and a later save use the code.
                text_[1]->setText(p->code);
                labels_[1]->setText(p->name);
                labels_[2]->setText(p->unit);
                labels_[3]->setText(listfmt::plain(p->prices[0]));
                // The normal price is the starting offer, and a stored quote replaces it below.
                // With a normal price of 100 and a quote of 90, the box ends at 90 and the
                // difference at 10.
                text_[2]->setText(listfmt::plain(p->prices[0]));
            } else {
                for (int i : {1, 2, 3})
                    labels_[i]->clear();
                text_[2]->clear();
            }
            // Runs after the box has been normalised to the product's code, as quotes are looked
            // up by that code.
            if (const auto quoted = sales_->quotedPrice(text_[0]->text(), text_[1]->text()))
                text_[2]->setText(listfmt::plain(quoted->toDouble()));
            showDifference();
        }
    } catch (const DbError& e) {
        messenger_.critical(title(), e.userMessage());
    }
}

void QuotationWindow::FillQuotedPriceGrid()
{
    grid_->hide();
    // Repaints the window while the grid is hidden, without letting keys or clicks in while the
    // list is half built.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    InitQuotationGrid();
    std::vector<QuotedPrice> rows;
    try {
        rows = quotes_->list(text_[0]->text());
    } catch (const DbError& e) {
        // The failure is handled here and not passed on, so the method still reaches the end and
        // shows the grid again, with its blank row.
        messenger_.critical(title(), e.userMessage());
    }
    for (const QuotedPrice& q : rows) {
        // The first quote uses the row left by InitQuotationGrid; from the second on the table
        // grows by one row each. At position 2 the row count becomes 2 and table row 1 is filled.
        if (fillPosition_ > 1)
            grid_->setRowCount(fillPosition_);
        const int row = fillPosition_ - 1;
        setCell(grid_, row, 0, q.productCode, Qt::AlignLeft);
        setCell(grid_, row, 1, q.name, Qt::AlignLeft);
        setCell(grid_, row, 2, q.unit, Qt::AlignHCenter);
        setCell(grid_, row, 3, q.price.toText(), Qt::AlignRight);
        ++fillPosition_;
    }
    const int w = twips(kGridWidthTwips);
    // Up to 19 quotes, which make 20 rows with the heading, the name column takes half the width;
    // from the 20th quote on it gives up 300 twips.
    grid_->setColumnWidth(1, gridRows() <= 20 ? w / 2 : w / 2 - twips(300));
    fitColumnsToViewport(grid_, 1, gridRows() > 20);
    grid_->show();
}

// Stops at the first problem, reports it and, for the three checks below, moves to the box
// concerned.
bool QuotationWindow::checked()
{
    if (!boxesFitColumns(widths_, state_.dateText, columnBoxes(), messenger_))
        return false;
    // The label is filled only by a successful look-up, so an empty one means that the code was
    // not found, even if something was typed.
    if (text_[0]->text().isEmpty() || labels_[0]->text().isEmpty()) {
        messenger_.critical(kIncomplete, QStringLiteral("กรุณาใส่ข้อมูลรหัสลูกค้า"));
        focusBox(0);
        return false;
    }
    if (text_[1]->text().isEmpty() || labels_[1]->text().isEmpty()) {
        messenger_.critical(kIncomplete, QStringLiteral("กรุณาใส่ข้อมูลรหัสสินค้า"));
        focusBox(1);
        return false;
    }
    // The comparison is in hundredths, so zero and negative prices are refused and 0.01 is the
    // smallest that passes.
    if (typedMoney(text_[2]->text()).satang() <= 0) {
        messenger_.critical(kIncomplete, QStringLiteral("กรุณาใส่ราคา/หน่วยที่เสนอให้ลูกค้ารายนี้"));
        focusBox(2);
        return false;
    }
    return true;
}

// The one mapping of boxes to table columns, used both for the limits set at construction and for
// the check before a save, so the two cannot drift apart.
QList<ColumnBox> QuotationWindow::columnBoxes() const
{
    const QString table = QStringLiteral("cuscosthistory");
    return {{text_[0], QStringLiteral("ลูกค้า/ลูกหนี้"), table, QStringLiteral("CusCode")},
            {text_[1], QStringLiteral("รหัสสินค้า"), table, QStringLiteral("productCode")},
            {text_[2], QStringLiteral("ราคาเสนอ"), table, QStringLiteral("Price"), ColumnBox::Number}};
}

void QuotationWindow::SaveQuotedPrice()
{
    if (!checked())
        return;
    QuoteValues v;
    v.customerCode = text_[0]->text();
    v.productCode = text_[1]->text();
    v.price = typedMoney(text_[2]->text());
    // The normal price is read back from its label, so the saved difference is based on the figure
    // the user was looking at.
    v.normalPrice = typedMoney(labels_[3]->text());
    v.difference = v.normalPrice - v.price;
    Quotations::Outcome done;
    try {
        done = quotes_->save(v, [this](const QString& t, const QString& q) { return messenger_.ask(t, q); });
    } catch (const DbError& e) {
        // Returning here keeps the typed values in the boxes, ready for another attempt.
        messenger_.critical(title(), QStringLiteral("บันทึกราคาเสนอไม่สำเร็จ ข้อมูลยังเป็นเหมือนเดิม\n") + e.userMessage());
        return;
    }
    switch (done) {
    case Quotations::Outcome::Inserted:
        FillQuotedPriceGrid();
        // The customer stays and the focus moves to the product box, ready for the next product.
        ClearQuotedLine();
        break;
    case Quotations::Outcome::Updated:
        ClearQuotedLine();
        FillQuotedPriceGrid();
        break;
    default:
        // Nothing was stored, so the typed line is left in place.
        focusRemembered();
        break;
    }
}

void QuotationWindow::UpdateQuotedPrice()
{
    // A stored pair: the save asks before it changes the pair's rows.
    SaveQuotedPrice();
}

void QuotationWindow::DeleteQuotedPrice()
{
    Quotations::Outcome done;
    try {
        // The codes go in as they stand, without the checks made for a save, because a deletion
        // needs no price.
        done = quotes_->remove(text_[0]->text(), text_[1]->text(),
                               [this](const QString& t, const QString& q) { return messenger_.ask(t, q); });
    } catch (const DbError& e) {
        messenger_.critical(title(), QStringLiteral("ลบราคาเสนอไม่สำเร็จ ข้อมูลยังเป็นเหมือนเดิม\n") + e.userMessage());
        return;
    }
    // Any outcome other than a deletion leaves both the line and the list as they were.
    if (done != Quotations::Outcome::Deleted) {
        focusRemembered();
        return;
    }
    ClearQuotedLine();
    FillQuotedPriceGrid();
}

void QuotationWindow::ClearQuotedLine()
{
    text_[1]->clear();
    text_[2]->clear();
    // Comes after the boxes: emptying the price box triggers showDifference, which writes label 4
    // again. Label 0, the customer's name, is kept, hence the start at 1.
    for (int i = 1; i < 5; ++i)
        labels_[i]->clear();
    focusBox(1);
}

void QuotationWindow::ClearQuotationForm()
{
    for (QLineEdit* t : text_)
        t->clear();
    // The labels are cleared after the boxes for the same reason as in ClearQuotedLine.
    for (QLabel* l : labels_)
        l->clear();
    InitQuotationGrid();
    focusBox(0);
}

void QuotationWindow::GridDoubleClick(int row)
{
    const QTableWidgetItem* code = grid_->item(row, 0);
    // The blank row of an empty list has no item or an empty one, and a double click on it does
    // nothing.
    if (!code || code->text().isEmpty())
        return;
    text_[1]->setText(code->text());
    // Loads the product and its quote as if the code had been typed, and sets the remembered box
    // to 1, so the focus then goes to the product box.
    Text_LostFocus(1);
    focusRemembered();
}

void QuotationWindow::PrintQuotation()
{
    // A failure in any step inside comes back as a value and is reported once, below.
    const auto failure = report::guardReportRun([&] {
        QuotationPrint print(*db_, state_, clock_, setup_.programFolder);
        // Taken before prepare() and held until the lambda ends, so it also covers the report run
        // that follows. The print object has to come first because it supplies the table's name.
        const report::ScratchLock lock(*db_, state_.dbName, print.scratchTable());
        const report::ReportRequest request = print.prepare(text_[0]->text());
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Without a hook the request is still prepared, but no report is run.
        if (hooks_.runReport)
            hooks_.runReport(request);
    });
    if (failure)
        messenger_.critical(title(), failure->message());
}

void QuotationWindow::CloseForm()
{
    close();
}

} // namespace qv
