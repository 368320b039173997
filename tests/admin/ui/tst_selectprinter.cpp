/*
 * Tests choosing the user's default printer, both by the plain functions and through the dialog,
 * and checks the outcome independently by asking lpstat. The choice is kept in a per-user options
 * file, so the run points HOME at a temporary directory and deletes that file before each test,
 * which brings the default back to TestPrinter. The print system must already offer TestPrinter
 * and SecondPrinter.
 */
#include "admin/PrinterChoice.h"
#include "admin/ui/SelectPrinterDialog.h"
#include "support/ScriptedMessenger.h"
#include "support/ShownWindow.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace qv;

namespace {

// What `lpstat -d` names as this user's default destination.
QString lpstatDefault()
{
    // lpstat prints a label, a colon and the queue name; the part after the first colon is taken
    // and trimmed. Output without a colon, or none at all because the program did not start, gives
    // an empty string.
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).section(QLatin1Char(':'), 1).trimmed();
}

} // namespace

class TestSelectPrinter : public QObject {
    Q_OBJECT

    // The user's own printer choice lives under a home of this test only.
    QTemporaryDir home_;
    test::ScriptedMessenger messenger_;

    // Returns null when the dialog did not become the active window, which the key presses in
    // these tests depend on.
    std::unique_ptr<SelectPrinterDialog> open()
    {
        auto d = std::make_unique<SelectPrinterDialog>(messenger_, QStringLiteral("Quorvane"));
        if (!test::showActive(d.get()))
            return nullptr;
        return d;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        // Set before the first printer call, so that the options file is read and written under
        // the temporary home from the start.
        qputenv("HOME", home_.path().toLocal8Bit());
        // LPDEST and PRINTER take precedence over the stored choice in CUPS; left set, they would
        // hide what the tests write.
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
        // A failure here skips the whole run, instead of letting each test fail for want of the
        // second queue.
        QVERIFY(QPrinterInfo::availablePrinterNames().contains(QStringLiteral("SecondPrinter")));
    }
    void init()
    {
        // Without the file the user has no choice of their own and the server's default,
        // TestPrinter, applies again.
        QFile::remove(home_.filePath(QStringLiteral(".cups/lpoptions")));
        messenger_.shown.clear();
    }

    void setAndReadBack()
    {
        QVERIFY(setDefaultPrinter(QStringLiteral("SecondPrinter")));
        QCOMPARE(lpstatDefault(), QStringLiteral("SecondPrinter"));
        QCOMPARE(QPrinterInfo::defaultPrinterName(), QStringLiteral("SecondPrinter"));
        QVERIFY(QFile::exists(home_.filePath(QStringLiteral(".cups/lpoptions"))));
        // A name is one argument, never a command line.
        QVERIFY(!setDefaultPrinter(QStringLiteral("TestPrinter; touch ") + home_.filePath(QStringLiteral("x"))));
        // A shell would have split the name at the semicolon and created this file.
        QVERIFY(!QFile::exists(home_.filePath(QStringLiteral("x"))));
        QVERIFY(!setDefaultPrinter(QString()));
        // Two refused names, the one with a command in it and the empty one, have left the earlier
        // choice standing.
        QCOMPARE(lpstatDefault(), QStringLiteral("SecondPrinter"));
        QVERIFY(printerDeviceUri(QStringLiteral("SecondPrinter")).endsWith(QStringLiteral("/out/second.prn")));
        QVERIFY(printerDeviceUri(QStringLiteral("NoSuchQueue")).isEmpty());
    }

    void listShowsTheDefault()
    {
        auto d = open();
        QVERIFY(d);
        QCOMPARE(d->list()->count(), QPrinterInfo::availablePrinterNames().size());
        QCOMPARE(d->list()->currentItem()->text(), QStringLiteral("TestPrinter"));
        QCOMPARE(d->makeAndModel()->text(), QStringLiteral("Quorvane test PDF printer"));
        QVERIFY(d->deviceUri()->text().endsWith(QStringLiteral("/out/job.prn")));
        // The two labels carry their text while hidden, so tests can read it although a user does
        // not see it.
        QVERIFY(!d->makeAndModel()->isVisible() && !d->deviceUri()->isVisible());
    }

    void keysChooseTheDefault_data()
    {
        QTest::addColumn<QString>("pick");     // the queue to move to, or empty
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected"); // lpstat -d afterwards
        QTest::newRow("Enter on another queue") << "SecondPrinter" << int(Qt::Key_Return) << "SecondPrinter";
        QTest::newRow("Enter untouched writes the default again") << "" << int(Qt::Key_Return) << "TestPrinter";
        QTest::newRow("Esc writes nothing") << "SecondPrinter" << int(Qt::Key_Escape) << "TestPrinter";
    }

    void keysChooseTheDefault()
    {
        QFETCH(QString, pick);
        QFETCH(int, key);
        QFETCH(QString, expected);
        auto d = open();
        QVERIFY(d);
        if (!pick.isEmpty()) {
            const auto found = d->list()->findItems(pick, Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            d->list()->setFocus();
            // Steps one row at a time towards the wanted queue with real arrow keys, so that the
            // labels have to follow the moving current row. The direction is worked out anew at
            // each step from the two row numbers.
            while (d->list()->currentItem() != found.front())
                QTest::keyClick(d->list(), d->list()->row(found.front()) > d->list()->currentRow() ? Qt::Key_Down : Qt::Key_Up);
            QCOMPARE(d->makeAndModel()->text(), QStringLiteral("Quorvane test PDF printer"));
            QVERIFY(d->deviceUri()->text().endsWith(QStringLiteral("/out/second.prn")));
        }
        QTest::keyClick(d->list(), Qt::Key(key));
        QVERIFY(!d->isVisible());
        QCOMPARE(lpstatDefault(), expected);
        // init() removed the file, so its presence proves a write. Return writes even when the
        // default is left as it was; Escape writes nothing even after moving to another queue.
        QCOMPARE(QFile::exists(home_.filePath(QStringLiteral(".cups/lpoptions"))), key == Qt::Key_Return);
        QVERIFY(messenger_.shown.isEmpty());
    }

    // A choice that could not be written says so instead of closing as if
    // the default had changed.
    void failedWriteIsSaid()
    {
        auto d = open();
        QVERIFY(d);
        // Kept so it can be put back before lpstatDefault() runs, which itself needs PATH to find
        // lpstat. The dialog is opened before the change.
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir empty;
        qputenv("PATH", empty.path().toLocal8Bit()); // no lpoptions to run
        const auto found = d->list()->findItems(QStringLiteral("SecondPrinter"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        d->list()->setCurrentItem(found.front());
        QTest::keyClick(d->list(), Qt::Key_Return);
        qputenv("PATH", path);
        // The dialog closes after a failed write too; the message is what tells the user that the
        // default is still the old one.
        QVERIFY(!d->isVisible());
        QCOMPARE(messenger_.texts(), QStringList{"เปลี่ยนเครื่องพิมพ์เป็น \"SecondPrinter\" ไม่ได้"});
        QCOMPARE(lpstatDefault(), QStringLiteral("TestPrinter"));
    }

    void noSelectionWritesNothing()
    {
        auto d = open();
        QVERIFY(d);
        // clearSelection() leaves the current item where it is, so the dialog has to go by the
        // selection and not by the current item for nothing to be written.
        d->list()->clearSelection();
        QTest::mouseClick(d->button(), Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QVERIFY(!QFile::exists(home_.filePath(QStringLiteral(".cups/lpoptions"))));
    }
};

QTEST_MAIN(TestSelectPrinter)
#include "tst_selectprinter.moc"
