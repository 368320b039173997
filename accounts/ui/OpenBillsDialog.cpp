/*
 * Shows one party's open documents in a modal list and hands back the one that was double-clicked.
 * showOpenBills puts the party's code and name into the shared scratch values, load opens a
 * connection of the dialog's own, and fill turns the query result into pages for the grid model. A
 * pick copies the row's cell texts into picked_ before the dialog closes; any other way out leaves
 * it empty. The column order set in fill is also relied on by the model's colouring and by pick.
 */
#include "accounts/ui/OpenBillsDialog.h"

#include "core/db/Db.h"
#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"
#include "masterdata/ui/ListViews.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Grid sizes are in twips and go through twips() before they reach a widget.
constexpr int kGridWidth = 14700;
constexpr int kGridHeight = 8220;
// Sets the row height and the grid height, and beyond this many rows space is kept for a scroll
// bar.
constexpr int kShownRows = 24;

// A bit stored in a row's flags by fill and tested by the model's data().
enum RowFlag { Overdue = 1 };

} // namespace

// The open documents, read into cells only as they are shown: a credit note
// in red, the due date of an overdue bill in red and larger; the headings
// centred in the list's heading font.
class OpenBillsDialog::GridModel : public PagedTableModel {
public:
    GridModel(QFont cellFont, QFont headingFont, QObject* parent)
        : PagedTableModel(parent), cellFont_(std::move(cellFont)), headingFont_(std::move(headingFont))
    {
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.isValid()) {
            // Column 3 is the due date. The overdue bit affects that cell alone, while a marked
            // row, a credit note, turns red in every column.
            const bool overdue = index.column() == 3 && (rowFlags(index.row()) & Overdue);
            if (role == Qt::ForegroundRole && (overdue || isMarked(index.row())))
                return QBrush(bgrColour(0xFF));
            if (role == Qt::FontRole && overdue) {
                // Works on a copy, so the other cells keep the grid's 11 point font.
                QFont big = cellFont_;
                big.setPointSizeF(13);
                return big;
            }
        }
        return PagedTableModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::FontRole)
            return headingFont_;
        // Headings are centred whatever the column's own alignment is: the amounts are
        // right-aligned under a centred heading.
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return PagedTableModel::headerData(section, orientation, role);
    }

private:
    QFont cellFont_;
    QFont headingFont_;
};

// The window has no system frame, so the coloured strip built here carries the title and the close
// icon. Nothing is read from the database yet; that waits for load.
OpenBillsDialog::OpenBillsDialog(AppState& state, Messenger& messenger, Party party, QWidget* parent,
                                 const Clock& clock)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), state_(state), messenger_(messenger), party_(party),
      clock_(clock)
{
    setObjectName(party == Party::Customers ? QStringLiteral("FrmShowAr") : QStringLiteral("FrmShowAp"));
    setModal(true);
    setFixedSize(twips(14970), twips(8970));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    auto* strip = new QWidget(this);
    strip->setAutoFillBackground(true);
    QPalette sp = strip->palette();
    sp.setColor(QPalette::Window, QColor(0, 51, 102));
    strip->setPalette(sp);
    auto* stripLayout = new QHBoxLayout(strip);
    title_ = new QLabel(strip);
    title_->setObjectName(QStringLiteral("Label1"));
    title_->setFont(tahoma(14.25, true));
    QPalette tp = title_->palette();
    // Colours are blue, green, red: 0x0000FF00 gives a green title for customers, 0x0000FFFF a
    // yellow one for vendors.
    tp.setColor(QPalette::WindowText, party == Party::Customers ? bgrColour(0x0000FF00) : bgrColour(0x0000FFFF));
    title_->setPalette(tp);
    auto* closeIcon = new QToolButton(strip);
    closeIcon->setObjectName(QStringLiteral("Label4"));
    closeIcon->setText(QStringLiteral("X"));
    closeIcon->setCursor(Qt::PointingHandCursor);
    closeIcon->setFocusPolicy(Qt::NoFocus);
    connect(closeIcon, &QToolButton::clicked, this, &QDialog::reject);
    stripLayout->addWidget(title_, 1);
    stripLayout->addWidget(closeIcon);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setFont(tahoma(11));
    setUpRowGrid(grid_);
    grid_->setFixedWidth(twips(kGridWidth));
    // The grid has the keyboard focus while the list is used, so its keys must be caught here
    // before the table view acts on them.
    grid_->installEventFilter(this);
    // Takes the cell font from the grid, so the grid's font has to be set before this line.
    model_ = new GridModel(grid_->font(), party == Party::Customers ? tahoma(11, true) : tahoma(14), grid_);
    grid_->setModel(model_);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& at) { pick(at.row()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strip);
    layout->addWidget(grid_, 1, Qt::AlignHCenter);
}

