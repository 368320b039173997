/*
 * Checks an amount type that counts whole satang: reading typed text, writing it for display and
 * for SQL, and arithmetic. Halves round away from zero, whether the amount comes from text, a
 * double or a multiplication. Display text must parse back to the same count, which ties reading
 * and writing together.
 */
#include "core/Money.h"

#include <QTest>

using namespace qv;

class TestMoney : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("satang");
        QTest::newRow("plain") << "12.50" << true << 1250LL;
        QTest::newRow("thousands") << "1,234,567.89" << true << 123456789LL;
        // Blanks are dropped inside the number too, and a single decimal means tens of satang:
        // 1000.5 becomes 100050.
        QTest::newRow("blanks") << "  1 000.5 " << true << 100050LL;
        QTest::newRow("negative") << "-0.01" << true << -1LL;
        QTest::newRow("third digit rounds up") << "1.005" << true << 101LL;
        QTest::newRow("third digit rounds down") << "1.004" << true << 100LL;
        QTest::newRow("no whole part") << ".5" << true << 50LL;
        // Failing text gives no value at all, so the 0 in these rows is a filler that parse()
        // doesn't compare.
        QTest::newRow("empty") << "" << false << 0LL;
        QTest::newRow("letters") << "12a" << false << 0LL;
        QTest::newRow("two points") << "1.2.3" << false << 0LL;
        QTest::newRow("only point") << "." << false << 0LL;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, satang);
        const auto m = Money::parse(text);
        QCOMPARE(m.has_value(), ok);
        if (ok)
            QCOMPARE(m->satang(), satang);
    }

    void format_data()
    {
        QTest::addColumn<qint64>("satang");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sql");
        QTest::newRow("zero") << 0LL << "0.00" << "0.00";
        QTest::newRow("small") << 5LL << "0.05" << "0.05";
        QTest::newRow("thousand") << 100000LL << "1,000.00" << "1000.00";
        QTest::newRow("million") << 123456789LL << "1,234,567.89" << "1234567.89";
        // The sign stands before the grouped digits. The SQL form has no thousands separators,
        // since a comma would split the number in a statement.
        QTest::newRow("negative") << -123456LL << "-1,234.56" << "-1234.56";
    }
    void format()
    {
        QFETCH(qint64, satang);
        QFETCH(QString, text);
        QFETCH(QString, sql);
        QCOMPARE(Money::fromSatang(satang).toText(), text);
        QCOMPARE(Money::fromSatang(satang).toSql(), sql);
        QCOMPARE(Money::parse(text)->satang(), satang);
    }

    void sumsAreExact()
    {
        // Ten times 0.10 in floating point is not 1.0; in satang it is.
        Money sum;
        for (int i = 0; i < 10; ++i)
            sum += Money::fromDouble(0.1);
        QCOMPARE(sum, Money::fromSatang(100));
        // The double nearest 1.005 lies slightly below it, so simply scaling by 100 and rounding
        // could give 100. The expected 101 follows the decimal value as written, and -2.675
        // likewise gives -268.
        QCOMPARE(Money::fromDouble(1.005), Money::fromSatang(101));
        QCOMPARE(Money::fromDouble(-2.675), Money::fromSatang(-268));
        QCOMPARE(Money::fromSatang(1999).times(3), Money::fromSatang(5997));
        // 333 times 0.5 is 166.5, which rounds to 167.
        QCOMPARE(Money::fromSatang(333).times(0.5), Money::fromSatang(167));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
