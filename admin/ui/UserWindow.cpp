/*
 * Two screens over UserStore: one edits users and their menu rights on a connection held from
 * load() to the close, the other changes the current user's password on a connection opened per
 * attempt. In the first, the code box is the key: a change in it empties the other boxes, Enter
 * looks the user up, and the delete button's enabled state then records that the user exists.
 * Saving a user or rights and revoking rights all read that state. Rights live in the tree's item
 * texts until saveRights() reads the marks back and stores them.
 */
#include "admin/ui/UserWindow.h"

#include "core/db/Db.h"
#include "core/ui/ColumnBoxes.h"
#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/WindowRegistry.h"
#include "masterdata/ui/ListViews.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kKeyRole = Qt::UserRole;     // "M" + the menudesc code
constexpr int kCodeRole = Qt::UserRole + 1; // the item's code

QString keyOf(const QTreeWidgetItem* node)
{
    return node->data(0, kKeyRole).toString();
}

} // namespace

// Builds the widgets and their wiring only. The database is first touched in load(), and until
// that succeeds `store_` is null, which the database actions test before they do anything.
UserWindow::UserWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger, QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window), state_(state), settings_(settings), messenger_(messenger), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("FrmUser"));
    setWindowTitle(QStringLiteral("ผู้ใช้งาน"));
    setFont(tahoma(9.75));

    auto* heading = new QLabel(QStringLiteral("User Profile"), this);
    heading->setFont(tahoma(14.25, true));

    auto* form = new QFormLayout;
    const char* const captions[5] = {"รหัส : ", "ชื่อ : ", "แผนก : ", "ตำแหน่ง : ", "รหัสผ่าน : "};
    for (int i = 0; i < 5; ++i) {
        boxes_[i] = new QLineEdit;
        boxes_[i]->setObjectName(QStringLiteral("Text%1").arg(i));
        form->addRow(QString::fromUtf8(captions[i]), boxes_[i]);
    }
    boxes_[4]->setEchoMode(QLineEdit::Password);

    const char* const labels[6] = {"บันทึก", "ลบ", "ยกเลิก", "จบ", "บันทึกสิทธิ์การใช้งาน", "ยกเลิกสิทธิ์ทั้งหมด"};
    for (int i = 0; i < 6; ++i) {
        buttons_[i] = new QPushButton(QString::fromUtf8(labels[i]));
        buttons_[i]->setObjectName(QStringLiteral("Command%1").arg(i));
    }
    buttons_[1]->setEnabled(false);
    connect(buttons_[0], &QPushButton::clicked, this, &UserWindow::saveUser);
    connect(buttons_[1], &QPushButton::clicked, this, &UserWindow::deleteUser);
    connect(buttons_[2], &QPushButton::clicked, this, &UserWindow::clearUserForm);
    connect(buttons_[3], &QPushButton::clicked, this, &UserWindow::closeForm);
    connect(buttons_[4], &QPushButton::clicked, this, &UserWindow::saveRights);
    connect(buttons_[5], &QPushButton::clicked, this, &UserWindow::revokeAllRights);

    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { toggleRight(node); });

    auto* userButtons = new QGridLayout;
    for (int i = 0; i < 4; ++i)
        userButtons->addWidget(buttons_[i], i / 2, i % 2);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(userButtons);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(tree_);
    auto* rightsButtons = new QHBoxLayout;
    rightsButtons->addWidget(buttons_[4]);
    rightsButtons->addWidget(buttons_[5]);
    right->addLayout(rightsButtons);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* top = new QVBoxLayout(this);
    top->addWidget(heading);
    top->addLayout(columns);
    resize(760, 520);

    inputs_ = new InputBoxes(this);
    for (QLineEdit* b : boxes_)
        inputs_->add(b);
    inputs_->onEnter(boxes_[0], [this] {
        if (boxes_[0]->text().isEmpty())
            return false;
        lookupUser();
        return true;
    });
    inputs_->setTabOrder({buttons_[0], buttons_[1], buttons_[2], buttons_[3], tree_, buttons_[4], buttons_[5]});
    // Any change of the code box, the window's own too, forgets the user.
    connect(boxes_[0], &QLineEdit::textChanged, this, [this] {
        // Box 0 is left out, since it holds the code being typed. With both buttons off, an edited
        // code can't be saved or deleted until a lookup has run for it, and the rights actions,
        // which test the delete button, are held back too.
        for (int i = 1; i < 5; ++i)
            boxes_[i]->clear();
        buttons_[0]->setEnabled(false);
        buttons_[1]->setEnabled(false);
    });
}

UserWindow::~UserWindow() = default;

QLineEdit* UserWindow::box(int index) const
{
    return index >= 0 && index < 5 ? boxes_[index] : nullptr;
}

