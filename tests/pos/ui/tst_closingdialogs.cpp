/*
 * Checks the dialogs that end a sale on their own, with no cashier screen and no database. Most
 * tests show a dialog without blocking, send it keys and then look at its visibility, result and
 * labels; one goes through the blocking ask() call instead. The functions ending in _data fill the
 * rows that the function of the same name runs one by one. In those rows an outcome of -1 means
 * that the dialog must still be open.
 */
#include "core/ui/Twips.h"
#include "pos/PosLayout.h"
#include "pos/ui/ClosingDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace qv;

// The tender and confirmation dialogs and the result window, driven by keys.
class TestClosingDialogs : public QObject {
    Q_OBJECT

private slots:
    // Keys typed into the cash box ("\n" is Enter, "\e" Esc).
    void tender_data()
    {
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");   // the change label before Enter
        QTest::addColumn<int>("outcome");     // 1 accepted, 0 cancelled, -1 still open
        QTest::addColumn<QString>("change");  // the hand-over's change label
        QTest::addColumn<qint64>("received"); // satang
        // Change is the bill less the cash, so money to hand back is negative: 450 - 500 = -50.00.
        // The cash received is compared in satang, 500 baht being 50000.
        QTest::newRow("500 on 450") << 450.0 << "500" << "-50.00" << 1 << "-50.00" << qint64(50000);
        // With the exact sum the label stays empty while typing, yet the change handed over reads
        // "0.00".
        QTest::newRow("exact") << 450.0 << "450" << "" << 1 << "0.00" << qint64(45000);
        QTest::newRow("2000 on 250") << 250.0 << "2000" << "-1,750.00" << 1 << "-1,750.00" << qint64(200000);
        // Amounts are compared by value and not as text: 99.5 pays 99.50, which is 9950 satang.
        QTest::newRow("99.5 on 99.50") << 99.50 << "99.5" << "" << 1 << "0.00" << qint64(9950);
        QTest::newRow("thousands separator") << 450.0 << "1,000" << "-550.00" << 1 << "-550.00" << qint64(100000);
        QTest::newRow("less stays open") << 450.0 << "400" << "" << -1 << "" << qint64(0);
        QTest::newRow("empty stays open") << 450.0 << "" << "" << -1 << "" << qint64(0);
        QTest::newRow("less, then Esc cancels") << 450.0 << "400\x1b" << "" << 0 << "" << qint64(0);
        // Enter on an empty box depends on the bill: with 450 due the dialog stays open, with 0
        // due it cancels. Only a typed 0 accepts a bill of 0.
        QTest::newRow("bill of 0, empty box cancels") << 0.0 << "" << "" << 0 << "" << qint64(0);
        QTest::newRow("bill of 0, 0 typed") << 0.0 << "0" << "" << 1 << "0.00" << qint64(0);
    }
    void tender()
    {
        QFETCH(double, due);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(int, outcome);
        QFETCH(QString, change);
        QFETCH(qint64, received);
        TenderDialog d(Money::fromDouble(due));
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QVERIFY(d.cashBox()->hasFocus());
        QCOMPARE(d.changeLabel()->text(), QString());
        // Esc has already closed the dialog, so rows with it skip both the label check and the
        // final Enter; their "shown" value is not compared.
        bool escaped = false;
        for (const QChar c : keys) {
            if (c == QLatin1Char('\x1b')) {
                QTest::keyClick(d.cashBox(), Qt::Key_Escape);
                escaped = true;
            } else {
                QTest::keyClick(d.cashBox(), c.toLatin1());
            }
        }
        if (!escaped) {
            QCOMPARE(d.changeLabel()->text(), shown);
            QTest::keyClick(d.cashBox(), Qt::Key_Return);
        }
        QCOMPARE(d.isVisible(), outcome == -1);
        if (outcome != -1)
            QCOMPARE(d.QDialog::result() == QDialog::Accepted, outcome == 1);
        // A tender exists only after acceptance; cancelled and still open dialogs both hold none.
        QCOMPARE(d.tender().has_value(), outcome == 1);
        if (outcome == 1) {
            // The typed text is kept as entered, comma included: "1,000" stays "1,000" while the
            // amount received is 100000 satang.
            QCOMPARE(d.tender()->typed, keys);
            QCOMPARE(d.tender()->changeText, change);
            QCOMPARE(d.tender()->change.toText(), change);
            QCOMPARE(d.tender()->received.satang(), received);
        }
    }

    void tenderIsPlacedBelowTheMiddle()
    {
        TenderDialog d(Money::fromDouble(10));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QRect screen = d.screen()->geometry();
        QCOMPARE(d.size(), QSize(twips(6630), twips(2595)));
        // dialogPlace() works in twips, so the screen's pixels are multiplied by 15 on the way in
        // and the point goes through twips() on the way out. The screen's top left corner is added
        // because a screen need not start at 0,0.
        const QPoint at = dialogPlace(screen.size() * 15, QSize(6630, 2595));
        QCOMPARE(d.pos(), screen.topLeft() + QPoint(twips(at.x()), twips(at.y())));
    }

