/*
 * Drives InputBoxes through a small window of four line edits and two buttons, sending keys and
 * focus changes and then comparing focus, box colour and a log. The log is the shared record:
 * leave steps and pick-list steps append "leaveN" and "pickN", and some tests add entries of their
 * own, so it shows the order of the calls as well as the calls. A test registers its boxes and
 * shows the window before it sets a focus, because a widget has the focus only in an active
 * window. Moving the focus can itself run a leave step, which is why the log is often cleared just
 * before the step under test.
 */
#include "core/ui/InputBoxes.h"
#include "support/OtherWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

using namespace qv;

namespace {

// A window with four boxes and a button that takes no focus.
struct Window {
    explicit Window(InputBoxes::Focus focus = InputBoxes::Focus::Yellow)
    {
        auto* layout = new QVBoxLayout(&widget);
        for (int i = 0; i < 4; ++i) {
            edits[i] = new QLineEdit(&widget);
            edits[i]->setObjectName(QStringLiteral("box%1").arg(i));
            layout->addWidget(edits[i]);
        }
        button = new QPushButton(QStringLiteral("F2 - บันทึก"), &widget);
        // A click on this button leaves the focus in the box, so a leave step that follows the
        // click cannot come from a focus change.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        other = new QPushButton(QStringLiteral("other"), &widget);
        layout->addWidget(other);
        boxes = new InputBoxes(&widget, focus);
    }
    // Kept apart from the constructor so that a test can register boxes with steps of its own
    // instead. The number is captured by value, so each box logs its own; the window is captured
    // by pointer and must stay where it is.
    void addAll()
    {
        for (int i = 0; i < 4; ++i)
            boxes->add(edits[i], [this, i] { log << QStringLiteral("leave%1").arg(i); },
                       [this, i] { log << QStringLiteral("pick%1").arg(i); });
    }
    // Also used to bring the window back after another one was active. False means it did not
    // become active in time.
    bool show()
    {
        widget.show();
        widget.activateWindow();
        return QTest::qWaitForWindowActive(&widget);
    }
    // Puts the focus in box i and forgets the leave steps that ran on the way.
    void focus(int i)
    {
        edits[i]->setFocus();
        log.clear();
    }
    // Looks at the four boxes only: -1 also stands for a focus in a button or in a box added
    // later.
    int focused() const
    {
        for (int i = 0; i < 4; ++i)
            if (edits[i]->hasFocus())
                return i;
        return -1;
    }
    static QColor base(const QLineEdit* e) { return e->palette().color(QPalette::Base); }

    QWidget widget;
    QLineEdit* edits[4]{};
    QPushButton* button = nullptr;
    QPushButton* other = nullptr;
    InputBoxes* boxes = nullptr;
    QStringList log;
};

} // namespace

class TestInputBoxes : public QObject {
    Q_OBJECT

private slots:
    void focusColours_data()
    {
        QTest::addColumn<int>("focus");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("yellow") << int(InputBoxes::Focus::Yellow) << QColor(255, 255, 0);
        QTest::newRow("green (login)") << int(InputBoxes::Focus::Green) << QColor(0, 255, 0);
        QTest::newRow("light green (finder)") << int(InputBoxes::Focus::LightGreen) << QColor(191, 240, 192);
    }
    void focusColours()
    {
        QFETCH(int, focus);
        QFETCH(QColor, colour);
        // The braces matter: with round brackets this line would declare a function named w with a
        // parameter named focus.
        Window w{InputBoxes::Focus(focus)};
        w.addAll();
        QVERIFY(w.show());
        w.edits[0]->setFocus();
        QCOMPARE(Window::base(w.edits[0]), colour);
        QCOMPARE(Window::base(w.edits[1]), QColor(Qt::white));
        // The colour has to follow the focus: box 0 goes back to white and box 1 takes the focus
        // colour.
        QTest::keyClick(w.edits[0], Qt::Key_Return);
        QCOMPARE(w.focused(), 1);
        QCOMPARE(Window::base(w.edits[0]), QColor(Qt::white));
        QCOMPARE(Window::base(w.edits[1]), colour);
        QCOMPARE(w.boxes->current(), w.edits[1]);
        // With the focus in a box, current() and lastBox() agree; they part once the focus goes to
        // a button.
        QCOMPARE(w.boxes->lastBox(), w.edits[1]);
    }

