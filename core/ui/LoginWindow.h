#pragma once

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/db/Db.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace qv {

class InputBoxes;

// The first window the user sees. Its load brings the database up to date
// (the schema upgrade), then it asks for a user code and a password. A login
// attempt registers this computer on its terminal row, checks the user, and
// on success sets CurrentUserCode, CurrentUserName and IsAdmin, emits
// loggedIn() and closes. Esc ends the program. A double-click on the picture
// asks for an administrator and then opens the table repair.
//
// Start-up use:
//     auto* login = new LoginWindow(state, settings, messenger);
//     login->setAttribute(Qt::WA_DeleteOnClose);
//     QObject::connect(login, &LoginWindow::loggedIn, ...show the main window...);
//     if (!login->load()) { delete login; return false; }   // the error was shown
//     login->show();
class LoginWindow : public QWidget {
    Q_OBJECT
public:
    LoginWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger,
                QWidget* parent = nullptr);
    ~LoginWindow() override;

    // The window's load: caption, connection, schema upgrade, host name and
    // address. False when it failed; the database error has been shown then
    // and the program is to end.
    bool load(const Clock& clock = Clock::system());

    // What the picture opens once an administrator was accepted (the table
    // repair); nothing until it is set.
    void setRepairOpener(std::function<void()> open) { repairOpener_ = std::move(open); }

    QLineEdit* codeBox() const { return code_; }
    QLineEdit* passwordBox() const { return password_; }
    QLabel* addressLabel() const { return address_; }
    QLabel* picture() const { return picture_; }

signals:
    // A user was accepted; the program-wide user variables are set.
    void loggedIn();
    // The program is to end with this exit code (Esc, or a failed statement).
    void programEnded(int exitCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void login();
    void openRepair();
    void endProgram(int exitCode);

    AppState& state_;
    const ProgramSettings& settings_;
    Messenger& messenger_;
    std::unique_ptr<Db> db_;
    std::function<void()> repairOpener_;
    InputBoxes* boxes_ = nullptr;
    QLabel* picture_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLabel* address_ = nullptr;
    bool ended_ = false;
};

} // namespace qv
