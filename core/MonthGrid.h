#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace qv {

// The month calendar's content for one shown date: week rows Monday first,
// each cell the day of the month or 0 when empty, the shown day marked.
struct MonthGrid {
    QString title;                        // "<month name> พ.ศ.<year + 543>"
    std::vector<std::array<int, 7>> weeks; // week rows, Monday at 0
    int markedRow = 0;                    // index into weeks
    int markedColumn = 0;

    // Sizes in twips: the dialog is 975 high and its grid 600 for the first
    // week row, each 300 more for every further row.
    int dialogHeightTwips() const { return 975 + 300 * (int(weeks.size()) - 1); }
    int gridHeightTwips() const { return 600 + 300 * (int(weeks.size()) - 1); }
};

// The header texts, Monday first.
const QStringList& dayHeaders();
// The Thai month name and Buddhist-era year of a date.
QString monthTitle(const QDate& date);
MonthGrid monthGrid(const QDate& shown);

} // namespace qv
