#pragma once

#include "core/LoginStore.h"
#include "core/Messenger.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qv {

class InputBoxes;

// Asks for an administrator's code and password before a window that changes
// data for every terminal opens from where no administrator is logged in.
// Accepted only for a userfile row whose password matches and whose AdminFlg
// is 1; anything else shows a refusal and leaves the boxes for another try.
class AdminCheckDialog : public QDialog {
    Q_OBJECT
public:
    AdminCheckDialog(LoginStore& store, Messenger& messenger, QString messageTitle,
                     QWidget* parent = nullptr);

    QLineEdit* codeBox() const { return code_; }
    QLineEdit* passwordBox() const { return password_; }
    QPushButton* okButton() const { return ok_; }

    static QString refusalText();

    // Shows the dialog modally; true once an administrator was accepted.
    static bool confirm(LoginStore& store, Messenger& messenger, const QString& messageTitle,
                        QWidget* parent = nullptr);

private:
    void check();

    LoginStore& store_;
    Messenger& messenger_;
    QString messageTitle_;
    QLineEdit* code_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* ok_ = nullptr;
    InputBoxes* boxes_ = nullptr;
};

} // namespace qv
