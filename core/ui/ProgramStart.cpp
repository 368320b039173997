/*
 * Prepares the state, waits for the server probe and then runs the login; an empty result means
 * carry on, a number is the exit code.
 */
#include "core/ui/ProgramStart.h"

#include "core/Startup.h"
#include "core/ui/Fonts.h"
#include "core/ui/ServerProbeWindow.h"

namespace qv {

std::optional<int> startProgram(AppState& state, Messenger& messenger, const StartOptions& options,
                                const ShowLogin& showLogin)
{
    // Comes first, because the probe and the error text take host and port from the state.
    prepareStart(state, options.settings, options.programDir);
    useWindowFonts();

    const QStringList folders = options.driverFolders;
    ServerProbeWindow probe(state.serverHost, state.serverPort, options.probeTiming,
                            [folders] { registerDriver(folders); });
    state.serverFound = probe.run();

    if (!state.serverFound) {
        messenger.critical(QString::fromLatin1(kProgramName), serverNotFoundText(state.serverHost, state.serverPort));
        return 1;
    }
    // A login that fails, or no login function at all, ends the program with 0.
    if (showLogin && showLogin(state))
        return std::nullopt;
    return 0;
}

} // namespace qv
