/*
 * Lays out one month as week rows for a calendar, with a Thai title and the position of the shown
 * day.
 */
#include "core/MonthGrid.h"

#include <QLocale>

namespace qv {

const QStringList& dayHeaders()
{
    static const QStringList headers = {
        QString::fromUtf8("จันทร์"), QString::fromUtf8("อังคาร"), QString::fromUtf8("พุธ"),
        QString::fromUtf8("พฤหัสบดี"), QString::fromUtf8("ศุกร์"), QString::fromUtf8("เสาร์"),
        QString::fromUtf8("อาทิตย์"),
    };
    return headers;
}

QString monthTitle(const QDate& date)
{
    // The shop's users read Thai: the month name is the Thai locale's.
    const QLocale thai(QLocale::Thai, QLocale::Thailand);
    return thai.standaloneMonthName(date.month(), QLocale::LongFormat) + QString::fromUtf8(" พ.ศ.")
        + QString::number(date.year() + 543);
}

MonthGrid monthGrid(const QDate& shown)
{
    MonthGrid grid;
    // An invalid date gives one empty row and no title, so markedRow 0 still indexes a row.
    if (!shown.isValid()) {
        grid.weeks.push_back({});
        return grid;
    }
    grid.title = monthTitle(shown);
    const QDate first(shown.year(), shown.month(), 1);
    int column = first.dayOfWeek() - 1; // Monday 0 .. Sunday 6
    grid.weeks.push_back({});
    for (QDate day = first; day.month() == shown.month(); day = day.addDays(1)) {
        // Wrapping just before a day is stored means a month ending on Sunday adds no empty row:
        // 28 days starting on Monday fill exactly four.
        if (column == 7) {
            grid.weeks.push_back({});
            column = 0;
        }
        grid.weeks.back()[std::size_t(column)] = day.day();
        // The row index is taken after any wrap, so it names the row that holds the day.
        if (day.day() == shown.day()) {
            grid.markedRow = int(grid.weeks.size()) - 1;
            grid.markedColumn = column;
        }
        ++column;
    }
    return grid;
}

} // namespace qv
