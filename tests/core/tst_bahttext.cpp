/*
 * Checks the Thai wording of baht amounts, given both as Money and as double, against tables of
 * expected texts. Amounts from 0.01 to 9999999.99 are spelled out; anything outside gives an empty
 * text. The second table covers doubles that are not whole satang, where rounding decides the
 * words and even whether the amount is in range.
 */
#include "core/BahtText.h"

#include <QTest>

using namespace qv;

class TestBahtText : public QObject {
    Q_OBJECT

    static void rows(const QList<std::pair<const char*, const char*>>& cases)
    {
        // The amount doubles as the row's name, so a failure tells which one broke. The columns
        // must be added before this is called.
        for (const auto& [amount, words] : cases)
            QTest::newRow(amount) << QString::fromLatin1(amount) << QString::fromUtf8(words);
    }

private slots:
    void spells_data()
    {
        // The cases pin down the irregular words: a final 1 is "หนึ่ง" in 1 and 101 but "เอ็ด" in
        // 11 and 21, a ten is plain "สิบ", and twenty is "ยี่สิบ". Satang follow the same pattern.
        // Whole baht end in "ถ้วน", and amounts below one baht leave out the baht part.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        // The table every printed total must match.
        rows({
            {"1", "หนึ่งบาทถ้วน"},
            {"10", "สิบบาทถ้วน"},
            {"11", "สิบเอ็ดบาทถ้วน"},
            {"20", "ยี่สิบบาทถ้วน"},
            {"21", "ยี่สิบเอ็ดบาทถ้วน"},
            {"101", "หนึ่งร้อยหนึ่งบาทถ้วน"},
            {"111", "หนึ่งร้อยสิบเอ็ดบาทถ้วน"},
            {"120", "หนึ่งร้อยยี่สิบบาทถ้วน"},
            {"120.50", "หนึ่งร้อยยี่สิบบาทห้าสิบสตางค์"},
            {"121.50", "หนึ่งร้อยยี่สิบเอ็ดบาทห้าสิบสตางค์"},
            {"121.05", "หนึ่งร้อยยี่สิบเอ็ดบาทห้าสตางค์"},
            {"15.25", "สิบห้าบาทยี่สิบห้าสตางค์"},
            {"1001", "หนึ่งพันหนึ่งบาทถ้วน"},
            {"1000000", "หนึ่งล้านบาทถ้วน"},
            {"2000011.01", "สองล้านสิบเอ็ดบาทหนึ่งสตางค์"},
            {"1234567.89", "หนึ่งล้านสองแสนสามหมื่นสี่พันห้าร้อยหกสิบเจ็ดบาทแปดสิบเก้าสตางค์"},
            {"9999999.99", "เก้าล้านเก้าแสนเก้าหมื่นเก้าพันเก้าร้อยเก้าสิบเก้าบาทเก้าสิบเก้าสตางค์"},
            {"0.01", "หนึ่งสตางค์"},
            {"0.10", "สิบสตางค์"},
            {"0.11", "สิบเอ็ดสตางค์"},
            {"0.21", "ยี่สิบเอ็ดสตางค์"},
            {"0.50", "ห้าสิบสตางค์"},
        });
        // Around every place: units, tens, hundreds up to millions.
        rows({
            {"2", "สองบาทถ้วน"},
            {"9", "เก้าบาทถ้วน"},
            {"19", "สิบเก้าบาทถ้วน"},
            {"22", "ยี่สิบสองบาทถ้วน"},
            {"30", "สามสิบบาทถ้วน"},
            {"31", "สามสิบเอ็ดบาทถ้วน"},
            {"99", "เก้าสิบเก้าบาทถ้วน"},
            {"100", "หนึ่งร้อยบาทถ้วน"},
            {"110", "หนึ่งร้อยสิบบาทถ้วน"},
            {"999", "เก้าร้อยเก้าสิบเก้าบาทถ้วน"},
            {"1000", "หนึ่งพันบาทถ้วน"},
            {"1011", "หนึ่งพันสิบเอ็ดบาทถ้วน"},
            {"9999", "เก้าพันเก้าร้อยเก้าสิบเก้าบาทถ้วน"},
            {"10000", "หนึ่งหมื่นบาทถ้วน"},
            {"10001", "หนึ่งหมื่นหนึ่งบาทถ้วน"},
            {"99999", "เก้าหมื่นเก้าพันเก้าร้อยเก้าสิบเก้าบาทถ้วน"},
            {"100000", "หนึ่งแสนบาทถ้วน"},
            {"100021", "หนึ่งแสนยี่สิบเอ็ดบาทถ้วน"},
            {"999999", "เก้าแสนเก้าหมื่นเก้าพันเก้าร้อยเก้าสิบเก้าบาทถ้วน"},
            {"1000001", "หนึ่งล้านหนึ่งบาทถ้วน"},
            {"9999999", "เก้าล้านเก้าแสนเก้าหมื่นเก้าพันเก้าร้อยเก้าสิบเก้าบาทถ้วน"},
            {"0.02", "สองสตางค์"},
            {"0.09", "เก้าสตางค์"},
            {"0.19", "สิบเก้าสตางค์"},
            {"0.20", "ยี่สิบสตางค์"},
            {"0.99", "เก้าสิบเก้าสตางค์"},
            {"1.01", "หนึ่งบาทหนึ่งสตางค์"},
            {"10.10", "สิบบาทสิบสตางค์"},
            {"11.11", "สิบเอ็ดบาทสิบเอ็ดสตางค์"},
            {"100.01", "หนึ่งร้อยบาทหนึ่งสตางค์"},
            {"1000000.50", "หนึ่งล้านบาทห้าสิบสตางค์"},
        });
        // Out of range gives the empty text.
        rows({
            {"0", ""},
            {"0.00", ""},
            {"-1", ""},
            {"-0.01", ""},
            {"10000000", ""},
            {"10000000.01", ""},
        });
    }
    void spells()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        const std::optional<Money> money = Money::parse(amount);
        // Holds for the out-of-range rows too: "-1" and "10000000" parse, and it is bahtText()
        // that turns them into empty text.
        QVERIFY(money);
        QCOMPARE(bahtText(*money), words);
        // Most amounts with satang, such as 1234567.89, have no exact double, yet both overloads
        // must give the same words.
        QCOMPARE(bahtText(amount.toDouble()), words);
    }

    // A number of baht is rounded to whole satang before it is spelled.
    void doubleRoundsToSatangFirst_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("1.999") << 1.999 << QStringLiteral("สองบาทถ้วน");
        QTest::newRow("0.995") << 0.995 << QStringLiteral("หนึ่งบาทถ้วน");
        QTest::newRow("120.499") << 120.499 << QStringLiteral("หนึ่งร้อยยี่สิบบาทห้าสิบสตางค์");
        // The nearest double lies slightly below 1.005, so rounding its exact binary value would
        // give 1.00; the expected result is 1.01.
        QTest::newRow("1.005") << 1.005 << QStringLiteral("หนึ่งบาทหนึ่งสตางค์");
        QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << QStringLiteral("สามสิบสตางค์");
        QTest::newRow("9999999.994") << 9999999.994 << QStringLiteral("เก้าล้านเก้าแสนเก้าหมื่นเก้าพันเก้าร้อยเก้าสิบเก้าบาทเก้าสิบเก้าสตางค์");
        // Rounds to 10000000.00, one satang past the top, so the range has to be judged after
        // rounding; 9999999.994 above rounds down and is still spelled.
        QTest::newRow("9999999.996 rounds out of range") << 9999999.996 << QString();
        QTest::newRow("0.004 rounds to nothing") << 0.004 << QString();
        // NaN compares false with every bound, so a check for too small or too large alone would
        // let it through.
        QTest::newRow("not a number") << std::nan("") << QString();
        QTest::newRow("infinite") << HUGE_VAL << QString();
        // Far beyond any integer type, so it must be turned away before a conversion to whole
        // satang.
        QTest::newRow("huge") << 1e300 << QString();
    }
    void doubleRoundsToSatangFirst()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        // QString() equals any empty string here, so null and empty results both pass.
        QCOMPARE(bahtText(amount), words);
    }
};

// Only text is tested, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestBahtText)
#include "tst_bahttext.moc"
