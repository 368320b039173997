/*
 * Checks the customer and vendor master lists through DescribedReport::prepare, which fills a
 * scratch table in the database and returns the request for the report viewer. Each test makes its
 * own TestDatabase, loads the demo rows where it needs them and takes its state from stateFor,
 * whose terminal code becomes the end of the scratch table's name. Further tests cover a second
 * run, an empty master table, a terminal code that cannot be part of a table name, and the
 * code-to-name lookup of ReportDialogStore.
 */
#include "core/AppState.h"
#include "core/db/Db.h"
#include "core/report/ReportError.h"
#include "reports/ReportDescription.h"
#include "reports/ReportDialogStore.h"
#include "support/LoggedInState.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace qv;
using qv::test::TestDatabase;

namespace {

AppState stateFor(const TestDatabase& tdb, const QString& terminal = QStringLiteral("P01"))
{
    AppState s = test::loggedInState(tdb, terminal);
    // The quotes inside the name let the OrgName formula show how a quote within a formula string
    // is written.
    s.shopSettings.receiptName = QStringLiteral("ร้าน 'ป้าแดง' ของชำ");
    return s;
}

// Names come back in lower case and in table order, so two tables compare equal when they have the
// same columns in the same order, whatever the case. A table that does not exist gives an empty
// list.
QStringList columnsOf(Db& db, const QString& table)
{
    QStringList out;
    for (const Row& r : db.query(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS "
                                                "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
                                 {table}))
        out << r.text(QStringLiteral("COLUMN_NAME")).toLower();
    return out;
}

} // namespace

