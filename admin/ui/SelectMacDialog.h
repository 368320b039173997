#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace qv {

class Db;

// The terminal binding (FrmSelectMac): lists the terminal rows; choosing
// one and "บันทึก" binds this computer (its address, identity and host
// name) to it and closes the dialog accepted. "ยกเลิก" closes it rejected,
// writing nothing: the caller then ends the program.
class SelectMacDialog : public QDialog {
    Q_OBJECT
public:
    SelectMacDialog(AppState& state, Messenger& messenger, QWidget* parent = nullptr);
    ~SelectMacDialog() override;

    // Opens the connection and lists the rows; false after a message.
    bool load();
    void loadTerminalRows();
    void bindTerminal();

    QLabel* ipLabel() const { return ip_; }
    QLabel* macLabel() const { return mac_; }
    QLabel* posLabel() const { return pos_; }
    QTreeWidget* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void choose();

    AppState& state_;
    Messenger& messenger_;
    std::unique_ptr<Db> db_;
    QLabel* ip_ = nullptr;
    QLabel* mac_ = nullptr;
    QLabel* pos_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// After an administrator's login, before the main window: when this
// computer's identity names no terminal row and some exist, asks for the
// binding. False when the program is to end (the binding was cancelled, or
// the database failed after a message).
bool bindTerminalAfterLogin(AppState& state, Messenger& messenger);

} // namespace qv
