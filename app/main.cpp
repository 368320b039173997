/*
 * Starts the program in stages: startProgram() either returns an exit code, which ends main()
 * before the event loop, or lets app.exec() run the windows. A login then settles the terminal
 * binding and opens the main window. The state, messenger and options sit in main()'s frame, so
 * the callbacks can hold them by reference while the loop runs.
 */
#include "admin/ui/SelectMacDialog.h"
#include "admin/ui/UpkeepWindows.h"
#include "app/ProgramWindows.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "core/ui/BoxMessenger.h"
#include "core/ui/LoginWindow.h"
#include "core/ui/MainWindow.h"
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
        // `login` is captured by value, as this local pointer is gone by the time the repair is
        // opened.
        login->setRepairOpener([&s, &messenger, login] { qv::openTableRepair(s, messenger, login); });
        QObject::connect(login, &qv::LoginWindow::loggedIn, [&] {
            // An administrator on a computer bound to no terminal row binds
            // it first; cancelling the binding ends the program.
            if (!qv::bindTerminalAfterLogin(s, messenger)) {
                QCoreApplication::exit(0);
                return;
            }
            if (!qv::MainWindow::open(s, options.settings, messenger, qv::programWindows()))
                QCoreApplication::exit(1);
        });
        if (!login->load()) {
            // WA_DeleteOnClose acts on a close, and this window was never shown, so it is deleted
            // by hand.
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
