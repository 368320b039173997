#pragma once

#include "admin/UserStore.h"
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/db/ColumnWidths.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

struct ColumnBox;

class Db;
class InputBoxes;

// Users and rights (FrmUser): box 0 code, 1 name, 2 department, 3 position,
// 4 password; button 0 save, 1 delete, 2 clear, 3 close, 4 save rights,
// 5 revoke all rights; the rights tree of the menu catalogue, whose item
// marks a click turns over. Enter in a filled code box looks the user up.
class UserWindow : public QWidget {
    Q_OBJECT
public:
    UserWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger, QWidget* mainWindow = nullptr);
    ~UserWindow() override;

    // Opens the connection and shows the unmarked tree; false after a
    // message when the database failed.
    bool load();

    void lookupUser();
    void saveUser();
    void deleteUser();
    void clearUserForm();
    void buildRightsTree();
    void toggleRight(QTreeWidgetItem* node);
    void saveRights();
    void revokeAllRights();
    void closeForm();

    QLineEdit* box(int index) const;   // 0 to 4
    QPushButton* button(int index) const; // 0 to 5
    QTreeWidget* tree() const { return tree_; }
    // The tree's item node of a menu code, or nullptr.
    QTreeWidgetItem* itemNode(const QString& menuCode) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void focusRemembered();
    void reportFailure(const QString& message);
    // The boxes and the columns they are stored in, for their widths.
    QList<ColumnBox> columnBoxes() const;

    AppState& state_;
    const ProgramSettings& settings_;
    Messenger& messenger_;
    QPointer<QWidget> mainWindow_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<UserStore> store_;
    ColumnWidths widths_;
    QLineEdit* boxes_[5]{};
    QPushButton* buttons_[6]{};
    QTreeWidget* tree_ = nullptr;
    InputBoxes* inputs_ = nullptr;
};

QWidget* createUserWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger,
                          QWidget* mainWindow);

// The logged-in user's password change (FrmChangePassword): the old
// password, the new one twice. Every refusal only moves the focus; a
// success closes the dialog. Opens a connection for each save.
class ChangePasswordDialog : public QDialog {
    Q_OBJECT
public:
    ChangePasswordDialog(AppState& state, const ProgramSettings& settings, Messenger& messenger,
                         QWidget* parent = nullptr);

    // True when the password was changed (the dialog is then accepted).
    bool changePassword();

    QLabel* codeLabel() const { return code_; }
    QLabel* userLabel() const { return user_; }
    QLineEdit* box(int index) const; // 0 old, 1 new, 2 new again
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    AppState& state_;
    const ProgramSettings& settings_;
    Messenger& messenger_;
    QLabel* code_ = nullptr;
    QLabel* user_ = nullptr;
    QLineEdit* boxes_[3]{};
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Shows the password change modally over `parent`.
void changePassword(QWidget* parent, AppState& state, const ProgramSettings& settings, Messenger& messenger);

} // namespace qv
