/*
 * Checks integer fixed-point arithmetic: numbers held as hundredths are turned into text, and a
 * price in satang times a quantity gives an amount or an empty result. Expected values are exact
 * integers or strings, so no floating-point tolerance is involved.
 */
#include "core/Quantity.h"

#include <QTest>

using namespace qv;

// Exact quantities in hundredths, their plain text and the line amount.
class TestQuantity : public QObject {
    Q_OBJECT

private slots:
    void plainNumbers_data()
    {
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << qint64(125000) << "1250";
        QTest::newRow("two decimals") << qint64(675) << "6.75";
        QTest::newRow("one decimal") << qint64(650) << "6.5";
        QTest::newRow("small") << qint64(5) << "0.05";
        // The whole part of -50 / 100 is zero, so the sign cannot be taken from it.
        QTest::newRow("negative") << qint64(-50) << "-0.5";
        QTest::newRow("zero") << qint64(0) << "0";
    }
    void plainNumbers()
    {
        QFETCH(qint64, hundredths);
        QFETCH(QString, text);
        QCOMPARE(plainNumber(hundredths), text);
        QCOMPARE(Quantity::fromHundredths(hundredths).toText(), text);
    }

    void lineAmounts_data()
    {
        QTest::addColumn<qint64>("priceSatang");
        QTest::addColumn<qint64>("quantityHundredths");
        QTest::addColumn<qint64>("amountSatang");
        QTest::newRow("2.5 at 10.00") << qint64(1000) << qint64(250) << qint64(2500);
        QTest::newRow("-3 at 7.00") << qint64(700) << qint64(-300) << qint64(-2100);
        // 625 * 50 / 100 is 312.5 satang, which becomes 313; the negative row mirrors it to -313.
        QTest::newRow("half satang rounds up") << qint64(625) << qint64(50) << qint64(313);
        QTest::newRow("negative half rounds away") << qint64(625) << qint64(-50) << qint64(-313);
        QTest::newRow("0.33 at 0.10") << qint64(10) << qint64(33) << qint64(3);
    }
    void lineAmounts()
    {
        QFETCH(qint64, priceSatang);
        QFETCH(qint64, quantityHundredths);
        QFETCH(qint64, amountSatang);
        const auto a = lineAmount(Money::fromSatang(priceSatang), Quantity::fromHundredths(quantityHundredths));
        // A failed QVERIFY leaves the function, so an empty result is not dereferenced below.
        QVERIFY(a);
        QCOMPARE(a->satang(), amountSatang);
    }

    void lineAmountBeyondTheColumnIsRefused()
    {
        const Money price = Money::fromSatang(999999999999999LL);
        // Times 2.00 the amount would be 1999999999999998 satang and is refused; times one it
        // stays at 999999999999999 and is accepted.
        QVERIFY(!lineAmount(price, Quantity::fromHundredths(200)));
        QVERIFY(lineAmount(price, Quantity::one()));
    }
};

QTEST_GUILESS_MAIN(TestQuantity)
#include "tst_quantity.moc"
