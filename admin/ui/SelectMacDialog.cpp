/*
 * Ties this computer to one of the terminal rows in the database. bindTerminalAfterLogin decides
 * whether the question is needed and runs the dialog. Inside it, a click on a row copies the
 * terminal number to a label and reveals the save button, and bindTerminal then writes the number
 * held in that label. The label and the button's visibility together are the record of the choice,
 * so they must change together.
 */
#include "admin/ui/SelectMacDialog.h"

#include "admin/TerminalBindingStore.h"
#include "core/db/Db.h"
#include "core/ui/Fonts.h"
#include "masterdata/ui/ListViews.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

SelectMacDialog::SelectMacDialog(AppState& state, Messenger& messenger, QWidget* parent)
    : QDialog(parent), state_(state), messenger_(messenger)
{
    setObjectName(QStringLiteral("FrmSelectMac"));
    setWindowTitle(QStringLiteral("กำหนดรหัสประจำเครื่อง --> ") + state_.localHostName);
    setFont(tahoma(9.75));

    ip_ = new QLabel(state_.localIpAddress);
    ip_->setObjectName(QStringLiteral("LabelIpAddress"));
    mac_ = new QLabel(state_.machineId);
    mac_->setObjectName(QStringLiteral("LabelMac"));
    pos_ = new QLabel(QStringLiteral("-"));
    pos_->setObjectName(QStringLiteral("LabelPosNo"));
    pos_->setFont(tahoma(24, true));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("IP Address : "), ip_);
    form->addRow(QStringLiteral("MacAddress : "), mac_);
    form->addRow(QStringLiteral("Client No : "), pos_);

    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("ListView1"));
    list_->setRootIsDecorated(false);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The column order matters: choose takes the terminal number from column 1.
    list_->setHeaderLabels({QStringLiteral("MacAddress"), QStringLiteral("Client No"), QStringLiteral("Client Name"),
                            QStringLiteral("Client IP")});
    // Wired to the click, not to the change of the current row, so moving through the list with
    // the arrow keys chooses nothing.
    connect(list_, &QTreeWidget::itemClicked, this, &SelectMacDialog::choose);

    ok_ = new QPushButton(QStringLiteral("บันทึก"));
    ok_->setObjectName(QStringLiteral("CmdOk"));
    ok_->setAutoDefault(false);
    // Hidden until a row has been clicked; bindTerminal relies on this as its sign that a choice
    // exists.
    ok_->hide();
    cancel_ = new QPushButton(QStringLiteral("ยกเลิก"));
    cancel_->setObjectName(QStringLiteral("CmdCancel"));
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &SelectMacDialog::bindTerminal);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(list_);
    top->addLayout(buttons);
    resize(640, 420);
}

// Defined here, where Db is a complete type, as unique_ptr requires.
SelectMacDialog::~SelectMacDialog() = default;

// The connection is kept in db_ for the life of the dialog, since reading the rows and binding
// both use it.
bool SelectMacDialog::load()
{
    try {
        db_ = Db::open(state_.connectionString);
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
        return false;
    }
    loadTerminalRows();
    return true;
}

void SelectMacDialog::loadTerminalRows()
{
    // Cleared first, so a reload replaces the rows and does not add to them.
    list_->clear();
    if (!db_)
        return;
    try {
        for (const TerminalRowInfo& r : TerminalBindingStore(*db_).terminalRows())
            list_->addTopLevelItem(new QTreeWidgetItem(QStringList{r.clientMac, r.clientPos, r.clientName, r.clientIp}));
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
    }
}

void SelectMacDialog::choose()
{
    const QTreeWidgetItem* item = list_->currentItem();
    if (item == nullptr)
        return;
    pos_->setText(item->text(1));
    ok_->show();
}

void SelectMacDialog::bindTerminal()
{
    // A hidden button means that the label still holds "-", which is no terminal number. isVisible
    // is also false while the dialog itself is not shown.
    if (!db_ || !ok_->isVisible())
        return;
    TerminalBindingStore::BindResult result;
    try {
        result = TerminalBindingStore(*db_).bind(pos_->text(), state_.machineId, state_.localIpAddress,
                                                 state_.localHostName);
    } catch (const DbError& e) {
        // The dialog stays open with the choice intact, so the user can try again or cancel.
        messenger_.critical(databaseErrorTitle(), e.userMessage());
        return;
    }
    switch (result) {
    case TerminalBindingStore::BindResult::Bound:
        // Makes exec return Accepted, which bindTerminalAfterLogin passes on as true.
        accept();
        break;
    case TerminalBindingStore::BindResult::IdentityRefused:
        // Another row would not help here, because the trouble is this computer's identity. The
        // message points to machine_id in the settings file, and the dialog stays open to be
        // cancelled.
        messenger_.warn(state_.appTitle,
                        QStringLiteral("เครื่องนี้ไม่มีรหัสประจำเครื่องที่ใช้ผูกกับเครื่องขายได้ "
                                       "กรุณากำหนด machine_id ในไฟล์ตั้งค่าของโปรแกรม"));
        break;
    case TerminalBindingStore::BindResult::NoRow:
        messenger_.warn(state_.appTitle, QStringLiteral("ไม่พบเครื่องขายรหัสนี้ในระบบแล้ว กรุณาเลือกใหม่"));
        // The chosen row no longer exists. The choice goes back to its starting state and the list
        // is read again, so the vanished number cannot be submitted a second time.
        ok_->hide();
        pos_->setText(QStringLiteral("-"));
        loadTerminalRows();
        break;
    }
}

// True means that the program may go on, not that a binding was made: it is also the answer for a
// user who is not an administrator, without a look at the database, and for a computer that needs
// no binding.
bool bindTerminalAfterLogin(AppState& state, Messenger& messenger)
{
    if (!state.isAdmin)
        return true;
    try {
        // This connection serves the check alone and ends with the block; the dialog opens its
        // own.
        auto db = Db::open(state.connectionString);
        if (!TerminalBindingStore(*db).needsBinding(state.machineId))
            return true;
    } catch (const DbError& e) {
        messenger.critical(databaseErrorTitle(), e.userMessage());
        return false;
    }
    SelectMacDialog dialog(state, messenger);
    if (!dialog.load())
        return false;
    return dialog.exec() == QDialog::Accepted;
}

} // namespace qv
