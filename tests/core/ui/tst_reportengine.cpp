/*
 * Runs the report engine against a test database, from a template and a query to a PDF, a printer
 * job or a preview window. Fixture supplies the table, the template and the request, and single
 * tests change one of them. A PDF or printer run is finished when run() returns, while a preview
 * comes back with its first page and lays out the rest from the event loop. The preview tests
 * therefore depend on when events are processed, and hold the window in a QPointer because it
 * deletes itself on closing.
 */
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/report/Formula.h"
#include "core/report/ReportError.h"
#include "core/report/ReportRun.h"
#include "core/ui/report/ReportEngine.h"
#include "core/ui/report/ReportPreview.h"
#include "core/db/Db.h"
#include "support/FaultProxy.h"
#include "support/LoggedInState.h"
#include "support/PrintedText.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using namespace qv::report;
using qv::test::TestDatabase;

namespace {

// The columns 30, 70 and 28 add up to 128, the 148 mm width of A5 less the two margins of 10.
// OrgName is empty here and gets its text from the request. {pages} is not known until the last
// page is laid out.
const char* kTemplate = R"(title "รายการทดสอบ"
page A5 portrait
margins left=10 top=10 right=10 bottom=10
font "Garuda" 11
sort code
formula OrgName ""
[reportheader height=12]
formula 0 0 128 6 OrgName bold
text 0 6 128 6 "พิมพ์วันที่ {date}"
[pageheader height=7]
text 0 0 30 6 "รหัส" bold
text 30 0 90 6 "ชื่อ" bold
[detail height=7]
field 0 0 30 7 code
field 30 0 70 7 name
field 100 0 28 7 amt format="#,##0.00" align=right
[pagefooter height=6]
text 0 0 128 6 "หน้า {page}/{pages}" align=right
[reportfooter height=8]
sum 100 0 28 8 amt format="#,##0.00" align=right bold
)";

// A table of numbered rows, the template in a temporary folder and a logged-in state. Row i,
// counted from 0, has the code i + 1 padded to four digits, one of three names in turn and the
// amount 10.25 * (i + 1). Three rows give 10.25, 20.50 and 30.75, in total 61.50.
struct Fixture {
    TestDatabase tdb;
    QTemporaryDir dir;
    AppState state;

    explicit Fixture(int rows = 3)
    {
        // The table stores Thai in the one-byte tis620 set, so the texts checked later have passed
        // through a character conversion.
        QString sql = QStringLiteral("CREATE TABLE zz_reptemp_p01 (code VARCHAR(10), name VARCHAR(60), amt DECIMAL(15,2)) "
                                     "DEFAULT CHARSET=tis620;\n");
        const QStringList names{QStringLiteral("น้ำปลาแท้ ตราปลาหมึก"), QStringLiteral("ข้าวหอมมะลิ ๕ กก."),
                                QStringLiteral("ไข่ไก่ เบอร์ ๒")};
        for (int i = 0; i < rows; ++i)
            sql += QStringLiteral("INSERT INTO zz_reptemp_p01 VALUES ('%1', '%2', %3);\n")
                       .arg(i + 1, 4, 10, QLatin1Char('0'))
                       .arg(names.at(i % 3))
                       .arg(QString::number(10.25 * (i + 1), 'f', 2));
        tdb.loadSql(sql);
        state = test::loggedInState(tdb);
        QFile f(templatePath());
        f.open(QIODevice::WriteOnly);
        f.write(kTemplate);
    }

    QString templatePath() const { return dir.filePath(QStringLiteral("_test.rpt")); }

