#pragma once

#include "support/ScriptedMessenger.h"
#include "support/ShownWindow.h"

#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

namespace qv::test {

// Another window takes the activation and goes again, as a message box or a
// pick-list does. The window behind stays inactive until it is activated
// again (showActive), as the window manager does a moment later.
inline bool visitOtherWindow()
{
    QWidget other;
    other.show();
    other.activateWindow();
    return QTest::qWaitForWindowActive(&other);
}

// Records and answers like ScriptedMessenger; each message takes the
// activation first, as a real message box does.
class ActivatingMessenger : public ScriptedMessenger {
public:
    void inform(const QString& title, const QString& text) override
    {
        visitOtherWindow();
        ScriptedMessenger::inform(title, text);
    }
    void warn(const QString& title, const QString& text) override
    {
        visitOtherWindow();
        ScriptedMessenger::warn(title, text);
    }
    void critical(const QString& title, const QString& text) override
    {
        visitOtherWindow();
        ScriptedMessenger::critical(title, text);
    }
    bool ask(const QString& title, const QString& text) override
    {
        visitOtherWindow();
        return ScriptedMessenger::ask(title, text);
    }
};

// The table of steps a document window takes another window for: a line's
// change or delete confirmed or refused, a message, a pick-list closed
// (columns "step" and "answer").
inline void addOtherWindowSteps()
{
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("answer");
        QTest::newRow("change, confirmed") << "change" << true;
        QTest::newRow("change, refused") << "change" << false;
        QTest::newRow("delete, confirmed") << "delete" << true;
        QTest::newRow("delete, refused") << "delete" << false;
        QTest::newRow("message box") << "message" << true;
        QTest::newRow("pick-list closed") << "pick" << true;
}

// The input boxes of a window whose background is `colour`.
inline QList<QWidget*> boxesInColour(const QWidget* window, const QColor& colour)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) && w->isVisible()
            && w->palette().color(QPalette::Base) == colour)
            out << w;
    return out;
}

} // namespace qv::test
