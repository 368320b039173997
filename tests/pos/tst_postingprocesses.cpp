#include "PostingShop.h"

#include "core/db/Db.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <csignal>

using namespace qv;
using qv::test::PostingShop;

namespace {

QString qtyOf(Db& db, const QString& code)
{
    return db.scalar(QStringLiteral("SELECT CAST(Qty AS CHAR) FROM product WHERE Code = ?"), {code}).toString();
}

// Everything a bill could change, as one text to compare before and after.
QString state(Db& db)
{
    return db
        .scalar(QStringLiteral(
            "SELECT CONCAT_WS('|',"
            " (SELECT COUNT(*) FROM sales),"
            " (SELECT GROUP_CONCAT(BillNumber ORDER BY id) FROM digitset),"
            " (SELECT GROUP_CONCAT(Code, '=', Qty, '=', Last_Sale ORDER BY Code) FROM product),"
            " (SELECT COUNT(*) FROM stockcard), (SELECT MAX(id) FROM stockcard))"))
        .toString();
}

// Connections to this database other than these two, as "command statement".
QStringList otherConnections(Db& db, qint64 besides)
{
    QStringList t;
    for (const Row& r : db.query(QStringLiteral("SELECT COMMAND, INFO FROM information_schema.PROCESSLIST"
                                                " WHERE DB = DATABASE() AND ID NOT IN (CONNECTION_ID(), ?)"),
                                 {besides}))
        t << r.text(QStringLiteral("COMMAND")) + QLatin1Char(' ') + r.text(QStringLiteral("INFO"));
    return t;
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

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<PostingShop>();
        db_ = shop_->open();
    }
    void cleanupTestCase()
    {
        db_.reset();
        shop_.reset();
    }
    void init() { shop_->reset(*db_); }

    // Two terminals bound to one terminal row sell the same two products at
    // once, listed in opposite orders, 200 bills each: no bill number twice,
    // and product.Qty equal to the stock card's last balance and to the sum.
    void twoProcessesSellTheSameProducts()
    {
        const int bills = 200;
        QProcess* one = helper({QStringLiteral("P01"), QString::number(bills), QStringLiteral("U10"),
                                QStringLiteral("U09:200")});
        QProcess* two = helper({QStringLiteral("P01"), QString::number(bills), QStringLiteral("U09:200"),
                                QStringLiteral("U10")});
        for (QProcess* p : {one, two}) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
            QCOMPARE(QString::fromLatin1(p->readAllStandardOutput()).trimmed(),
                     QStringLiteral("started\nposted %1").arg(bills));
        }
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 4 * bills);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(DISTINCT DocNo) FROM sales")).toInt(), 2 * bills);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = 'P01'")).toString(),
                 QStringLiteral("%1").arg(2 * bills, 7, 10, QLatin1Char('0')));
        checkChain(*db_, QStringLiteral("U10"), 10 - 2 * bills);
        checkChain(*db_, QStringLiteral("U09"), 4 - 2 * 2 * bills);
    }

    // A posting process killed while its transaction is halfway (its sales
    // rows are written, it waits for a product row another terminal holds):
    // the database is as it was before the bill.
    void killedPostingLeavesNothing()
    {
        const QString before = state(*db_);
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
        waited.restart();
        while (!otherConnections(*db_, -1).isEmpty() && waited.elapsed() < 20000)
            QTest::qWait(20);
        QVERIFY(otherConnections(*db_, -1).isEmpty());
        QCOMPARE(state(*db_), before);
        QCOMPARE(qtyOf(*db_, QStringLiteral("U10")), QStringLiteral("10.00"));
    }
};

QTEST_GUILESS_MAIN(TestPostingProcesses)
#include "tst_postingprocesses.moc"
