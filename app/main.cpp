#include "core/AppState.h"
#include "core/Settings.h"
#include "core/ui/BoxMessenger.h"
#include "core/ui/LoginWindow.h"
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

    // The login window takes over once the server has answered.
    const qv::ShowLogin showLogin = [&](qv::AppState& s) {
        auto* login = new qv::LoginWindow(s, options.settings, messenger);
        login->setAttribute(Qt::WA_DeleteOnClose);
        if (!login->load()) {
            delete login;
            return false;
        }
        login->show();
        return true;
    };

    if (const std::optional<int> exitCode = qv::startProgram(state, messenger, options, showLogin))
        return *exitCode;
    return app.exec();
}