QPushButton* UserWindow::button(int index) const
{
    return index >= 0 && index < 6 ? buttons_[index] : nullptr;
}

// Opens the connection and reads the column widths before the store is made, so a failure at
// either step leaves `store_` null. The tree is built while the code box is still empty.
bool UserWindow::load()
{
    try {
        db_ = Db::open(state_.connectionString);
        widths_ = ColumnWidths::read(*db_);
    } catch (const DbError& e) {
        reportFailure(e.userMessage());
        return false;
    }
    limitToColumns(widths_, columnBoxes());
    store_ = std::make_unique<UserStore>(*db_, settings_.adminUserCode);
    buildRightsTree();
    boxes_[0]->setFocus();
    return true;
}

void UserWindow::reportFailure(const QString& message)
{
    messenger_.critical(databaseErrorTitle(), message);
}

void UserWindow::focusRemembered()
{
    QLineEdit* last = inputs_->lastBox();
    (last != nullptr ? last : boxes_[0])->setFocus();
}

// A built-in code empties the form. An unknown code leaves the fields blank with deletion off,
// ready for a new user; a known one fills them and turns deletion on. Saving is turned on for
// these last two, while a database failure leaves the buttons as they were.
void UserWindow::lookupUser()
{
    if (!store_)
        return;
    if (store_->isBuiltIn(boxes_[0]->text())) {
        boxes_[0]->clear();
        boxes_[0]->setFocus();
        return;
    }
    std::optional<UserRecord> user;
    try {
        user = store_->lookup(boxes_[0]->text());
    } catch (const DbError& e) {
        reportFailure(e.userMessage());
        return;
    }
    boxes_[1]->setText(user ? user->name : QString());
    boxes_[2]->setText(user ? user->depart : QString());
    boxes_[3]->setText(user ? user->position : QString());
    boxes_[4]->clear(); // the stored password is never shown
    buttons_[1]->setEnabled(user.has_value());
    boxes_[1]->setFocus();
    buildRightsTree();
    buttons_[0]->setEnabled(true);
}

QList<ColumnBox> UserWindow::columnBoxes() const
{
    const QString table = QStringLiteral("userfile");
    return {{boxes_[0], QStringLiteral("รหัส"), table, QStringLiteral("Code")},
            {boxes_[1], QStringLiteral("ชื่อ"), table, QStringLiteral("Name")},
            {boxes_[2], QStringLiteral("แผนก"), table, QStringLiteral("Depart")},
            {boxes_[3], QStringLiteral("ตำแหน่ง"), table, QStringLiteral("Position")}};
}

// The checks come before the store is touched: column fit first, then the required boxes in order,
// stopping at the first empty one with the focus on it. The password is required each time and
// lookupUser() leaves its box blank, so after a lookup even a changed name needs a password typed
// in.
void UserWindow::saveUser()
{
    if (!store_ || !boxesFitColumns(widths_, state_.dateText, columnBoxes(), messenger_))
        return;
    const QString title = state_.appTitle;
    const struct {
        int box;
        const char* text;
    } required[] = {{0, "กรุณาใส่รหัสผู้ใช้งาน"}, {1, "กรุณาใส่ชื่อผู้ใช้งานในระบบ"}, {4, "กรุณาใส่รหัสผ่านสำหรับผู้ใช้งานรายนี้"}};
    for (const auto& r : required) {
        if (boxes_[r.box]->text().isEmpty()) {
            boxes_[r.box]->setFocus();
            messenger_.inform(title, QString::fromUtf8(r.text));
            return;
        }
    }
    for (int i : {2, 3})
        if (boxes_[i]->text().isEmpty())
            boxes_[i]->setText(QStringLiteral("-"));
    const UserRecord user{boxes_[0]->text(), boxes_[1]->text(), boxes_[2]->text(), boxes_[3]->text()};
    UserStore::SaveResult result;
    try {
        // The delete button's state doubles as the record that the user exists: on, as after a
        // lookup that found the user, the save is an update; off, it is an insert.
        result = store_->save(user, boxes_[4]->text(), buttons_[1]->isEnabled());
    } catch (const DbError& e) {
        // A Duplicate error means the code is already taken. Looking it up again turns deletion
        // on, and with it the next save into an update.
        reportFailure(e.kind() == DbError::Kind::Duplicate
                          ? QStringLiteral("รหัสผู้ใช้งานนี้มีในระบบแล้ว กรุณาค้นหารหัสนี้อีกครั้ง")
                          : e.userMessage());
        return;
    }
    switch (result) {
    case UserStore::SaveResult::Saved:
        focusRemembered();
        buttons_[1]->setEnabled(true);
        break;
    case UserStore::SaveResult::BuiltIn:
        boxes_[0]->clear();
        boxes_[0]->setFocus();
        break;
    case UserStore::SaveResult::NoUser:
        // Deleted on another terminal meanwhile: a save from now on inserts.
        buttons_[1]->setEnabled(false);
        messenger_.warn(title, QStringLiteral("ไม่พบผู้ใช้งานรายนี้ในระบบแล้ว กรุณาบันทึกอีกครั้งเพื่อสร้างใหม่"));
        break;
    }
}