    void lockedBoxTurnsLightGreyAndIsReadOnly()
    {
        Window w;
        w.addAll();
        w.boxes->setLocked(w.edits[1], true);
        QVERIFY(w.show());
        QVERIFY(w.edits[1]->isReadOnly());
        // A lock alone does not change the colour; the grey appears only together with the focus.
        QCOMPARE(Window::base(w.edits[1]), QColor(Qt::white));
        w.edits[0]->setFocus();
        // A locked box is still a stop for the keys: Down from box 0 lands on box 1, whereas a
        // disabled box would be passed over.
        QTest::keyClick(w.edits[0], Qt::Key_Down);
        QCOMPARE(w.focused(), 1);
        QCOMPARE(Window::base(w.edits[1]), QColor(224, 224, 224));
        QTest::keyClicks(w.edits[1], QStringLiteral("abc"));
        QVERIFY(w.edits[1]->text().isEmpty());
        // Unlocking while it has the focus gives it the focus colour at once.
        w.boxes->setLocked(w.edits[1], false);
        QVERIFY(!w.edits[1]->isReadOnly());
        QCOMPARE(Window::base(w.edits[1]), QColor(255, 255, 0));
        // After the unlock the box is an ordinary one again and turns white when it is left.
        QTest::keyClick(w.edits[1], Qt::Key_Down);
        QCOMPARE(Window::base(w.edits[1]), QColor(Qt::white));
    }

