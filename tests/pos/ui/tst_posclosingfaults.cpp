// The cashier screen closing a bill while the link to the server fails:
// what the screen says, and the bill stored once or not at all.
#include "PosRoad.h"

#include "support/FaultProxy.h"
#include "support/PostingFaults.h"

using namespace qv;
using qv::test::FaultProxy;
using qv::test::PostingShop;
using qv::test::PrivateServer;
using qv::test::Road;
using qv::test::shopState;

class TestPosClosingFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivateServer> server_;
    std::unique_ptr<PostingShop> shop_;
    std::unique_ptr<FaultProxy> proxy_;
    std::unique_ptr<Db> db_; // straight to the server

    // The screen through the proxy, printing switched off (F12): the slip's
    // data source names the run's shared server, not this one.
    bool openScreen(Road& r)
    {
        if (!r.open(openProxied()))
            return false;
        QTest::keyClick(r.w->codeBox(), Qt::Key_F12);
        return true;
    }
    std::unique_ptr<Db> openProxied()
    {
        return Db::open(proxy_->connectText(shop_->database().settings()));
    }
    int billRows() { return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE DocNo = 'P010000001'")).toInt(); }
    // The bill posted once: its row, the counter, the stock and the result window.
    void checkPostedOnce(Road& r)
    {
        db_ = shop_->open();
        QCOMPARE(billRows(), 1);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 1);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = 'P01'")).toString(),
                 QStringLiteral("0000001"));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT CAST(Qty AS CHAR) FROM product WHERE Code = 'U10'")).toString(),
                 QStringLiteral("9.00"));
        QVERIFY(r.w->resultWindow());
        QCOMPARE(r.label("waiting"), QStringLiteral("..... บันทึกข้อมูลแล้ว ....."));
    }

private slots:
    void initTestCase()
    {
        server_ = std::make_unique<PrivateServer>();
        shop_ = std::make_unique<PostingShop>(server_->server());
    }
    void cleanupTestCase()
    {
        db_.reset();
        shop_.reset();
        server_.reset();
    }
    void init()
    {
        db_ = shop_->open();
        shop_->reset(*db_);
        proxy_ = std::make_unique<FaultProxy>(server_->server().port);
    }
    void cleanup() { proxy_.reset(); }

    // The faults at posting time: the screen goes on to the result window
    // when the bill is stored, and says nothing was saved and keeps the bill
    // when it is not; closed again, that bill is stored once.
    void faultAtClosing_data()
    {
        qv::test::postingFaultRows();
    }
    void faultAtClosing()
    {
        QFETCH(QString, fault);
        QFETCH(bool, stored);
        const QString before = shopState(*db_);
        Road r(*shop_);
        if (fault == QLatin1String("idle"))
            db_->exec(QStringLiteral("SET GLOBAL wait_timeout = 2"));
        QVERIFY(openScreen(r));
        if (fault == QLatin1String("idle"))
            db_->exec(QStringLiteral("SET GLOBAL wait_timeout = DEFAULT"));
        r.type(QStringLiteral("U10\n"));
        QCOMPARE(r.label("total"), QStringLiteral("12.00"));

        QVERIFY(qv::test::armPostingFault(fault, *proxy_, *server_, *db_));
        r.closeWithCash(QStringLiteral("20"));

        if (stored) {
            QVERIFY2(r.messenger.shown.isEmpty(), qPrintable(r.messenger.texts().join(QLatin1Char('\n'))));
            checkPostedOnce(r);
            return;
        }
        QCOMPARE(r.messenger.shown.size(), 1);
        QVERIFY2(r.messenger.shown.first().text.startsWith(QStringLiteral("บันทึกบิลไม่สำเร็จ")),
                 qPrintable(r.messenger.shown.first().text));
        QVERIFY(!r.w->resultWindow());
        QVERIFY(r.w->codeBox()->isVisible());
        QCOMPARE(r.label("total"), QStringLiteral("12.00"));
        db_ = shop_->open();
        QCOMPARE(shopState(*db_), before);
        proxy_->thaw();
        r.closeWithCash(QStringLiteral("20"));
        checkPostedOnce(r);
    }

    // The link breaks at COMMIT and the server stays away: the screen says
    // the outcome is unknown. Closing again once the server is back learns
    // it first: a stored bill goes on to the result window without a second
    // posting; a bill not stored is closed anew. Either way it is there once.
    void closingAgainAfterAnUnknownOutcome_data()
    {
        QTest::addColumn<bool>("reachesServer");
        QTest::newRow("COMMIT dropped before the server") << false;
        QTest::newRow("COMMIT dropped after the server committed") << true;
    }
    void closingAgainAfterAnUnknownOutcome()
    {
        QFETCH(bool, reachesServer);
        Road r(*shop_);
        QVERIFY(openScreen(r));
        r.type(QStringLiteral("U10\n"));
        if (reachesServer)
            proxy_->dropAfterCommit(true);
        else
            proxy_->dropBeforeCommit(true);
        r.closeWithCash(QStringLiteral("20"));
        QCOMPARE(r.messenger.shown.size(), 1);
        QVERIFY2(r.messenger.shown.first().text.startsWith(QStringLiteral("ยังไม่ทราบว่าบิลเลขที่ P010000001")),
                 qPrintable(r.messenger.shown.first().text));
        QVERIFY(!r.w->resultWindow());
        QVERIFY(r.w->codeBox()->isVisible());

        // Still away: closing again posts nothing and says so again.
        r.type(QStringLiteral("\n"));
        QCOMPARE(r.messenger.shown.size(), 2);
        QVERIFY(r.messenger.shown.last().text.startsWith(QStringLiteral("ยังไม่ทราบว่าบิลเลขที่ P010000001")));
        QVERIFY(!r.w->resultWindow());

        proxy_->thaw();
        if (reachesServer)
            r.type(QStringLiteral("\n")); // no tender: the bill is already paid and stored
        else
            r.closeWithCash(QStringLiteral("20"));
        checkPostedOnce(r);
        QCOMPARE(r.messenger.shown.size(), 2);
    }
};

QTEST_MAIN(TestPosClosingFaults)
#include "tst_posclosingfaults.moc"
