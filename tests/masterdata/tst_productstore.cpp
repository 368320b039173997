/*
 * Runs the product store against a real test database and checks what saving, updating, deleting
 * and looking up a product do to its row, its stock card and its cost history. One database,
 * connection and store are opened at the start and shared by the tests, and the product tables are
 * cleared before each test function and each data row, so a test must set up its own rows. Cards
 * come from one helper with usual values, go through the store, and are read back as joined text
 * to compare with literals. A fixed clock makes the stamped dates predictable.
 */
#include "masterdata/CostHistoryStore.h"
#include "masterdata/ProductStore.h"

#include "ProductFixture.h"

#include <QTest>

using namespace qv;
using qv::test::historyRows;

namespace {

// The expected stamps and day counts are worked out from this moment, so changing it breaks them.
// The one-digit day, month, minute and second show that stamps are padded with zeros, as in
// 05/03/2024 14:07:09.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

// Builds a card that keeps stock and has prices, with numbers held as text. Quantity and cost are
// parameters because the tests vary them most; other fields are changed on the returned copy.
ProductValues product(const QString& code, const QString& qty = QStringLiteral("12"),
                      const QString& cost = QStringLiteral("1250.5"))
{
    ProductValues v;
    v.groupCode = QStringLiteral("001");
    v.code = code;
    v.name = QStringLiteral("น้ำดื่ม");
    v.unit = QStringLiteral("ขวด");
    v.cost = cost;
    // Four different prices, so that two swapped price columns would show in a comparison. The
    // last has a fraction to show that decimals survive.
    v.prices = {QStringLiteral("20"), QStringLiteral("19"), QStringLiteral("18"), QStringLiteral("17.5")};
    v.qty = qty;
    v.minQty = QStringLiteral("2");
    v.maxQty = QStringLiteral("50");
    v.binLocation = QStringLiteral("A-1");
    v.plu = QStringLiteral("885000");
    return v;
}

} // namespace

// The members are destroyed in reverse order of declaration: the store goes first, then the clock
// and date helper it was built with, then the connection, and the test database last. Keep that
// order when adding members.
class TestProductStore : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    std::unique_ptr<Db> db_;
    FixedClock clock_{kNow};
    DateText dates_;
    std::unique_ptr<ProductStore> store_;

    // A null or non-numeric result also reads as 0, so an expected 0 does not by itself tell an
    // empty table from a query that yields no number.
    int count(const QString& sql, const QVariantList& params = {}) const { return db_->scalar(sql, params).toInt(); }
    // Gives the stock-card rows of one code, cells joined by commas and rows by a vertical bar, or
    // an empty text when there are none. Date, time and user are left out here; save() checks them
    // on their own.
    QString stock(const QString& code) const
    {
        return historyRows(*db_, QStringLiteral("stockcard"),
                           QStringLiteral("docno, docdesc, amountbeg, amountin, amountout, amountnext"), code);
    }
    // Same form as stock(), with twelve cells a row: document and description, then quantity and
    // cost before, purchased and after, then the four prices.
    QString costs(const QString& code) const
    {
        return historyRows(*db_, QStringLiteral("costhistory"),
                           QStringLiteral("docno, docdesc, qty_old, cost_old, qty_purc, cost_purc, qty_new, cost_new, "
                                          "price, price2, price3, price4"),
                           code);
    }
    // Names the key column itself, because the product table calls it Code where the history
    // tables use code. The cells follow the order of this column list, which the expected texts in
    // save_data() must match.
    QString productRow(const QString& code) const
    {
        return historyRows(*db_, QStringLiteral("product"),
                           QStringLiteral("GCode, Name, Unit, UCost, Price, Price2, Price3, Price4, Qty, MinQty, "
                                          "MaxQty, BinLocation, BigUnit, SmallUnit, Plu, NoCut, NoPrice"),
                           code, QStringLiteral("Code"));
    }

