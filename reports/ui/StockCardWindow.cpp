/*
 * Shows one product's movements between two dates and prints them. load() must succeed first: it
 * makes the store, and without one the lookup, the show and the print return at once. A change of
 * the code box fills the product's details, F1 reads the dates and lays the movements into the
 * grid, and F6 hands the same inputs to the store's print. Buttons and keys share the handlers
 * registered in `inputs_`. Database errors end in a message, and the window stays usable.
 */
#include "reports/ui/StockCardWindow.h"

#include "core/db/Db.h"
#include "core/report/ReportRun.h"
#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowHelpers.h"
#include "masterdata/ui/ListViews.h"
#include "masterdata/ui/ProductFinderDialog.h"
#include "reports/StockCardStore.h"

#include <QCoreApplication>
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

namespace {

const char* const kHeaders[7] = {"วันที่", "เอกสารเลขที่", "รายการ", "ยอดยกมา", "ยอดรับ", "ยอดจ่าย", "ยอดยกไป"};
constexpr int kWidths[7] = {2000, 1200, 3800, 1000, 1000, 1000, 1000};
// The low byte is red, so 0xC0C0FF is red 255, green 192, blue 192: a light pink.
const QColor kWarningColour = bgrColour(0xC0C0FF);
const QColor kRed = bgrColour(0xFF);

// The marks of a movement's row.
enum RowFlag { Negative = 1, Mismatch = 2 };

} // namespace

// The movements, read into cells only as they are shown. The balance of the
// newest movement that does not match the stock on hand has the warning's
// colour; a balance below 0 is red; both bold.
class StockCardWindow::GridModel : public PagedTableModel {
public:
    using PagedTableModel::PagedTableModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Column 6 is the closing balance, the only cell that is marked; the others get 0 and take
        // the base model's look.
        const int marks = index.isValid() && index.column() == 6 ? rowFlags(index.row()) : 0;
        if (marks != 0) {
            if (role == Qt::FontRole) {
                QFont bold = tahoma(8);
                bold.setBold(true);
                return bold;
            }
            if (role == Qt::BackgroundRole && (marks & Mismatch))
                return QBrush(kWarningColour);
            // On the warning's colour the text is black even when that balance is below 0; red is
            // for the other negative rows.
            if (role == Qt::ForegroundRole)
                return QBrush((marks & Mismatch) ? QColor(Qt::black) : kRed);
        }
        return PagedTableModel::data(index, role);
    }
};