    // A complete request that succeeds as it stands; tests change members of the returned copy.
    // Each call names the same PDF path, whatever the destination.
    ReportRequest request(Destination d) const
    {
        ReportRequest r;
        r.destination = d;
        r.windowTitle = QStringLiteral("รายงานทดสอบ");
        r.connect = reportConnectText(state);
        // The quotes inside the name must survive being put into a formula, whose own text is
        // written in quotes.
        r.setFormula(0, textFormula(QStringLiteral("OrgName"), QStringLiteral("ร้าน 'ป้าแดง'")));
        r.reportFileName = templatePath();
        r.sqlQuery = stagedQuery(state.dbName, QStringLiteral("zz_reptemp_p01"), QStringLiteral("zz_reptemp1"),
                                 {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("amt")});
        r.pdfPath = dir.filePath(QStringLiteral("out.pdf"));
        return r;
    }
};

// The options keep the addresses of the clock and messenger, not copies. Both must outlive the
// engine's work, which for a preview goes on after run() has returned.
ReportEngine engineAt(const Clock& clock, Messenger* m = nullptr)
{
    ReportEngine::Options o;
    o.clock = &clock;
    o.messenger = m;
    return ReportEngine(o);
}

// Lists the previews on screen. Hidden ones are left out, so a closed preview that still waits for
// its deletion does not count.
QList<ReportPreview*> previews()
{
    QList<ReportPreview*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible())
            out << p;
    return out;
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

    FixedClock clock_{QDateTime(QDate(2024, 2, 29), QTime(14, 5, 0))};

