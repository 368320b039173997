#include "PostingShop.h"

#include "core/db/Db.h"
#include "support/OtherConnections.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <csignal>

using namespace qv;
using qv::test::PostingShop;
using qv::test::shopState;
using qv::test::otherConnections;
using qv::test::otherConnectionsEnd;

namespace {

QString qtyOf(Db& db, const QString& code)
{
    return db.scalar(QStringLiteral("SELECT CAST(Qty AS CHAR) FROM product WHERE Code = ?"), {code}).toString();
}

// The stock card of a product forms one chain ending at its quantity.
void checkChain(Db& db, const QString& code, double expected)
{
    const auto rows =
        db.query(QStringLiteral("SELECT amountbeg, amountnext FROM stockcard WHERE code = ? ORDER BY id"), {code});
    QVERIFY(!rows.empty());
    for (size_t i = 1; i < rows.size(); ++i)
        QCOMPARE(rows[i].number(QStringLiteral("amountbeg")), rows[i - 1].number(QStringLiteral("amountnext")));
    QCOMPARE(rows.back().number(QStringLiteral("amountnext")), expected);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Qty FROM product WHERE Code = ?"), {code}).toDouble(), expected);
}

} // namespace

// Postings by cashier processes of their own against the shared database.
class TestPostingProcesses : public QObject {
    Q_OBJECT

    std::unique_ptr<PostingShop> shop_;
    std::unique_ptr<Db> db_;

    QProcess* helper(const QStringList& args) { return shop_->startTill(args, this); }
    // Whether as many transactions on this database wait for a lock, within 20 s.
    bool lockWaitsReach(int n)
    {
        const QString sql = QStringLiteral(
            "SELECT COUNT(*) FROM information_schema.INNODB_TRX t JOIN information_schema.PROCESSLIST p"
            " ON p.ID = t.trx_mysql_thread_id WHERE p.DB = DATABASE() AND t.trx_state = 'LOCK WAIT'");
        QElapsedTimer waited;
        waited.start();
        while (db_->scalar(sql).toInt() != n) {
            if (waited.elapsed() > 20000)
                return false;
            QTest::qWait(150); // the server renews what it shows there only when not read for 0.1 s
        }
        return true;
    }
    // The next line a helper prints, within 20 s.
    static QString lineOf(QProcess* p)
    {
        QElapsedTimer waited;
        waited.start();
        while (!p->canReadLine() && waited.elapsed() < 20000)
            p->waitForReadyRead(100);
        return QString::fromLatin1(p->readLine()).trimmed();
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<PostingShop>();
        db_ = shop_->open();
        // A second terminal, kept by every reset.
        db_->exec(QStringLiteral("INSERT INTO digitset (ClientPos, ClientIP, ClientMac, ClientName, BillNumber)"
                                 " VALUES ('P02', '127.0.0.2', 'DEMO-MACHINE-02', 'demo2', '0000000')"));
        db_->exec(QStringLiteral("INSERT INTO start_digitset SELECT * FROM digitset WHERE ClientPos = 'P02'"));
    }
    void cleanupTestCase()
    {
        db_.reset();
        shop_.reset();
    }
    void init() { shop_->reset(*db_); }

