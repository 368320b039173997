#include "core/TypedNumber.h"

#include <QTest>

using namespace qv;

// The one reading of a typed number, as every box takes it.
class TestTypedNumber : public QObject {
    Q_OBJECT

private slots:
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("held");
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<QString>("plain");
        QTest::newRow("plain") << "50" << true << qint64(5000) << "50";
        QTest::newRow("thousands separator") << "1,000" << true << qint64(100000) << "1000";
        QTest::newRow("separators anywhere") << "1,2,3" << true << qint64(12300) << "123";
        QTest::newRow("blanks around") << " 12.5 " << true << qint64(1250) << "12.5";
        QTest::newRow("blank inside") << "1 000" << true << qint64(100000) << "1000";
        QTest::newRow("minus zero") << "-0" << true << qint64(0) << "0";
        QTest::newRow("half a satang rounds up") << "0.005" << true << qint64(1) << "0.01";
        QTest::newRow("just under half") << "0.0049" << true << qint64(0) << "0";
        QTest::newRow("negative half away from zero") << "-2.675" << true << qint64(-268) << "-2.68";
        QTest::newRow("exponent is not read") << "1e308" << true << qint64(100) << "1";
        QTest::newRow("fourteen digits") << "99999999999999" << true << qint64(9999999999999900) << "99999999999999";
        QTest::newRow("letters") << "abc" << true << qint64(0) << "0";
        QTest::newRow("empty") << "" << true << qint64(0) << "0";
        QTest::newRow("number then unit") << "2.5 kg" << true << qint64(250) << "2.5";
        QTest::newRow("leading point") << ".5" << true << qint64(50) << "0.5";
        QTest::newRow("second point ends it") << "1.2.3" << true << qint64(120) << "1.2";
        QTest::newRow("plus sign") << "+7" << true << qint64(700) << "7";
        QTest::newRow("leading zeros") << "007.50" << true << qint64(750) << "7.5";
        QTest::newRow("thai text") << "สิบ" << true << qint64(0) << "0";
        QTest::newRow("separator then letters") << "1,500บาท" << true << qint64(150000) << "1500";
        QTest::newRow("minus, blank, unit") << " - 3 kg" << true << qint64(-300) << "-3";
        QTest::newRow("sign without number") << "-abc" << true << qint64(0) << "0";
        QTest::newRow("shown amount") << "1,250.50" << true << qint64(125050) << "1250.5";
        QTest::newRow("third decimal rounds") << "2.345" << true << qint64(235) << "2.35";
        QTest::newRow("thai digits") << QStringLiteral("๑,๒๕๐") << true << qint64(125000) << "1250";
        QTest::newRow("thai digits and point") << QStringLiteral("๐.๕") << true << qint64(50) << "0.5";
        QTest::newRow("thai nine") << QStringLiteral("๙๙") << true << qint64(9900) << "99";
        QTest::newRow("full-width digits") << QStringLiteral("１，２５０．７５") << true << qint64(125075) << "1250.75";
        QTest::newRow("mixed scripts") << QStringLiteral("1๒３") << true << qint64(12300) << "123";
        QTest::newRow("thai letters after thai digits") << QStringLiteral("๒ กล่อง") << true << qint64(200) << "2";
        QTest::newRow("other scripts' digits") << QStringLiteral("\u0661\u0662") << true << qint64(0) << "0";
        QTest::newRow("beyond 64 bits in thai digits") << QStringLiteral("๑๒๓๔๕๖๗๘๙๐๑๒๓๔๕๖๗๘") << false << qint64(0) << "";
        QTest::newRow("beyond 64 bits") << "123456789012345678" << false << qint64(0) << "";
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(bool, held);
        QFETCH(qint64, hundredths);
        QFETCH(QString, plain);
        const std::optional<qint64> h = typedHundredths(text);
        QCOMPARE(h.has_value(), held);
        if (held)
            QCOMPARE(*h, hundredths);
        QCOMPARE(typedPlain(text), plain);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<long long>("value");
        QTest::newRow("cut towards zero") << QStringLiteral("2.9") << true << 2LL;
        QTest::newRow("negative cut") << QStringLiteral("-2.9") << true << -2LL;
        QTest::newRow("separator ignored") << QStringLiteral("1,000") << true << 1000LL;
        QTest::newRow("largest int") << QStringLiteral("2147483647") << true << 2147483647LL;
        QTest::newRow("too large") << QStringLiteral("99999999999") << false << 0LL;
        QTest::newRow("beyond 64 bits") << QStringLiteral("99999999999999999999") << false << 0LL;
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
