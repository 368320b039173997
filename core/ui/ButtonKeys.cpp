#include "core/ui/ButtonKeys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace qv {

namespace {

const char* const kOwnEnter = "qvOwnEnter";

bool isEnter(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

// The button Enter is to press, or nullptr when the key is not ours.
QAbstractButton* pressedButton(QObject* receiver)
{
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (!button || !button->isEnabled() || !button->hasFocus() || button->property(kOwnEnter).toBool())
        return nullptr;
    if (auto* push = qobject_cast<QPushButton*>(button))
        return push->autoDefault() || push->isDefault() ? nullptr : push;
    return qobject_cast<QToolButton*>(button);
}

class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isEnter(key))
            return false;
        QAbstractButton* button = pressedButton(watched);
        if (!button)
            return false;
        if (type == QEvent::ShortcutOverride) {
            // The button takes the key before any window shortcut on Enter.
            event->accept();
            return true;
        }
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void installEnterPressesButton()
{
    QCoreApplication* app = QCoreApplication::instance();
    const QString name = QStringLiteral("qvEnterPressesButton");
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new EnterPressesButton(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

void keepOwnEnter(QAbstractButton* button)
{
    button->setProperty(kOwnEnter, true);
}

} // namespace qv

// The build pulls this file into every program that links the window
// library (see the link option on core_ui), so the rule is always there.
extern "C" void qv_enter_presses_button_linked() {}

namespace {
void installAtStart()
{
    qv::installEnterPressesButton();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(installAtStart)
