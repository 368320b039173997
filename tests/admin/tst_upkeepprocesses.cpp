/*
 * Runs the backup and the purge of old data against other processes and connections that post
 * bills, hold locks or are killed halfway. Each test builds its own database, brings the other
 * side to a known point by polling, and only then starts or kills the upkeep. The result is judged
 * from the data left behind: a restored copy, table checksums, or the bytes of the backup file.
 * Locks are held on a separate connection, so the one used for watching stays free to query.
 */
#include "admin/Backup.h"
#include "admin/OldDataPurge.h"
#include "pos/PostingShop.h"
#include "support/HelperProcess.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace qv;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. A caller that
// compares two readings must first make sure that one has content.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The seven purged tables, as one text to compare before and after.
QString purgedTables(Db& db)
{
    // Each table gives its row count and checksum, as count/checksum. The checksum is the second
    // column of CHECKSUM TABLE, and it also catches a changed row that leaves the count as it was.
    QStringList parts;
    for (const char* t : {"purchase", "purchaseback", "paidvender", "sales", "salesreturn", "paidcustomer", "debitnote"})
        parts << QString::number(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt())
                + QLatin1Char('/')
                + db.query(QStringLiteral("CHECKSUM TABLE %1").arg(QLatin1String(t))).front().value(1).toString();
    return parts.join(QLatin1Char(' '));
}

// Other connections to this database, as their statements.
QStringList otherStatements(Db& db)
{
    // Each entry reads "statement [state]", so one filter can look for a table name and another
    // for a lock wait. An idle connection still gives an entry, " []", so the list is empty only
    // when the other connections are gone.
    QStringList t;
    for (const Row& r : db.query(QStringLiteral("SELECT COALESCE(INFO, '') AS info, COALESCE(STATE, '') AS state"
                                                " FROM information_schema.PROCESSLIST"
                                                " WHERE DB = DATABASE() AND ID <> CONNECTION_ID()")))
        t << r.text(QStringLiteral("info")) + QStringLiteral(" [") + r.text(QStringLiteral("state")) + QLatin1Char(']');
    return t;
}

// Polls every 20 ms until the condition holds or the time is up. The condition is tested before
// the clock, so one that already holds succeeds at once. qWait runs the event loop, which lets
// QProcess collect output and notice exits meanwhile.
bool waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace

// The upkeep against terminals that keep working, and against a process
// that dies halfway.
class TestUpkeepProcesses : public QObject {
    Q_OBJECT

    QProcess* helper(const QString& program, const QString& connection, const QStringList& args)
    {
        return qv::test::startHelper(this, program, connection, args);
    }

private slots:
    // A backup taken while two terminals post bills restores to a database
    // in which every product's quantity is its newest stock-card balance and
    // the terminal's counter is the highest bill number.
    void backupWhileTwoTerminalsPost()
    {
        test::PostingShop shop;
        auto db = shop.open();
        const QString connection = shop.database().connectionString();
        const int bills = 120;
        // Both processes post as P01 and so compete for one bill counter. They name the same two
        // products in opposite order, so the stock rows are contended as well.
        QProcess* one = helper(QStringLiteral(POSTING_HELPER), connection,
                               {QStringLiteral("P01"), QString::number(bills), QStringLiteral("U10"), QStringLiteral("U09:200")});
        QProcess* two = helper(QStringLiteral(POSTING_HELPER), connection,
                               {QStringLiteral("P01"), QString::number(bills), QStringLiteral("U09:200"), QStringLiteral("U10")});
        // Waits for 40 sales rows, so that the dump starts with posting well under way and has
        // something to catch.
        QVERIFY(waitUntil([&] { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt() >= 40; }, 60000));

        QTemporaryDir folder;
        const BackupResult r = DatabaseBackup(serverLogon(shop.database().settings()), QString()).run(folder.path());
        QVERIFY2(r.ok, qPrintable(r.message()));
        for (QProcess* p : {one, two}) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
        }

