#include "core/TypedNumber.h"

#include <QTest>

using namespace qv;

class TestTypedNumber : public QObject {
    Q_OBJECT

private slots:
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("plain") << QStringLiteral("50") << 50.0;
        QTest::newRow("leading blanks") << QStringLiteral("   7") << 7.0;
        QTest::newRow("separator ends it") << QStringLiteral("1,000") << 1.0;
        QTest::newRow("decimal") << QStringLiteral("2.5 kg") << 2.5;
        QTest::newRow("leading point") << QStringLiteral(".5") << 0.5;
        QTest::newRow("minus") << QStringLiteral("-3") << -3.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("no number first") << QStringLiteral("a12") << 0.0;
        QTest::newRow("thai text") << QStringLiteral("สิบ") << 0.0;
        QTest::newRow("blank inside ends it") << QStringLiteral("1 000") << 1.0;
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(typedNumber(text), number);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<long long>("value");
        QTest::newRow("cut towards zero") << QStringLiteral("2.9") << true << 2LL;
        QTest::newRow("negative cut") << QStringLiteral("-2.9") << true << -2LL;
        QTest::newRow("largest int") << QStringLiteral("2147483647") << true << 2147483647LL;
        QTest::newRow("too large") << QStringLiteral("99999999999") << false << 0LL;
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(long long, value);
        long long got = 0;
        QCOMPARE(typedWholeNumber(text, got), ok);
        if (ok)
            QCOMPARE(got, value);
    }
};

QTEST_APPLESS_MAIN(TestTypedNumber)
#include "tst_typednumber.moc"
