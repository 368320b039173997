// The purchase and return-to-vendor windows saving a line while the link to
// the server fails: the line is stored once or not at all.
#include "WindowShop.h"

#include "purchasing/ui/PurchasingWindows.h"
#include "support/FaultProxy.h"
#include "support/ScriptedMessenger.h"

using namespace qv;
using qv::test::FaultProxy;
using qv::test::PurchasingShop;
using qv::test::enterBox;
using qv::test::typeBox;

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

} // namespace

class TestVendorDocumentFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<PurchasingShop> shop_;
    std::unique_ptr<Db> db_; // straight to the server
    std::unique_ptr<FaultProxy> proxy_;
    AppState state_;
    test::ScriptedMessenger messenger_;
    FixedClock clock_{kNow};

    QString count(const QString& sql) { return PurchasingShop::text(*db_, sql); }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<PurchasingShop>();
        db_ = shop_->open();
    }

    void init()
    {
        PurchasingShop::clear(*db_);
        PurchasingShop::product(*db_, "T01", "10", "40", "40");
        messenger_.shown.clear();
        messenger_.answers.clear();
        proxy_ = std::make_unique<FaultProxy>(shop_->database().settings().port);
        // The window's connection goes through the proxy.
        state_ = test::windowState(shop_->database());
        state_.connectionString = proxy_->connectText(shop_->database().settings());
    }
    void cleanup() { proxy_.reset(); }

    // The link breaks at the COMMIT of a new line and the server stays away:
    // the window says the outcome is unknown and keeps the line. Saved again
    // while the server is away, it posts nothing and says so again; once the
    // server is back, the save learns the first outcome before anything
    // else: a stored line is shown as saved and not posted again, a line not
    // stored is posted now. Either way it is there once, with its stock.
    void unknownLineSettledOnTheNextSave_data()
    {
        QTest::addColumn<bool>("purchase");
        QTest::addColumn<bool>("reachesServer");
        for (const bool purchase : {true, false}) {
            const char* window = purchase ? "purchase" : "return to vendor";
            QTest::addRow("%s, COMMIT dropped before the server", window) << purchase << false;
            QTest::addRow("%s, COMMIT dropped after the server committed", window) << purchase << true;
        }
    }
    void unknownLineSettledOnTheNextSave()
    {
        QFETCH(bool, purchase);
        QFETCH(bool, reachesServer);
        std::unique_ptr<VendorDocumentWindow> w;
        if (purchase)
            w = test::openWindow<PurchaseWindow>(state_, messenger_, clock_);
        else
            w = test::openWindow<VendorReturnWindow>(state_, messenger_, clock_);
        QVERIFY(w);
        if (purchase)
            enterBox(w->box(VendorDocumentWindow::NumberBox), "INV-9");
        const QString number = w->box(VendorDocumentWindow::NumberBox)->text();
        enterBox(w->box(VendorDocumentWindow::VendorBox), "0001");
        enterBox(w->box(VendorDocumentWindow::ProductBox), "T01");
        enterBox(w->box(VendorDocumentWindow::PriceBox), "13");
        typeBox(w->box(VendorDocumentWindow::QtyBox), "10");

        if (reachesServer)
            proxy_->dropAfterCommit(true);
        else
            proxy_->dropBeforeCommit(true);
        const QString unknown = QStringLiteral("ยังไม่ทราบว่ารายการสินค้า T01 ของเอกสารเลขที่ %1 บันทึกแล้วหรือไม่").arg(number);
        for (int tries = 1; tries <= 2; ++tries) {
            QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_F2);
            QCOMPARE(messenger_.shown.size(), tries);
            QCOMPARE(messenger_.shown.last().kind, QStringLiteral("critical"));
            QVERIFY2(messenger_.shown.last().text.startsWith(unknown), qPrintable(messenger_.shown.last().text));
            QCOMPARE(w->box(VendorDocumentWindow::QtyBox)->text(), QStringLiteral("10"));
        }

        proxy_->thaw();
        QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_F2);
        if (reachesServer) {
            QCOMPARE(messenger_.shown.size(), 3);
            QCOMPARE(messenger_.shown.last().text,
                     QStringLiteral("รายการสินค้า T01 บันทึกไว้แล้วในเอกสารเลขที่ %1").arg(number));
        } else {
            QVERIFY2(messenger_.shown.size() == 2, qPrintable(messenger_.texts().join(QLatin1Char('\n'))));
        }
        const QString table = purchase ? QStringLiteral("purchase") : QStringLiteral("purchaseback");
        QCOMPARE(count(QStringLiteral("SELECT CONCAT(COUNT(*), '/', MIN(DocNo), '/', SUM(Qty)) FROM %1").arg(table)),
                 QStringLiteral("1/%1/10.00").arg(number));
        QCOMPARE(count(QStringLiteral("SELECT CAST(Qty AS CHAR) FROM product WHERE Code = 'T01'")),
                 purchase ? QStringLiteral("50.00") : QStringLiteral("30.00"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stockcard WHERE code = 'T01'")), QStringLiteral("2"));
        QCOMPARE(w->grid()->rowCount(), 1);
        QVERIFY(w->box(VendorDocumentWindow::ProductBox)->text().isEmpty());
    }
};

QTEST_MAIN(TestVendorDocumentFaults)
#include "tst_vendordocumentfaults.moc"