// Asks first, then lets the store decide. If the store refuses because this is the last
// administrator, the form stays as it was; with any other result it is cleared.
void UserWindow::deleteUser()
{
    if (!store_)
        return;
    if (!messenger_.ask(state_.appTitle, QStringLiteral("ต้องการลบผู้ใช้งานรายนี้หรือไม่ ?"))) {
        focusRemembered();
        return;
    }
    UserStore::DeleteResult result;
    try {
        result = store_->remove(boxes_[0]->text());
    } catch (const DbError& e) {
        reportFailure(e.userMessage());
        return;
    }
    if (result == UserStore::DeleteResult::LastAdministrator) {
        messenger_.warn(state_.appTitle,
                        QStringLiteral("ลบผู้ใช้งานรายนี้ไม่ได้ เพราะเป็นผู้ดูแลระบบคนสุดท้าย"));
        focusRemembered();
        return;
    }
    clearUserForm();
}

// The boxes go first because buildRightsTree() reads the code box. The buttons are set here as
// well as in the textChanged handler, since QLineEdit sends no signal when the code was already
// empty.
void UserWindow::clearUserForm()
{
    for (QLineEdit* b : boxes_)
        b->clear();
    buildRightsTree();
    buttons_[0]->setEnabled(false);
    buttons_[1]->setEnabled(false);
    boxes_[0]->setFocus();
}

// Redraws the tree from the database for the code now in box 0, so marks turned over but not saved
// are lost. An item's text is its mark followed by its name; its code is kept in a data role,
// where toggling the text can't touch it.
void UserWindow::buildRightsTree()
{
    if (!store_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tree_->clear();
    try {
        for (const RightsGroup& g : store_->rightsTree(boxes_[0]->text())) {
            auto* root = new QTreeWidgetItem(tree_, QStringList{g.name});
            root->setData(0, kKeyRole, QStringLiteral("M") + g.code);
            for (const RightsItem& i : g.items) {
                auto* node = new QTreeWidgetItem(root, QStringList{rightsMark(i.granted) + i.name});
                node->setData(0, kKeyRole, QStringLiteral("M") + i.code);
                node->setData(0, kCodeRole, i.code);
            }
        }
    } catch (const DbError& e) {
        // Override cursors stack, so this path must pop its own. Doing it before the message keeps
        // the wait cursor off the message box.
        QApplication::restoreOverrideCursor();
        reportFailure(e.userMessage());
        return;
    }
    QApplication::restoreOverrideCursor();
}

// Changes only the node's text; the database learns of it in saveRights(). The key's length tells
// what can be turned over: a four-character code with its "M" makes 5 and passes, a
// three-character one makes 4 and is ignored.
void UserWindow::toggleRight(QTreeWidgetItem* node)
{
    if (node == nullptr || keyOf(node).size() < 5)
        return;
    const QString text = node->text(0);
    // The mark takes the first six characters, with "X" at index 2 when granted. Taking the text
    // from index 6 leaves the bare name, which gets the opposite mark in front.
    const bool granted = text.size() > 2 && text.at(2) == QLatin1Char('X');
    node->setText(0, rightsMark(!granted) + text.mid(6));
}

// Compares the second level only, so a group's own node is never returned. The first match wins.
QTreeWidgetItem* UserWindow::itemNode(const QString& menuCode) const
{
    for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* root = tree_->topLevelItem(g);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->data(0, kCodeRole).toString() == menuCode)
                return root->child(i);
    }
    return nullptr;
}

// Runs only while the delete button says the user exists, and only after a yes. The list it builds
// from the tree includes the ungranted items, so the store is given the state of both kinds and
// not just the granted ones.
void UserWindow::saveRights()
{
    if (!store_ || !buttons_[1]->isEnabled())
        return;
    if (!messenger_.ask(QStringLiteral("ยืนยันการทำงาน"),
                        QStringLiteral("ต้องการสร้างสิทธิ์การใช้งานสำหรับผู้ใช้งานรายนี้หรือไม่ ?")))
        return;
    std::vector<RightsItem> items;
    for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* root = tree_->topLevelItem(g);
        for (int i = 0; i < root->childCount(); ++i) {
            const QTreeWidgetItem* node = root->child(i);
            if (keyOf(node).size() <= 4)
                continue;
            const QString text = node->text(0);
            items.push_back({node->data(0, kCodeRole).toString(), QString(),
                             text.size() > 2 && text.at(2) == QLatin1Char('X')});
        }
    }
    try {
        if (!store_->saveRights(boxes_[0]->text(), items)) {
            buttons_[1]->setEnabled(false);
            messenger_.warn(state_.appTitle, QStringLiteral("ไม่พบผู้ใช้งานรายนี้ในระบบแล้ว"));
            return;
        }
    } catch (const DbError& e) {
        reportFailure(e.userMessage());
        return;
    }
    messenger_.warn(state_.appTitle, QStringLiteral("กำหนดสิทธิ์สำหรับผู้ใช้งานรายนี้แล้ว !"));
}

