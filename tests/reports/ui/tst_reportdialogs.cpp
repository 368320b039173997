/*
 * Drives the report dialogs the way a user does, against a test database, and checks what comes
 * out: a preview, a PDF, staged rows, a request or a message. A print turns the dialog's boxes
 * into ReportInputs, lets the dialog's job stage the rows and prepare a ReportRequest, and hands
 * that to a runner. Several tests swap the runner for a lambda that records or counts, so a runner
 * call there means the staging succeeded. Messages land in a ScriptedMessenger, and an empty list
 * is the sign of a clean print. Windows belong to the whole process, so cleanup() has to clear
 * them between tests.
 */
#include "../ReportShop.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/db/Db.h"
#include "core/report/ReportData.h"
#include "core/report/ReportError.h"
#include "core/report/ReportRun.h"
#include "core/report/ScratchLock.h"
#include "core/ui/report/ReportEngine.h"
#include "core/ui/report/ReportPreview.h"
#include "masterdata/PickList.h"
#include "reports/ReportDescription.h"
#include "reports/ui/ReportDialog.h"
#include "reports/ui/ReportWindows.h"
#include "support/LoggedInState.h"
#include "support/PreviewClicks.h"
#include "support/PrintedText.h"
#include "support/ScriptedMessenger.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QAbstractButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QProgressBar>
#include <QTimer>
#include <QTest>
#include <atomic>
#include <thread>

using namespace qv;
using qv::test::ScriptedMessenger;
using qv::test::TestDatabase;

namespace {

// The terminal code picks the staging table. With P01 the tests read zz_reptemp_p01; an empty code
// leads to the bare-prefix tables that twoConnectionsWithoutTerminalEachGetTheirRows shares
// between threads.
AppState stateFor(const TestDatabase& tdb, const QString& terminal = QStringLiteral("P01"))
{
    AppState s = test::loggedInState(tdb, terminal);
    s.appTitle = QStringLiteral("Quorvane");
    s.isAdmin = true;
    // The single quotes in the name matter: formulasOfTheDialogs expects them doubled inside the
    // OrgName formula, while preview and PDF must show them as written here.
    s.shopSettings.receiptName = QStringLiteral("ร้าน 'ป้าแดง' ของชำ");
    return s;
}

// The row counts and codes expected in the sales, stock and group tests rest on this data set. The
// customer and vendor list tests load the demo data instead, so the two sets of numbers are
// independent.
void seed(const TestDatabase& tdb)
{
    test::openReportShop(tdb);
}

// Builds the dialog directly instead of through createReportDialog, because only this way can the
// test pass its own clock. The dialog gets no parent, so the caller has to delete it. The name
// must be one that findReport knows, as the result is dereferenced at once.
ReportDialog* openReport(AppState& s, Messenger& m, const QString& name, const Clock& clock)
{
    auto* w = new ReportDialog(s, m, findReport(name)->dialog, std::make_unique<DescribedReport>(*findReport(name)), clock);
    // Templates are looked up under this folder. A folder without them makes the print end in
    // error 20001, as failuresEndInTheFrameMessage shows.
    w->setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
    return w;
}

// Check boxes and radio buttons are QAbstractButtons too, so their texts are collected along with
// those of the push buttons.
QStringList captions(QWidget* w)
{
    QStringList out;
    for (auto* l : w->findChildren<QLabel*>())
        out << l->text();
    for (auto* b : w->findChildren<QAbstractButton*>())
        out << b->text();
    for (auto* g : w->findChildren<QGroupBox*>())
        out << g->title();
    return out;
}

// Counts visible previews only, so one that is closed but still waiting for its deferred delete is
// left out. Qt promises no order for top-level widgets: with two previews open, search both rather
// than rely on first().
QList<report::ReportPreview*> previews()
{
    QList<report::ReportPreview*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report::ReportPreview*>(w); p && p->isVisible())
            out << p;
    return out;
}

// Puts the texts of all pages into one list, so a test need not know the page. contains() on the
// result matches a whole item, not a part of one.
QStringList allTexts(const report::Document& doc)
{
    QStringList out;
    for (const report::Page& p : doc.pages)
        out << p.texts();
    return out;
}

// A report of the frame that records what it was handed and fails as told.
class ProbeJob : public ReportJob {
public:
    // Records the call and its inputs before it waits or fails, so a test can inspect them
    // whatever the outcome. The request it returns is empty, which is why the tests that use this
    // job also set a runner of their own.
    report::ReportRequest prepare(Db& db, const AppState&, const ReportInputs& in, const QString&) override
    {
        ++runs;
        last = in;
        // SLEEP takes seconds, so 600 ms becomes 0.6. The cast to double comes before the
        // division; in integers 600 / 1000 would be 0 and there would be no wait at all.
        if (waitMs > 0)
            db.exec(QStringLiteral("DO SLEEP(?)"), {double(waitMs) / 1000});
        // Lets the server itself refuse a statement, so the number in the message is the
        // database's 1146 for a missing table and not one made up by the job.
        if (failWith == 1)
            db.exec(QStringLiteral("SELECT * FROM no_such_table"));
        else if (failWith != 0)
            throw report::ReportError(failWith, QStringLiteral("ทดสอบ"));
        return {};
    }
    // A print that fails with a number listed here ends without a message. Other numbers, such as
    // 20007, are still shown.
    QList<int> silentErrors() const override { return {20000}; }

    int runs = 0;
    // 0 succeeds, 1 provokes a database error, and any other value is thrown as a ReportError with
    // that number.
    int failWith = 0;
    int waitMs = 0; // a slow staging: the server waits this long
    ReportInputs last;
};

} // namespace

// The one thing the tests share is clock_, fixed at 29 February 2024, 09:30, so default dates and
// print dates can be compared as literals. Dialogs made by createReportDialog are not given this
// clock; a test on that path has to compare with today's date. A slot named x_data fills the rows
// that Qt feeds to slot x.
class TestReportDialogs : public QObject {
    Q_OBJECT

