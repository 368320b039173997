// The data layer against a server that goes away: restarted, dropping idle
// connections, a link broken at COMMIT, a server that stops answering.
#include "core/db/Db.h"
#include "core/report/ScratchLock.h"
#include "support/FaultProxy.h"
#include "support/OtherConnections.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>

using namespace qv;
using qv::test::FaultProxy;
using qv::test::sessionEnds;
using qv::test::PrivateServer;
using qv::test::TestDatabase;

namespace {

int rows(Db& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM productgroup")).toInt();
}

} // namespace

class TestDbFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivateServer> server_;
    std::unique_ptr<TestDatabase> tdb_;
    std::unique_ptr<FaultProxy> proxy_;
    std::unique_ptr<Db> check_; // straight to the server

    // A connection through the proxy, with short time-outs.
    std::unique_ptr<Db> openProxied(int readTimeout = 2)
    {
        return Db::open(proxy_->connectText(tdb_->settings(), readTimeout));
    }

private slots:
    void initTestCase()
    {
        server_ = std::make_unique<PrivateServer>();
        tdb_ = std::make_unique<TestDatabase>(server_->server());
        check_ = tdb_->open();
    }
    void init()
    {
        proxy_ = std::make_unique<FaultProxy>(server_->server().port);
        if (!check_->queryOne(QStringLiteral("SELECT 1")))
            QFAIL("no server");
        check_->exec(QStringLiteral("DELETE FROM productgroup"));
    }
    void cleanup() { proxy_.reset(); }
    void cleanupTestCase()
    {
        check_.reset();
        tdb_.reset();
        server_.reset();
    }

    // A server restarted, or one that dropped the idle connection, between
    // two statements: the next statement reopens the connection and runs,
    // whether it reads, writes or begins a unit of work.
    void goneServerIsReopenedBeforeTheNextStatement_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("statement");
        for (const char* fault : {"restart", "idle timeout"})
            for (const char* statement : {"query", "exec", "unit of work"})
                QTest::addRow("%s, %s", fault, statement) << QString::fromLatin1(fault) << QString::fromLatin1(statement);
    }
    void goneServerIsReopenedBeforeTheNextStatement()
    {
        QFETCH(QString, fault);
        QFETCH(QString, statement);
        auto admin = tdb_->open();
        if (fault == QLatin1String("idle timeout"))
            admin->exec(QStringLiteral("SET GLOBAL wait_timeout = 2"));
        auto db = tdb_->open();
        const qint64 before = db->connectionId();
        QCOMPARE(db->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
        if (fault == QLatin1String("restart")) {
            QElapsedTimer gap;
            gap.start();
            server_->restart();
            // The next statement comes after more than a second, the idle
            // time past which a connection is probed, as after a restart on
            // a shop's server (the test server restarts in a fraction of it).
            QTest::qWait(int(std::max<qint64>(0, 1200 - gap.elapsed())));
        } else {
            admin->exec(QStringLiteral("SET GLOBAL wait_timeout = DEFAULT"));
            QVERIFY(sessionEnds(*admin, before));
        }

        if (statement == QLatin1String("query")) {
            QCOMPARE(db->scalar(QStringLiteral("SELECT 2")).toInt(), 2);
        } else if (statement == QLatin1String("exec")) {
            QCOMPARE(db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', 'a')")), 1LL);
        } else {
            UnitOfWork work(*db);
            db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', 'a')"));
            work.commit();
        }
        QVERIFY(db->connectionId() != before);
        check_ = tdb_->open(); // the restart took the checking connection too
        QCOMPARE(rows(*check_), statement == QLatin1String("query") ? 0 : 1);
    }

    // A server that is not back yet: the reopening fails with the message
    // that names the server and its port; once it is back the next
    // statement runs.
    void reopeningThatFailsNamesTheServer()
    {
        auto db = tdb_->open();
        server_->stop();
        try {
            db->scalar(QStringLiteral("SELECT 1"));
            QFAIL("a stopped server should not answer");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Connect);
            QVERIFY2(e.userMessage().contains(
                         QStringLiteral("ไม่พบ Database Server [127.0.0.1] Port [%1]").arg(server_->server().port)),
                     qPrintable(e.userMessage()));
        }
        server_->start();
        QCOMPARE(db->scalar(QStringLiteral("SELECT 5")).toInt(), 5);
        check_ = tdb_->open();
    }

    // Inside a transaction a broken link is never mended silently: the
    // statement fails, nothing of the unit of work is stored, and the next
    // unit of work runs on a fresh connection.
    void brokenLinkInsideATransactionFailsTheUnitOfWork()
    {
        auto db = openProxied();
        try {
            UnitOfWork work(*db);
            db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', 'a')"));
            proxy_->dropAll();
            db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('002', 'b')"));
            work.commit();
            QFAIL("the unit of work should fail");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::ConnectionLost);
            QVERIFY(!dynamic_cast<const CommitOutcomeUnknown*>(&e));
            QVERIFY(e.userMessage().contains(QStringLiteral("ยังไม่ได้บันทึก")));
        }
        QCOMPARE(rows(*check_), 0);
        UnitOfWork work(*db);
        db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('003', 'c')"));
        work.commit();
        QCOMPARE(rows(*check_), 1);
    }

    // A link that broke before the COMMIT was sent leaves nothing to learn:
    // a commit() after the failed statement is a plain failure, and the
    // check is never run.
    void commitAfterTheLinkBrokeIsAPlainFailure()
    {
        auto db = openProxied();
        bool checked = false;
        UnitOfWork work(*db, [&](Db&) { return checked = true; });
        db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', 'a')"));
        proxy_->dropAll();
        QVERIFY_THROWS_EXCEPTION(DbError, db->exec(QStringLiteral("DELETE FROM productgroup")));
        try {
            work.commit();
            QFAIL("the commit should fail");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::ConnectionLost);
            QVERIFY(!dynamic_cast<const CommitOutcomeUnknown*>(&e));
            QVERIFY(e.userMessage().contains(QStringLiteral("ยังไม่ได้บันทึก")));
        }
        QVERIFY(!checked);
        QCOMPARE(proxy_->commitsSeen(), 0);
        QCOMPARE(rows(*check_), 0);
    }

    // A session holding a named lock is never reopened silently either: the
    // statements under the lock fail, so the print learns it lost the lock;
    // once the lock is let go the next statement reopens the connection.
    void brokenLinkUnderASessionLockIsReported()
    {
        auto db = openProxied();
        const qint64 before = db->connectionId();
        {
            const report::ScratchLock lock(*db, tdb_->name(), QStringLiteral("tmp_print"), 1);
            proxy_->dropAll();
            for (int i = 0; i < 2; ++i) {
                try {
                    db->scalar(QStringLiteral("SELECT COUNT(*) FROM productgroup"));
                    QFAIL("a statement under the lock should fail");
                } catch (const DbError& e) {
                    QCOMPARE(e.kind(), DbError::Kind::ConnectionLost);
                }
            }
        }
        QCOMPARE(db->scalar(QStringLiteral("SELECT 2")).toInt(), 2);
        QVERIFY(db->connectionId() != before);
        // The lock went with the lost session: another connection has it at once.
        QCOMPARE(check_->scalar(QStringLiteral("SELECT GET_LOCK(?, 5)"),
                                {report::ScratchLock::lockName(tdb_->name(), QStringLiteral("tmp_print"))})
                     .toInt(),
                 1);
        check_->scalar(QStringLiteral("SELECT RELEASE_LOCK(?)"),
                       {report::ScratchLock::lockName(tdb_->name(), QStringLiteral("tmp_print"))});
    }

    // The link breaks at COMMIT, before it reached the server or after the
    // server committed. With a check the outcome is learnt on a fresh
    // connection; without one it is reported as unknown.
    void lostCommit_data()
    {
        QTest::addColumn<bool>("reachesServer");
        QTest::addColumn<bool>("withCheck");
        QTest::newRow("before the server, checked") << false << true;
        QTest::newRow("after the commit, checked") << true << true;
        QTest::newRow("before the server, no check") << false << false;
        QTest::newRow("after the commit, no check") << true << false;
    }
    void lostCommit()
    {
        QFETCH(bool, reachesServer);
        QFETCH(bool, withCheck);
        auto db = openProxied();
        const qint64 session = db->connectionId();
        int checks = 0;
        CommitCheck check;
        if (withCheck)
            check = [&](Db& fresh) {
                ++checks;
                return fresh.scalar(QStringLiteral("SELECT COUNT(*) FROM productgroup WHERE Code = '001'")).toInt() == 1;
            };
        if (reachesServer)
            proxy_->dropAfterCommit();
        else
            proxy_->dropBeforeCommit();
        bool committed = false;
        bool unknown = false;
        try {
            UnitOfWork work(*db, check);
            db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', 'a')"));
            work.commit();
            committed = true;
        } catch (const CommitOutcomeUnknown& e) {
            unknown = true;
            QVERIFY(e.userMessage().contains(QStringLiteral("ไม่ทราบ")));
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::ConnectionLost);
        }
        QCOMPARE(proxy_->commitsSeen(), 1);
        // Without a check nothing waited for the lost session: the server
        // may still be running its COMMIT. Once the session is over, the
        // COMMIT has run whole or not at all.
        if (!withCheck)
            QVERIFY(sessionEnds(*check_, session));
        QCOMPARE(rows(*check_), reachesServer ? 1 : 0);
        if (withCheck) {
            QCOMPARE(checks, 1);
            QCOMPARE(committed, reachesServer);
            QVERIFY(!unknown);
        } else {
            QVERIFY(unknown);
            // Learnt later, once asked.
            QCOMPARE(db->resolveUnknownCommit([](Db& fresh) {
                return fresh.scalar(QStringLiteral("SELECT COUNT(*) FROM productgroup")).toInt() == 1;
            }),
                     reachesServer);
        }
        // The connection goes on.
        QCOMPARE(db->scalar(QStringLiteral("SELECT 3")).toInt(), 3);
    }

    // A server that stops answering: a statement gives up after the read
    // time-out with a clear message, a COMMIT then has an unknown outcome
    // that stays unknown while the server is away, and once it answers
    // again the outcome is learnt and the connection works.
    void frozenServerEndsInTimeOuts()
    {
        auto db = openProxied(2);
        proxy_->freeze();
        QElapsedTimer t;
        t.start();
        try {
            db->scalar(QStringLiteral("SELECT 1"));
            QFAIL("a frozen server should time out");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Timeout);
            QVERIFY(e.userMessage().startsWith(QStringLiteral("ฐานข้อมูลไม่ตอบภายในเวลาที่กำหนด")));
        }
        QVERIFY2(t.elapsed() >= 1500 && t.elapsed() < 8000, qPrintable(QString::number(t.elapsed())));
        // While frozen, the connection cannot be opened again either.
        t.restart();
        QVERIFY_THROWS_EXCEPTION(DbError, db->scalar(QStringLiteral("SELECT 1")));
        QVERIFY2(t.elapsed() < 8000, qPrintable(QString::number(t.elapsed())));

        proxy_->thaw();
        auto other = openProxied(2);
        bool unknown = false;
        {
            UnitOfWork work(*other, [](Db& fresh) {
                return fresh.scalar(QStringLiteral("SELECT COUNT(*) FROM productgroup")).toInt() == 1;
            });
            other->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', 'a')"));
            proxy_->freeze();
            t.restart();
            try {
                work.commit();
            } catch (const CommitOutcomeUnknown& e) {
                unknown = true;
                QCOMPARE(e.kind(), DbError::Kind::Timeout);
            }
        }
        QVERIFY(unknown);
        QVERIFY2(t.elapsed() < 10000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(rows(*check_), 0); // the COMMIT has not reached the server
        // Thawed, the proxy may still deliver the COMMIT it held: once the
        // lost session is over, the answer matches what the server holds.
        proxy_->thaw();
        const bool stored = other->resolveUnknownCommit([](Db& fresh) {
            return fresh.scalar(QStringLiteral("SELECT COUNT(*) FROM productgroup")).toInt() == 1;
        });
        QCOMPARE(rows(*check_), stored ? 1 : 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT 4")).toInt(), 4);
    }
};

QTEST_GUILESS_MAIN(TestDbFaults)
#include "tst_dbfaults.moc"