StockCardWindow::StockCardWindow(AppState& state, Messenger& messenger, QWidget* parent, const Clock& clock)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      state_(state), messenger_(messenger), clock_(clock), programFolder_(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("FrmStockCard"));
    setWindowTitle(QStringLiteral("สต๊อกการ์ดสินค้า (STOCK CARD)"));
    setModal(true);
    setFont(tahoma(9.75));

    // Boxes 0 to 2 take input, 3 to 9 only show, and from 5 on they hold figures, hence the right
    // alignment.
    for (int i = 0; i < 10; ++i) {
        boxes_[i] = new QLineEdit(this);
        boxes_[i]->setObjectName(QStringLiteral("Text%1").arg(i));
        if (i >= 3) {
            boxes_[i]->setReadOnly(true);
            if (i >= 5)
                boxes_[i]->setAlignment(Qt::AlignRight);
        }
    }
    auto caption = [this](const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto* frame = new QGroupBox(QStringLiteral("เงื่อนไขการแสดงข้อมูล"), this);
    auto* g = new QGridLayout(frame);
    g->addWidget(caption("จากวันที่ : "), 0, 0);
    g->addWidget(boxes_[0], 0, 1);
    g->addWidget(caption("ถึงวันที่ : "), 0, 2);
    g->addWidget(boxes_[1], 0, 3);
    g->addWidget(caption("รหัสสินค้า : "), 1, 0);
    g->addWidget(boxes_[2], 1, 1);
    g->addWidget(boxes_[3], 1, 2, 1, 4);
    g->addWidget(caption("หน่วยนับ : "), 2, 0);
    g->addWidget(boxes_[4], 2, 1);
    g->addWidget(caption("ราคาทุน : "), 2, 2);
    g->addWidget(boxes_[5], 2, 3);
    g->addWidget(caption("ยอดคงเหลือ : "), 2, 4);
    g->addWidget(boxes_[6], 2, 5);
    g->addWidget(caption("รวมรับ : "), 3, 0);
    g->addWidget(boxes_[7], 3, 1);
    g->addWidget(caption("รวมจ่าย : "), 3, 2);
    g->addWidget(boxes_[8], 3, 3);
    g->addWidget(caption("จุดสั่งซื้อ : "), 3, 4);
    g->addWidget(boxes_[9], 3, 5);

    warning_ = new QFrame(this);
    warning_->setObjectName(QStringLiteral("FrameWarning"));
    // The selector names the frame because a QLabel is a QFrame too: a plain QFrame rule would
    // also style the text inside.
    warning_->setStyleSheet(QStringLiteral("QFrame#FrameWarning { background-color: %1; border: 1px solid %2; }")
                                .arg(kWarningColour.name(), kRed.name()));
    auto* warningText = new QLabel(QStringLiteral("สินค้าคงเหลือไม่ตรงกับ STOCK CARD"), warning_);
    warningText->setFont(tahoma(12.75));
    warningText->setAlignment(Qt::AlignCenter);
    warningText->setStyleSheet(QStringLiteral("border: none;"));
    (new QHBoxLayout(warning_))->addWidget(warningText);
    warning_->hide();

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setFont(tahoma(8));
    // The grid is the model's parent and deletes it.
    model_ = new GridModel(grid_);
    grid_->setModel(model_);
    // The seven widths add up to 11000 twips. They are converted one by one, as layOutGrid does,
    // so rounding gives the same total; 24 pixels are added beyond the columns.
    int width = 0;
    for (int w : kWidths)
        width += twips(w);
    grid_->setMinimumSize(width + 24, twips(4500));

    const char* const captions[3] = {"F1 - แสดงข้อมูล", "ESC - ปิด", "F6 - พิมพ์รายงาน"};
    const int keys[3] = {Qt::Key_F1, Qt::Key_Escape, Qt::Key_F6};
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        buttons_[i]->setObjectName(QStringLiteral("CommandLine%1").arg(i));
        buttons_[i]->setMinimumSize(twips(1800), twips(600));
        const int key = keys[i];
        // `inputs_` is still null here. The lambda captures `this` and reads the member at the
        // click, by when the constructor has set it.
        connect(buttons_[i], &QPushButton::clicked, this, [this, key] { inputs_->trigger(key); });
        buttonRow->addWidget(buttons_[i]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(warning_);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttonRow);
    // Keeps the window at its layout's size hint, so it grows and shrinks as the warning is shown
    // and hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    inputs_ = new InputBoxes(this);
    for (int i = 0; i < 10; ++i)
        inputs_->add(boxes_[i], {}, i == 2 || i == 3 ? std::function<void()>([this] { pickProduct(); })
                                                     : std::function<void()>());
    inputs_->setTabOrder({grid_, buttons_[0], buttons_[1], buttons_[2]});
    // After a bad date the focus must stay on the box that bounds() chose, so the code box takes
    // it only on true.
    inputs_->onKey(Qt::Key_F1, [this] {
        if (showStockCard())
            boxes_[2]->setFocus();
    });
    inputs_->onKey(Qt::Key_F6, [this] { printStockCard(); });
    inputs_->onKey(Qt::Key_Escape, [this] { reject(); });
    // textChanged also fires for setText, so a code set by the finder or by the stock card opener
    // loads its product just as typing does.
    connect(boxes_[2], &QLineEdit::textChanged, this, [this] { loadProduct(); });

    finder = [this] { return findProduct(this, state_, messenger_); };
    runner_ = engineRunner(state_, messenger_, clock_);
}

// Defined here, where Db and StockCardStore are complete types, as their unique_ptr members need.
// Members go in reverse order, so the store is destroyed before the connection it was built on.
StockCardWindow::~StockCardWindow() = default;

bool StockCardWindow::load()
{
    try {
        db_ = Db::open(state_.connectionString);
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
        return false;
    }
    store_ = std::make_unique<StockCardStore>(*db_);
    const QDate today = clock_.today();
    // On 31 March the range starts as 1 March to 31 March.
    boxes_[0]->setText(state_.dateText.date(today.addDays(-30)));
    boxes_[1]->setText(state_.dateText.date(today));
    layOutGrid({});
    warning_->hide();
    return true;
}

