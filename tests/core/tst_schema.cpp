/*
 * Checks the freshly built database that the other parts start from, first without data and then
 * with the demo shop. Every test makes its own TestDatabase and opens a connection from it, so
 * rows inserted by one test or data row can't reach another. The checks read the server's own
 * catalogue or single values through scalar().
 */
#include "core/db/Db.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace qv;
using qv::test::TestDatabase;

// The base schema and the demo shop load, and hold what the program relies on.
class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void baseTablesAreTransactionalTis620()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        const auto tables = db->query(QStringLiteral(
            "SELECT TABLE_NAME, ENGINE, TABLE_COLLATION FROM information_schema.TABLES "
            "WHERE TABLE_SCHEMA = DATABASE()"));
        // The lower bound also keeps the loop below from passing on an empty result.
        QVERIFY(tables.size() >= 22);
        for (const Row& t : tables) {
            QCOMPARE(t.text(QStringLiteral("ENGINE")), QStringLiteral("InnoDB"));
            QVERIFY2(t.text(QStringLiteral("TABLE_COLLATION")).startsWith(QStringLiteral("tis620")),
                     qPrintable(t.text(QStringLiteral("TABLE_NAME"))));
        }
    }

    void defaultsTheProgramRelies_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        QTest::newRow("settings row becomes the shop row")
            << "INSERT INTO digitset (ClientPos) VALUES ('X')"
            << "SELECT ClientIP FROM digitset" << "localhost";
        QTest::newRow("menu row without Major is an item")
            << "INSERT INTO menudesc (Code, Name) VALUES ('09.09', 'x')"
            << "SELECT Major FROM menudesc" << "0";
        // Four texts default to a dash and two numbers to 0, hence "----00". A NULL in any of the
        // six would turn the whole CONCAT into NULL and fail the comparison.
        QTest::newRow("cash line is open, on no billing note, no terms")
            << "INSERT INTO sales (TDate, TDateFormat, DocNo, productCode, Price, Qty, NetAmount, CashFlg) "
               "VALUES ('01/01/2026', '20260101', 'P010000001', '000001', 10, 1, 10, -1)"
            << "SELECT CONCAT(PaidFlg, PaidDocNo, DebitNoteCode, DuePaid, CreditFlg, TermDay) FROM sales"
            << "----00";
    }
    void defaultsTheProgramRelies()
    {
        QFETCH(QString, insert);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        TestDatabase tdb;
        auto db = tdb.open();
        // The checks have no WHERE, so they count on the inserted row being the one they read.
        db->exec(insert);
        QCOMPARE(db->scalar(check).toString(), expected);
    }

    void demoShopLoads()
    {
        TestDatabase tdb;
        tdb.loadDemo();
        auto db = tdb.open();
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM digitset WHERE ClientIP = 'localhost'")).toInt(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT ClientPos FROM digitset WHERE ClientMac = 'DEMO-MACHINE-01'")).toString(),
                 QStringLiteral("P01"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM customer WHERE DefaultPos = 1")).toInt(), 1);
        QVERIFY(db->scalar(QStringLiteral("SELECT COUNT(*) FROM product WHERE Plu <> '-'")).toInt() > 0);
        QVERIFY(db->scalar(QStringLiteral("SELECT COUNT(*) FROM product WHERE RelationCode <> '-' AND RelationQty > 0")).toInt() > 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM userfile WHERE AdminFlg = 1")).toInt() > 0, true);
        // BETWEEN compares the codes as text and includes both ends, so 04.01, 04.02 and 04.03
        // must all be absent.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM menudesc WHERE Code BETWEEN '04.01' AND '04.03'")).toInt(), 0);
        QVERIFY(db->scalar(QStringLiteral("SELECT COUNT(*) FROM menudesc WHERE Code = '01.02'")).toInt() == 1);
        // Thai names came through the UTF-8 file into TIS-620 columns.
        const QString walkIn = db->scalar(QStringLiteral("SELECT Name FROM customer WHERE DefaultPos = 1")).toString();
        // U+0E25 and U+0E01 are Thai letters. A lossy conversion would leave question marks or
        // Latin characters, and neither letter would be found.
        QVERIFY(walkIn.contains(QChar(0x0E25)) || walkIn.contains(QChar(0x0E01)));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