        test::TestDatabase copy(false);
        copy.loadFile(r.file);
        auto restored = copy.open();
        // Two processes with 120 bills of two products each make 480 sales rows in the end, which
        // is 4 * bills. Fewer in the copy means that the backup was taken before the posting
        // ended.
        const int rows = restored->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt();
        // Taken while the terminals were still posting.
        QVERIFY2(rows >= 40 && rows < 4 * bills, qPrintable(QString::number(rows)));
        // Lists the products whose quantity is not the balance on their stock card with the
        // highest id, rounded to two decimals. A product without a card has a NULL balance and is
        // left out. An empty text means that stock and cards were dumped at one moment.
        const QString differing = restored->scalar(QStringLiteral(
            "SELECT COALESCE(GROUP_CONCAT(Code), '') FROM (SELECT p.Code, p.Qty, (SELECT ROUND(s.amountnext, 2)"
            " FROM stockcard s WHERE s.code = p.Code ORDER BY s.id DESC LIMIT 1) AS last FROM product p) q"
            " WHERE last IS NOT NULL AND last <> Qty")).toString();
        QCOMPARE(differing, QString());
        // Guards the check above, which would also pass if no cards had been posted.
        QVERIFY(restored->scalar(QStringLiteral("SELECT COUNT(*) FROM stockcard WHERE code = 'U10'")).toInt() > 1);
        // The highest number's last seven digits must equal the counter. MAX compares text here,
        // which agrees with the numeric order while the numbers have equal length.
        QCOMPARE(restored->scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = 'P01'")).toString(),
                 restored->scalar(QStringLiteral("SELECT RIGHT(MAX(DocNo), 7) FROM sales WHERE DocNo LIKE 'P01%'")).toString());
    }

    // A purge killed while its fourth delete waits for a row another
    // terminal holds: every table is as it was.
    void killedPurgeLeavesEveryTable()
    {
        test::TestDatabase tdb;
        auto db = tdb.open();
        // All three dates lie before the cutoff 20991231 given to the helper, so each table has
        // rows for the purge to take.
        for (const char* t : {"purchase", "purchaseback", "paidvender", "sales", "salesreturn", "paidcustomer", "debitnote"})
            db->exec(QStringLiteral("INSERT INTO %1 (TDateFormat, DocNo) VALUES ('20200101', 'a'), ('20200102', 'b'),"
                                    " ('20300101', 'c')")
                         .arg(QLatin1String(t)));
        const QString before = purgedTables(*db);

        auto holder = tdb.open();
        holder->begin();
        // Holds row 'b' of sales until the rollback. The purge gets through the first three tables
        // and then blocks on this row.
        holder->query(QStringLiteral("SELECT id FROM sales WHERE DocNo = 'b' FOR UPDATE"));
        QProcess* p = helper(QStringLiteral(PURGE_HELPER), tdb.connectionString(), {QStringLiteral("20991231")});
        QVERIFY(p->waitForStarted());
        QByteArray said;
        // Both signs are needed: "step 3" says that three deletes are done, and the process list
        // shows the fourth running. Output may come in pieces, so it is gathered in said.
        QVERIFY(waitUntil(
            [&] {
                said += p->readAllStandardOutput();
                return said.contains("step 3")
                    && !otherStatements(*db).filter(QStringLiteral("DELETE FROM sales")).isEmpty();
            },
            20000));
        // No "step 4" may appear, or the delete from sales was not held up and the kill would come
        // too late.
        QCOMPARE(said.trimmed(), QByteArray("step 1\nstep 2\nstep 3"));
        ::kill(pid_t(p->processId()), SIGKILL);
        QVERIFY(p->waitForFinished(10000));
        // The holder's connection must close as well, or otherStatements would go on listing it
        // and the wait below could not end.
        holder->rollback();
        holder.reset();
        // The server rolls the dead process's transaction back as it drops it.
        QVERIFY(waitUntil([&] { return otherStatements(*db).isEmpty(); }, 20000));
        // Three deletes had already run in the killed process, so equal counts and checksums show
        // that all of them belonged to one transaction.
        QCOMPARE(purgedTables(*db), before);
    }

    // A dump killed while it waits for a table another terminal has locked:
    // the earlier backup stays byte for byte, and no part file is left.
    void killedDumpKeepsTheEarlierBackup()
    {
        test::TestDatabase tdb;
        tdb.loadDemo();
        QTemporaryDir folder;
        const BackupResult first = DatabaseBackup(serverLogon(tdb.settings()), QString()).run(folder.path());
        QVERIFY2(first.ok, qPrintable(first.message()));
        const QByteArray earlier = fileBytes(first.file);
        // Makes the later comparison meaningful, since fileBytes also gives an empty array for an
        // unreadable file.
        QVERIFY(earlier.size() > 1000);

        auto db = tdb.open();
        // Changes the data after the first backup, so a second dump that replaced the file would
        // not have the same bytes.
        db->exec(QStringLiteral("INSERT INTO salesummary (DocNo) VALUES ('after-first')"));
        auto holder = tdb.open();
        // A WRITE lock keeps other connections from reading the table, so the dump stops when it
        // gets there, with the tables before it already written.
        holder->exec(QStringLiteral("LOCK TABLES salesummary WRITE"));

        DatabaseBackup second(serverLogon(tdb.settings()), QString());
        qint64 pid = 0;
        bool killed = false;
        QElapsedTimer waited;
        waited.start();
        // run() does not return until the dump ends, so the test acts from inside it: this
        // callback hands over the process id, and idle does the watching and the killing.
        second.dumpStarted = [&](qint64 id) { pid = id; };
        second.idle = [&] {
            if (killed || pid == 0)
                return;
            // Halfway means that the part file has content and that a statement on salesummary is
            // waiting for a lock. A kill before that would not test a partly written dump.
            const bool halfway = QFileInfo(first.file + QStringLiteral(".part")).size() > 0
                && !otherStatements(*db).filter(QStringLiteral("salesummary")).filter(QStringLiteral("lock")).isEmpty();
            // After 20 seconds the test fails with a message instead of waiting for a lock that is
            // released only after run() returns.
            if (halfway || waited.elapsed() > 20000) {
                QVERIFY2(halfway, "the dump never reached the locked table");
                ::kill(pid_t(pid), SIGKILL);
                killed = true;
            }
        };
        const BackupResult r = second.run(folder.path());
        // Comes after run(), because an earlier unlock would let the dump finish.
        holder->exec(QStringLiteral("UNLOCK TABLES"));
        QVERIFY(killed);
        QVERIFY(!r.ok);
        QVERIFY(r.message().startsWith(QStringLiteral("Err : ")));
        QCOMPARE(fileBytes(first.file), earlier);
        // The folder must hold the first backup and nothing else, so the failed run has to remove
        // its own ".part" file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QFileInfo(first.file).fileName()});
    }
};

QTEST_GUILESS_MAIN(TestUpkeepProcesses)
#include "tst_upkeepprocesses.moc"
