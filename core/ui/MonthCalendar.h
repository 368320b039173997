#pragma once

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/MonthGrid.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace qv {

// The month calendar: a small modal view under a date box, the month of the
// box's date as a grid, Monday first, with that day marked. It hands nothing
// back; Esc closes it.
class MonthCalendar : public QDialog {
    Q_OBJECT
public:
    // An invalid date shows today's month with today marked.
    explicit MonthCalendar(const QDate& shown, QWidget* parent = nullptr, const Clock& clock = Clock::system());

    // Opens the calendar under `box` for the caller number in
    // state.lookupKind (1 and 2 the enquiry's date boxes, 3 the purchase
    // window's) and waits until it is closed. The caller reads its box's
    // text as a date and hands it over.
    static void showUnder(const AppState& state, QWidget* box, const QDate& shown,
                          const Clock& clock = Clock::system());
    // The same for a date box whose text is read with the shown-date
    // pattern; text that is no date shows today's month.
    static void showUnder(const AppState& state, QLineEdit* box, const DateText& dates,
                          const Clock& clock = Clock::system());
    // Where the calendar's top-left corner goes on the screen for a box.
    static QPoint placeUnder(const QWidget* box, int callerNumber);

    QDate shownDate() const { return shown_; }
    const MonthGrid& grid() const { return grid_; }
    QTableWidget* table() const { return table_; }
    QLabel* monthLabel() const { return month_; }

private:
    void showMonth();

    QDate shown_;
    MonthGrid grid_;
    QLabel* month_ = nullptr;
    QTableWidget* table_ = nullptr;
};

} // namespace qv
