/*
 * Feeds typed text to the number readers and to PendingQuantity, with no database involved. The
 * readers take the longest numeric start of the text and ignore the rest, and results are compared
 * as whole hundredths or satang, so the checks themselves add no rounding. PendingQuantity builds
 * on the same reading: star() takes the box's text as the next quantity, falling back to 1, and
 * clear() drops it again.
 */
#include "pos/QuantityPrefix.h"

#include <QTest>

using namespace qv;

// The leading-number reader, the "*" prefix and exact quantities.
class TestQuantityPrefix : public QObject {
    Q_OBJECT

private slots:
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<bool>("readable");
        QTest::newRow("whole") << "3" << "3" << qint64(300) << true;
        QTest::newRow("negative") << "-2" << "-2" << qint64(-200) << true;
        QTest::newRow("plus sign") << "+4" << "+4" << qint64(400) << true;
        QTest::newRow("decimal") << "2.5" << "2.5" << qint64(250) << true;
        QTest::newRow("point first") << ".5" << ".5" << qint64(50) << true;
        QTest::newRow("letters after") << "2a" << "2" << qint64(200) << true;
        QTest::newRow("second point ends") << "1.2.3" << "1.2" << qint64(120) << true;
        QTest::newRow("sign in the middle ends") << "5-3" << "5" << qint64(500) << true;
        // Here a comma ends the number, so "1,000" reads as 1; leadingAmount below skips commas
        // and reads the same text as 1000.
        QTest::newRow("comma ends") << "1,000" << "1" << qint64(100) << true;
        QTest::newRow("letters first") << "a2" << "" << qint64(0) << false;
        QTest::newRow("blank first") << " 3" << "" << qint64(0) << false;
        QTest::newRow("empty") << "" << "" << qint64(0) << false;
        // The sign belongs to the text that was read, but without a digit there is no value, so
        // text and value have to be checked separately.
        QTest::newRow("sign alone") << "-" << "-" << qint64(0) << false;
        QTest::newRow("Thai digits are no digits") << "๓" << "" << qint64(0) << false;
        // 0.125 is 12.5 hundredths and becomes 13; 0.124 is 12.4 and becomes 12.
        QTest::newRow("third decimal rounds up") << "0.125" << "0.125" << qint64(13) << true;
        QTest::newRow("third decimal rounds down") << "0.124" << "0.124" << qint64(12) << true;
        // -12.5 hundredths becomes -13, the mirror of the positive case, so a return rounds to the
        // same size as a sale.
        QTest::newRow("negative rounds away from zero") << "-0.125" << "-0.125" << qint64(-13) << true;
        QTest::newRow("leading zeros") << "0003" << "0003" << qint64(300) << true;
        QTest::newRow("thirteen whole digits") << "9999999999999" << "9999999999999"
                                                << qint64(999999999999900) << true;
        // The limit is on the number of digits, not on the integer type: this value times 100
        // would still fit a qint64. The text is read in full, but no value is given.
        QTest::newRow("fourteen whole digits") << "12345678901234" << "12345678901234" << qint64(0) << false;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        QFETCH(qint64, hundredths);
        QFETCH(bool, readable);
        QCOMPARE(leadingNumberText(text), read);
        const auto h = leadingHundredths(text);
        QCOMPARE(h.has_value(), readable);
        QCOMPARE(h.value_or(0), hundredths);
        // leadingQuantity turns unreadable text into 0, so only the optional from
        // leadingHundredths can tell "abc" from "0".
        QCOMPARE(leadingQuantity(text).hundredths(), hundredths);
    }

    void leadingAmountIgnoresSeparators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("satang");
        QTest::newRow("thousands") << "1,000" << qint64(100000);
        QTest::newRow("millions") << "1,250,000.50" << qint64(125000050);
        QTest::newRow("plain") << "99.5" << qint64(9950);
        // 500 baht is 50000 satang; the word after the digits ends the number without spoiling it.
        QTest::newRow("words after") << "500บาท" << qint64(50000);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("letters") << "abc" << qint64(0);
    }
    void leadingAmountIgnoresSeparators()
    {
        QFETCH(QString, text);
        QFETCH(qint64, satang);
        QCOMPARE(leadingAmount(text).satang(), satang);
    }

    void star_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<bool>("negative");
        QTest::newRow("three") << "3" << "3" << "3" << qint64(300) << false;
        QTest::newRow("minus three") << "-3" << "-3" << "-3" << qint64(-300) << true;
        QTest::newRow("half") << "0.5" << "0.5" << "0.5" << qint64(50) << false;
        // Text and label keep what was typed, letter included, while the quantity uses only the
        // leading 2.
        QTest::newRow("two and a letter") << "2a" << "2a" << "2a" << qint64(200) << false;
        QTest::newRow("empty box") << "" << "1" << "1" << qint64(100) << false;
        // A quantity of 0 would sell nothing, so zero is replaced by 1, just like an empty or
        // unreadable box.
        QTest::newRow("zero") << "0" << "1" << "1" << qint64(100) << false;
        QTest::newRow("no leading number") << "x2" << "1" << "1" << qint64(100) << false;
        // 0.001 is a tenth of a hundredth and rounds to 0, so the fallback to 1 has to be decided
        // after rounding, not on the typed text.
        QTest::newRow("below a hundredth reads 0") << "0.001" << "1" << "1" << qint64(100) << false;
    }
    void star()
    {
        QFETCH(QString, box);
        QFETCH(QString, pending);
        QFETCH(QString, label);
        QFETCH(qint64, quantity);
        QFETCH(bool, negative);
        PendingQuantity p;
        p.star(box);
        QCOMPARE(p.text(), pending);
        QCOMPARE(p.label(), label);
        QCOMPARE(p.quantity().hundredths(), quantity);
        QCOMPARE(p.negative(), negative);
        p.clear();
        // After clear() the text is empty while label and quantity still say 1. This differs from
        // star() on an empty box, which stores the text "1".
        QCOMPARE(p.text(), QString());
        QCOMPARE(p.label(), QStringLiteral("1"));
        QCOMPARE(p.quantity(), Quantity::one());
    }
};

QTEST_GUILESS_MAIN(TestQuantityPrefix)
#include "tst_quantityprefix.moc"
