/*
 * Shows one month as a read-only table in a frameless modal dialog, placed under the date box it
 * was opened for. The static showUnder functions are the usual way in: they settle the date, build
 * the dialog, place it and block until it closes. The constructor creates the widgets, then
 * showMonth asks monthGrid for the weeks, title and marked cell and sizes table and dialog to fit.
 * The date passes only inwards; the box is never written to.
 */
#include "core/ui/MonthCalendar.h"

#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

namespace qv {

namespace {

// In twips, 15 to the pixel: seven columns of 750 make 5250, and with the table's left offset of
// 255 that leaves 45 at the right of the 5550.
constexpr int kWidthTwips = 5550;
constexpr int kColumnTwips = 750;
constexpr int kRowTwips = 300;

} // namespace

// The clock is asked only when the date is invalid. The object name set here is also what the
// style sheet's border rule selects, so the two must change together.
MonthCalendar::MonthCalendar(const QDate& shown, QWidget* parent, const Clock& clock)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      shown_(shown.isValid() ? shown : clock.today())
{
    setObjectName(QStringLiteral("FrmCalendar"));
    setModal(true);
    setFont(tahoma(9.75, false));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, bgrColour(0x00F5F5F5));
    setPalette(p);
    setStyleSheet(QStringLiteral("QDialog#FrmCalendar { border: 1px solid black; }"));

    month_ = new QLabel(this);
    month_->setObjectName(QStringLiteral("LabelMonth"));
    month_->setFont(tahoma(9.75, true));
    month_->move(twips(300), twips(30));

    // The corner mark in the top-left.
    auto* corner = new QLabel(QStringLiteral("\u25E4"), this);
    corner->setObjectName(QStringLiteral("Label2"));
    QFont cf = corner->font();
    cf.setPointSize(18);
    corner->setFont(cf);
    corner->adjustSize();
    corner->move(0, 0); // designed a little past the corner, where our window would cut it

    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("MSFlexGrid1"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->verticalHeader()->hide();
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without this the headers would hold sections at the style's own minimum, which can be larger
    // than the sizes showMonth sets.
    table_->horizontalHeader()->setMinimumSectionSize(1);
    table_->verticalHeader()->setMinimumSectionSize(1);
    table_->setFrameStyle(QFrame::NoFrame);
    table_->move(twips(255), twips(300));

    showMonth();
    table_->setFocus();
}

// Needs month_ and table_ to exist. The number of rows follows the weeks of the month, so the
// heights of table and dialog are set afresh here.
void MonthCalendar::showMonth()
{
    grid_ = monthGrid(shown_);
    month_->setText(grid_.title);
    month_->adjustSize();

    table_->clear();
    table_->setColumnCount(7);
    table_->setRowCount(int(grid_.weeks.size()));
    // Row 0 of the grid is its fixed header: the day names, Saturday blue,
    // Sunday red.
    const QStringList& headers = dayHeaders();
    for (int c = 0; c < 7; ++c) {
        auto* header = new QTableWidgetItem(headers.at(c));
        if (c == 5)
            header->setForeground(bgrColour(0x00FF0000));
        else if (c == 6)
            header->setForeground(bgrColour(0x000000FF));
        table_->setHorizontalHeaderItem(c, header);
        table_->setColumnWidth(c, twips(kColumnTwips));
    }
    table_->horizontalHeader()->setFixedHeight(twips(kRowTwips));
    for (int r = 0; r < int(grid_.weeks.size()); ++r) {
        table_->setRowHeight(r, twips(kRowTwips));
        for (int c = 0; c < 7; ++c) {
            const int day = grid_.weeks[std::size_t(r)][std::size_t(c)];
            // A day of 0 or less stands for a cell outside the month and stays blank.
            auto* cell = new QTableWidgetItem(day > 0 ? QString::number(day) : QString());
            cell->setTextAlignment(Qt::AlignCenter);
            if (r == grid_.markedRow && c == grid_.markedColumn) {
                QFont bold = cell->font();
                bold.setBold(true);
                cell->setFont(bold);
                cell->setBackground(bgrColour(0x00FEC076));
            }
            table_->setItem(r, c, cell);
        }
    }
    // The column width is converted first and then multiplied, so the table is exactly as wide as
    // its seven columns; the scroll bars are off and couldn't reach a cut-off edge.
    table_->setFixedSize(twips(kColumnTwips) * 7, twips(grid_.gridHeightTwips()));
    table_->setCurrentCell(grid_.markedRow, grid_.markedColumn);
    // The grid starts under the month's title, which our font makes taller
    // than designed; the dialog grows by as much.
    const int below = std::max(0, month_->geometry().bottom() + 1 - twips(300));
    // If the title ends at pixel 25 and the table was to start at 20, below is 5: the table moves
    // down by 5 and the dialog grows by 5. A title that fits gives 0.
    table_->move(twips(255), twips(300) + below);
    setFixedSize(twips(kWidthTwips), twips(grid_.dialogHeightTwips()) + below);
}

// For a box at screen position (100, 200) and 25 pixels high, caller 3 gets (100, 225) and any
// other number (101, 225).
QPoint MonthCalendar::placeUnder(const QWidget* box, int callerNumber)
{
    // Just under the box, on the screen; the enquiry's two boxes one pixel
    // (15 twips) further right.
    const QPoint bottomLeft = box->mapToGlobal(QPoint(0, box->height()));
    return callerNumber == 3 ? bottomLeft : bottomLeft + QPoint(twips(15), 0);
}

// The dialog lives on the stack, so it is gone when this returns. Without a box it has no parent
// and isn't moved. A lookupKind that isn't a number counts as 0 and gets the shifted position.
void MonthCalendar::showUnder(const AppState& state, QWidget* box, const QDate& shown, const Clock& clock)
{
    MonthCalendar dialog(shown, box != nullptr ? box->window() : nullptr, clock);
    if (box != nullptr)
        dialog.move(placeUnder(box, state.lookupKind.toInt()));
    dialog.exec();
}

void MonthCalendar::showUnder(const AppState& state, QLineEdit* box, const DateText& dates, const Clock& clock)
{
    const std::optional<QDate> shown = box != nullptr ? dates.read(box->text()) : std::nullopt;
    // A missing box or unreadable text ends up as an invalid QDate, which the constructor turns
    // into today.
    showUnder(state, static_cast<QWidget*>(box), shown.value_or(QDate()), clock);
}

} // namespace qv
