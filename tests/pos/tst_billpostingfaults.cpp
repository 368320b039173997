// Posting a bill while the link to the server fails: dropped at COMMIT,
// the server restarted or gone idle, the server frozen. Each leaves the
// database as before or the bill once, and says which.
#include "PostingShop.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/db/Db.h"
#include "pos/BillPosting.h"
#include "support/FaultProxy.h"
#include "support/PostingFaults.h"

#include <QElapsedTimer>
#include <QTest>

using namespace qv;
using qv::test::FaultProxy;
using qv::test::PostingShop;
using qv::test::PrivateServer;
using qv::test::ringUp;
using qv::test::shopState;

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

} // namespace

class TestBillPostingFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivateServer> server_;
    std::unique_ptr<PostingShop> shop_;
    std::unique_ptr<FaultProxy> proxy_;
    std::unique_ptr<Db> db_; // straight to the server
    FixedClock clock_{kNow};
    DateText dates_;

    std::unique_ptr<Db> openProxied()
    {
        return Db::open(proxy_->connectText(shop_->database().settings()));
    }
    // The bill of the table, once: its rows, its number, its stock.
    void checkBillOnce()
    {
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE DocNo = 'P010000001'")).toInt(), 2);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 2);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = 'P01'")).toString(),
                 QStringLiteral("0000001"));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT CAST(Qty AS CHAR) FROM product WHERE Code = 'U10'")).toString(),
                 QStringLiteral("9.00"));
    }

private slots:
    void initTestCase()
    {
        server_ = std::make_unique<PrivateServer>();
        shop_ = std::make_unique<PostingShop>(server_->server());
        db_ = shop_->open();
    }
    void cleanupTestCase()
    {
        db_.reset();
        shop_.reset();
        server_.reset();
    }
    void init()
    {
        db_ = shop_->open(); // a restart may have taken the last one
        shop_->reset(*db_);
        proxy_ = std::make_unique<FaultProxy>(server_->server().port);
    }
    void cleanup() { proxy_.reset(); }

    void faultAtPosting_data()
    {
        qv::test::postingFaultRows();
    }
    void faultAtPosting()
    {
        QFETCH(QString, fault);
        QFETCH(bool, stored);
        const QString before = shopState(*db_);
        if (fault == QLatin1String("idle"))
            db_->exec(QStringLiteral("SET GLOBAL wait_timeout = 2"));
        auto db = openProxied();
        if (fault == QLatin1String("idle"))
            db_->exec(QStringLiteral("SET GLOBAL wait_timeout = DEFAULT"));
        const BillSnapshot bill = ringUp(*db, {{QStringLiteral("U10"), 100}, {QStringLiteral("N01"), 100}});
        BillPosting posting(*db, clock_, dates_, QStringLiteral("cashier"));

        QVERIFY(qv::test::armPostingFault(fault, *proxy_, *server_, *db_));

        QElapsedTimer t;
        t.start();
        try {
            const auto posted = posting.post(bill);
            QVERIFY(stored);
            QVERIFY(posted);
            QCOMPARE(posted->number, QStringLiteral("P010000001"));
        } catch (const CommitOutcomeUnknown& e) {
            QFAIL(qPrintable(QStringLiteral("the outcome should be known: ") + e.userMessage()));
        } catch (const DbError& e) {
            QVERIFY2(!stored, qPrintable(e.userMessage()));
            QVERIFY(isConnectionLost(e));
            QVERIFY(e.userMessage().contains(QStringLiteral("ยังไม่ได้บันทึก")));
        }
        QVERIFY2(t.elapsed() < 10000, qPrintable(QString::number(t.elapsed())));
        db_ = shop_->open();
        if (stored) {
            checkBillOnce();
        } else {
            QCOMPARE(shopState(*db_), before);
            // Closed again once the server answers, it is stored once.
            proxy_->thaw();
            QVERIFY(posting.post(bill));
            checkBillOnce();
        }
    }

    // The link breaks at COMMIT and the server stays away, so the outcome
    // cannot be learnt: the posting says so and gives the bill it took;
    // learnt once the server is back, it matches the database, and the bill
    // is there at most once.
    void unknownOutcomeIsLearntLater_data()
    {
        QTest::addColumn<bool>("reachesServer");
        QTest::newRow("COMMIT dropped before the server") << false;
        QTest::newRow("COMMIT dropped after the server committed") << true;
    }
    void unknownOutcomeIsLearntLater()
    {
        QFETCH(bool, reachesServer);
        const QString before = shopState(*db_);
        auto db = openProxied();
        const BillSnapshot bill = ringUp(*db, {{QStringLiteral("U10"), 100}, {QStringLiteral("N01"), 100}});
        BillPosting posting(*db, clock_, dates_, QStringLiteral("cashier"));
        if (reachesServer)
            proxy_->dropAfterCommit(true);
        else
            proxy_->dropBeforeCommit(true);
        QVERIFY_THROWS_EXCEPTION(CommitOutcomeUnknown, posting.post(bill));
        QVERIFY(posting.unknownBill());
        const QString number = posting.unknownBill()->number;
        QCOMPARE(number, QStringLiteral("P010000001"));
        // Still away: still unknown.
        QVERIFY_THROWS_EXCEPTION(DbError, db->resolveUnknownCommit(
                                              [&](Db& fresh) { return BillPosting::isBillStored(fresh, number); }));
        proxy_->thaw();
        const bool stored =
            db->resolveUnknownCommit([&](Db& fresh) { return BillPosting::isBillStored(fresh, number); });
        QCOMPARE(stored, reachesServer);
        if (stored)
            checkBillOnce();
        else
            QCOMPARE(shopState(*db_), before);
    }
};

QTEST_GUILESS_MAIN(TestBillPostingFaults)
#include "tst_billpostingfaults.moc"