private slots:
    // Runs once before the first test. The connection needs the database and the store needs the
    // connection, so the order is fixed. U01 is the user code that save() later expects in the
    // history rows.
    void initTestCase()
    {
        tdb_ = test::upgradedDatabase();
        db_ = tdb_->open();
        store_ = std::make_unique<ProductStore>(*db_, clock_, dates_, QStringLiteral("U01"));
    }
    // Qt Test calls this before each data row too, not just once per function, so rows of a
    // table-driven test cannot see each other's products.
    void init() { test::clearProductTables(*db_); }

    void lastMovementText_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sortable");
        QTest::addColumn<QString>("expected");
        // The count crosses the leap day: six days from 23 to 29 February, then five in March,
        // gives 11.
        QTest::newRow("eleven days ago") << "23/02/2024" << "20240223" << "23/02/2024 (11)";
        QTest::newRow("today") << "05/03/2024" << "20240305" << "05/03/2024 (0)";
        // A dash and an empty text both come out as a plain dash, with no day count in brackets.
        QTest::newRow("never") << "-" << "-" << "-";
        QTest::newRow("empty") << "" << "" << "-";
        // A twin that is not a full eight-digit date gives no day count, yet the shown text is
        // still passed through unchanged.
        QTest::newRow("twin is no date") << "01/01/2024" << "2024" << "01/01/2024";
        // The days come from the twin, whatever pattern the shown text has.
        QTest::newRow("other pattern") << "2024-02-23" << "20240223" << "2024-02-23 (11)";
    }
    // The function is static and is given today's date, so it needs neither the store nor its
    // clock.
    void lastMovementText()
    {
        QFETCH(QString, shown);
        QFETCH(QString, sortable);
        QFETCH(QString, expected);
        QCOMPARE(ProductStore::lastMovementText(shown, sortable, kNow.date()), expected);
    }

    // The two flags work on separate fields: noCut sets quantity, minimum and maximum to 0, and
    // noPrice sets the cost and the four prices to 0. With both set, the eight numbers are 0.
    void preparation_data()
    {
        QTest::addColumn<bool>("noCut");
        QTest::addColumn<bool>("noPrice");
        QTest::addColumn<QString>("numbers"); // cost, A-D, qty, min, max
        QTest::newRow("both kept") << false << false << "1250.5,20,19,18,17.5,12,2,50";
        QTest::newRow("no stock keeping") << true << false << "1250.5,20,19,18,17.5,0,0,0";
        QTest::newRow("no price") << false << true << "0,0,0,0,0,12,2,50";
        QTest::newRow("neither") << true << true << "0,0,0,0,0,0,0,0";
    }
    void preparation()
    {
        QFETCH(bool, noCut);
        QFETCH(bool, noPrice);
        QFETCH(QString, numbers);
        // Typed forms go in and plain numbers come out: 1,250.50 becomes 1250.5 and 12.00 becomes
        // 12. The expected texts therefore hold no grouping commas, which would also clash with
        // the commas that join them.
        ProductValues v = product(QStringLiteral("P1"), QStringLiteral("12.00"), QStringLiteral("1,250.50"));
        // Unit, bin location and PLU are emptied to show that prepared() fills each with a dash,
        // whatever the flags are.
        v.unit.clear();
        v.binLocation.clear();
        v.plu.clear();
        v.noCut = noCut;
        v.noPrice = noPrice;
        const ProductValues p = ProductStore::prepared(v);
        QCOMPARE(QStringList({p.cost, p.prices[0], p.prices[1], p.prices[2], p.prices[3], p.qty, p.minQty, p.maxQty})
                     .join(QLatin1Char(',')),
                 numbers);
        QCOMPARE(QStringList({p.unit, p.binLocation, p.plu}), QStringList({"-", "-", "-"}));
        QCOMPARE(p.name, v.name);
    }

    // A new product starts its stock card and cost history; rows left under
    // the code before are replaced, and without stock keeping the stock card
    // is emptied and the cost history left alone.
    void save_data()
    {
        QTest::addColumn<bool>("noCut");
        QTest::addColumn<bool>("noPrice");
        QTest::addColumn<QString>("productCols");
        QTest::addColumn<QString>("stockRows");
        QTest::addColumn<QString>("costRows");
        // The cost row that save() inserts beforehand, as costs() shows it. The four zeros are
        // columns which that insert does not name, so they hold the table's defaults.
        const QString old = QStringLiteral("*,old,0,0,0,0,5,5,1,1,1,1");
        // The opening stock row starts at 0, takes in 12 and ends at 12. The opening cost row has
        // 0 for the old and purchased values and the card's own figures as the new ones.
        QTest::newRow("stock kept, prices")
            << false << false << "001,น้ำดื่ม,ขวด,1250.5,20,19,18,17.5,12,2,50,A-1,-1,0,885000,0,0"
            << "*,เริ่มต้นใช้งาน,0,12,0,12" << "*,เริ่มต้นใช้งาน,0,0,0,0,12,1250.5,20,19,18,17.5";
        // Without prices the cost history still gets its opening row, with quantity 12 and zeros
        // for cost and prices.
        QTest::newRow("stock kept, no price")
            << false << true << "001,น้ำดื่ม,ขวด,0,0,0,0,0,12,2,50,A-1,-1,0,885000,0,1"
            << "*,เริ่มต้นใช้งาน,0,12,0,12" << "*,เริ่มต้นใช้งาน,0,0,0,0,12,0,0,0,0,0";
        QTest::newRow("no stock keeping") << true << false
                                          << "001,น้ำดื่ม,ขวด,1250.5,20,19,18,17.5,0,0,0,A-1,-1,0,885000,1,0" << ""
                                          << old;
        QTest::newRow("no stock keeping, no price") << true << true
                                                    << "001,น้ำดื่ม,ขวด,0,0,0,0,0,0,0,0,A-1,-1,0,885000,1,1" << ""
                                                    << old;
    }
    // Plants left-over history rows under the code, saves a prepared card, then compares the
    // product row and both histories with the data row. The planted rows are what tells replacing
    // from adding and from leaving alone.
    void save()
    {
        QFETCH(bool, noCut);
        QFETCH(bool, noPrice);
        QFETCH(QString, productCols);
        QFETCH(QString, stockRows);
        QFETCH(QString, costRows);
        // Rows that a product of this code once had.
        db_->exec(QStringLiteral("INSERT INTO stockcard (code, docno, docdesc, amountin, amountnext) VALUES ('P1', '*', 'old', 5, 5)"));
        db_->exec(QStringLiteral("INSERT INTO costhistory (code, docno, docdesc, qty_new, cost_new, price, price2, price3, price4) "
                                 "VALUES ('P1', '*', 'old', 5, 5, 1, 1, 1, 1)"));
        ProductValues v = product(QStringLiteral("P1"));
        v.noCut = noCut;
        v.noPrice = noPrice;
        // The zeros for noCut and noPrice come from prepared(), which is why the card passes
        // through it before it is saved.
        store_->save(ProductStore::prepared(v));
        QCOMPARE(productRow(QStringLiteral("P1")), productCols);
        QCOMPARE(stock(QStringLiteral("P1")), stockRows);
        QCOMPARE(costs(QStringLiteral("P1")), costRows);
        // Without stock keeping the stock card is empty, so there is no new row whose stamps could
        // be read.
        if (!noCut) {
            const auto row = db_->queryOne(QStringLiteral("SELECT * FROM stockcard WHERE code = 'P1'"));
            QCOMPARE(row->text("tdate"), QStringLiteral("05/03/2024"));
            // The twin of tdate with the year first, which sorts by date as plain text, as
            // 05/03/2024 would not.
            QCOMPARE(row->text("tdateformat"), QStringLiteral("20240305"));
            QCOMPARE(row->text("tdatetime"), QStringLiteral("05/03/2024 14:07:09"));
            QCOMPARE(row->text("usercode"), QStringLiteral("U01"));
            const auto cost = db_->queryOne(QStringLiteral("SELECT * FROM costhistory WHERE code = 'P1'"));
            QCOMPARE(cost->text("tdatetime"), QStringLiteral("05/03/2024 14:07:09"));
            QCOMPARE(cost->text("usercode"), QStringLiteral("U01"));
        }
        // The columns the card never writes keep their defaults.
        const auto p = db_->queryOne(QStringLiteral("SELECT * FROM product WHERE Code = 'P1'"));
        QCOMPARE(p->text("Last_Sale"), QStringLiteral("-"));
        QCOMPARE(p->text("RelationCode"), QStringLiteral("-"));
    }

    // Another terminal saved the code first: nothing of ours is written.
    void saveOfAnExistingCodeWritesNothing()
    {
        store_->save(product(QStringLiteral("P1"), QStringLiteral("5")));
        const QString before = stock(QStringLiteral("P1")) + costs(QStringLiteral("P1"));
        try {
            // The lower-case p1 must count as the same code as P1. The quantity differs from the
            // first save, so history rows replaced by this attempt would show in the comparison
            // below.
            store_->save(product(QStringLiteral("p1"), QStringLiteral("7")));
            // QFAIL does not throw; it records the failure and returns from the test, so the
            // handler below cannot swallow it.
            QFAIL("no error");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Duplicate);
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM product")), 1);
        // A save normally replaces the history rows of its code, so equal texts show that the
        // refused one did not touch those of the existing product.
        QCOMPARE(stock(QStringLiteral("P1")) + costs(QStringLiteral("P1")), before);
    }

    // A statement that fails halfway takes back the statements before it.
    void saveIsOneTransaction()
    {
        // The cost history holds no more than eight digits before the point.
        ProductValues v = product(QStringLiteral("P1"), QStringLiteral("123456789"));
        // Nine digits fit the product and stock-card columns but not qty_new in the cost history,
        // so the error comes only after earlier writes. That it names qty_new proves the failure
        // happened at that late point.
        try {
            store_->save(v);
            QFAIL("no error");
        } catch (const DbError& e) {
            // The product and stock-card rows were written before this.
            QVERIFY2(e.detail().contains(QLatin1String("qty_new")), qPrintable(e.detail()));
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM product")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stockcard")), 0);
        // The connection is shared, so a transaction left open here would take in the statements
        // of the tests that follow.
        QVERIFY(!db_->inTransaction());
    }

    // The emoji has no place in the Thai character set of the tables. The save must end in an
    // error of its own kind, and leave no row, rather than store a damaged name.
    void textOutsideTheThaiCharacterSet()
    {
        ProductValues v = product(QStringLiteral("P1"));
        v.name = QStringLiteral("ขนม 🍪");
        try {
            store_->save(v);
            QFAIL("no error");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::TextNotStorable);
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM product")) + count(QStringLiteral("SELECT COUNT(*) FROM stockcard")), 0);
    }

    // Which columns and rows an update writes, by what the card loaded.
    void update_data()
    {
        // The baseline is the quantity and cost that the card showed when it was loaded. An update
        // compares the card with it to tell what the user changed from what merely went stale on
        // the screen.
        QTest::addColumn<bool>("noCut");
        QTest::addColumn<bool>("baseline");
        QTest::addColumn<QString>("baselineCode");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("stored"); // UCost, Qty afterwards
        QTest::addColumn<QString>("newStockRows");
        // An update that keeps stock adds a cost row even when quantity and cost are unchanged.
        // Its old and purchased cells are 0, and its new cells hold what is stored afterwards,
        // such as the quantity 10 left by the other terminal.
        QTest::addColumn<QString>("newCostRows");
        // Stored: Qty 12, UCost 1250.5; another terminal has since sold 2.
        QTest::newRow("nothing changed") << false << true << "P1" << "12" << "1250.5" << "1250.5,10" << ""
                                         << "*,ปรับปรุงข้อมูล,0,0,0,0,10,1250.5,21,19,18,17.5";
        // The card's 30 differs from the loaded 12, so it overwrites the stored 10, and the stock
        // card gets a new opening row from 0 to 30.
        QTest::newRow("quantity changed") << false << true << "P1" << "30" << "1250.5" << "1250.5,30"
                                          << "*,เริ่มต้นใช้งานจากการปรับปรุงยอด,0,30,0,30"
                                          << "*,ปรับปรุงข้อมูล,0,0,0,0,30,1250.5,21,19,18,17.5";
        // Cost and quantity are judged separately: 99 is written as the cost while the sold-down
        // quantity of 10 stays, and the stock card gets no row.
        QTest::newRow("cost changed") << false << true << "P1" << "12" << "99" << "99,10" << ""
                                      << "*,ปรับปรุงข้อมูล,0,0,0,0,10,99,21,19,18,17.5";
        // The same values in another spelling are no change: 12.00 and 1,250.50 match the loaded
        // 12 and 1250.5.
        QTest::newRow("quantity typed as shown") << false << true << "P1" << "12.00" << "1,250.50" << "1250.5,10" << ""
                                                 << "*,ปรับปรุงข้อมูล,0,0,0,0,10,1250.5,21,19,18,17.5";
        // With nothing to compare against, the card's quantity counts as entered, so 12 replaces
        // the stored 10 and a stock row is added.
        QTest::newRow("no baseline: the card's values") << false << false << "" << "12" << "1250.5" << "1250.5,12"
                                                        << "*,เริ่มต้นใช้งานจากการปรับปรุงยอด,0,12,0,12"
                                                        << "*,ปรับปรุงข้อมูล,0,0,0,0,12,1250.5,21,19,18,17.5";
        // A baseline loaded for P2 says nothing about P1, so it is ignored and the result is the
        // same as with no baseline.
        QTest::newRow("baseline of another product") << false << true << "P2" << "12" << "1250.5" << "1250.5,12"
                                                     << "*,เริ่มต้นใช้งานจากการปรับปรุงยอด,0,12,0,12"
                                                     << "*,ปรับปรุงข้อมูล,0,0,0,0,12,1250.5,21,19,18,17.5";
        // The two dashes are fillers: update() returns before it reads the row texts when noCut is
        // set.
        QTest::newRow("no stock keeping") << true << true << "P1" << "0" << "1250.5" << "1250.5,0" << "-" << "-";
    }
    // Saves P1, lets its stored quantity drift away from the loaded one, updates it with the data
    // row's card and baseline, and compares the product row and what was added to each history.
    void update()
    {
        QFETCH(bool, noCut);
        QFETCH(bool, baseline);
        QFETCH(QString, baselineCode);
        QFETCH(QString, qty);
        QFETCH(QString, cost);
        QFETCH(QString, stored);
        QFETCH(QString, newStockRows);
        QFETCH(QString, newCostRows);
        store_->save(product(QStringLiteral("P1")));
        // Stands in for the sale at another terminal: the stored quantity falls from 12 to 10
        // while the baseline below still says 12.
        db_->exec(QStringLiteral("UPDATE product SET Qty = Qty - 2 WHERE Code = 'P1'"));
        const QString stockBefore = stock(QStringLiteral("P1"));
        const QString costBefore = costs(QStringLiteral("P1"));
        ProductValues v = product(QStringLiteral("P1"), qty, cost);
        v.name = QStringLiteral("น้ำดื่มใหม่");
        // Name and first price change in each data row, which shows that these are written
        // whatever the baseline says about quantity and cost.
        v.prices[0] = QStringLiteral("21");
        v.noCut = noCut;
        std::optional<LoadedStock> loaded;
        if (baseline)
            loaded = LoadedStock{baselineCode, QStringLiteral("12"), QStringLiteral("1250.5")};
        const auto out = store_->update(ProductStore::prepared(v), loaded);
        QCOMPARE(out.result, ProductStore::UpdateResult::Updated);
        QCOMPARE(out.code, QStringLiteral("P1"));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT Name FROM product WHERE Code = 'P1'")).toString(), v.name);
        const auto row = db_->queryOne(QStringLiteral("SELECT UCost, Qty, Price FROM product WHERE Code = 'P1'"));
        QCOMPARE(QStringLiteral("%1,%2").arg(row->number("UCost")).arg(row->number("Qty")), stored);
        QCOMPARE(row->number("Price"), 21.0);
        // Turning stock keeping off by an update empties both histories. That differs from saving
        // a new product without stock keeping, which leaves old cost rows in place.
        if (noCut) {
            QCOMPARE(stock(QStringLiteral("P1")), QString());
            QCOMPARE(costs(QStringLiteral("P1")), QString());
            return;
        }
        // Builds the expected history from the text before the update and the new rows. With no
        // new rows the text must be unchanged; otherwise a vertical bar separates them, as in the
        // joined text of stock() and costs().
        const auto appended = [](const QString& before, const QString& rows) {
            return rows.isEmpty() ? before : before + QLatin1Char('|') + rows;
        };
        QCOMPARE(stock(QStringLiteral("P1")), appended(stockBefore, newStockRows));
        QCOMPARE(costs(QStringLiteral("P1")), appended(costBefore, newCostRows));
    }

    // The stock row is planted without a product. An update must find that the product is missing
    // before it touches the histories, so the row stays and no cost row appears.
    void updateOfACodeThatIsGone()
    {
        db_->exec(QStringLiteral("INSERT INTO stockcard (code, docno) VALUES ('P9', '*')"));
        const auto out = store_->update(product(QStringLiteral("P9")), std::nullopt);
        QCOMPARE(out.result, ProductStore::UpdateResult::NotFound);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM product")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stockcard")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM costhistory")), 0);
        ProductValues gone = product(QStringLiteral("P9"));
        // With noCut an update would normally empty the histories, so this second call checks that
        // a missing product stops the deletion as well.
        gone.noCut = true;
        store_->update(gone, std::nullopt);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stockcard")), 1);
    }

    // Without a baseline the nine-digit quantity is taken as entered and fails at the cost
    // history. Name, quantity and the single stock row must then be those of the first save.
    void updateIsOneTransaction()
    {
        store_->save(product(QStringLiteral("P1")));
        ProductValues v = product(QStringLiteral("P1"), QStringLiteral("123456789"));
        v.name = QStringLiteral("ชื่อใหม่");
        QVERIFY_THROWS_EXCEPTION(DbError, store_->update(v, std::nullopt));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT Name FROM product")).toString(), QStringLiteral("น้ำดื่ม"));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT Qty FROM product")).toDouble(), 12.0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stockcard")), 1);
    }

    // The stored code names the history rows, however the box spells it.
    void updateUsesTheStoredCode()
    {
        store_->save(product(QStringLiteral("AB1")));
        store_->update(product(QStringLiteral("ab1"), QStringLiteral("3")), std::nullopt);
        // BINARY compares byte by byte, so rows written under ab1 would not be counted. The two
        // rows are one from the save and one from the update; the missing baseline is what makes
        // the update add a stock row.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stockcard WHERE BINARY code = 'AB1'")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM costhistory WHERE BINARY code = 'AB1'")), 2);
    }

    // Each of these four tables alone is enough to hold a product back, so each gets its own data
    // row.
    void removeRefusedWhileInUse_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("purchase") << "purchase";
        QTest::newRow("purchase return") << "purchaseback";
        QTest::newRow("sale") << "sales";
        QTest::newRow("sales return") << "salesreturn";
    }
    void removeRefusedWhileInUse()
    {
        QFETCH(QString, table);
        store_->save(product(QStringLiteral("P1")));
        // The table name is put into the text because a bound parameter can stand for a value but
        // not for a name.
        db_->exec(QStringLiteral("INSERT INTO %1 (productCode, DocNo) VALUES ('P1', 'D1')").arg(table));
        QVERIFY(store_->inUse(QStringLiteral("P1")));
        // removeProduct() makes the use check itself; a caller need not ask inUse() first. A
        // refusal leaves the product and both histories as they were.
        QCOMPARE(store_->removeProduct(QStringLiteral("P1")), CardStore::Removal::InUse);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM product")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stockcard")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM costhistory")), 1);
    }

    // Quotations and vendor prices do not hold a product back and keep their rows.
    void removeTakesTheHistories()
    {
        store_->save(product(QStringLiteral("P1")));
        // A second product shows that the deletion is limited to the given code.
        store_->save(product(QStringLiteral("P2")));
        db_->exec(QStringLiteral("INSERT INTO cuscosthistory (CusCode, productCode, Price) VALUES ('C1', 'P1', 5)"));
        db_->exec(QStringLiteral("INSERT INTO vndcosthistory (venderCode, productCode, Price) VALUES ('V1', 'P1', 4)"));
        QVERIFY(!store_->inUse(QStringLiteral("P1")));
        QCOMPARE(store_->removeProduct(QStringLiteral("P1")), CardStore::Removal::Deleted);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM product")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stockcard WHERE code = 'P1'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM costhistory WHERE code = 'P1'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stockcard WHERE code = 'P2'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM cuscosthistory")) + count(QStringLiteral("SELECT COUNT(*) FROM vndcosthistory")), 2);
    }

    void removeIsOneTransaction()
    {
        store_->save(product(QStringLiteral("P1")));
        // With the table renamed, the removal fails when it reaches the cost history, which gives
        // an error partway without changing the store.
        db_->exec(QStringLiteral("RENAME TABLE costhistory TO costhistory_away"));
        QVERIFY_THROWS_EXCEPTION(DbError, store_->removeProduct(QStringLiteral("P1")));
        // The later tests need the table back. RENAME TABLE also commits an open transaction, so
        // deletions that had not been rolled back would become permanent here and show in the
        // counts below.
        db_->exec(QStringLiteral("RENAME TABLE costhistory_away TO costhistory"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM product")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stockcard")), 1);
    }

    // Only codes of exactly the width count, and a code in use is never offered.
    void proposal_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("proposal");
        QTest::newRow("empty table") << QStringList{} << "000001";
        // The highest six-character code is 000123, so 000124 follows. The five-character 12345 is
        // larger as a number but does not count.
        QTest::newRow("other lengths ignored") << QStringList{"000122", "000123", "12345"} << "000124";
        QTest::newRow("no code of the width") << QStringList{"12345", "1234567"} << "000001";
        // A00001 sorts above the digits and has no number to raise, so the search starts again at
        // 000001, which is free here.
        QTest::newRow("highest begins with a letter") << QStringList{"A00001", "000005"} << "000001";
        // The same restart at 000001, but 000001 and 000002 are taken, so the proposal moves on to
        // 000003.
        QTest::newRow("past a letter code, 000001 in use") << QStringList{"A00001", "000001", "000002"} << "000003";
        // The proposal may outgrow the width: one more than 999999 has seven digits and is not cut
        // or wrapped.
        QTest::newRow("after 999999") << QStringList{"999999"} << "1000000";
        // The seven-digit code does not count as the highest, but it is still checked for use, so
        // the proposal steps over it.
        QTest::newRow("1000000 saved already") << QStringList{"999999", "1000000"} << "1000001";
    }
    void proposal()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, proposal);
        // The codes go straight into the table, since the proposal depends on nothing but the
        // product rows.
        for (const QString& c : codes)
            db_->exec(QStringLiteral("INSERT INTO product (Code, Name) VALUES (?, 'x')"), {c});
        QCOMPARE(store_->proposeCode(6), proposal);
    }

    void lookUps()
    {
        store_->save(product(QStringLiteral("P1")));
        ProductValues dash = product(QStringLiteral("P2"));
        // A dash is what prepared() stores for an empty PLU, so many products can share it.
        // Looking it up must find nothing, and the same holds for the empty PLU of the third
        // product below.
        dash.plu = QStringLiteral("-");
        store_->save(dash);
        db_->exec(QStringLiteral("INSERT INTO product (Code, Name, Plu) VALUES ('P3', 'x', '')"));
        db_->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', 'เครื่องดื่ม')"));
        QCOMPARE(store_->codeByPlu(QStringLiteral("885000")).value_or(QString()), QStringLiteral("P1"));
        QVERIFY(!store_->codeByPlu(QStringLiteral("-")));
        QVERIFY(!store_->codeByPlu(QString()));
        // Only the whole PLU matches; the beginning of 885000 is not enough.
        QVERIFY(!store_->codeByPlu(QStringLiteral("885")));
        QCOMPARE(store_->groupName(QStringLiteral("001")).value_or(QString()), QStringLiteral("เครื่องดื่ม"));
        QVERIFY(!store_->groupName(QStringLiteral("002")));
    }

    void costHistoryRows()
    {
        store_->save(product(QStringLiteral("P1")));
        // This row is one day later than the opening row and is also inserted later. It must come
        // out first, because the list shows the newest row at the top.
        db_->exec(QStringLiteral("INSERT INTO costhistory (code, tdatetime, docno, docdesc, qty_old, cost_old, qty_purc, "
                                 "cost_purc, qty_new, cost_new, price, price2, price3, price4) VALUES "
                                 "('P1', '06/03/2024 09:00:00', 'B0001', 'ซื้อ', 12, 1250.5, 1234.5, 1234.5, 1246.5, "
                                 "1234.66, 20, 19, 18, 17.5)"));
        CostHistoryStore history(*db_);
        const auto rows = history.rows(QStringLiteral("P1"));
        QCOMPARE(rows.size(), size_t(2));
        // Costs and prices are shown with grouping and two decimals, quantities without either:
        // the same stored 1234.5 reads 1234.5 as a quantity and 1,234.50 as a cost.
        QCOMPARE(rows.at(0), (QStringList{"06/03/2024 09:00:00", "B0001", "ซื้อ", "12", "1,250.50", "1234.5", "1,234.50",
                                          "1246.5", "1,234.66", "20.00", "19.00", "18.00", "17.50"}));
        QCOMPARE(rows.at(1), (QStringList{"05/03/2024 14:07:09", "*", "เริ่มต้นใช้งาน", "0", "0.00", "0", "0.00", "12",
                                          "1,250.50", "20.00", "19.00", "18.00", "17.50"}));
        QVERIFY(history.rows(QStringLiteral("P2")).empty());
        // One header for each of the thirteen cells in the rows above; a column added to one needs
        // its partner in the other.
        QCOMPARE(CostHistoryStore::headers().size(), 13);
    }
};

// The tests need an event-loop application but no window system. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestProductStore)
#include "tst_productstore.moc"
