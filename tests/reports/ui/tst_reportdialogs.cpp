#include "core/AppState.h"
#include "core/Clock.h"
#include "core/db/Db.h"
#include "core/report/ReportError.h"
#include "core/report/ReportRun.h"
#include "core/ui/report/ReportEngine.h"
#include "core/ui/report/ReportPreview.h"
#include "masterdata/PickList.h"
#include "reports/ReportDescription.h"
#include "reports/ui/ReportDialog.h"
#include "reports/ui/ReportWindows.h"
#include "support/PrintedText.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QAbstractButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using qv::test::ScriptedMessenger;
using qv::test::TestDatabase;

namespace {

AppState stateFor(const TestDatabase& tdb)
{
    AppState s;
    const ConnectionSettings c = tdb.settings();
    s.dbName = c.name;
    s.dbUser = c.user;
    s.dbPassword = c.password;
    s.connectionString = tdb.connectionString();
    s.terminalCode = QStringLiteral("P01");
    s.appTitle = QStringLiteral("Quorvane");
    s.shopSettings.receiptName = QStringLiteral("ร้าน 'ป้าแดง' ของชำ");
    return s;
}

QList<report::ReportPreview*> previews()
{
    QList<report::ReportPreview*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report::ReportPreview*>(w); p && p->isVisible())
            out << p;
    return out;
}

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
    report::ReportRequest prepare(Db& db, const AppState&, const ReportInputs& in, const QString&) override
    {
        ++runs;
        last = in;
        if (failWith == 1)
            db.exec(QStringLiteral("SELECT * FROM no_such_table"));
        else if (failWith != 0)
            throw report::ReportError(failWith, QStringLiteral("ทดสอบ"));
        return {};
    }
    QList<int> silentErrors() const override { return {20000}; }

    int runs = 0;
    int failWith = 0;
    ReportInputs last;
};

} // namespace

class TestReportDialogs : public QObject {
    Q_OBJECT