void UserWindow::revokeAllRights()
{
    if (!store_ || !buttons_[1]->isEnabled())
        return;
    if (!messenger_.ask(QStringLiteral("ยืนยันการทำงาน"), QStringLiteral("ต้องการยกเลิกสิทธิ์การใช้งานทั้งหมดหรือไม่ ?")))
        return;
    try {
        store_->revokeAllRights(boxes_[0]->text());
    } catch (const DbError& e) {
        reportFailure(e.userMessage());
        return;
    }
    buildRightsTree();
}

void UserWindow::closeForm()
{
    close();
}

void UserWindow::closeEvent(QCloseEvent* event)
{
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    // The store was made on `*db_`, so it goes before the connection. Database actions called
    // after this find `store_` null and return at once.
    store_.reset();
    db_.reset();
    QWidget::closeEvent(event);
}

QWidget* createUserWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger, QWidget* mainWindow)
{
    return loadedWindow<UserWindow>(state, settings, messenger, mainWindow);
}

ChangePasswordDialog::ChangePasswordDialog(AppState& state, const ProgramSettings& settings, Messenger& messenger,
                                           QWidget* parent)
    : QDialog(parent), state_(state), settings_(settings), messenger_(messenger)
{
    setObjectName(QStringLiteral("FrmChangePassword"));
    setWindowTitle(QStringLiteral("เปลี่ยนรหัสผ่านเข้าโปรแกรม"));
    setFont(tahoma(9.75));
    auto* form = new QFormLayout;
    code_ = new QLabel(state_.currentUserCode);
    code_->setObjectName(QStringLiteral("LabelCode"));
    user_ = new QLabel(state_.currentUserName);
    user_->setObjectName(QStringLiteral("LabelUser"));
    form->addRow(QStringLiteral("Code : "), code_);
    form->addRow(QStringLiteral("Name : "), user_);
    const char* const captions[3] = {"รหัสเดิม : ", "รหัสใหม่ : ", "ยืนยันรหัสผ่าน : "};
    for (int i = 0; i < 3; ++i) {
        boxes_[i] = new QLineEdit;
        boxes_[i]->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        boxes_[i]->setEchoMode(QLineEdit::Password);
        form->addRow(QString::fromUtf8(captions[i]), boxes_[i]);
    }
    save_ = new QPushButton(QStringLiteral("บันทึก"));
    save_->setObjectName(QStringLiteral("Command0"));
    // Enter in a QDialog presses an auto-default button. Switching this off on both buttons keeps
    // Enter in a box from saving or cancelling.
    save_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("ยกเลิก"));
    cancel_->setObjectName(QStringLiteral("Command1"));
    cancel_->setAutoDefault(false);
    connect(save_, &QPushButton::clicked, this, [this] { changePassword(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
}

QLineEdit* ChangePasswordDialog::box(int index) const
{
    return index >= 0 && index < 3 ? boxes_[index] : nullptr;
}

// Goes from the cheap checks to the database: no blank box, the two new passwords equal, then the
// store's answer. The focus shows which step failed: the first blank box, the new password, or the
// old one.
bool ChangePasswordDialog::changePassword()
{
    for (QLineEdit* b : boxes_) {
        if (b->text().isEmpty()) {
            b->setFocus();
            return false;
        }
    }
    if (boxes_[1]->text() != boxes_[2]->text()) {
        boxes_[1]->setFocus();
        return false;
    }
    bool changed = false;
    try {
        auto db = Db::open(state_.connectionString);
        // The temporary store lives to the end of this statement, within the life of `db`, and the
        // connection closes when the try block ends.
        changed = UserStore(*db, settings_.adminUserCode)
                      .changePassword(code_->text(), boxes_[0]->text(), boxes_[1]->text());
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
        boxes_[0]->setFocus();
        return false;
    }
    if (!changed) {
        boxes_[0]->setFocus();
        return false;
    }
    accept();
    return true;
}

void changePassword(QWidget* parent, AppState& state, const ProgramSettings& settings, Messenger& messenger)
{
    ChangePasswordDialog dialog(state, settings, messenger, parent);
    dialog.exec();
}

} // namespace qv