class TestMasterList : public QObject {
    Q_OBJECT

private slots:
    void stagesTheWholeFileAndBuildsTheRequest_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("scratch");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("templateFile");
        QTest::addColumn<QString>("columns");
        // The expected column list starts after the first "zz_reptemp1.", which the expected query
        // at the end of the test supplies.
        QTest::newRow("customers") << true << QStringLiteral("P01") << QStringLiteral("zz_reptemp_p01")
                                   << QStringLiteral("รายงานรายชื่อลูกค้า") << QStringLiteral("_customer.rpt")
                                   << QStringLiteral("`code`, zz_reptemp1.`name`, zz_reptemp1.`address`, "
                                                     "zz_reptemp1.`telephone`, zz_reptemp1.`price`, zz_reptemp1.`creditlimit`");
        // An empty terminal code is passed on as it is, not replaced by stateFor's default P01, so
        // the scratch name ends at its underscore. With P01 the code is appended in lower case.
        QTest::newRow("vendors, no terminal row") << false << QString() << QStringLiteral("zz_reptemp_")
                                                  << QStringLiteral("รายงานรายชื่อผู้จำหน่าย") << QStringLiteral("_vender.rpt")
                                                  << QStringLiteral("`code`, zz_reptemp1.`name`, zz_reptemp1.`address`, "
                                                                    "zz_reptemp1.`telephone`");
    }
    void stagesTheWholeFileAndBuildsTheRequest()
    {
        QFETCH(bool, customers);
        QFETCH(QString, terminal);
        QFETCH(QString, scratch);
        QFETCH(QString, title);
        QFETCH(QString, templateFile);
        QFETCH(QString, columns);
        TestDatabase tdb;
        tdb.loadDemo();
        const QString table = customers ? QStringLiteral("customer") : QStringLiteral("vender");
        // A column added to the master table later reaches the scratch table too.
        tdb.loadSql(QStringLiteral("ALTER TABLE %1 ADD COLUMN LaterNote VARCHAR(20) DEFAULT 'x';").arg(table));
        auto db = tdb.open();
        const AppState s = stateFor(tdb, terminal);
        DescribedReport job(*findReport(customers ? QStringLiteral("FrmCustomerRep") : QStringLiteral("FrmSupplyRep")));
        const report::ReportRequest r = job.prepare(*db, s, {}, QStringLiteral("/opt/quorvane"));

        QCOMPARE(columnsOf(*db, scratch), columnsOf(*db, table));
        // The comparison above would also hold for two empty lists; finding the added column shows
        // that the scratch table exists and was copied with it.
        QVERIFY(columnsOf(*db, scratch).contains(QStringLiteral("laternote")));
        const auto codes = db->query(QStringLiteral("SELECT Code FROM ") + scratch);
        QStringList got;
        for (const Row& row : codes)
            got << row.text(QStringLiteral("Code"));
        // The demo customers include a code 0000, the demo vendors start at 0001; both must be
        // staged in full.
        QCOMPARE(got, customers ? (QStringList{QStringLiteral("0000"), QStringLiteral("0001"), QStringLiteral("0002"),
                                               QStringLiteral("0003"), QStringLiteral("0004")})
                                : (QStringList{QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0003"),
                                               QStringLiteral("0004")}));

        QCOMPARE(r.destination, report::Destination::Preview);
        QCOMPARE(r.windowState, 2);
        QCOMPARE(r.windowTitle, title);
        QCOMPARE(r.windowLeft, 0);
        QCOMPARE(r.windowTop, 0);
        // The first arg call fills %1 to %3 together. Each later call fills the lowest number
        // still left, so the port and the three timeouts must stay in this order to land in %4 to
        // %7.
        QCOMPARE(r.connect, QStringLiteral("DSN=QVNRep;UID=%1;PWD=%2;DATABASE=%3;SERVER=127.0.0.1;PORT=%4;CONN_TIMEOUT=%5;READ_TIMEOUT=%6;WRITE_TIMEOUT=%7;")
                                .arg(s.dbUser, s.dbPassword, s.dbName)
                                .arg(s.serverPort)
                                .arg(s.connectTimeout)
                                .arg(s.readTimeout)
                                .arg(s.writeTimeout));
        // Each quote in the shop's name is doubled, while the pair around the whole value stays
        // single.
        QCOMPARE(r.formulas, QStringList{QStringLiteral("OrgName='ร้าน ''ป้าแดง'' ของชำ';")});
        QCOMPARE(r.reportFileName, QStringLiteral("/opt/quorvane/") + templateFile);
        // The alias zz_reptemp1 is the same for every terminal; just the table behind it changes.
        // The query names its columns, so LaterNote is in the scratch table but not in what the
        // report reads.
        QCOMPARE(r.sqlQuery, QStringLiteral("SELECT zz_reptemp1.%1 FROM `%2`.`%3` zz_reptemp1").arg(columns, s.dbName, scratch));
    }

    void printingAgainReplacesTheScratchTable()
    {
        TestDatabase tdb;
        tdb.loadDemo();
        auto db = tdb.open();
        const AppState s = stateFor(tdb);
        DescribedReport job(*findReport(QStringLiteral("FrmSupplyRep")));
        job.prepare(*db, s, {}, QString());
        // The first run staged four vendors and one is left now. A count of 1 after the second run
        // means the table was rebuilt: appending would give 5, keeping the old table 4.
        db->exec(QStringLiteral("DELETE FROM vender WHERE Code <> '0001'"));
        job.prepare(*db, s, {}, QString());
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(), 1);
    }

    void emptyFileGivesAnEmptyScratchTable()
    {
        TestDatabase tdb;
        // No demo data is loaded here, so the vendor table has no rows. The count below still
        // needs the scratch table to have been created.
        auto db = tdb.open();
        const AppState s = stateFor(tdb);
        DescribedReport(*findReport(QStringLiteral("FrmSupplyRep"))).prepare(*db, s, {}, QString());
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(), 0);
    }

    void terminalCodeThatIsNoPlainNameStagesNothing()
    {
        TestDatabase tdb;
        tdb.loadDemo();
        auto db = tdb.open();
        const AppState s = stateFor(tdb, QStringLiteral("P-1"));
        try {
            DescribedReport(*findReport(QStringLiteral("FrmCustomerRep"))).prepare(*db, s, {}, QString());
            // Reached when prepare does not throw; it records the failure and leaves the test.
            QFAIL("no error");
        } catch (const report::ReportError& e) {
            QCOMPARE(e.number(), int(report::kErrIdentifier));
        }
        // The pattern takes in any name beginning with zz, so a scratch table left behind under a
        // different spelling of the terminal code would be counted too.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                           "AND TABLE_NAME LIKE 'zz%'")).toInt(), 0);
    }

    void codeNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("customer") << 4 << QStringLiteral("0002") << QStringLiteral("ร้านป้าแดงของชำ");
        QTest::newRow("vendor") << 3 << QStringLiteral("0004") << QStringLiteral("โรงสีข้าวทองเจริญ");
        QTest::newRow("unknown code") << 4 << QStringLiteral("9999") << QString();
        // The code has to be compared as one piece of text. Were its quotes to end the SQL string,
        // the condition would hold for every vendor and some name would come back.
        QTest::newRow("quote in code") << 3 << QStringLiteral("00' OR '1'='1") << QString();
        QTest::newRow("kind without table") << 2 << QStringLiteral("0001") << QString();
    }
    void codeNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QString, name);
        TestDatabase tdb;
        tdb.loadDemo();
        auto db = tdb.open();
        // A lookup without a result and one with an empty name compare alike here, since value_or
        // turns the first into an empty string.
        QCOMPARE(ReportDialogStore(*db).codeName(kind, code).value_or(QString()), name);
    }
};

QTEST_GUILESS_MAIN(TestMasterList)
#include "tst_masterlist.moc"
