/*
 * Follows report data from the login settings to the rows a report prints. A scratch table is
 * named after the terminal, Staging fills it over one connection, and readReportData reads it back
 * through the data source named in the connect text. Errors travel as ReportError, and the tests
 * compare their numbers, either caught directly or returned by guardReportRun. The remaining tests
 * cover the choice between printer and preview and the lock that keeps two prints out of one
 * scratch table.
 */
#include "core/AppState.h"
#include "core/db/Db.h"
#include "core/report/ReportData.h"
#include "core/report/ReportError.h"
#include "core/report/ReportRun.h"
#include "core/report/ScratchLock.h"
#include "support/LoggedInState.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using namespace qv::report;
using qv::test::TestDatabase;

// The tests that need a server declare their TestDatabase before the connections opened on it, so
// the connections are destroyed first.
class TestReportRun : public QObject {
    Q_OBJECT

private slots:
    void scratchNames_data()
    {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("name");
        QTest::newRow("terminal code lower-cased") << QStringLiteral("P01") << QStringLiteral("zz_reptemp_p01");
        QTest::newRow("no terminal row") << QString() << QStringLiteral("zz_reptemp_");
        // From here on the expected name is empty, which marks a terminal code that must be
        // refused with an exception.
        QTest::newRow("dash refused") << QStringLiteral("P-1") << QString();
        QTest::newRow("quote refused") << QStringLiteral("a`b") << QString();
        QTest::newRow("thai refused") << QStringLiteral("ก1") << QString();
    }
    void scratchNames()
    {
        QFETCH(QString, terminal);
        QFETCH(QString, name);
        try {
            QCOMPARE(scratchTableName(QLatin1String(kRepTemp), terminal), name);
            // Catches a refusal that comes back as an empty name instead of an exception; the
            // comparison above would accept it.
            QVERIFY(!name.isEmpty());
        } catch (const ReportError& e) {
            QVERIFY(name.isEmpty());
            QCOMPARE(e.number(), int(kErrIdentifier));
        }
    }

    void connectTextAndQueryText()
    {
        AppState s;
        s.dbUser = QStringLiteral("kestrelon");
        // The semicolon and the closing brace would each end a value early in a connect text. The
        // value is therefore wrapped in braces and its own closing brace doubled: 12;x} becomes
        // {12;x}}}.
        s.dbPassword = QStringLiteral("12;x}");
        s.dbName = QStringLiteral("demo_dravel");
        s.serverHost = QStringLiteral("shop;db");
        s.serverPort = 3307;
        s.connectTimeout = 4;
        s.readTimeout = 20;
        s.writeTimeout = 25;
        QCOMPARE(reportConnectText(s),
                 QStringLiteral("DSN=QVNRep;UID=kestrelon;PWD={12;x}}};DATABASE=demo_dravel;SERVER={shop;db};PORT=3307;"
                                "CONN_TIMEOUT=4;READ_TIMEOUT=20;WRITE_TIMEOUT=25;"));
        // With false the DATABASE key stays in the text but has no value, so the logon names no
        // database.
        QCOMPARE(reportConnectText(s, false),
                 QStringLiteral("DSN=QVNRep;UID=kestrelon;PWD={12;x}}};DATABASE=;SERVER={shop;db};PORT=3307;"
                                "CONN_TIMEOUT=4;READ_TIMEOUT=20;WRITE_TIMEOUT=25;"));
        // Columns are quoted and prefixed with the alias, while the table is qualified with its
        // database, so the query does not depend on a current database.
        QCOMPARE(stagedQuery(QStringLiteral("demo_dravel"), QStringLiteral("zz_reptemp_p01"),
                             QStringLiteral("zz_reptemp1"), {QStringLiteral("code"), QStringLiteral("name")}),
                 QStringLiteral("SELECT zz_reptemp1.`code`, zz_reptemp1.`name` FROM `demo_dravel`.`zz_reptemp_p01` zz_reptemp1"));
    }