// Runs at every keystroke, so a half-typed code is a normal case: no product simply empties the
// boxes. A database error leaves `p` empty and does the same after its message. Boxes 7 and 8 are
// not touched, as their totals belong to the last show.
void StockCardWindow::loadProduct()
{
    if (!store_)
        return;
    std::optional<StockCardStore::Product> p;
    try {
        p = store_->product(boxes_[2]->text());
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
    }
    boxes_[3]->setText(p ? p->name : QString());
    boxes_[4]->setText(p ? p->unit : QString());
    boxes_[5]->setText(p ? p->cost : QString());
    boxes_[6]->setText(p ? p->qty : QString());
    boxes_[9]->setText(p ? p->minQty : QString());
}

// Not inline in the header, where GridModel is only declared and its conversion to the base class
// is unknown.
PagedTableModel* StockCardWindow::gridModel() const
{
    return model_;
}

void StockCardWindow::layOutGrid(PageReader rows)
{
    QVector<ListColumn> columns;
    for (int c = 0; c < 7; ++c)
        columns.append({QString::fromUtf8(kHeaders[c]), c >= 3 ? Qt::AlignRight : Qt::AlignLeft});
    // The reset comes before the widths, because a width can only be set on a column that exists.
    model_->reset(columns, std::move(rows));
    for (int c = 0; c < 7; ++c)
        grid_->setColumnWidth(c, twips(kWidths[c]));
}

// Stops at the first box that holds no date and selects its text, ready to be typed over. 5 March
// 2024 becomes "20240305", a form in which text order is date order.
std::optional<std::pair<QString, QString>> StockCardWindow::bounds()
{
    QString b[2];
    for (int i = 0; i < 2; ++i) {
        const auto date = state_.dateText.read(boxes_[i]->text());
        if (!date) {
            messenger_.warn(QStringLiteral("ข้อมูลไม่ถูกต้อง"),
                            QStringLiteral("กรุณาใส่วันที่ให้ถูกต้อง (%1)").arg(state_.dateText.pattern()));
            boxes_[i]->setFocus();
            boxes_[i]->selectAll();
            return std::nullopt;
        }
        b[i] = DateText::sortable(*date);
    }
    return std::make_pair(b[0], b[1]);
}

bool StockCardWindow::showStockCard()
{
    if (!store_)
        return false;
    const auto range = bounds();
    if (!range)
        return false; // the date box has the focus
    StockCardStore::Show shown;
    try {
        shown = store_->show(boxes_[2]->text(), range->first, range->second);
    } catch (const DbError& e) {
        // Empties the grid so that the previous product's movements do not stand under the new
        // code. The result is still true, since the dates were good and the focus may go to the
        // code box.
        layOutGrid({});
        messenger_.critical(databaseErrorTitle(), e.userMessage());
        return true;
    }
    // Copied into the reader because pages are read while the grid is scrolled, when `shown` no
    // longer exists.
    const bool mismatch = shown.mismatch;
    // Row 0 is the newest movement. With a mismatch it gets that mark even if its balance is
    // negative; any other row is marked only when negative.
    layOutGrid(pagesOf(shown.rows, [mismatch](const StockCardStore::Movement& m, int row) {
        ListRow r{m.cells};
        if (row == 0 && mismatch)
            r.flags = Mismatch;
        else if (m.negative)
            r.flags = Negative;
        return r;
    }));
    // Only a range with movements checks the stock on hand; an empty range
    // leaves the warning as the previous show left it.
    if (!shown.rows.empty())
        warning_->setVisible(shown.mismatch);
    boxes_[7]->setText(shown.totalIn);
    boxes_[8]->setText(shown.totalOut);
    return true;
}

// Prints what the boxes hold now, not what the grid shows, so F1 need not come first. The store
// gets each date twice: as typed and as a sortable bound.
void StockCardWindow::printStockCard()
{
    if (!store_)
        return;
    const auto range = bounds();
    if (!range)
        return;
    const StockCardStore::PrintInputs in{boxes_[0]->text(), boxes_[1]->text(), range->first, range->second,
                                         boxes_[2]->text(), boxes_[3]->text(), boxes_[4]->text()};
    // Declared outside the block so that the busy state has ended before the message opens.
    std::optional<report::ReportError> failure;
    {
        const BusyWindow busy(this);
        failure = report::guardReportRun([&] { store_->print(state_, in, programFolder_, runner_); });
    }
    if (failure)
        messenger_.critical(state_.appTitle, failure->message());
}

void StockCardWindow::pickProduct()
{
    // No code from the finder leaves the box as it was. Picking the code already there changes no
    // text, so nothing is loaded again.
    if (const auto code = finder())
        boxes_[2]->setText(*code); // loads the product
    boxes_[2]->setFocus();
}

} // namespace qv