    FixedClock clock_{QDateTime(QDate(2024, 2, 29), QTime(9, 30))};

private slots:
    // Qt Test calls this after each test function and each data row, also when a check has failed
    // and returned early with windows still open. A preview left behind would be counted by
    // previews() in the next test.
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        // Objects passed to deleteLater() go only when such events are delivered, and no event
        // loop runs between the tests, so they are flushed by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void listDialogsShowTheFrame_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("heading");
        QTest::newRow("customers") << true << QStringLiteral("FrmCustomerRep") << QStringLiteral("รายงานรายชื่อลูกค้า");
        QTest::newRow("vendors") << false << QStringLiteral("FrmSupplyRep") << QStringLiteral("รายงานรายชื่อผู้จำหน่าย");
    }
    void listDialogsShowTheFrame()
    {
        QFETCH(bool, customers);
        QFETCH(QString, name);
        QFETCH(QString, heading);
        TestDatabase tdb;
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        // The QPointer turns null when the window is destroyed, which the last check of this test
        // relies on.
        QPointer<QWidget> w = customers ? createReportDialog(s, m, *findReport(QStringLiteral("FrmCustomerRep"))) : createReportDialog(s, m, *findReport(QStringLiteral("FrmSupplyRep")));
        QVERIFY(w);
        w->show();
        QCOMPARE(w->objectName(), name);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label10"))->text(), heading);
        QCOMPARE(w->findChild<QAbstractButton*>(QStringLiteral("Command3"))->text(), QStringLiteral("พิมพ์รายงาน"));
        QCOMPARE(w->findChild<QAbstractButton*>(QStringLiteral("Command1"))->text(), QStringLiteral("จบ"));
        QVERIFY(!w->findChild<QLineEdit*>()); // no input control
        // With neither a close button nor an Esc key that works, the button Command1 is the user's
        // way out of the window.
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(w->windowFlags() & Qt::WindowMinMaxButtonsHint));
        // Esc does nothing; only "จบ" closes the window, which then goes.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        // Closing only schedules the deletion. Without this flush w would still be set and the
        // next check would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }

    void customerListPreviewsEveryCustomer()
    {
        TestDatabase tdb;
        tdb.loadDemo();
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        // createReportDialog returns a plain QWidget, so the cast is needed to reach the program
        // folder and the print button.
        auto* w = qobject_cast<ReportDialog*>(createReportDialog(s, m, *findReport(QStringLiteral("FrmCustomerRep"))));
        QVERIFY(w);
        w->setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
        w->show();
        QTest::mouseClick(w->printButton(), Qt::LeftButton);
        QVERIFY2(m.shown.isEmpty(), qPrintable(m.texts().join('\n')));
        // The preview is already up when the click returns, so there is no need to wait for it.
        const auto shown = previews();
        QCOMPARE(shown.size(), 1);
        report::ReportPreview* p = shown.first();
        QCOMPARE(p->windowTitle(), QStringLiteral("รายงานรายชื่อลูกค้า"));
        QVERIFY(p->windowState() & Qt::WindowMaximized);
        const QStringList texts = allTexts(p->document());
        // These are whole text items, so the numbers must match in their printed form, with
        // thousands separator and two decimals.
        for (const QString& t : {QStringLiteral("ร้าน 'ป้าแดง' ของชำ"), QStringLiteral("0000"), QStringLiteral("ลูกค้าทั่วไป"),
                                 QStringLiteral("ร้านป้าแดงของชำ"), QStringLiteral("20,000.00"), QStringLiteral("02-996-4455"),
                                 QStringLiteral("รวมลูกค้าทั้งหมด 5 ราย")})
            QVERIFY2(texts.contains(t), qPrintable(t));
        QVERIFY(w->isEnabled());
        QVERIFY(w->isVisible());

        // The dialog prints again, from the file as it now is.
        tdb.loadSql(QStringLiteral("DELETE FROM customer WHERE Code > '0002';"));
        // The first preview is still open and keeps the rows it was made from, so there are now
        // two. Deleting the codes above 0002 takes the total from 5 to 3, and only the new preview
        // can show the 3.
        QTest::mouseClick(w->printButton(), Qt::LeftButton);
        QCOMPARE(previews().size(), 2);
        bool found = false;
        for (auto* q : previews())
            found = found || allTexts(q->document()).contains(QStringLiteral("รวมลูกค้าทั้งหมด 3 ราย"));
        QVERIFY(found);
    }

    // A modal report dialog: its preview takes its own clicks, and the date
    // box that had the keys before the print has them again after it.
    void previewOverAModalDialog()
    {
        TestDatabase tdb;
        seed(tdb);
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        QPointer<ReportDialog> w = openReport(s, m, QStringLiteral("FrmDailySales"), clock_);
        // Has to be set before the window is shown, as Qt ignores a change of modality on a
        // visible window until it is hidden and shown again.
        w->setWindowModality(Qt::ApplicationModal);
        // Keyboard focus exists only in an active window, so the focus check at the end would mean
        // nothing without this.
        QVERIFY(test::showActive(w));
        auto* to = w->findChild<QLineEdit*>(QStringLiteral("Text2"));
        w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("01/01/2024"));
        // Moves the focus to the second date box last, so that this box is the one the dialog has
        // to give the keys back to.
        to->setFocus();
        test::windowClick(w->printButton());
        QVERIFY2(m.shown.isEmpty(), qPrintable(m.texts().join('\n')));
        const QString failure = test::clickThroughPreview(test::shownPreview(), false);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Activation and focus come back through events after the preview closes, so the check is
        // retried for a while instead of made once.
        QTRY_COMPARE(QApplication::focusWidget(), to);
        QVERIFY(w->isEnabled());
        delete w;
    }

    // The expected texts are a sample, not the full content. The print date 29/02/2024 among them
    // comes from clock_, which the test hands to the engine, and not from the system clock.
    void printedListReadsBackFromThePdf_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("customers") << true
                                   << QStringList{QStringLiteral("รายงานรายชื่อลูกค้า"), QStringLiteral("ร้าน 'ป้าแดง' ของชำ"),
                                                  QStringLiteral("0003"), QStringLiteral("บริษัท ครัวสยาม จำกัด"),
                                                  QStringLiteral("50,000.00"), QStringLiteral("081-234-5678"),
                                                  QStringLiteral("พิมพ์วันที่ 29/02/2024"), QStringLiteral("หน้า 1 / 1"),
                                                  QStringLiteral("รวมลูกค้าทั้งหมด 5 ราย")};
        QTest::newRow("vendors") << false
                                 << QStringList{QStringLiteral("รายงานรายชื่อผู้จำหน่าย"), QStringLiteral("0004"),
                                                QStringLiteral("โรงสีข้าวทองเจริญ"), QStringLiteral("02-529-0099"),
                                                QStringLiteral("รวมผู้จำหน่ายทั้งหมด 4 ราย")};
    }
    // Runs the real engine but sends its output to a PDF file, then reads the text back from
    // there. This covers the way from the staged rows to the printed page without a preview
    // window.
    void printedListReadsBackFromThePdf()
    {
        QFETCH(bool, customers);
        QFETCH(QStringList, expected);
        TestDatabase tdb;
        tdb.loadDemo();
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        ReportDialogSpec frame;
        // This heading belongs to the dialog alone. The expected report titles still have to
        // appear in the PDF, so they must come from the report and not from the frame.
        frame.heading = QStringLiteral("x");
        ReportDialog w(s, m, frame, std::make_unique<DescribedReport>(*findReport(customers ? QStringLiteral("FrmCustomerRep") : QStringLiteral("FrmSupplyRep"))),
                       clock_);
        w.setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
        // The request arrives const, so the runner copies it and changes only the destination and
        // the path. Query, formulas and template stay as the job prepared them.
        w.setRunner([&](const report::ReportRequest& request) {
            report::ReportRequest r = request;
            r.destination = report::Destination::PdfFile;
            r.pdfPath = pdf;
            report::ReportEngine::Options o;
            o.clock = &clock_;
            report::ReportEngine(o).run(r);
        });
        w.printReport();
        QVERIFY2(m.shown.isEmpty(), qPrintable(m.texts().join('\n')));
        const QString text = test::pdfText(pdf);
        for (const QString& e : expected)
            QVERIFY2(test::containsThai(text, e), qPrintable(e + QStringLiteral("\n---\n") + text));
    }

    // No demo data is loaded here, so there are no vendors. An empty list is not an error: it
    // gives one preview with zero rows and a total line that reads 0.
    void emptyFilePrintsAnEmptyList()
    {
        TestDatabase tdb;
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        auto* w = qobject_cast<ReportDialog*>(createReportDialog(s, m, *findReport(QStringLiteral("FrmSupplyRep"))));
        w->setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
        w->printReport();
        QVERIFY(m.shown.isEmpty());
        QCOMPARE(previews().size(), 1);
        QCOMPARE(previews().first()->document().rowCount, 0);
        QVERIFY(allTexts(previews().first()->document()).contains(QStringLiteral("รวมผู้จำหน่ายทั้งหมด 0 ราย")));
        delete w;
    }

    // The messages are compared by their beginning only, as the text after "Desc : " is free to
    // change. 1054 and 1146 are the server's own numbers for an unknown column and a missing
    // table; the 200xx numbers come from the report code.
    void failuresEndInTheFrameMessage_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing template") << QStringLiteral("template") << QStringLiteral("Err : 20001 Desc : ");
        QTest::newRow("column the query lacks") << QStringLiteral("column") << QStringLiteral("Err : 1054 Desc : ");
        QTest::newRow("refused staging statement") << QStringLiteral("statement") << QStringLiteral("Err : 1146 Desc : ");
        QTest::newRow("terminal code no table name") << QStringLiteral("terminal") << QStringLiteral("Err : 20011 Desc : ");
    }
    // Each cause is set up after the dialog has been created. The dialog must therefore read the
    // folder, the tables and the terminal code at print time and not keep what it saw when it
    // opened.
    void failuresEndInTheFrameMessage()
    {
        QFETCH(QString, cause);
        QFETCH(QString, message);
        TestDatabase tdb;
        tdb.loadDemo();
        QTemporaryDir empty;
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        auto* w = qobject_cast<ReportDialog*>(createReportDialog(s, m, *findReport(QStringLiteral("FrmCustomerRep"))));
        w->setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
        if (cause == QLatin1String("template"))
            w->setProgramFolder(empty.path());
        else if (cause == QLatin1String("column"))
            tdb.loadSql(QStringLiteral("ALTER TABLE customer DROP COLUMN creditlimit;"));
        else if (cause == QLatin1String("statement"))
            tdb.loadSql(QStringLiteral("DROP TABLE customer;"));
        else
            s.terminalCode = QStringLiteral("P 1");
        w->show();
        QTest::mouseClick(w->printButton(), Qt::LeftButton);
        QCOMPARE(m.shown.size(), 1);
        QCOMPARE(m.shown.first().kind, QStringLiteral("critical"));
        QCOMPARE(m.shown.first().title, QStringLiteral("Quorvane"));
        QVERIFY2(m.shown.first().text.startsWith(message), qPrintable(m.shown.first().text));
        // The connection settings include the password, and an error text shown to the user must
        // not carry it.
        QVERIFY(!m.shown.first().text.contains(s.dbPassword));
        QVERIFY(previews().isEmpty());
        QVERIFY(w->isEnabled());
        QVERIFY(w->isVisible());

        // The dialog is still usable: once the cause is gone it prints.
        w->setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
        s.terminalCode = QStringLiteral("P01");
        if (cause == QLatin1String("column"))
            tdb.loadSql(QStringLiteral("ALTER TABLE customer ADD COLUMN creditlimit DOUBLE(10,2) DEFAULT '0';"));
        // The table comes back empty. That is enough, since the second print needs only the
        // columns to succeed.
        if (cause == QLatin1String("statement"))
            tdb.loadSql(QStringLiteral("CREATE TABLE customer (Code VARCHAR(20), Name VARCHAR(100), Address VARCHAR(255), "
                                       "Telephone VARCHAR(50), Price VARCHAR(1), CreditLimit DOUBLE) DEFAULT CHARSET=tis620;"));
        // Drops the message of the failed print, so the next check speaks of the second print
        // alone.
        m.shown.clear();
        w->printReport();
        QVERIFY2(m.shown.isEmpty(), qPrintable(m.texts().join('\n')));
        QCOMPARE(previews().size(), 1);
        delete w;
    }

    // Creating a dialog already needs the database. When the login fails, the factory reports it
    // in one message and returns null, so a caller has to test the result before showing it.
    void unreachableDatabaseGivesNoWindow()
    {
        TestDatabase tdb;
        AppState s = stateFor(tdb);
        s.connectionString.replace(s.dbPassword, QStringLiteral("wrong"));
        ScriptedMessenger m;
        QVERIFY(!createReportDialog(s, m, *findReport(QStringLiteral("FrmCustomerRep"))));
        QCOMPARE(m.shown.size(), 1);
    }

    void frameDatesCodeBoxAndPickList()
    {
        TestDatabase tdb;
        tdb.loadDemo();
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        ReportDialogSpec frame;
        frame.heading = QStringLiteral("รายงานทดสอบ");
        frame.dateRange = true;
        // Kind 4 stands for customers here. The same number indexes lookupResult and comes back
        // from currentPickKind further down.
        frame.codeKind = 4;
        frame.codeCaption = QStringLiteral("ลูกค้า : ");
        auto job = std::make_unique<ProbeJob>();
        // The dialog takes over the job, so this plain pointer is good only as long as w lives.
        ProbeJob* probe = job.get();
        ReportDialog w(s, m, frame, std::move(job), clock_);
        w.setRunner([](const report::ReportRequest&) {});
        w.show();

        // Both boxes start on the day of the clock passed to the dialog, not on the day the test
        // runs.
        QCOMPARE(w.dateBegBox()->text(), QStringLiteral("29/02/2024"));
        QCOMPARE(w.dateEndBox()->text(), QStringLiteral("29/02/2024"));
        w.dateBegBox()->setText(QStringLiteral("01/02/2024"));
        w.printReport();
        QCOMPARE(probe->runs, 1);
        // The job gets the date in two forms: 01/02/2024 as typed for display, and 20240201 as the
        // bound. In the second form the order of the text is also the order of the dates.
        QCOMPARE(probe->last.beginBound, QStringLiteral("20240201"));
        QCOMPARE(probe->last.endBound, QStringLiteral("20240229"));
        QCOMPARE(probe->last.dateBeg, QStringLiteral("01/02/2024"));
        QCOMPARE(probe->last.code, QString());

        // The name label follows every keystroke; an unknown code filters nothing.
        w.codeBox()->setFocus();
        // "000" matches no customer and leaves the label empty; the added 2 makes it 0002 and the
        // name appears. Real key presses are used because the label has to follow each of them.
        QTest::keyClicks(w.codeBox(), QStringLiteral("000"));
        QCOMPARE(w.codeNameLabel()->text(), QString());
        QTest::keyClicks(w.codeBox(), QStringLiteral("2"));
        QCOMPARE(w.codeNameLabel()->text(), QStringLiteral("ร้านป้าแดงของชำ"));
        w.printReport();
        QCOMPARE(probe->last.code, QStringLiteral("0002"));
        QTest::keyClick(w.codeBox(), Qt::Key_Backspace);
        QCOMPARE(w.codeNameLabel()->text(), QString());
        w.printReport();
        // The box now holds "000", yet the job gets an empty code. An unknown code is dropped
        // before staging instead of being passed on, where it would match no rows.
        QCOMPARE(probe->last.code, QString());
        w.codeBox()->clear();
        QCOMPARE(w.codeNameLabel()->text(), QString());

        // Page Down opens the pick-list of customers; its choice fills box and label.
        int opened = 0;
        // Stands in for the pick-list window. The choice travels through the AppState: the opener
        // stores it there and the dialog reads it after the opener returns. A failed check in here
        // leaves only the lambda, but the test is still marked as failed.
        w.setPickListOpener([&](QWidget* parent) {
            ++opened;
            QCOMPARE(parent, &w);
            QCOMPARE(currentPickKind(s), 4);
            QVERIFY(!pickResult(s, 4));
            storePick(s, QStringLiteral("0003"));
        });
        // Plants an old result for kind 4. The dialog has to clear it before it opens the list, or
        // closing the list without a choice would bring back an earlier pick.
        s.lookupResult[4] = QStringLiteral("stale");
        QTest::keyClick(w.codeBox(), Qt::Key_PageDown);
        QCOMPARE(opened, 1);
        QCOMPARE(w.codeBox()->text(), QStringLiteral("0003"));
        QCOMPARE(w.codeNameLabel()->text(), QStringLiteral("บริษัท ครัวสยาม จำกัด"));
        // Closing the pick-list without a choice leaves the box as it was.
        w.setPickListOpener([](QWidget*) {});
        QTest::keyClick(w.codeBox(), Qt::Key_PageDown);
        QCOMPARE(w.codeBox()->text(), QStringLiteral("0003"));

        // A date box that holds no date stops the print with a message.
        w.dateEndBox()->setText(QStringLiteral("31/02/2024"));
        w.printReport();
        QCOMPARE(probe->runs, 3);
        QCOMPARE(m.shown.size(), 1);
        QCOMPARE(m.shown.first().kind, QStringLiteral("warn"));
    }

    // An empty expected message means that no message may appear at all. The number 1 is
    // ProbeJob's own switch for a real database error, which is why that row expects 1146.
    void silentNumbersEndWithoutAMessage_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("20000 is silent for this report") << 20000 << QString();
        QTest::newRow("another engine number") << 20007 << QStringLiteral("Err : 20007 Desc : ทดสอบ");
        QTest::newRow("a database refusal") << 1 << QStringLiteral("Err : 1146 Desc : ");
    }
    // While the staging waits for the server the dialog keeps its events
    // going (its timers run, it repaints), shows the wait cursor and says
    // what it is doing; afterwards the line and the cursor are gone.
    void slowStagingKeepsTheWindowAlive()
    {
        TestDatabase tdb;
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        auto job = std::make_unique<ProbeJob>();
        // Has to be set before the job is moved into the dialog, as job is null afterwards.
        job->waitMs = 600;
        ReportDialog w(s, m, ReportDialogSpec{}, std::move(job), clock_);
        w.show();
        auto* line = w.findChild<QLabel*>(QStringLiteral("progressText"));
        auto* bar = w.findChild<QProgressBar*>(QStringLiteral("progressBar"));
        QVERIFY(line && bar);
        QVERIFY(!line->isVisible() && !bar->isVisible());
        int ticks = 0;
        QString seen;
        bool waitCursor = false;
        QTimer during;
        // Looks at the dialog from inside the print. Line, bar and cursor are gone again when
        // printReport() returns, so a look from outside would come too late; seen keeps the last
        // text found while both were visible.
        connect(&during, &QTimer::timeout, &w, [&] {
            ++ticks;
            seen = line->isVisible() && bar->isVisible() ? line->text() : seen;
            waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        during.start(50);
        bool ran = false;
        w.setRunner([&](const report::ReportRequest&) { ran = true; });
        // Returns only when the whole print is over. The timer can fire meanwhile only if the
        // dialog handles events while it waits; a blocked window would leave ticks at 0.
        w.printReport();
        during.stop();
        QVERIFY(ran);
        // In 600 ms a 50 ms timer fires about 12 times at best. Asking for 5 leaves room for a
        // slow machine.
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QCOMPARE(seen, QStringLiteral("กำลังเตรียมข้อมูลของรายงาน"));
        QVERIFY(waitCursor);
        QVERIFY(!line->isVisible() && !bar->isVisible());
        // Override cursors form a stack in Qt, so this also shows that each one set during the
        // print has been taken off again.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(w.isEnabled());
    }

    void silentNumbersEndWithoutAMessage()
    {
        QFETCH(int, number);
        QFETCH(QString, message);
        TestDatabase tdb;
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        auto job = std::make_unique<ProbeJob>();
        job->failWith = number;
        bool ran = false;
        ReportDialog w(s, m, ReportDialogSpec{}, std::move(job), clock_);
        w.setRunner([&](const report::ReportRequest&) { ran = true; });
        w.printReport();
        // The runner stays out after any failed staging, whether the number is silent or shown.
        // Silence concerns the message, not the outcome.
        QVERIFY(!ran);
        if (message.isEmpty()) {
            QVERIFY(m.shown.isEmpty());
        } else {
            QCOMPARE(m.shown.size(), 1);
            QVERIFY2(m.shown.first().text.startsWith(message), qPrintable(m.shown.first().text));
        }
    }

    // Each row ties a menu item to the object name, the heading and some of the boxes and captions
    // of its dialog. The lists name what must be there; further boxes don't fail the test.
    void everyDialogOpensFromItsMenuItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("boxes");    // object names of the boxes
        QTest::addColumn<QStringList>("captions"); // texts on labels, buttons and frames
        const QStringList dates{"Text1", "Text2"};
        QTest::newRow("daily sales") << "dailysales_report" << "FrmDailySales" << "รายงานสรุปการขายประจำวัน"
                                     << (dates + QStringList{"Text3", "Check1"})
                                     << QStringList{"จุดขาย : ", "สรุปแยกเป็นบิล", "ระหว่างวันที่ : ", "ถึงวันที่ : "};
        QTest::newRow("customer sales") << "customer_summary_sales" << "FrmCustomerSales" << "รายงานสรุปการขาย-แยกลูกค้า"
                                        << (dates + QStringList{"Text3", "LabelCusName"}) << QStringList{"ระบุลูกค้า : "};
        QTest::newRow("ranking") << "ProductSaleStatRep" << "FrmSaleStat" << "รายงานสรุปการขาย-จัดอันดับ"
                                 << (dates + QStringList{"Check1"}) << QStringList{"แยกกลุ่มสินค้า"};
        QTest::newRow("returns") << "ReturnSale_rep" << "FrmReturnSaleRep" << "รายงานสรุปการรับคืนสินค้า"
                                 << (dates + QStringList{"Check1"}) << QStringList{"สรุปแยกเป็นบิล"};
        QTest::newRow("profit by product") << "profit_byproduct_summary" << "FrmProfitProduct"
                                           << "รายงานสรุปกำไรขาดทุนแยกสินค้า" << dates << QStringList{};
        QTest::newRow("profit by bill") << "profit_bybill_section" << "FrmProfitBill" << "รายงานสรุปกำไรขาดทุนแยกบิล"
                                        << dates << QStringList{};
        QTest::newRow("purchases") << "product_purchase_report" << "FrmProductPurchase" << "รายงานสรุปการซื้อประจำวัน"
                                   << (dates + QStringList{"Check1"}) << QStringList{"สรุปแยกเป็นบิล"};
        QTest::newRow("purchases by vendor") << "vender_purchase_report" << "FrmVenderPurchase"
                                             << "รายงานการซื้อประจำวันแยกร้านค้า" << dates << QStringList{};
        QTest::newRow("payments") << "vender_paid_summary" << "FrmVenPaidRep" << "รายงานสรุปการชำระหนี้" << dates
                                  << QStringList{};
        QTest::newRow("receipts") << "customer_receive_summary" << "FrmCusPaidRep" << "รายงานสรุปการรับชำระหนี้" << dates
                                  << QStringList{};
        QTest::newRow("on hand by code") << "stock_onhand_bycode" << "FrmOnHandCode" << "รายงานยอดคงเหลือสินค้า(รหัส)"
                                         << QStringList{} << QStringList{};
        QTest::newRow("on hand by name") << "onhand_stock_byname" << "FrmOnHandName" << "รายงานยอดคงเหลือสินค้า(ชื่อ)"
                                         << QStringList{"Text(0)", "LabelText(0)"} << QStringList{"กลุ่ม : "};
        QTest::newRow("on hand of a group") << "stock_onhand_bytype" << "FrmOnhandType" << "รายงานยอดคงเหลือสินค้า(กลุ่ม)"
                                            << QStringList{"Text1", "LabelText(0)"} << QStringList{};
        QTest::newRow("catalogue") << "Catalog_Print_Item" << "FrmCatalog" << "แค๊ตตาล็อกสินค้า"
                                   << QStringList{"Text(0)", "LabelText(0)", "Check1"} << QStringList{"กลุ่ม : ", "เรียงตามชื่อ"};
        QTest::newRow("reorder") << "ReOrderStockRep_Item" << "FrmReOrderStock" << "รายงานสินค้าถึงจุดสั่งซื้อ"
                                 << QStringList{"Text(0)", "LabelText(0)"} << QStringList{"กลุ่ม : "};
        QTest::newRow("no movement") << "NoMoveProductSale_Rep" << "FrmNoMovement" << "สินค้าไม่เคลื่อนไหว"
                                     << QStringList{"Text(0)"} << QStringList{"จำนวนวันที่ไม่เคลื่อนไหว : "};
        QTest::newRow("vendor balance") << "vender_balance" << "FrmVndBalance" << "รายงานสรุปหนี้ค้างชำระ"
                                        << QStringList{"Text(0)", "LabelText(0)"} << QStringList{"เจ้าหนี้ : "};
        QTest::newRow("customer balance") << "customer_balance" << "FrmCusBalance" << "รายงานสรุปลูกหนี้ค้างชำระ"
                                          << QStringList{"Text(0)", "LabelText(0)"} << QStringList{"ลูกหนี้ : "};
        QTest::newRow("special 1") << "SpecialRep1_Item" << "FrmSpecialRep1" << "รายงานยอดขายลูกค้า (พิเศษ)"
                                   << (dates + QStringList{"Text3", "LabelCusName"}) << QStringList{"ระบุลูกค้า : "};
        QTest::newRow("special 2") << "SpecialRep2_Item" << "FrmSpecialRep2" << "รายงานยอดขายกลุ่มสินค้า (พิเศษ)"
                                   << (dates + QStringList{"Text3", "LabelCusName", "Option1", "Option2"})
                                   << QStringList{"ระบุกลุ่มสินค้า : ", "พิมพ์แบบละเอียด", "พิมพ์แบบสรุปจัดอันดับ"};
        QTest::newRow("special 3") << "SpecialRep3_Item" << "FrmSpecialRep3" << "รายงานกำไรขาดทุน (พิเศษ)"
                                   << (dates + QStringList{"Option1", "Option2", "Frame1", "Frame2", "Check1", "Check2",
                                                           "Check3", "Check4", "Check5", "Check6"})
                                   << QStringList{"พิมพ์แบบสรุป", "ประเภท", "รับของเอง", "ส่งของ", "ราคา A", "ราคา D"};
    }
    // Finds the description by its menu item, as a menu would, and opens it through
    // createReportDialog. The checks that follow hold for every dialog, with the special reports
    // as the exceptions.
    void everyDialogOpensFromItsMenuItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, name);
        QFETCH(QString, heading);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, captions);
        TestDatabase tdb;
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        const ReportDescription* d = nullptr;
        for (const ReportDescription& r : reportDescriptions())
            if (r.menuItem == item)
                d = &r;
        QVERIFY(d);
        QPointer<QWidget> w = createReportDialog(s, m, *d);
        QVERIFY(w);
        w->show();
        QCOMPARE(w->objectName(), name);
        QCOMPARE(w->windowTitle(), heading);
        auto* strip = w->findChild<QLabel*>(QStringLiteral("Label10"));
        // The special reports show their heading as the caption only.
        QCOMPARE(strip == nullptr, name.startsWith(QLatin1String("FrmSpecialRep")));
        if (strip)
            QCOMPARE(strip->text(), heading);
        for (const QString& box : boxes)
            QVERIFY2(w->findChild<QWidget*>(box), qPrintable(box));
        // The fetched list captions hides the helper of the same name, so the helper needs the
        // leading colons.
        const QStringList shown = ::captions(w);
        for (const QString& c : captions + QStringList{"พิมพ์รายงาน", "จบ"})
            QVERIFY2(shown.contains(c), qPrintable(c));
        // Text1 is a date box only where Text2 stands beside it. In FrmOnhandType the same name
        // belongs to the group box, which starts empty. The date is compared with today because
        // this path uses no fixed clock.
        if (auto* d1 = w->findChild<QLineEdit*>(QStringLiteral("Text1")); d1 && boxes.contains("Text2"))
            QCOMPARE(d1->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Check boxes start cleared, except in FrmSpecialRep3, where they start ticked and the
        // user unticks what the report should leave out.
        for (auto* c : w->findChildren<QCheckBox*>())
            QCOMPARE(c->isChecked(), name == QLatin1String("FrmSpecialRep3"));
        if (auto* o1 = w->findChild<QAbstractButton*>(QStringLiteral("Option1")))
            QVERIFY(o1->isChecked());
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }

    // Empty box, a code no group has, a group's code: the last alone filters.
    void groupFilterHasThreeStates()
    {
        TestDatabase tdb;
        seed(tdb);
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        std::unique_ptr<ReportDialog> w(openReport(s, m, QStringLiteral("FrmOnHandName"), clock_));
        int printed = 0;
        w->setRunner([&](const report::ReportRequest&) { ++printed; });
        // A second connection that reads the staging table after the print. This works because the
        // table is an ordinary one that outlives the print; a temporary table would be invisible
        // here.
        auto db = tdb.open();
        auto staged = [&] { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(); };
        w->printReport();
        QCOMPARE(staged(), 4);
        // "G0" is no group, so the count stays at 4 as with the empty box. The 1 typed next
        // completes G01 and narrows the rows to 2.
        QTest::keyClicks(w->codeBox(), QStringLiteral("G0"));
        QCOMPARE(w->codeNameLabel()->text(), QString());
        w->printReport();
        QCOMPARE(staged(), 4);
        QTest::keyClicks(w->codeBox(), QStringLiteral("1"));
        QCOMPARE(w->codeNameLabel()->text(), QStringLiteral("เครื่องดื่ม"));
        w->printReport();
        QCOMPARE(staged(), 2);
        QCOMPARE(printed, 3);
        QVERIFY(m.shown.isEmpty());
    }

    // The group box of the group stock report takes a code only from the
    // pick-list; closing the list without a choice clears the group.
    void pickOnlyGroupBox()
    {
        TestDatabase tdb;
        seed(tdb);
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        std::unique_ptr<ReportDialog> w(openReport(s, m, QStringLiteral("FrmOnhandType"), clock_));
        report::ReportRequest last;
        w->setRunner([&](const report::ReportRequest& r) { last = r; });
        w->show();
        // Typed keys must leave the box empty. Page Down still works in a read-only box, and it is
        // the only way this test gets a code into it.
        QVERIFY(w->codeBox()->isReadOnly());
        QTest::keyClicks(w->codeBox(), QStringLiteral("G01"));
        QCOMPARE(w->codeBox()->text(), QString());
        w->setPickListOpener([&](QWidget*) { storePick(s, QStringLiteral("G02")); });
        QTest::keyClick(w->codeBox(), Qt::Key_PageDown);
        QCOMPARE(w->codeBox()->text(), QStringLiteral("G02"));
        QCOMPARE(w->codeNameLabel()->text(), QStringLiteral("ขนม"));
        w->printReport();
        // The formula joins code and name with a dash, G02-ขนม. With no group both parts are empty
        // and only the dash is left, as the second print shows.
        QCOMPARE(last.formulas.value(0), QStringLiteral("xHead='(G02-ขนม)'"));
        QCOMPARE(last.windowTitle, QStringLiteral("รายงานสินค้าคงเหลือแยกกลุ่ม"));
        w->setPickListOpener([](QWidget*) {});
        QTest::keyClick(w->codeBox(), Qt::Key_PageDown);
        QCOMPARE(w->codeBox()->text(), QString());
        QCOMPARE(w->codeNameLabel()->text(), QString());
        w->printReport();
        QCOMPARE(last.formulas.value(0), QStringLiteral("xHead='(-)'"));
        auto db = tdb.open();
        // Without a group this report stages nothing, unlike FrmOnHandName, where an empty box
        // means all products.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(), 0);
    }

    void formulasOfTheDialogs()
    {
        TestDatabase tdb;
        seed(tdb);
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        report::ReportRequest last;
        // The dialogs below share this runner, so last holds the request of the latest successful
        // print, whichever dialog made it.
        auto runner = [&](const report::ReportRequest& r) { last = r; };

        std::unique_ptr<ReportDialog> daily(openReport(s, m, QStringLiteral("FrmDailySales"), clock_));
        daily->setRunner(runner);
        daily->dateBegBox()->setText(QStringLiteral("01/02/2024"));
        QTest::keyClicks(daily->stationBox(), QStringLiteral("P02"));
        daily->printReport();
        // The end date was never typed and comes from the clock. Quotes inside the shop name are
        // doubled, so that they don't end the formula's string early.
        QCOMPARE(last.formulas, (QStringList{"xDateBeg='01/02/2024'", "xDateEnd='29/02/2024'", "xStation='P02'",
                                             "OrgName='ร้าน ''ป้าแดง'' ของชำ';", "xDiscount=2.00;"}));
        QVERIFY(last.reportFileName.endsWith(QLatin1String("/_Dailysales.Rpt")));
        // The box for the summary by bill switches the template and the query, not just a filter,
        // so both are checked after the second print.
        daily->checkBoxes().first()->setChecked(true);
        daily->printReport();
        QVERIFY(last.reportFileName.endsWith(QLatin1String("/_DailyBill.rpt")));
        QVERIFY(last.sqlQuery.contains(QLatin1String("zz_reptemp1.`LastPrint` FROM")));

        std::unique_ptr<ReportDialog> special(openReport(s, m, QStringLiteral("FrmSpecialRep3"), clock_));
        special->setRunner(runner);
        special->dateBegBox()->setText(QStringLiteral("01/02/2024"));
        // The positions count from 0, so these are the second and fourth boxes: delivery and price
        // B. The Selection formula accordingly keeps only pick-up and the prices A, C and D.
        special->checkBoxes().at(1)->setChecked(false);
        special->checkBoxes().at(3)->setChecked(false);
        special->printReport();
        QCOMPARE(last.formulas.value(4),
                 QStringLiteral("Selection='ประเภท -->  รับสินค้าเอง  ระดับราคา -->  A  C  D ';"));
        // The whole range's discount, whatever the boxes remove.
        QCOMPARE(last.formulas.value(3), QStringLiteral("xDiscount=9.75;"));
        auto db = tdb.open();
        // The formula is only the printed description of the filter. The staged rows are checked
        // as well, to show that the filter was applied to the data.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01 WHERE delivery = 1 OR class = 'B'")).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(), 2);

        std::unique_ptr<ReportDialog> days(openReport(s, m, QStringLiteral("FrmNoMovement"), clock_));
        days->setRunner(runner);
        QCOMPARE(days->daysBox()->text(), QStringLiteral("30"));
        QVERIFY(m.shown.isEmpty());
        // A number of days beyond what the box can hold is refused before any drop.
        days->daysBox()->setText(QStringLiteral("99999999999"));
        // Clears the request of the previous report. An empty file name after the print then
        // proves that the runner was not called.
        last = {};
        days->printReport();
        QCOMPARE(m.shown.size(), 1);
        QVERIFY(m.shown.first().text.startsWith(QLatin1String("Err : 20006 Desc : ")));
        QVERIFY(last.reportFileName.isEmpty());
        // These are still the 2 rows staged by FrmSpecialRep3. The number is checked before the
        // old staging table is dropped, so a refused print leaves the table untouched.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(), 2);
    }

    // A refused staging statement shows the frame's message, in Thai, and
    // runs no engine (no preview); the next print builds the table again.
    void failedStagingThenAFullRebuild()
    {
        TestDatabase tdb;
        seed(tdb);
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        std::unique_ptr<ReportDialog> w(openReport(s, m, QStringLiteral("FrmDailySales"), clock_));
        int ran = 0;
        w->setRunner([&](const report::ReportRequest&) { ++ran; });
        w->dateBegBox()->setText(QStringLiteral("01/02/2024"));
        auto db = tdb.open();
        // Renaming makes the staging fail with 1146 like a missing table, but keeps the rows, so
        // the second half of the test can put them back.
        db->exec(QStringLiteral("RENAME TABLE salesummary TO salesummary_away"));
        w->printReport();
        QCOMPARE(ran, 0);
        QVERIFY(previews().isEmpty());
        QCOMPARE(m.shown.size(), 1);
        QVERIFY2(m.shown.first().text.startsWith(QLatin1String("Err : 1146 Desc : ")), qPrintable(m.shown.first().text));
        QVERIFY2(m.shown.first().text.contains(QStringLiteral("ฐานข้อมูล")), qPrintable(m.shown.first().text));
        // Asks information_schema instead of selecting from the table, since a select on a missing
        // table would throw and not answer the question.
        auto exists = [&](const char* t) {
            return db->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                             "DATABASE() AND TABLE_NAME = ?"), {QString::fromLatin1(t)}).toInt() == 1;
        };
        // A failed staging must leave no table behind, or a later reader could take a half-built
        // one for a finished report.
        QVERIFY(!exists("zz_reptemp_p01"));
        db->exec(QStringLiteral("RENAME TABLE salesummary_away TO salesummary"));
        // Changes the data between the two prints. The count of 6 then shows that the table was
        // built anew from the present sales.
        db->exec(QStringLiteral("DELETE FROM sales WHERE DocNo = 'P01000005'"));
        w->printReport();
        QCOMPARE(ran, 1);
        // Still the one message of the first print; the second added none.
        QCOMPARE(m.shown.size(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(), 6);
    }

    // Two machines without a terminal row share the bare-prefix tables: each
    // print holds the table's server lock until its rows are read, so each
    // reads its own range.
    void twoConnectionsWithoutTerminalEachGetTheirRows()
    {
        TestDatabase tdb;
        seed(tdb);
        const ReportDescription& d = *findReport(QStringLiteral("FrmDailySales"));
        // Both threads write these counters, hence the atomics. The checks run on the main thread
        // after the joins, because a Qt Test macro in the lambda would leave only the lambda.
        std::atomic<int> wrong{0};
        std::atomic<int> failed{0};
        auto printer = [&](const QString& beg, const QString& end, int lines) {
            try {
                AppState s = stateFor(tdb, QString());
                // Each thread has its own connection, state and job, like two separate machines. A
                // server lock belongs to a connection, so a shared one would not keep the two
                // apart.
                auto db = Db::open(s.connectionString);
                DescribedReport job(d);
                ReportInputs in;
                in.beginBound = beg;
                in.endBound = end;
                // One round could pass by luck. Twelve give the two threads many chances to meet
                // between staging and reading.
                for (int i = 0; i < 12; ++i) {
                    // Must come before prepare(), which rebuilds the shared table, and must last
                    // until the rows are read. As a local of the loop body it is released at the
                    // end of each round, which lets the other thread in.
                    const auto lock = job.lockScratch(*db, s);
                    const report::ReportRequest r = job.prepare(*db, s, in, QString());
                    if (report::readReportData(r.connect, r.sqlQuery).rows.size() != lines)
                        ++wrong;
                }
            } catch (const std::exception&) {
                ++failed;
            }
        };
        // The two ranges have different line counts, 2 and 5. A thread that read the table staged
        // by the other would get the wrong number and be counted in wrong.
        std::thread a(printer, QStringLiteral("20240210"), QStringLiteral("20240210"), 2);
        std::thread b(printer, QStringLiteral("20240215"), QStringLiteral("20240225"), 5);
        // Both joins have to come before the checks and before the test returns, since the threads
        // use tdb, d and the counters by reference.
        a.join();
        b.join();
        QCOMPARE(failed.load(), 0);
        QCOMPARE(wrong.load(), 0);
    }
};

// Supplies main() with an application object, which the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestReportDialogs)
#include "tst_reportdialogs.moc"