    // Two terminals, each with its own terminal row, sell the same two
    // products at once, listed in opposite orders, 200 bills each: only the
    // product locks keep the stock right. Each terminal's numbers follow on
    // without a gap or a repeat, and product.Qty equals the stock card's
    // last balance and the sum sold.
    void twoTerminalsSellTheSameProducts()
    {
        const int bills = 200;
        QProcess* one = helper({QStringLiteral("P01"), QString::number(bills), QStringLiteral("U10"),
                                QStringLiteral("U09:200")});
        QProcess* two = helper({QStringLiteral("P02"), QString::number(bills), QStringLiteral("U09:200"),
                                QStringLiteral("U10")});
        int retries = 0;
        for (QProcess* p : {one, two}) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
            const QStringList out = QString::fromLatin1(p->readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
            QCOMPARE(out.mid(0, 2), (QStringList{QStringLiteral("started"), QStringLiteral("posted %1").arg(bills)}));
            QVERIFY(out.value(2).startsWith(QLatin1String("retries ")));
            retries += out.value(2).mid(8).toInt();
        }
        qInfo("deadlock retries in %d bills: %d", 2 * bills, retries);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 4 * bills);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(DISTINCT DocNo) FROM sales")).toInt(), 2 * bills);
        for (const char* t : {"P01", "P02"}) {
            QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(DISTINCT DocNo) FROM sales WHERE DocNo LIKE ?"),
                                 {QLatin1String(t) + QStringLiteral("%")})
                         .toInt(),
                     bills);
            QCOMPARE(db_->scalar(QStringLiteral("SELECT MAX(DocNo) FROM sales WHERE DocNo LIKE ?"),
                                 {QLatin1String(t) + QStringLiteral("%")})
                         .toString(),
                     QLatin1String(t) + QStringLiteral("%1").arg(bills, 7, 10, QLatin1Char('0')));
            QCOMPARE(db_->scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = ?"),
                                 {QLatin1String(t)})
                         .toString(),
                     QStringLiteral("%1").arg(bills, 7, 10, QLatin1Char('0')));
        }
        checkChain(*db_, QStringLiteral("U10"), 10 - 2 * bills);
        checkChain(*db_, QStringLiteral("U09"), 4 - 2 * 2 * bills);
    }

    // Three neighbours in code order, W < X < Z, each with its one opening
    // stock-card row; one terminal sells {W, Z}, the other {X, Z}. In each of
    // 50 rounds a third connection holds Z while the {W, Z} terminal, then
    // the {X, Z} one, lock up to it and wait; let go, the first goes on to
    // append W's card row while the second waits for Z holding X and its
    // read of X's card. No deadlock is run again, and every card is one
    // chain ending at its product's Qty.
    void neighbourProductsNeverDeadlock()
    {
        const QStringList codes = {QStringLiteral("Q01"), QStringLiteral("Q02"), QStringLiteral("Q03")};
        for (const QString& c : codes) {
            db_->exec(QStringLiteral("INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Qty)"
                                     " VALUES ('001', ?, 'สินค้าเรียงรหัส', 'ชิ้น', 5, 10, 1000)"),
                      {c});
            db_->exec(QStringLiteral("INSERT INTO stockcard (code, tdate, tdateformat, tdatetime, docno, docdesc,"
                                     " amountbeg, amountin, amountout, amountnext, usercode)"
                                     " VALUES (?, '01/03/2024', '20240301', '-', '*', 'ยอดยกมา', 0, 1000, 0, 1000, '-')"),
                      {c});
        }
        const int rounds = 50;
        QProcess* wz = helper({QStringLiteral("--step"), QStringLiteral("P02"), QString::number(rounds), codes[0], codes[2]});
        QProcess* xz = helper({QStringLiteral("--step"), QStringLiteral("P01"), QString::number(rounds), codes[1], codes[2]});
        for (QProcess* p : {wz, xz})
            QCOMPARE(lineOf(p), QStringLiteral("started"));
        auto gate = shop_->open();
        for (int i = 0; i < rounds; ++i) {
            gate->begin();
            gate->query(QStringLiteral("SELECT Qty FROM product WHERE Code = 'Q03' FOR UPDATE"));
            wz->write("go\n");
            wz->waitForBytesWritten();
            QVERIFY(lockWaitsReach(1));
            xz->write("go\n");
            xz->waitForBytesWritten();
            QVERIFY(lockWaitsReach(2));
            gate->rollback();
            for (QProcess* p : {wz, xz})
                QCOMPARE(lineOf(p), QStringLiteral("done"));
        }
        for (QProcess* p : {wz, xz}) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
            QCOMPARE(QString::fromLatin1(p->readAllStandardOutput()).trimmed().split(QLatin1Char('\n')),
                     (QStringList{QStringLiteral("posted %1").arg(rounds), QStringLiteral("retries 0")}));
        }
        checkChain(*db_, codes[0], 1000 - rounds);
        checkChain(*db_, codes[1], 1000 - rounds);
        checkChain(*db_, codes[2], 1000 - 2 * rounds);
    }

    // A posting process killed while its transaction is halfway (its sales
    // rows are written, it waits for a product row another terminal holds):
    // the database is as it was before the bill.
    void killedPostingLeavesNothing()
    {
        const QString before = shopState(*db_);
        auto holder = shop_->open();
        const qint64 holderId = holder->scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        holder->begin();
        holder->query(QStringLiteral("SELECT Qty FROM product WHERE Code = 'U10' FOR UPDATE"));

        // What the posting has written so far, seen without waiting for its commit.
        auto peek = shop_->open();
        peek->exec(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));

        QProcess* p = helper({QStringLiteral("P01"), QStringLiteral("1"), QStringLiteral("U09"), QStringLiteral("U10")});
        QVERIFY(p->waitForStarted());
        QElapsedTimer waited;
        waited.start();
        bool halfway = false;
        while (!halfway && waited.elapsed() < 20000) {
            const QStringList c = otherConnections(*db_, holderId);
            halfway = peek->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt() == 2
                && c.filter(QStringLiteral("FOR UPDATE")).size() == 1;
            if (!halfway)
                QTest::qWait(20);
        }
        QVERIFY(halfway);
        ::kill(pid_t(p->processId()), SIGKILL);
        QVERIFY(p->waitForFinished(10000));
        holder->rollback();
        // The server rolls the dead terminal's transaction back as it drops
        // the connection.
        peek.reset();
        holder.reset();
        QVERIFY(otherConnectionsEnd(*db_));
        QCOMPARE(shopState(*db_), before);
        QCOMPARE(qtyOf(*db_, QStringLiteral("U10")), QStringLiteral("10.00"));
    }
};

QTEST_GUILESS_MAIN(TestPostingProcesses)
#include "tst_postingprocesses.moc"
