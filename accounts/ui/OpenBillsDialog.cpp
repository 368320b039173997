#include "accounts/ui/OpenBillsDialog.h"

#include "core/db/Db.h"
#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"
#include "masterdata/ui/ListViews.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kGridWidth = 14700;
constexpr int kGridHeight = 8220;
constexpr int kShownRows = 24;

} // namespace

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

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setFont(tahoma(11));
    setUpRowGrid(grid_);
    grid_->setFixedWidth(twips(kGridWidth));
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { pick(row); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strip);
    layout->addWidget(grid_, 1, Qt::AlignHCenter);
}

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
    const QString code = state_.scratchValue[1].toString();
    const QString name = state_.scratchValue[2].toString();
    title_->setText(QStringLiteral("ข้อมูลบิลค้างชำระทั้งหมด (") + code + QLatin1Char(' ') + name + QLatin1Char(')'));

    const std::vector<OpenItem> items =
        party_ == Party::Customers
            ? fillOpenReceivables(*db_, code, state_.receiptBillMode, clock_.today(), state_.dateText)
            : fillOpenPayables(*db_, code, clock_.today(), state_.dateText);

    grid_->clear();
    grid_->setColumnCount(5);
    grid_->setRowCount(std::max<int>(1, int(items.size())));
    const QStringList headers = {QStringLiteral("บิลเลขที่"), QStringLiteral("วันที่บิล"), QStringLiteral("จำนวนเงิน"),
                                 QStringLiteral("ครบกำหนด"), QStringLiteral("ประเภท")};
    grid_->setHorizontalHeaderLabels(headers);
    QFont headerFont = party_ == Party::Customers ? tahoma(11, true) : tahoma(14);
    grid_->horizontalHeader()->setFont(headerFont);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->horizontalHeader()->setFixedHeight(twips(500));
    const int rowHeight = (kGridHeight - 500) / kShownRows / 15 * 15;
    grid_->verticalHeader()->setDefaultSectionSize(twips(rowHeight));
    grid_->setFixedHeight(twips(rowHeight * kShownRows + 515));

    const Qt::Alignment aligns[5] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignHCenter};
    for (int r = 0; r < grid_->rowCount(); ++r)
        for (int c = 0; c < 5; ++c) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(aligns[c] | Qt::AlignVCenter);
            grid_->setItem(r, c, cell);
        }
    for (int r = 0; r < int(items.size()); ++r) {
        const OpenItem& item = items[size_t(r)];
        const QString cells[5] = {item.number, item.date, item.amountText, item.due, item.typeText};
        for (int c = 0; c < 5; ++c) {
            QTableWidgetItem* cell = grid_->item(r, c);
            cell->setText(cells[c]);
            if (item.creditNote)
                cell->setForeground(bgrColour(0xFF));
        }
        if (item.overdue) {
            grid_->item(r, 3)->setForeground(bgrColour(0xFF));
            QFont big = grid_->font();
            big.setPointSizeF(13);
            grid_->item(r, 3)->setFont(big);
        }
    }
    const double shares[5] = {0.2, 0.2, 0.25, 0.2, 0.15};
    for (int c = 0; c < 5; ++c) {
        int width = int(kGridWidth * shares[c]);
        if (c == 4)
            width -= 15;
        // Room for the scroll bar once more than the shown rows are listed.
        if (c == 2 && grid_->rowCount() + 1 > kShownRows + 1)
            width -= 300;
        grid_->setColumnWidth(c, twips(width));
    }
    fitColumnsToViewport(grid_, 2, grid_->rowCount() > kShownRows);
    grid_->setCurrentCell(0, 0);
}

void OpenBillsDialog::pick(int row)
{
    if (row < 0 || row >= grid_->rowCount())
        return;
    auto cell = [&](int c) { return grid_->item(row, c) ? grid_->item(row, c)->text() : QString(); };
    picked_ = pickedBill(cell(0), cell(1), cell(2), cell(3), cell(4));
    accept();
}

bool OpenBillsDialog::eventFilter(QObject* watched, QEvent* event)
{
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
    state.scratchValue[1] = code;
    state.scratchValue[2] = name;
    OpenBillsDialog dialog(state, messenger, party, parent);
    if (!dialog.load())
        return std::nullopt;
    dialog.exec();
    return dialog.picked();
}

} // namespace qv