private slots:
    // QtTest calls this after each test, even a failed one, so no preview is carried into the
    // next. No event loop runs at this point, hence the deferred deletions are sent by hand.
    void cleanup()
    {
        for (ReportPreview* p : previews())
            p->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void pdfHoldsTheThaiRowsFormulasAndTotals()
    {
        Fixture fx;
        const ReportRequest r = fx.request(Destination::PdfFile);
        // run() returns a preview window or null; for a PDF null is the normal result, and
        // failures are thrown.
        QVERIFY(!engineAt(clock_).run(r));
        const QString text = test::pdfText(r.pdfPath);
        for (const QString& expected :
             {QStringLiteral("ร้าน 'ป้าแดง'"), QStringLiteral("พิมพ์วันที่ 29/02/2024"), QStringLiteral("0001"),
              QStringLiteral("น้ำปลาแท้ ตราปลาหมึก"), QStringLiteral("ข้าวหอมมะลิ ๕ กก."), QStringLiteral("ไข่ไก่ เบอร์ ๒"),
              QStringLiteral("30.75"), QStringLiteral("61.50"), QStringLiteral("หน้า 1/1")})
            QVERIFY2(test::containsThai(text, expected), qPrintable(expected + QStringLiteral("\n---\n") + text));
    }

    void manyRowsMakeNumberedPages()
    {
        Fixture fx(40);
        // prepare() lays out the whole document at once and outputs nothing, so the pages can be
        // examined directly.
        const Document doc = engineAt(clock_).prepare(fx.request(Destination::PdfFile));
        QCOMPARE(doc.rowCount, 40);
        QVERIFY(doc.pages.size() >= 2);
        QVERIFY(doc.pages.last().texts().contains(QStringLiteral("หน้า %1/%1").arg(doc.pages.size())));
        QVERIFY(doc.pages.last().texts().contains(QStringLiteral("8,405.00"))); // 10.25 * (1 + ... + 40)
    }

    void printerJobGoesToTheDefaultPrinter()
    {
        Fixture fx;
        // Forgets earlier jobs, so the text read below belongs to this print.
        test::clearPrinted();
        QVERIFY(!engineAt(clock_).run(fx.request(Destination::Printer)));
        const QString text = test::printedText();
        QVERIFY2(text.contains(QStringLiteral("0003")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("61.50")), qPrintable(text));
    }

    // The preview comes with its first page and lays out the others while it
    // is read; the count and the last page's total come when they are done.
    void previewShowsPageOneThenTheRest()
    {
        // 40 rows of height 7 need 280 mm, more than the 210 mm height of A5, so there is a second
        // page.
        Fixture fx(40);
        ReportRequest r = fx.request(Destination::Preview);
        QPointer<ReportPreview> p = engineAt(clock_).run(r);
        QVERIFY(p);
        QVERIFY(p->isVisible());
        QVERIFY(!p->isModal());
        QVERIFY(p->windowState() & Qt::WindowMaximized);
        QCOMPARE(p->windowTitle(), QStringLiteral("รายงานทดสอบ"));
        auto* label = p->findChild<QLabel*>(QStringLiteral("pageLabel"));
        // No event has been processed since run() returned, so only page one exists. An event loop
        // run before these checks could let further pages in and break them.
        QCOMPARE(p->pageCount(), 1);
        QVERIFY(p->layingOut());
        // The plus sign marks a page count that is not final yet.
        QVERIFY2(label->text().startsWith(QStringLiteral("หน้า 1 / 1+")), qPrintable(label->text()));
        QVERIFY(p->document().pages.first().texts().contains(QStringLiteral("0001")));
        QVERIFY(!p->findChild<QPushButton*>(QStringLiteral("nextPage"))->isEnabled());

        // The spy is connected before the event loop runs again, so the signal cannot slip past
        // it.
        QSignalSpy done(p.data(), &ReportPreview::laidOut);
        QVERIFY(done.wait(5000));
        QVERIFY(!p->layingOut());
        const int pages = p->pageCount();
        QVERIFY(pages >= 2);
        QCOMPARE(label->text(), QStringLiteral("หน้า 1 / %1").arg(pages));
        // Page one was shown before the count was known, so its footer must be brought up to date
        // afterwards.
        QVERIFY(p->document().pages.first().texts().contains(QStringLiteral("หน้า 1/%1").arg(pages)));
        QVERIFY(p->document().pages.last().texts().contains(QStringLiteral("8,405.00")));
        QTest::keyClick(p, Qt::Key_PageDown);
        // currentPage() counts from 0, so 1 is the second page, while the label counts from 1.
        QCOMPARE(p->currentPage(), 1);
        p->findChild<QPushButton*>(QStringLiteral("lastPage"))->click();
        QCOMPARE(p->currentPage(), pages - 1);
        QVERIFY(!p->findChild<QPushButton*>(QStringLiteral("nextPage"))->isEnabled());
        p->findChild<QPushButton*>(QStringLiteral("firstPage"))->click();
        QCOMPARE(label->text(), QStringLiteral("หน้า 1 / %1").arg(pages));

        QTest::keyClick(p, Qt::Key_Escape);
        // The window is deleted through a deferred event, which has to be sent before the QPointer
        // turns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p);
    }

    // A print from the preview waits for the pages not laid out yet.
    void printFromThePreviewHasEveryPage()
    {
        Fixture fx(40);
        QPointer<ReportPreview> p = engineAt(clock_).run(fx.request(Destination::Preview));
        QVERIFY(p->layingOut());
        test::clearPrinted();
        // Clicked while only the first page exists. The print must hold the last code, 0040, and
        // the total, which come with later pages.
        p->findChild<QPushButton*>(QStringLiteral("printButton"))->click();
        // The print goes once the last page is laid out; the window answers meanwhile.
        QVERIFY(p->layingOut());
        QSignalSpy done(p.data(), &ReportPreview::laidOut);
        QVERIFY(done.wait(10000));
        const QString text = test::printedText();
        QVERIFY2(text.contains(QStringLiteral("0040")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("8,405.00")), qPrintable(text));
    }

    // A row that cannot be laid out after the first page was shown: the
    // preview says so and goes, no report stays without its last pages.
    void layoutFaultAfterPageOneClosesThePreview()
    {
        Fixture fx(200);
        // Letters sort after digits, so the changed row stays last and its fault is met long after
        // page one. An EAN-13 barcode holds digits only.
        fx.tdb.loadSql(QStringLiteral("UPDATE zz_reptemp_p01 SET code = 'ABC' WHERE code = '0200';"));
        QFile f(fx.templatePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The replacement must match the template's line letter by letter; otherwise the field
        // stays and no fault arises.
        f.write(QByteArray(kTemplate).replace("field 0 0 30 7 code", "barcode 0 0 30 7 code type=ean13"));
        f.close();
        // Declared before the preview and alive to the end of the test, since the message is shown
        // after run() has returned.
        test::ScriptedMessenger m;
        QPointer<ReportPreview> p = engineAt(clock_, &m).run(fx.request(Destination::Preview));
        QVERIFY(p);
        QCOMPARE(p->pageCount(), 1);
        // Runs the event loop until the preview has met the fault and deleted itself.
        QTRY_VERIFY(!p);
        QCOMPARE(m.shown.size(), 1);
        QVERIFY2(m.shown.first().text.startsWith(QLatin1String("Err : 20010 Desc : ")), qPrintable(m.shown.first().text));
        QVERIFY(previews().isEmpty());
    }

    // Closing the preview before its last page stops the layout and frees it.
    void closingEarlyStopsTheLayout()
    {
        Fixture fx(1000);
        int pagesStarted = 0;
        ReportEngine::Options o;
        o.clock = &clock_;
        // The engine calls this between pages and goes on while it returns true, so counting the
        // calls shows how far the layout has come.
        o.keepGoing = [&] {
            ++pagesStarted;
            return true;
        };
        QPointer<ReportPreview> p = ReportEngine(o).run(fx.request(Destination::Preview));
        QVERIFY(p->layingOut());
        p->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p);
        const int atClose = pagesStarted;
        QVERIFY(atClose < 5); // of some 45 pages
        // Gives leftover work 200 ms of event processing in which to show itself; the count must
        // not move after the close.
        QTest::qWait(200);
        QCOMPARE(pagesStarted, atClose);
    }

    // A close queued while the later pages are laid out, and while a
    // dialog's own wait between pages processes events, ends the layout and
    // the reading of the rows; no slice runs on a freed preview.
    void queuedCloseMidLayoutEndsTheWork()
    {
        Fixture fx(0);
        // seq_1_to_20000 is a table of MariaDB's sequence engine, which yields the numbers without
        // storing them. LPAD makes the codes six digits long so that they sort as numbers do.
        fx.tdb.loadSql(QStringLiteral("INSERT INTO zz_reptemp_p01 SELECT LPAD(seq, 6, '0'), 'ของ', seq FROM seq_1_to_20000;"));
        auto db = fx.tdb.open();
        // Each row of PROCESSLIST is one connection. The count taken now includes the test's own,
        // and it must fall back to this value once the preview's reading has ended.
        const QString readers = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = DATABASE()");
        const int before = db->scalar(readers).toInt();
        ReportEngine::Options o;
        o.clock = &clock_;
        o.pieceRows = 500;
        o.keepGoing = [] {
            // Processes events from within the layout, so the queued close can arrive while a page
            // is being worked on. Leaving out user input does not hold back posted calls.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        };
        QPointer<ReportPreview> p = ReportEngine(o).run(fx.request(Destination::Preview));
        QVERIFY(p && p->layingOut());
        QSignalSpy done(p.data(), &ReportPreview::laidOut);
        // Queued, so the close does not happen here but when the event loop below, or one nested
        // in the layout, delivers it.
        QMetaObject::invokeMethod(p, &QWidget::close, Qt::QueuedConnection);
        QTRY_VERIFY(!p);
        // laidOut means that the last page is done, so an abandoned layout must not send it.
        QCOMPARE(done.count(), 0);
        QTRY_COMPARE(db->scalar(readers).toInt(), before);
    }

    // Rows the server holds equal but the layout does not (letters that
    // differ only in case) may come out of the template's order: the pages
    // are laid out again and end as those of every row sorted here.
    void rowsOutOfOrderAreLaidOutAgain()
    {
        Fixture fx(0);
        QString sql = QStringLiteral("INSERT INTO zz_reptemp_p01 VALUES ");
        for (int i = 0; i < 120; ++i)
            sql += (i ? QStringLiteral(", ") : QString())
                + (i % 2 ? QStringLiteral("('AB', 'ของ ข', 2)") : QStringLiteral("('ab', 'ของ ก', 1)"));
        fx.tdb.loadSql(sql + QLatin1Char(';'));
        const ReportRequest r = fx.request(Destination::Preview);
        // The reference: every row read and sorted before the first page is laid out.
        const Document all = engineAt(clock_).prepare(r);
        ReportEngine::Options o;
        o.clock = &clock_;
        o.pieceRows = 7;
        QPointer<ReportPreview> p = ReportEngine(o).run(r);
        QVERIFY(p);
        // The layout may be finished already, in which case the signal has gone and waiting for it
        // would time out.
        if (p->layingOut())
            QVERIFY(QSignalSpy(p.data(), &ReportPreview::laidOut).wait(10000));
        // The page counts are compared first, since the loop uses the reference's count as index
        // into both documents.
        QCOMPARE(p->document().pages.size(), all.pages.size());
        for (int i = 0; i < all.pages.size(); ++i)
            QCOMPARE(p->document().pages.at(i).texts(), all.pages.at(i).texts());
    }

    // The server goes silent once the print has connected: the print ends
    // within the read time-out with a Thai message, nothing shown or printed.
    void silentServerEndsThePrint_data()
    {
        QTest::addColumn<int>("destination");
        QTest::newRow("preview") << int(Destination::Preview);
        QTest::newRow("pdf") << int(Destination::PdfFile);
        QTest::newRow("printer") << int(Destination::Printer);
    }
    void silentServerEndsThePrint()
    {
        QFETCH(int, destination);
        Fixture fx(40);
        test::FaultProxy proxy(fx.state.serverPort);
        // A copy that leads through the proxy, with time-outs of 1 and 2 seconds. fx.state keeps
        // the direct connection.
        AppState s = fx.state;
        s.serverPort = proxy.port();
        s.connectTimeout = 1;
        s.readTimeout = 2;
        s.writeTimeout = 2;
        ReportRequest r = fx.request(Destination(destination));
        r.connect = reportConnectText(s);
        test::clearPrinted();
        // The freeze is tied to a statement that names the table, so the connection succeeds first
        // and the silence falls on the query. It must be set before the run.
        proxy.freezeAtStatement("zz_reptemp_p01");
        QElapsedTimer t;
        t.start();
        try {
            engineAt(clock_).run(r);
            QFAIL("printed from a server that does not answer");
        } catch (const ReportError& e) {
            QVERIFY2(e.description().contains(QStringLiteral("ฐานข้อมูลไม่ตอบภายในเวลาที่กำหนด")), qPrintable(e.message()));
            QVERIFY(!e.message().contains(s.dbPassword));
        }
        // The bound is (2 + 8) * 1000 = 10000 ms: the read time-out with room for connecting and a
        // slow machine.
        QVERIFY2(t.elapsed() < (s.readTimeout + 8) * 1000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(previews().isEmpty());
        QVERIFY(!QFile::exists(r.pdfPath));
        if (Destination(destination) == Destination::Printer)
            QVERIFY(test::nothingPrinted());
        // Lets the connection move again before the proxy and the fixture are destroyed.
        proxy.thaw();
    }

    void normalWindowStateAndPosition()
    {
        Fixture fx;
        ReportRequest r = fx.request(Destination::Preview);
        // 0 asks for a normal window; without this line the request opens maximized, as the first
        // preview test shows.
        r.windowState = 0;
        QPointer<ReportPreview> p = engineAt(clock_).run(r);
        QVERIFY(p);
        QVERIFY(!(p->windowState() & Qt::WindowMaximized));
    }

    void failuresStopBeforeAnyOutput_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("number");
        QTest::newRow("missing template") << QStringLiteral("template") << int(kErrTemplateOpen);
        QTest::newRow("column the query lacks") << QStringLiteral("column") << int(kErrColumn);
        QTest::newRow("bad formula") << QStringLiteral("formula") << int(kErrFormula);
        // 1146 is the MySQL server's own number for a table that does not exist, passed on
        // unchanged; the other rows expect the report's own numbers.
        QTest::newRow("refused query") << QStringLiteral("query") << 1146;
        QTest::newRow("logon refused") << QStringLiteral("logon") << int(kErrLogon);
        QTest::newRow("missing picture") << QStringLiteral("picture") << int(kErrPicture);
    }
    void failuresStopBeforeAnyOutput()
    {
        QFETCH(QString, change);
        QFETCH(int, number);
        Fixture fx;
        // The preview is included because a fault found this early must be thrown from run() and
        // not shown in a window.
        for (Destination d : {Destination::PdfFile, Destination::Printer, Destination::Preview}) {
            ReportRequest r = fx.request(d);
            if (change == QLatin1String("template")) {
                r.reportFileName = fx.dir.filePath(QStringLiteral("_none.rpt"));
            } else if (change == QLatin1String("column")) {
                // The template still prints and sums amt, which this query does not return.
                r.sqlQuery = QStringLiteral("SELECT code, name FROM zz_reptemp_p01");
            } else if (change == QLatin1String("formula")) {
                r.setFormula(1, QStringLiteral("xBaht='unclosed"));
            } else if (change == QLatin1String("query")) {
                r.sqlQuery.replace(QStringLiteral("zz_reptemp_p01"), QStringLiteral("zz_reptemp_none"));
            } else if (change == QLatin1String("logon")) {
                AppState s = fx.state;
                s.dbPassword = QStringLiteral("wrong-one");
                r.connect = reportConnectText(s);
            } else if (change == QLatin1String("picture")) {
                QFile f(fx.templatePath());
                // Appended after the last band's line, so the picture belongs to the report footer
                // at the very end. Its absence must still be noticed before anything is printed.
                f.open(QIODevice::Append);
                f.write("picture 0 0 20 8 \"nowhere.png\"\n");
            }
            test::clearPrinted();
            try {
                engineAt(clock_).run(r);
                QFAIL("no error");
            } catch (const ReportError& e) {
                QCOMPARE(e.number(), number);
                QVERIFY(!e.message().contains(fx.state.dbPassword));
            }
            QVERIFY(!QFile::exists(r.pdfPath));
            QVERIFY(previews().isEmpty());
            if (d == Destination::Printer)
                QVERIFY(test::nothingPrinted());
        }
    }

    void unknownPrinterIsReported()
    {
        Fixture fx;
        ReportEngine::Options o;
        o.clock = &clock_;
        // An unknown name must raise an error and not send the job to the default printer.
        o.printerName = QStringLiteral("NoSuchPrinter");
        try {
            ReportEngine(o).run(fx.request(Destination::Printer));
            QFAIL("no error");
        } catch (const ReportError& e) {
            QCOMPARE(e.number(), int(kErrPrinter));
        }
    }

    void pictureAndBarcodeArePainted()
    {
        Fixture fx;
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        // Saved in the template's folder, because the template names the picture without a path.
        QVERIFY(logo.save(fx.dir.filePath(QStringLiteral("logo.png"))));
        QFile f(fx.templatePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Opening for writing has emptied the old template. The header and one detail row are 20
        // high each and fill the page height of 40 exactly.
        f.write("page width=60 height=40\nmargins left=0 top=0 right=0 bottom=0\n"
                "[reportheader height=20]\npicture 0 0 60 20 \"logo.png\"\n"
                "[detail height=20]\nbarcode 0 0 60 20 code\n");
        f.close();
        ReportRequest r = fx.request(Destination::PdfFile);
        // This template uses code alone, so a query of one column and one row is enough.
        r.sqlQuery = QStringLiteral("SELECT code FROM zz_reptemp_p01 WHERE code = '0001'");
        QVERIFY(!engineAt(clock_).run(r));
        QVERIFY(QFileInfo(r.pdfPath).size() > 0);
    }
};

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
