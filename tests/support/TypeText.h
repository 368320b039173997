#pragma once

#include <QTest>
#include <QWidget>

namespace qv::test {

// Types text key by key, Thai letters too (QTest::keyClicks takes only
// Latin-1): each key carries its character as its text, as the keyboard
// sends it.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

} // namespace qv::test