    void keysMoveTheFocus_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("disabled"); // -1: none
        QTest::addColumn<int>("to");
        QTest::newRow("enter to next") << 0 << int(Qt::Key_Return) << -1 << 1;
        QTest::newRow("keypad enter to next") << 1 << int(Qt::Key_Enter) << -1 << 2;
        QTest::newRow("down to next") << 2 << int(Qt::Key_Down) << -1 << 3;
        QTest::newRow("up to previous") << 2 << int(Qt::Key_Up) << -1 << 1;
        // The order does not wrap round, and Enter on the last box does not go on to the buttons.
        QTest::newRow("enter on the last stays") << 3 << int(Qt::Key_Return) << -1 << 3;
        QTest::newRow("down on the last stays") << 3 << int(Qt::Key_Down) << -1 << 3;
        QTest::newRow("up on the first stays") << 0 << int(Qt::Key_Up) << -1 << 0;
        // From box 0 with box 1 disabled, the move carries on to box 2.
        QTest::newRow("enter passes a disabled box") << 0 << int(Qt::Key_Return) << 1 << 2;
        QTest::newRow("up passes a disabled box") << 3 << int(Qt::Key_Up) << 2 << 1;
        // From box 2 with box 3 disabled there is nothing left to land on, so the focus stays at
        // 2.
        QTest::newRow("down with only a disabled box after stays") << 2 << int(Qt::Key_Down) << 3 << 2;
    }
    void keysMoveTheFocus()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, disabled);
        QFETCH(int, to);
        Window w;
        w.addAll();
        if (disabled >= 0)
            w.edits[disabled]->setEnabled(false);
        QVERIFY(w.show());
        w.edits[from]->setFocus();
        // Keypad Enter gets its usual KeypadModifier, which must not make it a key with modifiers
        // that is left to the box.
        QTest::keyClick(w.edits[from], Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(w.focused(), to);
    }

    void keysWithModifiersAreLeftToTheBox()
    {
        Window w;
        w.addAll();
        QVERIFY(w.show());
        w.edits[1]->setFocus();
        // Box 1 has a neighbour on either side, so a key that was wrongly handled would have
        // somewhere to go.
        QTest::keyClick(w.edits[1], Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(w.edits[1], Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(w.focused(), 1);
    }

    void leaveStepRunsWhenTheFocusMovesWithinTheWindow()
    {
        Window w;
        w.addAll();
        QVERIFY(w.show());
        w.edits[0]->setFocus();
        QTest::keyClick(w.edits[0], Qt::Key_Return);
        QCOMPARE(w.log, QStringList{"leave0"});
        // The mouse reason stands for a click into box 3, which skips box 2; only box 1, which had
        // the focus, runs its leave step.
        w.edits[3]->setFocus(Qt::MouseFocusReason);
        // The extra round brackets keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(w.log, (QStringList{"leave0", "leave1"}));
        // Leaving for a button of the window is leaving too.
        w.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.log, (QStringList{"leave0", "leave1", "leave3"}));
        // On a button there is no current box, but lastBox() still names the one that was left.
        QVERIFY(!w.boxes->current());
        QCOMPARE(w.boxes->lastBox(), w.edits[3]);
        QCOMPARE(Window::base(w.edits[3]), QColor(Qt::white));
    }

    void noLeaveStepWhenTheWindowLosesTheFocus_data()
    {
        QTest::addColumn<int>("reason");
        QTest::newRow("another window") << int(Qt::ActiveWindowFocusReason);
        QTest::newRow("a popup") << int(Qt::PopupFocusReason);
    }
    void noLeaveStepWhenTheWindowLosesTheFocus()
    {
        QFETCH(int, reason);
        Window w;
        w.addAll();
        QVERIFY(w.show());
        w.focus(2);
        // The event is made by hand and sent to the box, so only the reason it carries can tell
        // the two cases from an ordinary leave. The real focus does not move.
        QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
        QApplication::sendEvent(w.edits[2], &out);
        QVERIFY(w.log.isEmpty());
        // The box still counts as the focused one and keeps its colour.
        QCOMPARE(w.boxes->current(), w.edits[2]);
        QCOMPARE(Window::base(w.edits[2]), QColor(255, 255, 0));
    }

    void noLeaveStepWhenAnotherWindowTakesTheFocus()
    {
        Window w;
        w.addAll();
        QVERIFY(w.show());
        w.focus(2);
        // The same rule with a real second window: the activation moves away from box 2, and its
        // leave step must not run.
        QWidget second;
        auto* edit = new QLineEdit(&second);
        second.show();
        second.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        edit->setFocus();
        QVERIFY(w.log.isEmpty());
    }

    // A question or a pick-list takes the activation; the window moves its
    // focus while it is inactive, and the move shows when it is active again.
    void oneBoxShowsTheFocusAfterAnotherWindow_data()
    {
        QTest::addColumn<int>("target"); // a box, or -1 for the other button
        QTest::newRow("to the next box") << 3;
        QTest::newRow("to the first box") << 0;
        QTest::newRow("to a button") << -1;
        QTest::newRow("stays in its box") << 2;
    }
    void oneBoxShowsTheFocusAfterAnotherWindow()
    {
        QFETCH(int, target);
        Window w;
        w.addAll();
        QVERIFY(w.show());
        w.focus(2);
        QVERIFY(test::visitOtherWindow());
        // While the window is inactive, setFocus only settles which widget will have the focus
        // later; the focus arrives with the next activation.
        if (target >= 0)
            w.edits[target]->setFocus();
        else
            w.other->setFocus();
        QVERIFY(w.show());
        // Exactly one box may be yellow. For the target -1 no index matches, so all four have to
        // be white, box 2 included.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(Window::base(w.edits[i]), i == target ? QColor(255, 255, 0) : QColor(Qt::white));
        QCOMPARE(w.boxes->current(), target >= 0 ? w.edits[target] : nullptr);
    }

    void functionKeyRunsTheLeaveStepFirst_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("leaveFirst");
        QTest::newRow("F1 list") << int(Qt::Key_F1) << true;
        QTest::newRow("F2 save") << int(Qt::Key_F2) << true;
        QTest::newRow("F4 update") << int(Qt::Key_F4) << true;
        QTest::newRow("F6 delete") << int(Qt::Key_F6) << true;
        QTest::newRow("F8 new") << int(Qt::Key_F8) << true;
        QTest::newRow("F12 print") << int(Qt::Key_F12) << true;
        QTest::newRow("Esc close") << int(Qt::Key_Escape) << false;
    }
    void functionKeyRunsTheLeaveStepFirst()
    {
        QFETCH(int, key);
        QFETCH(bool, leaveFirst);
        Window w;
        w.addAll();
        // The action writes to the same log as the leave steps, so the comparison checks the order
        // of the two.
        w.boxes->onKey(key, [&w] { w.log << QStringLiteral("action"); });
        QVERIFY(w.show());
        w.focus(1);
        QTest::keyClick(w.edits[1], Qt::Key(key));
        // For F2 in box 1 the log must read leave1, action; for Esc it must read action alone.
        const QStringList expected = leaveFirst ? QStringList{"leave1", "action"} : QStringList{"action"};
        QCOMPARE(w.log, expected);
        // The leave step ran because of the key, not because of a move: the focus is still in box
        // 1.
        QCOMPARE(w.focused(), 1);
    }

    void keyWorksWhereverTheFocusIs()
    {
        Window w;
        w.addAll();
        int saves = 0;
        w.boxes->onKey(Qt::Key_F2, [&saves] { ++saves; });
        QVERIFY(w.show());
        w.other->setFocus();
        // The move to the button may have run a leave step on the way; what is logged after this
        // comes from the key.
        w.log.clear();
        QTest::keyClick(w.other, Qt::Key_F2);
        QCOMPARE(saves, 1);
        // With no box focused there is nothing to leave, so F2 runs its action and no leave step.
        QVERIFY(w.log.isEmpty());
        // A key without an action does nothing.
        QTest::keyClick(w.other, Qt::Key_F6);
        QCOMPARE(saves, 1);
    }

    void buttonTriggerActsLikeTheKey()
    {
        Window w;
        w.addAll();
        w.boxes->onKey(Qt::Key_F2, [&w] { w.log << QStringLiteral("save"); });
        // The button passes its click on to trigger(), which has to run the leave step of the
        // focused box before the action, as the key does.
        QObject::connect(w.button, &QPushButton::clicked, [&w] { w.boxes->trigger(Qt::Key_F2); });
        QVERIFY(w.show());
        w.focus(0);
        QTest::mouseClick(w.button, Qt::LeftButton);
        QCOMPARE(w.log, (QStringList{"leave0", "save"}));
    }

    void secondActionReplacesTheFirst()
    {
        Window w;
        w.addAll();
        QString ran;
        w.boxes->onKey(Qt::Key_F8, [&ran] { ran = QStringLiteral("first"); });
        w.boxes->onKey(Qt::Key_F8, [&ran] { ran = QStringLiteral("second"); });
        QVERIFY(w.show());
        w.edits[0]->setFocus();
        QTest::keyClick(w.edits[0], Qt::Key_F8);
        QCOMPARE(ran, QStringLiteral("second"));
    }

    void pageDownOpensThePickList()
    {
        Window w;
        w.addAll();
        w.boxes->add(new QLineEdit(&w.widget)); // no pick-list: Page Down does nothing
        QVERIFY(w.show());
        w.focus(2);
        QTest::keyClick(w.edits[2], Qt::Key_PageDown);
        QCOMPARE(w.log, QStringList{"pick2"});
        QCOMPARE(w.focused(), 2);
        // The fifth box was added after the four of addAll, so its index is 4.
        QLineEdit* plain = w.boxes->box(4);
        plain->setFocus();
        // Leaving box 2 ran its leave step, which has to be out of the log before the check for
        // silence.
        w.log.clear();
        QTest::keyClick(plain, Qt::Key_PageDown);
        QVERIFY(w.log.isEmpty());
        // focused() knows only the first four boxes, so -1 is right here and the next line checks
        // the fifth directly.
        QCOMPARE(w.focused(), -1);
        QVERIFY(plain->hasFocus());
    }

    void enterStepMayTakeTheKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("alsoDown");
        QTest::addColumn<int>("to");
        // Number of lookups after one Return. It is 1 in every row, because the step runs whether
        // or not it then takes the key.
        QTest::addColumn<int>("looked");
        QTest::newRow("taken") << "admin" << false << 0 << 1;
        QTest::newRow("passed on") << "" << false << 1 << 1;
        QTest::newRow("Enter and Down, taken") << "admin" << true << 0 << 1;
        QTest::newRow("Enter and Down, passed on") << "" << true << 1 << 1;
    }
    void enterStepMayTakeTheKey()
    {
        QFETCH(QString, text);
        QFETCH(bool, alsoDown);
        QFETCH(int, to);
        QFETCH(int, looked);
        Window w;
        w.addAll();
        int lookups = 0;
        w.boxes->onEnter(
            w.edits[0],
            [&] {
                ++lookups;
                // True takes the key and the focus stays in the box; false lets it move on as
                // usual. With "admin" in the box Return stays at 0, with an empty box it goes to
                // 1.
                return !w.edits[0]->text().isEmpty();
            },
            alsoDown ? InputBoxes::EnterKeys::EnterAndDown : InputBoxes::EnterKeys::Enter);
        QVERIFY(w.show());
        w.edits[0]->setFocus();
        w.edits[0]->setText(text);
        QTest::keyClick(w.edits[0], Qt::Key_Return);
        QCOMPARE(w.focused(), to);
        QCOMPARE(lookups, looked);
        // Down runs the same step only where it shares Enter's row.
        w.edits[0]->setFocus();
        QTest::keyClick(w.edits[0], Qt::Key_Down);
        QCOMPARE(lookups, alsoDown ? 2 * looked : looked);
        QCOMPARE(w.focused(), alsoDown ? to : 1);
    }

    void leaveStepThatReturnsTheFocusRunsNoOtherLeaveStep()
    {
        Window w;
        w.boxes->add(w.edits[0], [&w] {
            w.log << QStringLiteral("leave0");
            // By now Return has moved the focus to box 1, so this call takes it away from there
            // again. That must not count as leaving box 1, or "leave1" would follow in the log.
            w.edits[0]->setFocus(); // e.g. "not found": back to the code box
        });
        w.boxes->add(w.edits[1], [&w] { w.log << QStringLiteral("leave1"); });
        QVERIFY(w.show());
        w.edits[0]->setFocus();
        QTest::keyClick(w.edits[0], Qt::Key_Return);
        QCOMPARE(w.log, QStringList{"leave0"});
        QCOMPARE(w.focused(), 0);
        QCOMPARE(Window::base(w.edits[0]), QColor(255, 255, 0));
        QCOMPARE(Window::base(w.edits[1]), QColor(Qt::white));
        QCOMPARE(w.boxes->current(), w.edits[0]);
    }

    // A box's check runs before its leave step when the focus leaves it: a
    // refusal keeps the focus in it and runs no leave step, neither its own
    // nor that of the box the focus had moved to; a pass lets the leave run.
    void checkRunsBeforeTheLeaveStep_data()
    {
        QTest::addColumn<bool>("passes");
        QTest::newRow("refused") << false;
        QTest::newRow("passed") << true;
    }
    void checkRunsBeforeTheLeaveStep()
    {
        QFETCH(bool, passes);
        Window w;
        w.addAll();
        // The check is added to the leave step that addAll registered. On a refusal it puts the
        // focus back itself and returns false, which must also hold back that leave step.
        w.boxes->setCheck(w.edits[0], [&] {
            w.log << QStringLiteral("check0");
            if (!passes)
                w.edits[0]->setFocus();
            return passes;
        });
        QVERIFY(w.show());
        w.focus(0);
        QTest::keyClick(w.edits[0], Qt::Key_Return);
        QCOMPARE(w.log, passes ? QStringList({"check0", "leave0"}) : QStringList{"check0"});
        QCOMPARE(w.focused(), passes ? 1 : 0);
        QCOMPARE(Window::base(w.edits[passes ? 1 : 0]), QColor(255, 255, 0));
    }

    void enteredSignalNamesTheBox()
    {
        Window w;
        w.addAll();
        QList<QLineEdit*> entered;
        QVERIFY(w.show());
        // Connected after the window is shown, so a box that got the focus on showing is not in
        // the list.
        QObject::connect(w.boxes, &InputBoxes::entered, [&entered](QLineEdit* b) { entered << b; });
        w.boxes->focusBox(2);
        QTest::keyClick(w.edits[2], Qt::Key_Up);
        // focusBox(2) gives the first entry, and Up from there enters box 1 for the second.
        QCOMPARE(entered, (QList<QLineEdit*>{w.edits[2], w.edits[1]}));
        QCOMPARE(w.boxes->indexOf(w.edits[1]), 1);
        QCOMPARE(w.boxes->count(), 4);
        // An index past the last box gives null.
        QVERIFY(!w.boxes->box(7));
    }
};

QTEST_MAIN(TestInputBoxes)
#include "tst_inputboxes.moc"
