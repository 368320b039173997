/*
 * Checks which database errors count as a lock conflict and that withLockRetry repeats work lost
 * to one. The second test builds a real deadlock from two connections, with two promises fixing
 * the order in which the rows are locked.
 */
#include "core/db/Db.h"
#include "core/db/LockRetry.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <future>

using namespace qv;
using qv::test::TestDatabase;

// A unit of work that the server ends to break a deadlock runs again.
class TestLockRetry : public QObject {
    Q_OBJECT

private slots:
    void conflicts_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("native");
        QTest::addColumn<bool>("conflict");
        QTest::newRow("deadlock") << "40001" << 1213 << true;
        // By default a lock wait that runs out ends just the statement, whereas a deadlock rolls
        // back the whole transaction, so this one is not marked for a retry.
        QTest::newRow("lock wait ran out") << "HY000" << 1205 << false;
        QTest::newRow("duplicate") << "23000" << 1062 << false;
    }
    void conflicts()
    {
        QFETCH(QString, state);
        QFETCH(int, native);
        QFETCH(bool, conflict);
        QCOMPARE(isLockConflict(DbError(DbError::Kind::Statement, state, native, QString())), conflict);
    }

    // Two transactions lock two rows in opposite orders. The server rolls
    // back the lighter one (ours); it runs again and succeeds.
    void deadlockedWorkRunsAgain()
    {
        TestDatabase tdb;
        tdb.loadSql(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, n INT) ENGINE=InnoDB;"
                                   "INSERT INTO t VALUES (1, 0), (2, 0);"
                                   "CREATE TABLE heavy (id INT PRIMARY KEY) ENGINE=InnoDB;"));
        auto db = tdb.open();
        auto other = tdb.open();
        std::promise<void> otherHolds;
        std::promise<void> weHold;
        auto weHoldFuture = weHold.get_future().share();
        auto theirs = std::async(std::launch::async, [&] {
            UnitOfWork uow(*other);
            // InnoDB tends to pick the transaction that changed fewer rows as the victim; these
            // 200 inserts make ours the lighter one.
            other->exec(QStringLiteral("INSERT INTO heavy SELECT seq FROM seq_1_to_200"));
            other->exec(QStringLiteral("UPDATE t SET n = n + 1 WHERE id = 2"));
            otherHolds.set_value();
            weHoldFuture.wait();
            other->exec(QStringLiteral("UPDATE t SET n = n + 1 WHERE id = 1"));
            uow.commit();
        });
        otherHolds.get_future().wait();
        int attempts = 0;
        withLockRetry([&] {
            ++attempts;
            // Created inside the repeated work, so each attempt has its own transaction and the
            // failed one is closed on the way out.
            UnitOfWork uow(*db);
            db->exec(QStringLiteral("UPDATE t SET n = n + 10 WHERE id = 1"));
            // A promise can be set once; a second set_value() on the repeat would throw.
            if (attempts == 1)
                weHold.set_value();
            db->exec(QStringLiteral("UPDATE t SET n = n + 10 WHERE id = 2"));
            uow.commit();
        });
        // Waits for the other commit and rethrows what its thread threw, before the sum is read.
        theirs.get();
        QCOMPARE(attempts, 2);
        // The other side adds 1 + 1 and ours 10 + 10. A surviving first attempt would make it 32.
        QCOMPARE(db->scalar(QStringLiteral("SELECT SUM(n) FROM t")).toInt(), 22);
    }
};

QTEST_GUILESS_MAIN(TestLockRetry)
#include "tst_lockretry.moc"
