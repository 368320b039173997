/*
 * Checks that column limits read from a live schema decide which typed values are accepted. One
 * scratch table with a column of each interesting type is created once, ColumnWidths::read() takes
 * the limits from the server, and the later tests work on that result without querying again.
 * Numbers are passed as whole hundredths, so 100 stands for 1. refuseTooWide() is then tested on
 * top of the same limits, with the messages a user would see.
 */
#include "core/db/ColumnWidths.h"

#include "support/TestDatabase.h"

#include <QTest>

using namespace qv;

// Widths come from the schema the server holds; a refused value names its box.
class TestColumnWidths : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots, which rely on widths_ being filled. The table has to exist
    // before read() is called, or its columns would be missing from the result.
    void initTestCase()
    {
        db_ = std::make_unique<test::TestDatabase>();
        db_->loadSql(QStringLiteral("CREATE TABLE widths (d DECIMAL(15,2), small DECIMAL(5,1), days INT,"
                                    " flag TINYINT UNSIGNED, t VARCHAR(10), th CHAR(3), credit DOUBLE(10,2), plain DOUBLE)"));
        auto conn = db_->open();
        widths_ = ColumnWidths::read(*conn);
    }

    void baseSchemaWidths()
    {
        QCOMPARE(widths_.textLength(QStringLiteral("customer"), QStringLiteral("Name")), 100);
        // The table is found in capitals as well as in small letters, so lookups do not depend on
        // how the caller writes it.
        QCOMPARE(widths_.textLength(QStringLiteral("CUSTOMER"), QStringLiteral("code")), 20);
        QVERIFY(widths_.holdsNumber(QStringLiteral("sales"), QStringLiteral("Price"), 999999999999999));
        QVERIFY(!widths_.holdsNumber(QStringLiteral("sales"), QStringLiteral("Price"), 1000000000000000));
        // A length of 0 means that no text limit is known: the column is numeric, or the table
        // does not exist.
        QCOMPARE(widths_.textLength(QStringLiteral("sales"), QStringLiteral("Price")), 0);
        QCOMPARE(widths_.textLength(QStringLiteral("nosuchtable"), QStringLiteral("x")), 0);
        QCOMPARE(widths_.textLength(QStringLiteral("widths"), QStringLiteral("th")), 3);
        QVERIFY(widths_.isNumber(QStringLiteral("widths"), QStringLiteral("days")));
        QVERIFY(widths_.isNumber(QStringLiteral("widths"), QStringLiteral("credit")));
        QVERIFY(widths_.isNumber(QStringLiteral("widths"), QStringLiteral("plain")));
        QVERIFY(!widths_.isNumber(QStringLiteral("widths"), QStringLiteral("t")));
        // A column the schema does not know refuses nothing, however large the number.
        QVERIFY(widths_.holdsNumber(QStringLiteral("nosuchtable"), QStringLiteral("x"), 1LL << 62));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<bool>("held");
        // DECIMAL(15,2) leaves 13 digits before the point, so the largest value is
        // 9,999,999,999,999.99, which is 999999999999999 hundredths.
        QTest::newRow("decimal, largest") << "d" << qint64(999999999999999) << true;
        QTest::newRow("decimal, one more") << "d" << qint64(1000000000000000) << false;
        QTest::newRow("decimal, negative largest") << "d" << qint64(-999999999999999) << true;
        // DECIMAL(5,1) ends at 9999.9, and the value is rounded to the column's one decimal before
        // it is compared: 9999.94 becomes 9999.9 and fits, 9999.95 becomes 10000.0 and does not.
        QTest::newRow("one decimal, rounds into range") << "small" << qint64(999994) << true;
        QTest::newRow("one decimal, rounds out of range") << "small" << qint64(999995) << false;
        QTest::newRow("int, largest") << "days" << qint64(214748364700) << true;
        QTest::newRow("int, one more") << "days" << qint64(214748364800) << false;
        QTest::newRow("int, smallest") << "days" << qint64(-214748364800) << true;
        QTest::newRow("unsigned, negative") << "flag" << qint64(-100) << false;
        QTest::newRow("unsigned, 255") << "flag" << qint64(25500) << true;
        QTest::newRow("unsigned, 256") << "flag" << qint64(25600) << false;
        // DOUBLE(10,2) is limited by its declared digits, here 99,999,999.99, while a DOUBLE
        // without digits has no limit to check.
        QTest::newRow("double with digits, largest") << "credit" << qint64(9999999999) << true;
        QTest::newRow("double with digits, one more") << "credit" << qint64(10000000000) << false;
        QTest::newRow("double without digits") << "plain" << qint64(1LL << 62) << true;
    }
    void numbers()
    {
        QFETCH(QString, column);
        QFETCH(qint64, hundredths);
        QFETCH(bool, held);
        QCOMPARE(widths_.holdsNumber(QStringLiteral("widths"), column, hundredths), held);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");
        QTest::newRow("all fit") << "ทดสอบ" << "1,000" << -1 << "";
        // Ten Thai letters fill VARCHAR(10) exactly: the limit counts characters, not the three
        // bytes each letter takes in UTF-8.
        QTest::newRow("text as long as the column") << "กขคงจฉชซฌญ" << "0" << -1 << "";
        QTest::newRow("text one too long")
            << "กขคงจฉชซฌญฎ" << "0" << 0 << "ชื่อ ยาวเกิน 10 ตัวอักษร ยังไม่ได้บันทึกข้อมูล";
        QTest::newRow("number too large for the column")
            << "x" << "99999999999999" << 1 << "ราคา มีค่ามากเกินกว่าที่ระบบบันทึกได้ ยังไม่ได้บันทึกข้อมูล";
        // With 21 digits the number does not even fit a 64-bit integer, so it has to be refused
        // without being converted to hundredths first, and with the same message.
        QTest::newRow("number beyond any column")
            << "x" << "123456789012345678901" << 1 << "ราคา มีค่ามากเกินกว่าที่ระบบบันทึกได้ ยังไม่ได้บันทึกข้อมูล";
        QTest::newRow("the first refusal is told") << "กขคงจฉชซฌญฎ" << "99999999999999" << 0
                                                  << "ชื่อ ยาวเกิน 10 ตัวอักษร ยังไม่ได้บันทึกข้อมูล";
    }
    void refusals()
    {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QFETCH(int, index);
        QFETCH(QString, message);
        // The order matters, because the index in a refusal is the position in this list. The last
        // value of each entry tells whether the text is to be read as a number.
        const QList<TypedField> fields{
            {QStringLiteral("ชื่อ"), QStringLiteral("widths"), QStringLiteral("t"), text, false},
            {QStringLiteral("ราคา"), QStringLiteral("widths"), QStringLiteral("d"), number, true},
        };
        const auto refusal = refuseTooWide(widths_, fields);
        // An expected index of -1 stands for no refusal; the optional is read only after this
        // comparison has passed.
        QCOMPARE(refusal.has_value(), index >= 0);
        if (refusal) {
            QCOMPARE(refusal->index, index);
            QCOMPARE(refusal->message, message);
        }
    }

private:
    std::unique_ptr<test::TestDatabase> db_;
    ColumnWidths widths_;
};

QTEST_GUILESS_MAIN(TestColumnWidths)
#include "tst_columnwidths.moc"