    void stagingCreatesFromTheDocumentsWithBoundValues()
    {
        TestDatabase tdb;
        tdb.loadDemo();
        auto db = tdb.open();
        Staging st(*db);
        const QString table = scratchTableName(QLatin1String(kRepTemp), QStringLiteral("P01"));
        st.drop(table); // none yet: no error
        // The text starts after the word SELECT, which create supplies. The values are bound to
        // the question marks in order; pasted into the statement, the second one would drop
        // customer, and the count of 5 below shows that the table is still there.
        st.create(table, QStringLiteral("Code, Name FROM customer WHERE Name LIKE ? OR Code = ? ORDER BY Code"),
                  {QStringLiteral("%ร้าน%"), QStringLiteral("x');DROP TABLE customer;--")});
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(), 2);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM customer")).toInt(), 5);
        // Printing again replaces the table.
        st.drop(table);
        // Without the drop before it this would meet the table of the first print. No values are
        // passed because the text has no question marks.
        st.create(table, QStringLiteral("* FROM customer ORDER BY Code"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(), 5);
    }

    void refusedStatementCarriesTheServerNumber()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        Staging st(*db);
        try {
            st.create(QStringLiteral("zz_reptemp_p01"), QStringLiteral("NoSuchColumn FROM customer"));
            QFAIL("no error");
        } catch (const ReportError& e) {
            // 1054 is the server's own number for an unknown column; it is passed on unchanged and
            // also appears in the message.
            QCOMPARE(e.number(), 1054);
            QVERIFY(e.message().startsWith(QStringLiteral("Err : 1054 Desc : ")));
            QVERIFY(e.description().contains(QStringLiteral("NoSuchColumn")));
        }
        // The guard turns a thrown ReportError into a returned one, here 1146 for a missing table.
        // A callable that ends normally gives an empty result, as the last check shows.
        const auto err = guardReportRun([&] { st.exec(QStringLiteral("SELECT * FROM nowhere")); });
        QVERIFY(err);
        QCOMPARE(err->number(), 1146);
        QVERIFY(!guardReportRun([] {}));
    }

    void discountTotal_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("total");
        // SQL gives NULL for a SUM over no rows, and sumText has to turn that into 0.
        QTest::newRow("no rows") << QString() << QStringLiteral("0");
        // The row *A3 is left out by the bound pattern, in which the asterisk is an ordinary
        // character. The rest is 0.1 + 0.2 = 0.30 with both decimals kept, which a sum in binary
        // doubles would not hit exactly.
        QTest::newRow("exact sum") << QStringLiteral("('A1', 0.1), ('A2', 0.2), ('*A3', 5)") << QStringLiteral("0.30");
    }
    void discountTotal()
    {
        QFETCH(QString, rows);
        QFETCH(QString, total);
        TestDatabase tdb;
        // An INSERT without rows is not valid SQL, so the statement is added only when there are
        // rows.
        tdb.loadSql(QStringLiteral("CREATE TABLE d (DocNo VARCHAR(10), Discount DECIMAL(15,2));")
                    + (rows.isEmpty() ? QString() : QStringLiteral("INSERT INTO d VALUES ") + rows + ';'));
        auto db = tdb.open();
        QCOMPARE(Staging(*db).sumText(QStringLiteral("SELECT SUM(Discount) FROM d WHERE DocNo NOT LIKE ?"),
                                      {QStringLiteral("*%")}),
                 total);
    }

    void reportDataComesThroughTheDataSourceAsThai()
    {
        TestDatabase tdb;
        tdb.loadDemo();
        const AppState s = test::loggedInState(tdb);
        auto db = tdb.open();
        Staging st(*db);
        st.drop(QStringLiteral("zz_reptemp_p01"));
        st.create(QStringLiteral("zz_reptemp_p01"), QStringLiteral("* FROM customer ORDER BY Code"));
        // Reading uses a different connection from staging, so a table visible only to the session
        // that created it would not be found here.
        const DataTable t = readReportData(
            reportConnectText(s), stagedQuery(s.dbName, QStringLiteral("zz_reptemp_p01"), QStringLiteral("zz_reptemp1"),
                                              {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("creditlimit")}));
        QCOMPARE(t.columns, (QStringList{QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("creditlimit")}));
        QCOMPARE(t.rows.size(), 5);
        // The third row carries Thai text, so a wrong character set on the data source connection
        // shows up here.
        QCOMPARE(t.rows.at(2).at(1).toString(), QStringLiteral("ร้านป้าแดงของชำ"));
        QCOMPARE(t.rows.at(2).at(2).toDouble(), 20000.0);
    }

    void emptyResultKeepsItsColumns()
    {
        TestDatabase tdb;
        const AppState s = test::loggedInState(tdb);
        // Column names must come from the result's description, since there is no row to take them
        // from.
        const DataTable t = readReportData(reportConnectText(s), QStringLiteral("SELECT Code, Name FROM vender"));
        QCOMPARE(t.rows.size(), 0);
        QCOMPARE(t.columns, (QStringList{QStringLiteral("Code"), QStringLiteral("Name")}));
    }

    void logonAndQueryFailures_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("number");
        // The semicolon sends this password through the quoting of the connect text, so the
        // refusal comes from the logon and not from a text cut short.
        QTest::newRow("wrong password") << QStringLiteral("Secret;99") << QStringLiteral("SELECT 1") << int(kErrLogon);
        // An empty password column keeps the working one from the logged-in state, so the failure
        // lies in the query.
        QTest::newRow("missing scratch table") << QString() << QStringLiteral("SELECT a FROM zz_none") << 1146;
        QTest::newRow("no query") << QString() << QString() << int(kErrStatement);
    }
    void logonAndQueryFailures()
    {
        QFETCH(QString, password);
        QFETCH(QString, sql);
        QFETCH(int, number);
        TestDatabase tdb;
        AppState s = test::loggedInState(tdb);
        if (!password.isEmpty())
            s.dbPassword = password;
        try {
            readReportData(reportConnectText(s), sql);
            QFAIL("no error");
        } catch (const ReportError& e) {
            QCOMPARE(e.number(), number);
            // Driver messages can repeat parts of the connect text, so neither the password nor
            // its key may reach the message.
            QVERIFY(!e.message().contains(s.dbPassword));
            QVERIFY(!e.message().contains(QStringLiteral("PWD"), Qt::CaseInsensitive));
        }
    }

    void missingDataSourceIsALogonFailure()
    {
        TestDatabase tdb;
        AppState s = test::loggedInState(tdb);
        QString text = reportConnectText(s);
        // Only the data source name changes; user, password and server stay valid, so the failure
        // comes from looking up the name.
        text.replace(QStringLiteral("DSN=QVNRep"), QStringLiteral("DSN=QVNRepMissing"));
        try {
            readReportData(text, QStringLiteral("SELECT 1"));
            QFAIL("no error");
        } catch (const ReportError& e) {
            QCOMPARE(e.number(), int(kErrLogon));
            QVERIFY(!e.message().contains(s.dbPassword));
        }
    }

    void markerFileChoosesThePreview()
    {
        QTemporaryDir dir;
        QCOMPARE(destinationByMarker(dir.path()), Destination::Printer);
        QFile f(QDir(dir.path()).filePath(QStringLiteral("qvn.txt")));
        // The file stays empty: its presence alone selects the preview.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(destinationByMarker(dir.path()), Destination::Preview);
    }

    // A second connection staging into the same table waits for the first
    // print, and gets the table once the first lets it go.
    void scratchLockKeepsTwoPrintsApart()
    {
        TestDatabase tdb;
        auto first = tdb.open();
        auto second = tdb.open();
        const QString table = QStringLiteral("zz_reptemp_");
        {
            // The lock belongs to this block and is released by the destructor at its end.
            ScratchLock held(*first, tdb.name(), table);
            try {
                // With a wait of 0 a taken lock is refused at once, so the test does not hang on
                // its own first lock.
                ScratchLock refused(*second, tdb.name(), table, 0);
                QFAIL("second lock granted while the first is held");
            } catch (const ReportError& e) {
                QCOMPARE(e.number(), int(kErrStatement));
            }
            // Another table of the same database is free.
            ScratchLock other(*second, tdb.name(), QStringLiteral("zz_reptemp_p02"), 0);
        }
        // Taking the lock again is the check itself: if it were still held, the constructor would
        // throw and the test would fail.
        ScratchLock after(*second, tdb.name(), table, 0);
    }
};

QTEST_GUILESS_MAIN(TestReportRun)
#include "tst_reportrun.moc"
