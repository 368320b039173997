/*
 * Sends key clicks to buttons in shown, active windows and counts the clicked signals that come
 * out. A table drives the main test over kind of button, kind of window, key and modifiers; two
 * further tests cover a competing window shortcut and the buttons that must not react. The one
 * call into the unit itself is keepOwnEnter, which takes a single button out of the behaviour.
 * Each test builds its own window and counters, so nothing carries over between them.
 */
#include "core/ui/ButtonKeys.h"

#include "support/ShownWindow.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolButton>
#include <QWidget>

using namespace qv;

// Enter on a focused button presses it once, in a plain window and in a
// dialog, with no set-up by the window.
class TestButtonKeys : public QObject {
    Q_OBJECT

private slots:
    void enterPressesTheFocusedButtonOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("presses");
        QTest::newRow("push button, Return") << "push" << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        // The keypad key arrives with KeypadModifier set, so this flag must not count as a held
        // modifier the way Ctrl and Shift do below.
        QTest::newRow("push button, keypad Enter") << "push" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("picture button, Return") << "tool" << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        QTest::newRow("picture button, keypad Enter") << "tool" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("Ctrl+Return is no press") << "push" << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Shift+Return is no press") << "tool" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 0;
        QTest::newRow("another key is no press") << "push" << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
        // QDialog presses its default button on Enter by itself, so a key handled by both the
        // button and the dialog would show here as two presses.
        QTest::newRow("dialog's own button still once") << "dialog" << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        QTest::newRow("dialog's picture button") << "dialogtool" << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    }
    void enterPressesTheFocusedButtonOnce()
    {
        QFETCH(QString, kind);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, presses);
        std::unique_ptr<QWidget> window;
        // The kind is read from both ends: "dialogtool" gives a QDialog with a QToolButton, "push"
        // a plain QWidget with a QPushButton.
        if (kind.startsWith(QLatin1String("dialog")))
            window = std::make_unique<QDialog>();
        else
            window = std::make_unique<QWidget>();
        auto* box = new QLineEdit(window.get());
        QAbstractButton* button = nullptr;
        if (kind.endsWith(QLatin1String("tool")))
            button = new QToolButton(window.get());
        else
            button = new QPushButton(QStringLiteral("บันทึก"), window.get());
        button->setFocusPolicy(Qt::StrongFocus);
        button->move(0, 40);
        int clicked = 0;
        connect(button, &QAbstractButton::clicked, this, [&clicked] { ++clicked; });
        int otherDefault = 0;
        if (kind.startsWith(QLatin1String("dialog"))) {
            // Another default button of the dialog must not take the key.
            auto* other = new QPushButton(QStringLiteral("ยกเลิก"), window.get());
            other->move(0, 80);
            other->setDefault(true);
            connect(other, &QPushButton::clicked, this, [&otherDefault] { ++otherDefault; });
        }
        QVERIFY(test::showActive(window.get()));
        // The focus starts in the box, so the next step is a real move onto the button.
        box->setFocus();
        button->setFocus();
        QVERIFY(button->hasFocus());
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicked, presses);
        QCOMPARE(otherDefault, 0);
    }

    // A window shortcut on Enter does not take the key from a focused button.
    void buttonWinsOverAWindowShortcut()
    {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("F2 - บันทึก"), &window);
        button->setFocusPolicy(Qt::StrongFocus);
        int clicked = 0;
        int shortcut = 0;
        connect(button, &QPushButton::clicked, this, [&clicked] { ++clicked; });
        // A QShortcut covers its whole window by default and is normally matched before the
        // focused widget sees the key. The two counters tell which side got the Return.
        auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), &window);
        connect(enter, &QShortcut::activated, this, [&shortcut] { ++shortcut; });
        QVERIFY(test::showActive(&window));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicked, 1);
        QCOMPARE(shortcut, 0);
    }

    // A disabled button, an unfocused one, and one that keeps its own Enter
    // are not pressed; the key goes on to the window.
    void buttonsLeftAlone()
    {
        QWidget window;
        auto* box = new QLineEdit(&window);
        auto* own = new QPushButton(QStringLiteral("own"), &window);
        own->setFocusPolicy(Qt::StrongFocus);
        keepOwnEnter(own);
        auto* elsewhere = new QPushButton(QStringLiteral("elsewhere"), &window);
        // One counter serves both buttons and is compared once at the end, so a press from any of
        // the three key clicks fails the test.
        int clicked = 0;
        for (QPushButton* b : {own, elsewhere})
            connect(b, &QPushButton::clicked, this, [&clicked] { ++clicked; });
        QVERIFY(test::showActive(&window));
        own->setFocus();
        QTest::keyClick(own, Qt::Key_Return);
        box->setFocus();
        // Here "elsewhere" is still enabled but has no focus, so Return in the box must not reach
        // it.
        QTest::keyClick(box, Qt::Key_Return);
        elsewhere->setEnabled(false);
        // The key is sent straight to the disabled button while the focus stays in the box.
        QTest::keyClick(elsewhere, Qt::Key_Return);
        QCOMPARE(clicked, 0);
    }
};

QTEST_MAIN(TestButtonKeys)
#include "tst_buttonkeys.moc"
