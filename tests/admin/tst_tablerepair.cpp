#include "admin/TableRepair.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace qv;

namespace {

const TableRepairOutcome* find(const std::vector<TableRepairOutcome>& outcomes, const QString& table)
{
    for (const auto& o : outcomes)
        if (o.table == table)
            return &o;
    return nullptr;
}

// What mariadb-check says of one table.
QByteArray checkWith(const test::TestDatabase& tdb, const QString& table)
{
    const ClientLogonFile logon(serverLogon(tdb.settings()));
    QProcess p;
    p.start(QStringLiteral("mariadb-check"), logon.arguments() + QStringList{tdb.name(), table});
    p.waitForFinished(60000);
    return p.readAllStandardOutput() + p.readAllStandardError();
}

} // namespace

// Check, optimize, analyze and repair over a database's tables, with every
// result row read.
class TestTableRepair : public QObject {
    Q_OBJECT

private slots:
    // The base schema (InnoDB answers REPAIR with a note only): every table
    // healthy, the progress counts each, and the closing text is the all-well one.
    void healthyDatabaseGivesTheAllWellText()
    {
        test::TestDatabase tdb;
        auto db = tdb.open();
        TableRepair repair(*db, serverLogon(tdb.settings()));
        const QStringList tables = repair.tables();
        QVERIFY(tables.contains(QStringLiteral("salesummary")));
        QList<QPair<int, int>> steps;
        const auto outcomes = repair.run([&](int done, int total) { steps << qMakePair(done, total); });
        QCOMPARE(int(outcomes.size()), int(tables.size()));
        QCOMPARE(steps.size(), int(tables.size()) + 1);
        QCOMPARE(steps.first(), qMakePair(0, int(tables.size())));
        QCOMPARE(steps.last(), qMakePair(int(tables.size()), int(tables.size())));
        for (const auto& o : outcomes)
            QVERIFY2(o.healthy(), qPrintable(o.table + QLatin1Char(' ') + o.checkProblems.join(',') + o.repairText));
        QCOMPARE(TableRepair::closingMessage(outcomes), TableRepair::allWellText());
    }

    // A MyISAM index damaged on disk checks "Corrupt" and is repaired by the
    // run; a table whose name cannot be quoted safely is skipped and named;
    // the all-well text is not shown.
    void damagedAndOddTablesAreNamed()
    {
        test::TestDatabase tdb(false);
        auto db = tdb.open();
        db->exec(QStringLiteral("CREATE TABLE plain (id INT PRIMARY KEY) ENGINE=InnoDB"));
        db->exec(QStringLiteral("CREATE TABLE `odd-name` (id INT PRIMARY KEY) ENGINE=InnoDB"));
        db->exec(QStringLiteral("CREATE TABLE worn (id INT PRIMARY KEY, v VARCHAR(20), KEY (v)) ENGINE=MyISAM"));
        db->exec(QStringLiteral("INSERT INTO worn SELECT seq, CONCAT('v', seq) FROM seq_1_to_2000"));
        db->exec(QStringLiteral("FLUSH TABLES worn"));
        const QString dataDir = db->scalar(QStringLiteral("SELECT @@datadir")).toString();
        {
            QFile index(dataDir + QLatin1Char('/') + tdb.name() + QStringLiteral("/worn.MYI"));
            QVERIFY2(index.open(QIODevice::ReadWrite), qPrintable(index.fileName()));
            QVERIFY(index.size() > 3072 + 8192);
            index.seek(3072);
            index.write(QByteArray(8192, '\xff'));
        }
        db->exec(QStringLiteral("FLUSH TABLES worn"));

        const auto outcomes = TableRepair(*db, serverLogon(tdb.settings())).run();
        QCOMPARE(int(outcomes.size()), 3);
        const TableRepairOutcome* odd = find(outcomes, QStringLiteral("odd-name"));
        QVERIFY(odd && odd->skipped);
        const TableRepairOutcome* worn = find(outcomes, QStringLiteral("worn"));
        QVERIFY(worn);
        QVERIFY(!worn->skipped);
        QVERIFY2(worn->checkProblems.contains(QStringLiteral("Corrupt")), qPrintable(worn->checkProblems.join('|')));
        QVERIFY(worn->repairOk);
        QVERIFY(find(outcomes, QStringLiteral("plain"))->healthy());

        const QString message = TableRepair::closingMessage(outcomes);
        QVERIFY(message != TableRepair::allWellText());
        QVERIFY(message.contains(QStringLiteral("odd-name")));
        QVERIFY(message.contains(QStringLiteral("worn")));
        QVERIFY(message.contains(QStringLiteral("Corrupt")));
        QVERIFY(message.contains(QStringLiteral("ซ่อมแซมแล้ว OK")));
        QVERIFY(!message.contains(QStringLiteral("plain")));
        // The run did repair it (the server's check program agrees), and the
        // data is whole. (A check before the run would mark the table crashed,
        // and the server's automatic MyISAM recovery would mend it on its
        // next open, before the run.)
        const auto check = db->query(QStringLiteral("CHECK TABLE worn"));
        QCOMPARE(check.back().text(QStringLiteral("Msg_text")), QStringLiteral("OK"));
        QVERIFY2(checkWith(tdb, QStringLiteral("worn")).trimmed().endsWith("OK"), checkWith(tdb, QStringLiteral("worn")).constData());
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM worn")).toInt(), 2000);
    }

    // A repair that the server refuses is named with what it said.
    void aFailedRepairIsNamed()
    {
        std::vector<TableRepairOutcome> outcomes(2);
        outcomes[0].table = QStringLiteral("fine");
        outcomes[1].table = QStringLiteral("broken");
        outcomes[1].checkProblems << QStringLiteral("Corrupt");
        outcomes[1].repairOk = false;
        outcomes[1].repairText = QStringLiteral("Table is marked as crashed");
        const QString message = TableRepair::closingMessage(outcomes);
        QVERIFY(message.contains(QStringLiteral("ซ่อมแซมไม่สำเร็จ : Table is marked as crashed")));
        QVERIFY(!message.contains(QStringLiteral("fine")));
    }
};

QTEST_GUILESS_MAIN(TestTableRepair)
#include "tst_tablerepair.moc"
