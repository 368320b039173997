/*
 * Prints from two shops, each with its own server and vendor, and checks that each report reads
 * the database of the shop that asked for it. Both shops start under one ODBC file, so the shared
 * data source names the server of the one started last. The two shops are built once in
 * initTestCase and used by the later tests, which therefore depend on that start order. The PDF is
 * read back as text and searched for both vendors' names.
 */
#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/report/ReportError.h"
#include "core/report/ReportRun.h"
#include "core/ui/report/ReportEngine.h"
#include "support/PrintedText.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace qv;
using namespace qv::report;
using qv::test::PrivateServer;
using qv::test::TestDatabase;

namespace {

const char* kTemplate = R"(title "ผู้จำหน่าย"
page A5 portrait
margins left=10 top=10 right=10 bottom=10
font "Garuda" 11
[detail height=7]
field 0 0 30 7 Code
field 30 0 90 7 Name
)";

// One shop's books: a server of its own with its own logon, a database
// holding one vendor, and the program's state after its start-up.
struct Shop {
    // Members are destroyed in reverse order, so the database object goes before the server it was
    // made on.
    PrivateServer server;
    std::unique_ptr<TestDatabase> tdb;
    AppState state;

    explicit Shop(const QString& vendor)
    {
        tdb = std::make_unique<TestDatabase>(server.server());
        // The vendor's name is the only difference between the two shops' data, so it tells in a
        // print which server was read.
        tdb->loadSql(QStringLiteral("INSERT INTO vender (Code, Name) VALUES ('V1', '%1');").arg(vendor));
    }

    // Runs the program's start-up with this shop's connection settings and fills the state. It
    // also rewrites the shared data source, so the order of calls across shops matters.
    void start(const QString& programFolder)
    {
        ProgramSettings settings;
        settings.database = tdb->settings();
        prepareStart(state, settings, programFolder);
    }
};

} // namespace

class TestPrintDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    // Serves as the program folder of both shops, holding the template and the PDF.
    QTemporaryDir program_;
    std::unique_ptr<Shop> live_;
    std::unique_ptr<Shop> training_;

    // Builds a vendor list print from the shop's state. With withDatabase false the query puts the
    // quoted database name before the table; with true it names vender alone and relies on the
    // database of the connection.
    ReportRequest request(const Shop& shop, bool withDatabase, Destination d) const
    {
        ReportRequest r = reportFrameRequest(shop.state, QStringLiteral("ผู้จำหน่าย"), QStringLiteral("_vendors.rpt"),
                                             program_.path(), withDatabase);
        r.destination = d;
        r.sqlQuery = QStringLiteral("SELECT Code, Name FROM ")
            + (withDatabase ? QString() : quotedName(shop.state.dbName) + QLatin1Char('.'))
            + QStringLiteral("vender ORDER BY Code");
        r.pdfPath = program_.filePath(QStringLiteral("out.pdf"));
        return r;
    }

private slots:
    void initTestCase()
    {
        // The program's start writes the user data source to $ODBCINI.
        QVERIFY(home_.isValid() && program_.isValid());
        // Set before either shop starts, so the data source is written to the temporary folder and
        // not to the account's own file.
        qputenv("HOME", QFile::encodeName(home_.path()));
        qputenv("ODBCINI", QFile::encodeName(home_.filePath(QStringLiteral(".odbc.ini"))));
        QFile t(program_.filePath(QStringLiteral("_vendors.rpt")));
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write(kTemplate);
        // Closed here so that the template is complete on disk before a report reads it.
        t.close();

        // Two copies of the program under one account, each with its own
        // server and logon, started one after the other: the data source
        // now names the second one's server.
        live_ = std::make_unique<Shop>(QStringLiteral("ร้านจริง ค้าส่ง"));
        training_ = std::make_unique<Shop>(QStringLiteral("ร้านฝึกหัด ทดลอง"));
        live_->start(program_.path());
        training_->start(program_.path());
        // With equal ports the shops would share a server and the tests below would prove nothing.
        QVERIFY(live_->state.serverPort != training_->state.serverPort);
    }

    void cleanupTestCase()
    {
        live_.reset();
        training_.reset();
    }

    void eachPrintReadsItsOwnDatabase_data()
    {
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("withDatabase");
        // Both shops are paired with both forms of query, since a form could work for the shop
        // named in the data source and fail for the other.
        QTest::newRow("started first, report") << true << true;
        QTest::newRow("started first, document print") << true << false;
        QTest::newRow("started last, report") << false << true;
        QTest::newRow("started last, document print") << false << false;
    }
    void eachPrintReadsItsOwnDatabase()
    {
        QFETCH(bool, live);
        QFETCH(bool, withDatabase);
        const Shop& own = live ? *live_ : *training_;
        const ReportRequest r = request(own, withDatabase, Destination::PdfFile);
        // Removes the PDF of the row before, whose text could otherwise pass for this one's.
        QFile::remove(r.pdfPath);
        try {
            ReportEngine().run(r);
        } catch (const ReportError& e) {
            QFAIL(qPrintable(e.message()));
        }
        const QString text = test::pdfText(r.pdfPath);
        QVERIFY2(test::containsThai(text, live ? QStringLiteral("ร้านจริง ค้าส่ง") : QStringLiteral("ร้านฝึกหัด ทดลอง")),
                 qPrintable(text));
        // The other shop's vendor must be absent as well, so a print that mixes the two servers
        // fails too.
        QVERIFY2(!test::containsThai(text, live ? QStringLiteral("ร้านฝึกหัด ทดลอง") : QStringLiteral("ร้านจริง ค้าส่ง")),
                 qPrintable(text));
    }

    // The copy whose server is gone says so in Thai and prints nothing,
    // though the data source names a server that answers.
    void unreachableDatabasePrintsNothing()
    {
        // The live shop started first, so the data source still names the training server, which
        // keeps running. Falling back on it would print another shop's data and not fail.
        live_->server.stop();
        for (Destination d : {Destination::PdfFile, Destination::Printer}) {
            const ReportRequest r = request(*live_, true, d);
            QFile::remove(r.pdfPath);
            test::clearPrinted();
            try {
                ReportEngine().run(r);
                QFAIL("printed from a server that is not there");
            } catch (const ReportError& e) {
                QCOMPARE(e.number(), int(kErrLogon));
                QVERIFY2(e.description().startsWith(QStringLiteral("เข้าสู่แหล่งข้อมูลของรายงานไม่ได้")),
                         qPrintable(e.description()));
                // The message can reach the screen, so the logon's password must not be part of
                // it.
                QVERIFY(!e.message().contains(live_->state.dbPassword));
            }
            // Checked for the printer as well: neither destination may leave a file behind.
            QVERIFY(!QFile::exists(r.pdfPath));
            if (d == Destination::Printer)
                QVERIFY(test::nothingPrinted());
        }
        // Started again so that the shop is left as the other tests expect it.
        live_->server.start();
    }
};

QTEST_MAIN(TestPrintDatabase)
#include "tst_printdatabase.moc"