    FixedClock clock_{QDateTime(QDate(2024, 2, 29), QTime(9, 30))};

private slots:
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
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
        QPointer<QWidget> w = customers ? createReportDialog(s, m, *findReport(QStringLiteral("FrmCustomerRep"))) : createReportDialog(s, m, *findReport(QStringLiteral("FrmSupplyRep")));
        QVERIFY(w);
        w->show();
        QCOMPARE(w->objectName(), name);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label10"))->text(), heading);
        QCOMPARE(w->findChild<QAbstractButton*>(QStringLiteral("Command3"))->text(), QStringLiteral("พิมพ์รายงาน"));
        QCOMPARE(w->findChild<QAbstractButton*>(QStringLiteral("Command1"))->text(), QStringLiteral("จบ"));
        QVERIFY(!w->findChild<QLineEdit*>()); // no input control
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(w->windowFlags() & Qt::WindowMinMaxButtonsHint));
        // Esc does nothing; only "จบ" closes the window, which then goes.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }

    void customerListPreviewsEveryCustomer()
    {
        TestDatabase tdb;
        tdb.loadDemo();
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        auto* w = qobject_cast<ReportDialog*>(createReportDialog(s, m, *findReport(QStringLiteral("FrmCustomerRep"))));
        QVERIFY(w);
        w->setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
        w->show();
        QTest::mouseClick(w->printButton(), Qt::LeftButton);
        QVERIFY2(m.shown.isEmpty(), qPrintable(m.texts().join('\n')));
        const auto shown = previews();
        QCOMPARE(shown.size(), 1);
        report::ReportPreview* p = shown.first();
        QCOMPARE(p->windowTitle(), QStringLiteral("รายงานรายชื่อลูกค้า"));
        QVERIFY(p->windowState() & Qt::WindowMaximized);
        const QStringList texts = allTexts(p->document());
        for (const QString& t : {QStringLiteral("ร้าน 'ป้าแดง' ของชำ"), QStringLiteral("0000"), QStringLiteral("ลูกค้าทั่วไป"),
                                 QStringLiteral("ร้านป้าแดงของชำ"), QStringLiteral("20,000.00"), QStringLiteral("02-996-4455"),
                                 QStringLiteral("รวมลูกค้าทั้งหมด 5 ราย")})
            QVERIFY2(texts.contains(t), qPrintable(t));
        QVERIFY(w->isEnabled());
        QVERIFY(w->isVisible());

        // The dialog prints again, from the file as it now is.
        tdb.loadSql(QStringLiteral("DELETE FROM customer WHERE Code > '0002';"));
        QTest::mouseClick(w->printButton(), Qt::LeftButton);
        QCOMPARE(previews().size(), 2);
        bool found = false;
        for (auto* q : previews())
            found = found || allTexts(q->document()).contains(QStringLiteral("รวมลูกค้าทั้งหมด 3 ราย"));
        QVERIFY(found);
    }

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
        frame.heading = QStringLiteral("x");
        ReportDialog w(s, m, frame, std::make_unique<DescribedReport>(*findReport(customers ? QStringLiteral("FrmCustomerRep") : QStringLiteral("FrmSupplyRep"))),
                       clock_);
        w.setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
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

    void failuresEndInTheFrameMessage_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing template") << QStringLiteral("template") << QStringLiteral("Err : 20001 Desc : ");
        QTest::newRow("column the query lacks") << QStringLiteral("column") << QStringLiteral("Err : 1054 Desc : ");
        QTest::newRow("refused staging statement") << QStringLiteral("statement") << QStringLiteral("Err : 1146 Desc : ");
        QTest::newRow("terminal code no table name") << QStringLiteral("terminal") << QStringLiteral("Err : 20011 Desc : ");
    }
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
        QVERIFY(!m.shown.first().text.contains(s.dbPassword));
        QVERIFY(previews().isEmpty());
        QVERIFY(w->isEnabled());
        QVERIFY(w->isVisible());

        // The dialog is still usable: once the cause is gone it prints.
        w->setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
        s.terminalCode = QStringLiteral("P01");
        if (cause == QLatin1String("column"))
            tdb.loadSql(QStringLiteral("ALTER TABLE customer ADD COLUMN creditlimit DOUBLE(10,2) DEFAULT '0';"));
        if (cause == QLatin1String("statement"))
            tdb.loadSql(QStringLiteral("CREATE TABLE customer (Code VARCHAR(20), Name VARCHAR(100), Address VARCHAR(255), "
                                       "Telephone VARCHAR(50), Price VARCHAR(1), CreditLimit DOUBLE) DEFAULT CHARSET=tis620;"));
        m.shown.clear();
        w->printReport();
        QVERIFY2(m.shown.isEmpty(), qPrintable(m.texts().join('\n')));
        QCOMPARE(previews().size(), 1);
        delete w;
    }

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
        frame.codeKind = 4;
        frame.codeCaption = QStringLiteral("ลูกค้า : ");
        auto job = std::make_unique<ProbeJob>();
        ProbeJob* probe = job.get();
        ReportDialog w(s, m, frame, std::move(job), clock_);
        w.setRunner([](const report::ReportRequest&) {});
        w.show();

        QCOMPARE(w.dateBegBox()->text(), QStringLiteral("29/02/2024"));
        QCOMPARE(w.dateEndBox()->text(), QStringLiteral("29/02/2024"));
        w.dateBegBox()->setText(QStringLiteral("01/02/2024"));
        w.printReport();
        QCOMPARE(probe->runs, 1);
        QCOMPARE(probe->last.beginBound, QStringLiteral("20240201"));
        QCOMPARE(probe->last.endBound, QStringLiteral("20240229"));
        QCOMPARE(probe->last.dateBeg, QStringLiteral("01/02/2024"));
        QCOMPARE(probe->last.code, QString());

        // The name label follows every keystroke; an unknown code filters nothing.
        w.codeBox()->setFocus();
        QTest::keyClicks(w.codeBox(), QStringLiteral("000"));
        QCOMPARE(w.codeNameLabel()->text(), QString());
        QTest::keyClicks(w.codeBox(), QStringLiteral("2"));
        QCOMPARE(w.codeNameLabel()->text(), QStringLiteral("ร้านป้าแดงของชำ"));
        w.printReport();
        QCOMPARE(probe->last.code, QStringLiteral("0002"));
        QTest::keyClick(w.codeBox(), Qt::Key_Backspace);
        QCOMPARE(w.codeNameLabel()->text(), QString());
        w.printReport();
        QCOMPARE(probe->last.code, QString());
        w.codeBox()->clear();
        QCOMPARE(w.codeNameLabel()->text(), QString());

        // Page Down opens the pick-list of customers; its choice fills box and label.
        int opened = 0;
        w.setPickListOpener([&](QWidget* parent) {
            ++opened;
            QCOMPARE(parent, &w);
            QCOMPARE(currentPickKind(s), 4);
            QVERIFY(!pickResult(s, 4));
            storePick(s, QStringLiteral("0003"));
        });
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

    void silentNumbersEndWithoutAMessage_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("20000 is silent for this report") << 20000 << QString();
        QTest::newRow("another engine number") << 20007 << QStringLiteral("Err : 20007 Desc : ทดสอบ");
        QTest::newRow("a database refusal") << 1 << QStringLiteral("Err : 1146 Desc : ");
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
        QVERIFY(!ran);
        if (message.isEmpty()) {
            QVERIFY(m.shown.isEmpty());
        } else {
            QCOMPARE(m.shown.size(), 1);
            QVERIFY2(m.shown.first().text.startsWith(message), qPrintable(m.shown.first().text));
        }
    }
};

QTEST_MAIN(TestReportDialogs)
#include "tst_reportdialogs.moc"