// Defined here because the header only declares Db and GridModel, and the unique_ptr needs the
// complete Db to delete it.
OpenBillsDialog::~OpenBillsDialog() = default;

bool OpenBillsDialog::load()
{
    try {
        db_ = Db::open(state_.connectionString);
        fill();
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
        return false;
    }
    return true;
}

void OpenBillsDialog::fill()
{
    // Entries 1 and 2 must have been set before load; showOpenBills does so.
    const QString code = state_.scratchValue[1].toString();
    const QString name = state_.scratchValue[2].toString();
    title_->setText(QStringLiteral("ข้อมูลบิลค้างชำระทั้งหมด (") + code + QLatin1Char(' ') + name + QLatin1Char(')'));

    // The receipt-bill mode matters to customers only; the vendors' query does not take it.
    const std::vector<OpenItem> items =
        party_ == Party::Customers
            ? fillOpenReceivables(*db_, code, state_.receiptBillMode, clock_.today(), state_.dateText)
            : fillOpenPayables(*db_, code, clock_.today(), state_.dateText);

    // An empty list still shows one empty row.
    const int rows = std::max<int>(1, int(items.size()));
    // With no items, one default OpenItem stands in and gives the blank row. The cells must keep
    // the order of the headings: number, date, amount, due date, type.
    model_->reset({{QStringLiteral("บิลเลขที่")},
                   {QStringLiteral("วันที่บิล")},
                   {QStringLiteral("จำนวนเงิน"), Qt::AlignRight},
                   {QStringLiteral("ครบกำหนด"), Qt::AlignHCenter},
                   {QStringLiteral("ประเภท"), Qt::AlignHCenter}},
                  pagesOf(items.empty() ? std::vector<OpenItem>(1) : items, [](const OpenItem& item, int) {
                      ListRow r{{item.number, item.date, item.amountText, item.due, item.typeText}, item.creditNote};
                      r.flags = item.overdue ? Overdue : 0;
                      return r;
                  }));
    grid_->horizontalHeader()->setFixedHeight(twips(500));
    // Rounds down to a multiple of 15 twips, one pixel at 96 dpi. The steps are (8220 - 500) / 24
    // = 321, 321 / 15 = 21, 21 * 15 = 315, so the grid becomes 315 * 24 + 515 = 8075 twips high.
    const int rowHeight = (kGridHeight - 500) / kShownRows / 15 * 15;
    grid_->verticalHeader()->setDefaultSectionSize(twips(rowHeight));
    grid_->setFixedHeight(twips(rowHeight * kShownRows + 515));

    // The shares add up to 1. Of 14700 twips the three 0.2 columns get 2940 each, the amount 3675
    // and the type 2205 - 15 = 2190; a list of 25 rows or more cuts the amount to 3375.
    const double shares[5] = {0.2, 0.2, 0.25, 0.2, 0.15};
    for (int c = 0; c < 5; ++c) {
        int width = int(kGridWidth * shares[c]);
        if (c == 4)
            width -= 15;
        // Room for the scroll bar once more than the shown rows are listed.
        if (c == 2 && rows + 1 > kShownRows + 1)
            width -= 300;
        grid_->setColumnWidth(c, twips(width));
    }
    fitColumnsToViewport(grid_, 2, rows > kShownRows);
    grid_->setCurrentIndex(model_->index(0, 0));
}

PagedTableModel* OpenBillsDialog::gridModel() const
{
    return model_;
}

void OpenBillsDialog::pick(int row)
{
    // An invalid model index has row -1, which ends here.
    if (row < 0 || row >= model_->rowCount())
        return;
    auto cell = [&](int c) { return model_->cell(row, c); };
    // Must be filled before accept, since the caller looks at picked_ and not at the dialog's
    // result code.
    picked_ = pickedBill(cell(0), cell(1), cell(2), cell(3), cell(4));
    accept();
}

bool OpenBillsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the key from reaching the table, so the arrows and Enter do nothing
    // either; Esc has to be turned into reject here for the same reason.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape)
            reject();
        return true; // no other key does anything in the list
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<PickedBill> showOpenBills(QWidget* parent, AppState& state, Messenger& messenger,
                                        OpenBillsDialog::Party party, const QString& code, const QString& name)
{
    // fill reads these entries, so they are written before load. They stay in the shared state
    // after the list closes.
    state.scratchValue[1] = code;
    state.scratchValue[2] = name;
    OpenBillsDialog dialog(state, messenger, party, parent);
    // load has already shown the message, so a failure looks to the caller like a list closed
    // without a pick.
    if (!dialog.load())
        return std::nullopt;
    dialog.exec();
    // The pick is copied into the return value before the local dialog is destroyed.
    return dialog.picked();
}

} // namespace qv
