#pragma once

#include "core/AppState.h"
#include "core/Settings.h"

#include <QString>

namespace qv {

// The program's own name: the default title of its message boxes.
inline constexpr const char* kProgramName = "Quorvane";
// The title the windows show (login, about box, main window).
inline constexpr const char* kAppTitle = "QuorvaneDemo";

// The cash-drawer setting of "Cash.ini" in the program folder: its first
// value as a 16-bit whole number. No file, an empty one, or a number outside
// -32768..32767 gives -1 (no drawer); a first value that is not a number
// gives 0. Leading blanks are skipped; the value ends at a comma, a blank or
// the end of the line.
int readCashDrawerSetting(const QString& programDir);
int cashDrawerSettingFromText(const QByteArray& text);

// Start-up before the server probe, in order: the font size of the lists,
// the connection settings and title, the cash-drawer setting, the report
// data source (removed and added again), the connection string and the date
// pattern.
void prepareStart(AppState& state, const ProgramSettings& settings, const QString& programDir);

// "ไม่พบ Database Server [host] Port [port]": shown when the probe fails.
QString serverNotFoundText(const QString& host, int port);

} // namespace qv
