#include "PurchasingShop.h"

#include "support/HelperProcess.h"

#include <QProcess>
#include <QTest>

using namespace qv;
using qv::test::PurchasingShop;

// Purchases by terminal processes of their own while a cashier sells the
// same product.
class TestPurchaseProcesses : public QObject {
    Q_OBJECT

    std::unique_ptr<PurchasingShop> shop_;
    std::unique_ptr<Db> db_;

    QProcess* start(const QString& program, const QStringList& args)
    {
        return qv::test::startHelper(this, program, shop_->database().connectionString(), args);
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<PurchasingShop>();
        db_ = shop_->open();
    }

    // Two purchasing terminals save 100 lines of one product each while a
    // third posts 100 till bills of it: the quantity is the stock card's
    // last balance and the sum, and the cost history is one chain ending
    // at the product's cost.
    void purchasesBesideTillBills()
    {
        PurchasingShop::product(*db_, "T01", "10", "50", "50");
        const int lines = 100;
        const int bills = 100;
        QList<QProcess*> running;
        running << start(QStringLiteral(PURCHASE_HELPER), {"A", QString::number(lines), "T01", "1000"});
        running << start(QStringLiteral(PURCHASE_HELPER), {"B", QString::number(lines), "T01", "2000"});
        running << start(QStringLiteral(POSTING_HELPER), {"P01", QString::number(bills), "T01"});
        for (QProcess* p : running) {
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        const double expected = 50 + 2 * lines - bills;
        QCOMPARE(db_->scalar("SELECT Qty FROM product WHERE Code = 'T01'").toDouble(), expected);
        const auto card = db_->query("SELECT amountbeg, amountnext FROM stockcard WHERE code = 'T01' ORDER BY id");
        QCOMPARE(int(card.size()), 1 + 2 * lines + bills);
        for (size_t i = 1; i < card.size(); ++i)
            QCOMPARE(card[i].number("amountbeg"), card[i - 1].number("amountnext"));
        QCOMPARE(card.back().number("amountnext"), expected);

        const auto history =
            db_->query("SELECT cost_old, cost_new FROM costhistory WHERE code = 'T01' AND docno <> '*' ORDER BY id");
        QCOMPARE(int(history.size()), 2 * lines);
        QCOMPARE(history.front().number("cost_old"), 10.0);
        for (size_t i = 1; i < history.size(); ++i)
            QCOMPARE(history[i].number("cost_old"), history[i - 1].number("cost_new"));
        QCOMPARE(db_->scalar("SELECT UCost FROM product WHERE Code = 'T01'").toDouble(),
                 history.back().number("cost_new"));
        QCOMPARE(db_->scalar("SELECT COUNT(*) FROM purchase").toInt(), 2 * lines);
    }
};

QTEST_GUILESS_MAIN(TestPurchaseProcesses)
#include "tst_purchaseprocesses.moc"
