/*
 * Checks the grid that lists products in pages and writes back the cost, price and quantity typed
 * into its boxes. Each call to store() gets the numbers the grid showed and the numbers typed, and
 * the tests then read the product row and the newest stock card to see what was written. The last
 * test runs sales on a second connection at the same time, to show that a price change leaves the
 * quantity alone.
 */
#include "admin/ProductGridStore.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/db/Db.h"
#include "masterdata/StockMovement.h"
#include "support/TestDatabase.h"
#include "support/TableSnapshot.h"
#include "support/UpgradedSchema.h"

#include <QTest>
#include <thread>

using namespace qv;
using Result = ProductGridStore::StoreResult;

// The demo data is loaded once. The product and stockcard tables are put back before each test and
// each data row, so a test may empty or change them freely; a test that changes another table has
// to add it to both table lists.
class TestProductGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    std::unique_ptr<Db> db_;
    // The time stands still, so nothing here depends on the day of the run.
    FixedClock clock_{QDateTime(QDate(2024, 5, 6), QTime(9, 30, 0))};
    DateText dates_;

    // A new store for each call, all on the same connection. The user "admin" is the one expected
    // in usercode on a new stock card.
    ProductGridStore store() { return ProductGridStore(*db_, clock_, dates_, QStringLiteral("admin")); }

    // The three numbers as the database writes them, such as 5.00|7.00|120.00.
    QString product(const QString& code)
    {
        return db_->scalar(QStringLiteral("SELECT CONCAT_WS('|', UCost, Price, Qty) FROM product WHERE Code = ?"), {code})
            .toString();
    }
    // The newest card is the one with the highest id. The balance passes through a number, so
    // 99.50 reads "99.5"; a product without cards gives an empty list.
    QStringList newestCard(const QString& code)
    {
        const auto r = db_->queryOne(
            QStringLiteral("SELECT docdesc, amountnext, usercode FROM stockcard WHERE code = ? ORDER BY id DESC LIMIT 1"), {code});
        return r ? QStringList{r->text("docdesc"), QString::number(r->number("amountnext")), r->text("usercode")}
                 : QStringList{};
    }
    int cards(const QString& code)
    {
        return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM stockcard WHERE code = ?"), {code}).toInt();
    }

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<test::TestDatabase>();
        tdb_->loadDemo();
        db_ = tdb_->open();
        test::upgradeSchema(*db_);
        // Kept after the schema upgrade, so the tables that init() puts back have the upgraded
        // columns.
        test::keepTables(*db_, {"product", "stockcard"});
    }
    void cleanupTestCase()
    {
        db_.reset();
        tdb_.reset();
    }
    void init()
    {
        test::restoreTables(*db_, {"product", "stockcard"});
    }

    void order_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("sql");
        // Only the exact text "ByName" sorts by name, with the code to settle equal names. An
        // empty text and "byname" both fall back to the code.
        QTest::newRow("by name") << "ByName" << "SELECT Code FROM product ORDER BY Name, Code";
        QTest::newRow("by code") << "ByCode" << "SELECT Code FROM product ORDER BY Code";
        QTest::newRow("empty switch") << "" << "SELECT Code FROM product ORDER BY Code";
        QTest::newRow("other text") << "byname" << "SELECT Code FROM product ORDER BY Code";
    }

    void order()
    {
        QFETCH(QString, order);
        QFETCH(QString, sql);
        QStringList expected;
        for (const Row& r : db_->query(sql))
            expected << r.text("Code");
        // More than five products make at least two full pages. With exactly six, the reads return
        // 3, 3 and 0 rows, so a read that starts past the end must come back empty.
        QVERIFY(expected.size() > 5);
        // Read in pages of three: no row twice, none missing.
        PageReader read = store().reader(order);
        QStringList got;
        for (int offset = 0;; offset += 3) {
            const auto page = read(offset, 3);
            for (const ListRow& r : page)
                got << r.cells.value(0);
            if (page.size() < 3)
                break;
        }
        QCOMPARE(got, expected);
        // The same reader is asked for offset 0 again after it has reached the end. Cell 3 holds
        // the cost, in the grid's number form.
        const ListRow first = read(0, 1).front();
        QCOMPARE(first.cells.size(), 6);
        QCOMPARE(first.cells[3], ProductGridStore::gridNumber(
                                     db_->scalar(QStringLiteral("SELECT UCost FROM product WHERE Code = ?"), {expected[0]}).toDouble()));
    }

    void numbersAsShown()
    {
        // The grid shows two decimals and no thousands separator; a box drops the zeros at the
        // end.
        QCOMPARE(ProductGridStore::gridNumber(1234.5), QStringLiteral("1234.50"));
        QCOMPARE(ProductGridStore::gridNumber(-3), QStringLiteral("-3.00"));
        QCOMPARE(ProductGridStore::boxNumber(QStringLiteral("12.50")), QStringLiteral("12.5"));
        QCOMPARE(ProductGridStore::boxNumber(QStringLiteral("30.00")), QStringLiteral("30"));
    }

    void emptyTableShowsOneEmptyRow()
    {
        db_->exec(QStringLiteral("DELETE FROM product"));
        // The empty table still gives one row, of six empty cells. That row has no code, so
        // storing from it answers NoCode.
        const auto page = store().reader(QStringLiteral("ByName"))(0, 100);
        QCOMPARE(int(page.size()), 1);
        QCOMPARE(page.front().cells, QStringList(6, QString()));
        QCOMPARE(store().store(QString(), {}, {"1", "2", "3"}).result, Result::NoCode);
    }

    // Only the boxes that differ from the grid are written; a changed stock
    // starts the stock card again at the new quantity.
    void stores_data()
    {
        QTest::addColumn<QStringList>("typed"); // cost, price, qty
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("after");     // UCost|Price|Qty
        QTest::addColumn<bool>("newCard");
        // 000001 shows 5.00, 7.00 and its quantity as loaded.
        QTest::newRow("nothing changed") << QStringList{"5", "7.00", "120"} << int(Result::Unchanged) << "5.00|7.00|120.00" << false;
        // The comma is read as a thousands separator, giving 1500.00. The cost typed as "5" equals
        // the shown 5.00 and is not a change.
        QTest::newRow("price with a separator") << QStringList{"5", "1,500", "120"} << int(Result::Stored) << "5.00|1500.00|120.00" << false;
        QTest::newRow("quantity") << QStringList{"5", "7", "99.5"} << int(Result::Stored) << "5.00|7.00|99.50" << true;
        // "abc" counts as 0, which differs from the shown 5.00, so the cost is overwritten with 0.
        QTest::newRow("no leading number is 0") << QStringList{"abc", "7", "120"} << int(Result::Stored) << "0.00|7.00|120.00" << false;
    }

    void stores()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, result);
        QFETCH(QString, after);
        QFETCH(bool, newCard);
        // Sets the row to the same numbers that are passed below as shown, so only the typed text
        // makes a difference.
        db_->exec(QStringLiteral("UPDATE product SET UCost = 5, Price = 7, Qty = 120 WHERE Code = '000001'"));
        const int before = cards(QStringLiteral("000001"));
        const auto out = store().store(QStringLiteral("000001"), {"5.00", "7.00", "120.00"}, {typed[0], typed[1], typed[2]});
        QCOMPARE(int(out.result), result);
        QCOMPARE(product(QStringLiteral("000001")), after);
        // A new quantity adds exactly one card; a change of cost or price adds none.
        QCOMPARE(cards(QStringLiteral("000001")), before + (newCard ? 1 : 0));
        if (newCard)
            QCOMPARE(newestCard(QStringLiteral("000001")),
                     (QStringList{QString::fromUtf8("เริ่มต้นใช้งานจากการปรับปรุงยอด"), "99.5", "admin"}));
    }

    void vanishedOrStocklessProducts()
    {
        QCOMPARE(store().store(QStringLiteral("NOPE"), {"1", "1", "1"}, {"2", "2", "2"}).result, Result::Vanished);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM product WHERE Code = 'NOPE'")).toInt(), 0);
        // A product that keeps no stock gets its quantity, and no stock card.
        db_->exec(QStringLiteral("UPDATE product SET NoCut = 1, Qty = 0 WHERE Code = '000003'"));
        // Without its old cards, a count of 0 at the end proves that none was written.
        db_->exec(QStringLiteral("DELETE FROM stockcard WHERE code = '000003'"));
        // The price is passed as both shown and typed, which leaves the quantity, 0 to 7, as the
        // only change.
        const QString price = db_->scalar(QStringLiteral("SELECT Price FROM product WHERE Code = '000003'")).toString();
        QCOMPARE(store().store(QStringLiteral("000003"), {"0", price, "0"}, {"0", price, "7"}).result, Result::Stored);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT Qty FROM product WHERE Code = '000003'")).toDouble(), 7.0);
        QCOMPARE(cards(QStringLiteral("000003")), 0);
    }

    // Sales posted while the grid stores new prices of the same product:
    // every sale stays in Qty and in the stock card's newest balance.
    void storeRacingASale()
    {
        db_->exec(QStringLiteral("UPDATE product SET Price = 7 WHERE Code = '000001'"));
        // A stock count of 100 from the grid: the card starts again there.
        QCOMPARE(store().store(QStringLiteral("000001"), {"5.00", "7.00", "0.00"}, {"5", "7", "100"}).result, Result::Stored);
        QCOMPARE(newestCard(QStringLiteral("000001")).value(1), QStringLiteral("100"));
        const int sales = 40;
        // The thread has its own connection, clock and date text, and shares only the database and
        // the loop count with the grid.
        std::thread till([&] {
            auto db = tdb_->open();
            FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 31, 0)));
            DateText dates;
            StockMovement moves(*db, clock, dates, QStringLiteral("till"));
            for (int i = 0; i < sales; ++i) {
                // Each sale is its own transaction, so the grid's stores can fall between two
                // sales.
                UnitOfWork work(*db);
                StockMove m;
                m.productCode = QStringLiteral("000001");
                m.direction = StockDirection::Out;
                // Hundredths of a unit: 100 is one piece, so 40 sales take the stock from 100 to
                // 60.
                m.hundredths = 100;
                m.docNo = QStringLiteral("T%1").arg(i);
                m.description = QStringLiteral("ขายสินค้า Pos");
                moves.post(m);
                work.commit();
            }
        });
        // The quantity is typed as it was shown, 100, although the sales are lowering the real
        // one. Only the price, 8 to 27, may be written; writing the 100 as well would undo the
        // sales made so far.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(store().store(QStringLiteral("000001"), {"5.00", "7.00", "100.00"}, {"5", QString::number(8 + i), "100"}).result,
                     Result::Stored);
        // The total is final only when the last sale is committed.
        till.join();
        QCOMPARE(db_->scalar(QStringLiteral("SELECT Qty FROM product WHERE Code = '000001'")).toDouble(), 100.0 - sales);
        // The stock card's newest balance is the quantity.
        QCOMPARE(newestCard(QStringLiteral("000001")).value(1).toDouble(), 100.0 - sales);
    }
};

QTEST_GUILESS_MAIN(TestProductGrid)
#include "tst_productgrid.moc"
