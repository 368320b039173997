#include "core/AppState.h"
#include "core/Settings.h"
#include "core/ui/BoxMessenger.h"
#include "core/ui/ProgramStart.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    qv::AppState state;
    qv::BoxMessenger messenger;

    qv::StartOptions options;
    options.programDir = QCoreApplication::applicationDirPath();
    options.settings = qv::readSettings();

    // Where the login window takes over once the server has answered; without
    // it start-up ends cleanly.
    const qv::ShowLogin showLogin;

    if (const std::optional<int> exitCode = qv::startProgram(state, messenger, options, showLogin))
        return *exitCode;
    return app.exec();
}
