/*
 * Shows the cost history of the product that the product card currently displays. The window keeps
 * no product of its own: the arrow buttons move the card, and fill() then reads the code back from
 * it and rebuilds the grid. load() places the window and opens its own database connection, and
 * must succeed before the window is run.
 */
#include "masterdata/ui/CostHistoryWindow.h"

#include "core/db/Db.h"
#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowHelpers.h"
#include "masterdata/CostHistoryStore.h"
#include "masterdata/ui/ProductCard.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

QToolButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setFixedSize(twips(1335), twips(1050));
    b->setStyleSheet(QStringLiteral("QToolButton { background-color: rgb(224, 224, 224); }"));
    return b;
}

} // namespace

// The window flags ask for a title bar without a close button, so the window is left through the
// button at the bottom right or with Escape, both of which end in reject().
CostHistoryWindow::CostHistoryWindow(AppState& state, Messenger& messenger, ProductCard& card, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state), messenger_(messenger), card_(card)
{
    setObjectName(QStringLiteral("FrmCostHistory"));
    setWindowTitle(QStringLiteral("ประวัติราคาทุน (COST HISTORY)"));
    setModal(true);
    setFixedSize(twips(kWidth), twips(kHeight));
    setFont(tahoma(9.75));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, bgrColour(0xF1F1EF));
    setPalette(p);

    auto* layout = new QHBoxLayout(this);
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    auto* side = new QVBoxLayout;
    QToolButton* previous = button(this, "Command2", QStringLiteral("\u25C0"));
    QToolButton* next = button(this, "Command3", QStringLiteral("\u25B6"));
    for (QToolButton* b : {previous, next}) {
        QFont arrows = b->font();
        arrows.setPointSize(28);
        b->setFont(arrows);
    }
    QToolButton* close = button(this, "Command1", QStringLiteral("จบ"));
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    close->setIconSize(QSize(32, 32));
    close->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    side->addWidget(previous);
    side->addWidget(next);
    side->addStretch();
    side->addWidget(close);
    layout->addLayout(side);

    // The code shown, kept out of sight.
    code_ = new QLabel(this);
    code_->setObjectName(QStringLiteral("LabelPrdCode"));
    code_->hide();

    connect(previous, &QToolButton::clicked, this, &CostHistoryWindow::previousProduct);
    connect(next, &QToolButton::clicked, this, &CostHistoryWindow::nextProduct);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    orderTabStops({grid_, previous, next, close});
}

CostHistoryWindow::~CostHistoryWindow() = default;

// Centres the window across the screen and keeps it two status-bar heights above the bottom edge.
// On a 1920 x 1080 screen at 0,0, an 800 x 600 window with a bar height of 20 goes to x = 560, y =
// 1080 - 600 - 40 = 440.
QPoint CostHistoryWindow::placement(const QRect& screen, const QSize& window, int statusBarHeight)
{
    return {screen.left() + (screen.width() - window.width()) / 2,
            screen.top() + screen.height() - window.height() - 2 * statusBarHeight};
}

bool CostHistoryWindow::load()
{
    // Stays 0 when the card has no opener or the opener has no status bar; the window then sits on
    // the bottom edge.
    int barHeight = 0;
    if (QWidget* mainWindow = card_.opener())
        if (const auto* bar = mainWindow->findChild<QStatusBar*>())
            barHeight = bar->height();
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(placement(s->geometry(), frameGeometry().size(), barHeight));
    // On failure the user has already been told, so the caller only has to drop the window when
    // false comes back.
    try {
        db_ = Db::open(state_.connectionString);
    } catch (const DbError& e) {
        messenger_.critical(QStringLiteral("เปิดหน้าจอไม่ได้"), e.userMessage());
        return false;
    }
    fill();
    return true;
}

QString CostHistoryWindow::shownCode() const
{
    return code_->text();
}

// Resets the grid completely before reading, so that nothing of the product shown before can
// remain under the new code.
void CostHistoryWindow::fill()
{
    grid_->clear();
    grid_->setFont(tahoma(8));
    const QStringList& headers = CostHistoryStore::headers();
    grid_->setColumnCount(int(headers.size()));
    // One blank row stands in the grid while there is nothing to list, which also gives the
    // current cell a place.
    grid_->setRowCount(1);
    // The column count must be set first, since labels go only to existing columns; clear() has
    // removed the earlier header items too.
    grid_->setHorizontalHeaderLabels(headers);
    const QList<int>& widths = CostHistoryStore::widthsTwips();
    for (int c = 0; c < headers.size(); ++c) {
        grid_->setColumnWidth(c, twips(widths.at(c)));
        if (QTableWidgetItem* h = grid_->horizontalHeaderItem(c))
            h->setTextAlignment(CostHistoryStore::isNumberColumn(c) ? Qt::AlignRight | Qt::AlignTop
                                                                    : Qt::AlignLeft | Qt::AlignBottom);
    }
    grid_->setCurrentCell(0, 0);

    const QString code = card_.box(1)->text();
    code_->setText(code);
    std::vector<QStringList> rows;
    // Without a connection the grid just stays blank.
    if (db_) {
        try {
            rows = CostHistoryStore(*db_).rows(code);
        } catch (const DbError& e) {
            // A failed read leaves rows empty, so after the message the grid shows its blank row
            // and the window stays usable.
            messenger_.critical(QStringLiteral("อ่านข้อมูลไม่ได้"), e.userMessage());
        }
    }
    if (rows.empty())
        return;
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r].at(c));
            item->setTextAlignment(CostHistoryStore::isNumberColumn(c) ? Qt::AlignRight | Qt::AlignTop
                                                                       : Qt::AlignLeft | Qt::AlignBottom);
            // The table takes ownership of the item and deletes it at the next clear().
            grid_->setItem(r, c, item);
        }
    }
    grid_->setCurrentCell(0, 0);
}

void CostHistoryWindow::previousProduct()
{
    // The card has to move first, because fill() takes the code from the card's box. If the card
    // stays where it is, the same product is simply read again.
    card_.showPreviousProduct();
    fill();
}

void CostHistoryWindow::nextProduct()
{
    card_.showNextProduct();
    fill();
}

} // namespace qv
