#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/OdbcSetup.h"
#include "core/ServerProbe.h"
#include "core/Settings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace qv {

struct StartOptions {
    QString programDir;           // the folder of "Cash.ini"
    ProgramSettings settings;     // connection settings and date pattern
    ServerProbe::Timing probeTiming;
    QStringList driverFolders = driverLibraryFolders();
};

// The hand-over to the login window once the server has answered: open the
// login window modeless and return true to keep the program running, or
// return false to end it. An empty function ends the program cleanly.
using ShowLogin = std::function<bool(AppState& state)>;

// The program's start: prepares the state (connection settings, "Cash.ini",
// report data source, connection string), shows the probe window (driver
// registration, then the server probe), and either shows "ไม่พบ Database
// Server [...] Port [...]" and ends, or hands over to `showLogin`.
// Returns the exit code when the program is to end now, or no value when a
// window is open and the event loop is to run.
std::optional<int> startProgram(AppState& state, Messenger& messenger, const StartOptions& options,
                                const ShowLogin& showLogin = {});

} // namespace qv
