/*
 * Checks the input strip as constructed, with its sizes, colours and frame, and then in use from
 * the keyboard up to the accepted result. The text is read back from the AppState the dialog was
 * built on, not from the dialog.
 */
#include "core/ui/InputBoxDialog.h"

#include "support/TypeText.h"

#include <QFrame>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace qv;

class TestInputBoxDialog : public QObject {
    Q_OBJECT

private slots:
    void greyBorderlessStripWithBoxButtonAndFrame()
    {
        AppState state;
        InputBoxDialog box(state);
        QCOMPARE(box.size(), QSize(522, 60));
        QCOMPARE(box.palette().color(QPalette::Window), QColor(128, 128, 128));
        QVERIFY(box.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(box.textBox()->size(), QSize(449, 28));
        QVERIFY(box.textBox()->text().isEmpty());
        QCOMPARE(box.acceptButton()->size(), QSize(35, 33));
        QVERIFY(box.acceptButton()->text().isEmpty());
        QVERIFY(!box.acceptButton()->icon().isNull());
        // The frame lies around both, inside the strip.
        auto* frame = box.findChild<QFrame*>(QStringLiteral("Shape1"));
        // A failed QVERIFY returns from the test, so the lines below never use a null frame.
        QVERIFY(frame);
        QVERIFY(frame->geometry().contains(box.textBox()->geometry()));
        QVERIFY(frame->geometry().contains(box.acceptButton()->geometry()));
        QVERIFY(box.rect().contains(frame->geometry()));
        // QRect::right() is the last pixel column inside the box (x + width - 1), so the button
        // has to start beyond it.
        QVERIFY(box.acceptButton()->x() > box.textBox()->geometry().right());
    }

    // Typed by a clerk: the text, Tab to the button, Enter on it. The
    // accepted text lands in scratch value 1, the empty text too.
    void buttonHandsTheTextBack_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("Thai text") << QStringLiteral("ทดสอบ 12");
        QTest::newRow("empty box") << QString();
    }
    void buttonHandsTheTextBack()
    {
        QFETCH(QString, typed);
        AppState state;
        // The old value makes the empty row meaningful: if the dialog wrote nothing for an empty
        // box, "left over" would still be there.
        state.scratchValue[1] = QStringLiteral("left over");
        InputBoxDialog box(state);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QVERIFY(box.textBox()->hasFocus());
        QSignalSpy finished(&box, &QDialog::finished);
        test::typeText(box.textBox(), typed);
        QTest::keyClick(box.textBox(), Qt::Key_Escape); // no way out but the button
        QVERIFY(box.isVisible());
        QTest::keyClick(box.textBox(), Qt::Key_Tab);
        QVERIFY(box.acceptButton()->hasFocus());
        QTest::keyClick(box.acceptButton(), Qt::Key_Return);
        // The count covers the Escape above as well, so that key must not have finished the
        // dialog.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
        // An invalid QVariant also turns into an empty string, so only the type shows that an
        // empty text was really stored.
        QCOMPARE(state.scratchValue[1].typeId(), QMetaType::QString);
        QCOMPARE(state.scratchValue[1].toString(), typed);
    }
};

QTEST_MAIN(TestInputBoxDialog)
#include "tst_inputboxdialog.moc"
