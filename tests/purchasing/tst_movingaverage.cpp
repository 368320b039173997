/*
 * Runs movingAverage() over a table of cases without a database. Each row names a stored cost and
 * quantity, a purchase price and quantity, and the expected quantity, cost and kept flag;
 * average() fetches the row, makes one call and compares all three results. Money is in satang and
 * quantity in hundredths of a unit, so 1000 is 10.00 in either. The rows cover the plain average,
 * a missing cost, stock below zero, rounding, and results for which no average can be taken.
 */
#include "purchasing/MovingAverage.h"
#include "masterdata/ProductStore.h"
#include "purchasing/VendorDocuments.h"

#include <QTest>

using namespace qv;

// The moving-average cost of a new purchase line, step by step in satang.
class TestMovingAverage : public QObject {
    Q_OBJECT

private slots:
    // Values are streamed in the order of the addColumn calls, and average() fetches them by these
    // column names, so a new column has to be added in both places and in every row.
    void average_data()
    {
        QTest::addColumn<qint64>("cost");  // stored UCost, satang
        QTest::addColumn<qint64>("qty");   // stored Qty, hundredths
        QTest::addColumn<qint64>("price"); // satang
        QTest::addColumn<qint64>("bought"); // hundredths
        QTest::addColumn<qint64>("newQty");
        QTest::addColumn<qint64>("newCost");
        QTest::addColumn<bool>("kept");
        QTest::newRow("10 x 20 and 10 at 13") << qint64(1000) << qint64(2000) << qint64(1300) << qint64(1000)
                                              << qint64(3000) << qint64(1100) << false;
        // A plain average would give 5 x 6.00 over 15 = 2.00; with no stored cost the price is the
        // new cost instead.
        QTest::newRow("no cost takes the price") << qint64(0) << qint64(1000) << qint64(600) << qint64(500)
                                                 << qint64(1500) << qint64(600) << false;
        // The average starts from 0 units, not -5: 10 x 9.00 over 10 = 9.00. Counting the -5 would
        // give 50.00 over 5 = 10.00.
        QTest::newRow("stock below zero counts 0") << qint64(800) << qint64(-500) << qint64(900) << qint64(1000)
                                                   << qint64(1000) << qint64(900) << false;
        QTest::newRow("negative purchase") << qint64(500) << qint64(1000) << qint64(500) << qint64(-300)
                                           << qint64(700) << qint64(500) << false;
        QTest::newRow("price 0 without a cost") << qint64(0) << qint64(1000) << qint64(0) << qint64(500)
                                                << qint64(1500) << qint64(0) << false;
        // Free goods pull the cost down: 10 x 9.00 + 5 x 0 = 90.00 over 15 = 6.00.
        QTest::newRow("price 0 with a cost") << qint64(900) << qint64(1000) << qint64(0) << qint64(500)
                                             << qint64(1500) << qint64(600) << false;
        // 10 x 1.00 + 5 x 1.01 = 15.05 over 15: 1.00333 rounds to 1.00.
        QTest::newRow("rounds down") << qint64(100) << qint64(1000) << qint64(101) << qint64(500) << qint64(1500)
                                     << qint64(100) << false;
        // 1 x 1.00 + 1 x 1.01 = 2.01 over 2: 1.005 is a half, up.
        QTest::newRow("half goes up") << qint64(100) << qint64(100) << qint64(101) << qint64(100) << qint64(200)
                                      << qint64(101) << false;
        // 0.5 x 0.01 = 0.005: each value is a half satang, rounded up to 0.01
        // before the sum, so 0.02 over 1 unit.
        QTest::newRow("values rounded before the sum") << qint64(1) << qint64(50) << qint64(1) << qint64(50)
                                                       << qint64(100) << qint64(2) << false;
        // 3 - 3 leaves nothing to divide by, so the old cost stays.
        QTest::newRow("empties the stock") << qint64(500) << qint64(300) << qint64(700) << qint64(-300)
                                           << qint64(0) << qint64(500) << true;
        // Unlike a starting stock below zero, a result below zero is reported as it is, here
        // -2.00.
        QTest::newRow("below zero after") << qint64(500) << qint64(300) << qint64(700) << qint64(-500)
                                          << qint64(-200) << qint64(500) << true;
        // The flag is set here although the cost becomes the price: the missing cost is filled
        // first, then no average is taken.
        QTest::newRow("zero stock, zero bought") << qint64(0) << qint64(0) << qint64(700) << qint64(0)
                                                 << qint64(0) << qint64(700) << true;
        // 10 x 5 - 3 x 30 = -40 over 7: below zero, the old cost stays.
        QTest::newRow("value below zero") << qint64(500) << qint64(1000) << qint64(3000) << qint64(-300)
                                          << qint64(700) << qint64(500) << true;
    }
    void average()
    {
        QFETCH(qint64, cost);
        QFETCH(qint64, qty);
        QFETCH(qint64, price);
        QFETCH(qint64, bought);
        QFETCH(qint64, newQty);
        QFETCH(qint64, newCost);
        QFETCH(bool, kept);
        const MovingAverage a = movingAverage(Money::fromSatang(cost), qty, Money::fromSatang(price), bought);
        QCOMPARE(a.newQtyHundredths, newQty);
        QCOMPARE(a.newCost.satang(), newCost);
        // The flag tells an average that happens to equal the old cost ("negative purchase", 35.00
        // over 7 = 5.00) from one that was never taken ("empties the stock").
        QCOMPARE(a.keptOldCost, kept);
    }

};

QTEST_GUILESS_MAIN(TestMovingAverage)
#include "tst_movingaverage.moc"
