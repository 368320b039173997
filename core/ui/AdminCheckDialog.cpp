/*
 * Asks for a code and password and has the login store decide whether they belong to an
 * administrator. Enter in the password box and the OK button both lead to check(), which accepts
 * the dialog, closes it as rejected when the store fails, or keeps it open after a refusal.
 * confirm() wraps this into one blocking call that returns a bool.
 */
#include "core/ui/AdminCheckDialog.h"

#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

// The store and messenger are kept as references, so both must outlive the dialog.
AdminCheckDialog::AdminCheckDialog(LoginStore& store, Messenger& messenger, QString messageTitle,
                                   QWidget* parent)
    : QDialog(parent), store_(store), messenger_(messenger), messageTitle_(std::move(messageTitle))
{
    setWindowTitle(QStringLiteral("ยืนยันสิทธิ์ผู้ดูแลระบบ"));
    setModal(true);
    setFont(tahoma(11.25));

    code_ = new QLineEdit(this);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    ok_ = new QPushButton(QStringLiteral("ตกลง"), this);
    auto* cancel = new QPushButton(QStringLiteral("ESC - ยกเลิก"), this);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in a text box would
    // then press one of them. With this off, Enter on a focused button is handled by the
    // application filter in ButtonKeys.cpp.
    ok_->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("รหัสผู้ใช้ : "), code_);
    form->addRow(QStringLiteral("รหัสผ่าน : "), password_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("กรุณาใส่รหัสผู้ใช้และรหัสผ่านของผู้ดูแลระบบ"), this));
    layout->addLayout(form);
    layout->addLayout(buttons);

    boxes_ = new InputBoxes(this);
    boxes_->add(code_);
    boxes_->add(password_);
    boxes_->onEnter(password_, [this] {
        check();
        return true;
    });
    connect(ok_, &QPushButton::clicked, this, [this] { check(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    code_->setFocus();
}

QString AdminCheckDialog::refusalText()
{
    return QStringLiteral("รหัสผู้ใช้หรือรหัสผ่านไม่ถูกต้อง หรือผู้ใช้นี้ไม่ใช่ผู้ดูแลระบบ");
}

bool AdminCheckDialog::confirm(LoginStore& store, Messenger& messenger, const QString& messageTitle,
                               QWidget* parent)
{
    // The dialog lives on the stack for one question; cancelling and a failed check both come back
    // as false.
    AdminCheckDialog dialog(store, messenger, messageTitle, parent);
    return dialog.exec() == QDialog::Accepted;
}

void AdminCheckDialog::check()
{
    bool accepted = false;
    // DbError brings its own text for the user; other standard exceptions get one fixed message.
    // Either way another try is not offered, and the caller sees a rejected dialog.
    try {
        accepted = store_.isAdministrator(code_->text(), password_->text());
    } catch (const DbError& e) {
        messenger_.critical(messageTitle_, e.userMessage());
        reject();
        return;
    } catch (const std::exception&) {
        messenger_.critical(messageTitle_, QStringLiteral("หน่วยความจำไม่พอสำหรับตรวจสอบรหัสผ่าน"));
        reject();
        return;
    }
    if (accepted) {
        accept();
        return;
    }
    messenger_.warn(messageTitle_, refusalText());
    // The code stays for correction while the password must be typed again.
    password_->clear();
    password_->setFocus();
}

} // namespace qv