    void tenderAsksModally()
    {
        // Queued before ask(), which returns only once the dialog is closed. The Enter of the
        // number pad is used here, to show that it accepts like the main one: 999.99 - 1000 =
        // -0.01.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TenderDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTest::keyClicks(d->cashBox(), QStringLiteral("1,000"));
            QTest::keyClick(d->cashBox(), Qt::Key_Enter, Qt::KeypadModifier);
        });
        const auto r = TenderDialog::ask(Money::fromDouble(999.99), nullptr);
        QVERIFY(r);
        QCOMPARE(r->changeText, QStringLiteral("-0.01"));
    }

    void confirm_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("outcome"); // 1 close the bill, 0 cancel, -1 still open
        // The cancel button has the focus at the start, so a stray Enter cannot close the bill; it
        // takes a Tab to reach OK.
        QTest::newRow("Enter at once cancels") << "\n" << 0;
        QTest::newRow("Tab and Enter closes the bill") << "\t\n" << 1;
        QTest::newRow("Esc does nothing") << "\x1b" << -1;
        QTest::newRow("Space on cancel") << " " << 0;
    }
    void confirm()
    {
        QFETCH(QString, keys);
        QFETCH(int, outcome);
        ConfirmDialog d;
        // Connected before any key is sent, so that a second finish would be counted too. The
        // signal's argument is the dialog's result code.
        QSignalSpy done(&d, &QDialog::finished);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QVERIFY(d.cancelButton()->hasFocus());
        for (const QChar c : keys) {
            // Looked up again for each key, because Tab moves the focus and the next key must go
            // to the button that now has it.
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f);
            switch (c.toLatin1()) {
            case '\n': QTest::keyClick(f, Qt::Key_Return); break;
            case '\t': QTest::keyClick(f, Qt::Key_Tab); break;
            case '\x1b': QTest::keyClick(f, Qt::Key_Escape); break;
            default: QTest::keyClick(f, c.toLatin1()); break;
            }
        }
        QCOMPARE(d.isVisible(), outcome == -1);
        if (outcome != -1) {
            QCOMPARE(done.count(), 1);
            QCOMPARE(done.at(0).at(0).toInt() == QDialog::Accepted, outcome == 1);
        }
        // A dialog already answered is hidden and stays so; one still open must refuse to close.
        d.close();
        QVERIFY(d.isVisible() == (outcome == -1)); // no close without an answer
    }

    void confirmByClick()
    {
        ConfirmDialog d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void resultWindows_data()
    {
        QTest::addColumn<bool>("cash");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("finishes");
        // Space, Enter, Esc and a letter finish the window; the function keys and the arrow tried
        // here leave it open.
        QTest::newRow("cash, Space") << true << int(Qt::Key_Space) << true;
        QTest::newRow("cash, Enter") << true << int(Qt::Key_Return) << true;
        QTest::newRow("cash, Esc") << true << int(Qt::Key_Escape) << true;
        QTest::newRow("cash, F1") << true << int(Qt::Key_F1) << false;
        QTest::newRow("cash, arrow") << true << int(Qt::Key_Down) << false;
        QTest::newRow("credit, letter") << false << int(Qt::Key_A) << true;
        QTest::newRow("credit, F5") << false << int(Qt::Key_F5) << false;
    }
    void resultWindows()
    {
        QFETCH(bool, cash);
        QFETCH(int, key);
        QFETCH(bool, finishes);
        // No tender means a credit sale: the window shows the stored message in place of the
        // received and change amounts.
        std::optional<TenderResult> tender;
        if (cash)
            tender = tenderResult(Money::fromDouble(450), QStringLiteral("500"));
        // On the heap and watched by a QPointer, because the window deletes itself once finished.
        // That may happen a little after the signal, so the test waits for the pointer to become
        // null; a window that did not finish is deleted by the test.
        QPointer<ResultWindow> w = new ResultWindow(tender);
        QSignalSpy finished(w.data(), &ResultWindow::finished);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->isCredit(), !cash);
        if (cash) {
            QCOMPARE(w->receivedLabel()->text(), QStringLiteral("500"));
            QCOMPARE(w->changeLabel()->text(), QStringLiteral("-50.00"));
        } else {
            QVERIFY(w->findChild<QLabel*>()->text() == QStringLiteral("ข้อมูลการขายเชื่อ ได้จัดเก็บเรียบร้อยแล้ว"));
        }
        QTest::keyClick(w, Qt::Key(key));
        QCOMPARE(finished.count(), finishes ? 1 : 0);
        if (finishes)
            QTRY_VERIFY(!w);
        else
            delete w.data();
    }
};

QTEST_MAIN(TestClosingDialogs)
#include "tst_closingdialogs.moc"
