/*
 * Runs SchemaUpgrade against real databases and checks the resulting tables, the list of changes
 * it returns and the messages it shows. initTestCase() upgrades one old base, and the tests that
 * only inspect the result share that connection, change list and messenger. Tests that need
 * another starting state build their own database, prepare it, and then run an Upgrader on it.
 * Running again must return an empty list, which is how the tests prove that an upgrade, whole or
 * resumed, is complete. The last tests cover the server lock that keeps two upgrades apart, and a
 * failure midway.
 */
#include "core/SchemaUpgrade.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <array>
#include <thread>

using namespace qv;
using qv::test::ScriptedMessenger;
using qv::test::TestDatabase;

namespace {

// Expected again as the title of both seeding messages.
const QString kTitle = QStringLiteral("QuorvaneDemo");
// Expected again in usercode of every opening row.
const QString kAdmin = QStringLiteral("QEMBR");

// A database of an older release: base tables and some rows.
std::unique_ptr<TestDatabase> oldBase()
{
    // The caller owns the database and opens its connections from it, after any further SQL it
    // wants loaded.
    auto tdb = std::make_unique<TestDatabase>();
    tdb->loadFile(QStringLiteral("tests/core/fixtures/upgrade_old.sql"));
    return tdb;
}

// Bundles what one upgrade needs, with the clock held still so that dates can be compared exactly:
// the opening rows must read 05/03/2024, 20240305 and 05/03/2024 14:07:09.
struct Upgrader {
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    DateText dates;
    // A member rather than a local of run(), so a test can still read the messages when the run is
    // over.
    ScriptedMessenger messenger;

    QStringList run(Db& db, int lockTimeout = SchemaUpgrade::kDefaultLockTimeout)
    {
        SchemaUpgrade upgrade(db, messenger, kTitle, kAdmin, clock, dates);
        upgrade.setLockTimeout(lockTimeout);
        return upgrade.run();
    }
};

// The rows of `columns` from `from`, in `order`, as "a,b|c,d": joined on the
// server, so long Thai texts arrive whole.
QString joined(Db& db, const QString& columns, const QString& from, const QString& order)
{
    // `from` ends the statement, so it may carry its own WHERE clause. The three texts are put in
    // by one arg() call, which leaves any percent mark inside them alone. CONCAT_WS skips NULLs: a
    // NULL column shortens its row by one field instead of showing as empty, so the comparison
    // still fails.
    return db.scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(',', %1) ORDER BY %3 SEPARATOR '|') FROM %2")
                         .arg(columns, from, order))
        .toString();
}

bool hasColumn(Db& db, const QString& table, const QString& column)
{
    // Table and column are bound as values here, which works because they are compared with
    // catalogue data and not used as identifiers.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                    "AND TABLE_NAME = ? AND COLUMN_NAME = ?"),
                     {table, column})
               .toInt()
        == 1;
}

} // namespace

// Qt Test runs the slots in the order they are declared, but the tests on the shared base don't
// depend on it: none of them is meant to change that base. A new test that alters tables or rows
// should take its own oldBase().
class TestSchemaUpgrade : public QObject {
    Q_OBJECT

    // One old base, upgraded once, for the checks of what the upgrade brings.
    std::unique_ptr<TestDatabase> upgraded_;
    // Declared after upgraded_, so it is destroyed first and the connection goes before the
    // database it came from.
    std::unique_ptr<Db> db_;
    // Kept after its run because bothSeedingMessagesAreShown() reads its messenger.
    Upgrader first_;
    // The full list of changes for an untouched old base; twoUpgradesAtOnceBothSucceed() compares
    // against it too, order included.
    QStringList firstChanges_;

private slots:
    void initTestCase()
    {
        // Called once before the first test, so the slow upgrade isn't repeated for each data row.
        upgraded_ = oldBase();
        db_ = upgraded_->open();
        firstChanges_ = first_.run(*db_);
    }

    void everyColumnIsAdded_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // The spelling matters: the names are also looked up in the change list, where the match
        // is case-sensitive.
        const QList<QPair<const char*, QStringList>> columns = {
            {"product", {"price2", "price3", "price4", "binlocation", "plu", "last_purchase",
                         "last_purchase_format", "last_sale", "last_sale_format", "last_sendback",
                         "last_sendback_format", "last_return", "last_return_format", "nocut", "noprice"}},
            {"customer", {"price", "creditlimit", "retail", "wholesale", "days", "defaultpos"}},
            {"sales", {"binlocation", "cutflg", "cashregister", "regdate", "reguser", "retail",
                       "wholesale", "pa", "pb", "pc", "pd", "delivery"}},
            {"salesreturn", {"cashregister", "regdate", "reguser"}},
            {"paidcustomer", {"cashregister", "regdate", "reguser"}},
            {"digitset", {"billcash", "billcredit", "stockcontrol", "clientmac", "clientname",
                          "realshow", "realprint", "autoswitch", "poscredit"}},
            {"salesummary", {"firstprint", "lastprint"}},
        };
        // Each pair becomes one data row with a tag such as "product.price2", so a failure names
        // the missing column.
        for (const auto& [table, names] : columns)
            for (const QString& c : names)
                QTest::addRow("%s.%s", table, qPrintable(c)) << QString::fromLatin1(table) << c;
    }
    void everyColumnIsAdded()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QVERIFY(hasColumn(*db_, table, column));
        // The table alone isn't enough: a column the fixture already had would pass the check
        // above, but would not be reported as added.
        QVERIFY(firstChanges_.contains(QStringLiteral("add ") + table + QLatin1Char('.') + column));
    }

    void scannedCodesAreIndexed()
    {
        // SEQ_IN_INDEX = 1 asks for plu as the leading column, since an index can't serve a lookup
        // by a later column alone. Exactly 1 also rules out a second index starting with plu.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE "
                                            "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'product' AND "
                                            "COLUMN_NAME = 'plu' AND SEQ_IN_INDEX = 1")).toInt(),
                 1);
        QVERIFY(firstChanges_.contains(QStringLiteral("index product.plu")));
    }

    void stockCardRangesAreIndexed()
    {
        // The order is part of the check: with code first and the date second, one product's date
        // range is a single stretch of the index.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM "
                                            "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
                                            "TABLE_NAME = 'stockcard' AND INDEX_NAME = 'ix_stockcard_code_date'"))
                     .toString(),
                 QStringLiteral("code,tdateformat"));
        QVERIFY(firstChanges_.contains(QStringLiteral("index stockcard.code,tdateformat")));
    }

    // The reports' statements name these indexes: an older base without them
    // gets them under those names, with their columns.
    void salesRangesAreIndexedByName()
    {
        // Needs its own base because it drops keys that the shared one must keep.
        auto tdb = oldBase();
        auto db = tdb->open();
        // The fixture has these keys, so they are removed to imitate a base that lacks them.
        db->exec(QStringLiteral("ALTER TABLE sales DROP KEY ix_sales_tdateformat, DROP KEY ix_sales_customer_date"));
        db->exec(QStringLiteral("ALTER TABLE salesummary DROP KEY ix_salesummary_tdateformat"));
        Upgrader upgrader;
        const QStringList changes = upgrader.run(*db);
        const QString keyColumns = QStringLiteral(
            "SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) FROM information_schema.STATISTICS WHERE "
            "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' AND INDEX_NAME = '%2'");
        const QList<std::array<const char*, 3>> wanted{
            {"sales", "ix_sales_tdateformat", "TDateFormat"},
            {"sales", "ix_sales_customer_date", "customerCode,TDateFormat,productCode,Qty,NetAmount"},
            {"salesummary", "ix_salesummary_tdateformat", "TDateFormat"}};
        for (const auto& [table, name, columns] : wanted) {
            QCOMPARE(db->scalar(keyColumns.arg(QLatin1String(table), QLatin1String(name))).toString(),
                     QString::fromLatin1(columns));
            // These entries carry the index name, as in "index sales ix_sales_tdateformat", while
            // others list table and columns, as in "index product.plu".
            QVERIFY(changes.contains(QStringLiteral("index %1 %2").arg(QLatin1String(table), QLatin1String(name))));
            // The base schema has them already.
            QVERIFY(!firstChanges_.contains(QStringLiteral("index %1 %2").arg(QLatin1String(table), QLatin1String(name))));
        }
    }

    void columnsSitWhereTheyBelong()
    {
        // Read in ORDINAL_POSITION order, the names form one bar-separated text, so finding
        // "MaxQty|binlocation" in it proves that the two columns are direct neighbours.
        const QString columns = QStringLiteral("information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1'");
        const QString product = joined(*db_, QStringLiteral("COLUMN_NAME"), columns.arg(QStringLiteral("product")),
                                       QStringLiteral("ORDINAL_POSITION"));
        QVERIFY2(product.contains(QStringLiteral("Price|price2|price3|price4|Qty")), qPrintable(product));
        QVERIFY2(product.contains(QStringLiteral("MaxQty|binlocation")), qPrintable(product));
        const QString settings = joined(*db_, QStringLiteral("COLUMN_NAME"), columns.arg(QStringLiteral("digitset")),
                                        QStringLiteral("ORDINAL_POSITION"));
        QVERIFY2(settings.contains(QStringLiteral("ClientIP|clientmac|clientname|GroupCode")), qPrintable(settings));
    }

    void newTablesAreTransactionalTis620()
    {
        // The collation is compared in full, because a new table would otherwise take the database
        // default, whatever that is.
        QCOMPARE(joined(*db_, QStringLiteral("TABLE_NAME, ENGINE, TABLE_COLLATION"),
                        QStringLiteral("information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                                       "TABLE_NAME IN ('cashregister', 'stockcard', 'costhistory')"),
                        QStringLiteral("TABLE_NAME")),
                 QStringLiteral("cashregister,InnoDB,tis620_thai_ci|costhistory,InnoDB,tis620_thai_ci|"
                                "stockcard,InnoDB,tis620_thai_ci"));
        // No staging table is left behind.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                            "TABLE_SCHEMA = DATABASE() AND TABLE_NAME LIKE 'qv\\_upgrade\\_%'")).toInt(),
                 0);
    }

    void levelPricesAreCopiedOnce()
    {
        // Product A100 costs 5.00, so levels 2 to 4 each become 5. The bar in C|310 belongs to the
        // code itself, so the expected text has two bars but only two rows.
        QCOMPARE(joined(*db_, QStringLiteral("Code, Price, Price2, Price3, Price4"),
                        QStringLiteral("product WHERE Code IN ('A100', 'C|310')"), QStringLiteral("Code")),
                 QStringLiteral("A100,5.00,5,5,5|C|310,12.50,12.5,12.5,12.5"));
        QVERIFY(firstChanges_.contains(QStringLiteral("fill product.price4")));
    }

    void oldRowsGetTheDefaults()
    {
        QCOMPARE(joined(*db_, QStringLiteral("Price, CreditLimit, Retail, WholeSale, Days, DefaultPos"),
                        QStringLiteral("customer"), QStringLiteral("Code")),
                 QStringLiteral("A,0.00,1,0,0,0"));
        // Only the shop row, whose ClientIP is localhost, is given localhost and SERVER. The row
        // for P01 keeps a dash in both columns, so a terminal is not mistaken for the server.
        QCOMPARE(joined(*db_, QStringLiteral("ClientPos, ClientMac, ClientName, BillCash, BillCredit, StockControl, "
                                             "RealShow, RealPrint, AutoSwitch, PosCredit"),
                        QStringLiteral("digitset"), QStringLiteral("id")),
                 QStringLiteral("-,localhost,SERVER,ใบเสร็จรับเงิน,ใบส่งของชั่วคราว,0,0,0,0,0|"
                                "P01,-,-,ใบเสร็จรับเงิน,ใบส่งของชั่วคราว,0,0,0,0,0"));
        QCOMPARE(joined(*db_, QStringLiteral("BinLocation, Plu, NoCut, NoPrice, Last_Sale, Last_Sale_Format"),
                        QStringLiteral("product WHERE Code = 'A100'"), QStringLiteral("Code")),
                 QStringLiteral("-,-,0,0,-,-"));
        QCOMPARE(joined(*db_, QStringLiteral("CashRegister, RegDate, reguser, Retail, WholeSale, PA, Delivery, BinLocation, cutflg"),
                        QStringLiteral("sales"), QStringLiteral("id")),
                 QStringLiteral("-,-,-,1,0,0,0,-,0"));
    }

    void openingRowsArePerProductInCodeOrder_data()
    {
        QTest::addColumn<QString>("table");
        // A piece of SQL pasted into the join below, where t is the seeded row and p its product.
        QTest::addColumn<QString>("amounts"); // what each row holds of its product
        // The stock on hand is booked as one receipt: from 0, Qty in, nothing out, Qty left.
        QTest::newRow("stockcard") << "stockcard"
                                   << "t.amountbeg = 0 AND t.amountin = p.Qty AND t.amountout = 0 AND t.amountnext = p.Qty";
        // The level prices are compared with the product's, so they must be filled before this
        // table is seeded.
        QTest::newRow("costhistory") << "costhistory"
                                     << "t.qty_new = p.Qty AND t.cost_new = p.UCost AND t.price = p.Price AND "
                                        "t.price2 = p.Price2 AND t.price3 = p.Price3 AND t.price4 = p.Price4 AND "
                                        "t.qty_old = 0 AND t.cost_old = 0 AND t.qty_purc = 0 AND t.cost_purc = 0";
    }
    void openingRowsArePerProductInCodeOrder()
    {
        QFETCH(QString, table);
        QFETCH(QString, amounts);
        // One row per product, in code order; codes with a backslash, a bar or Thai letters keep theirs.
        const QString codes = joined(*db_, QStringLiteral("Code"), QStringLiteral("product"), QStringLiteral("Code"));
        QCOMPARE(codes, QStringLiteral("A100|B200|C\\300|C|310|กข01"));
        // Sorting by id shows the order of insertion. Equality with the code list rules out
        // missing, doubled and misplaced rows in one comparison.
        QCOMPARE(joined(*db_, QStringLiteral("code"), table, QStringLiteral("id")), codes);
        // BINARY compares the codes byte by byte, so the collation can't pair two codes it merely
        // regards as equal. The table name and the condition are put into the text, and the values
        // are bound.
        const int matching = db_->scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 t JOIN product p ON BINARY p.Code = BINARY t.code "
                           "WHERE t.tdate = ? AND t.tdateformat = ? AND t.tdatetime = ? AND t.docno = '*' "
                           "AND t.docdesc = ? AND t.usercode = ? AND %2").arg(table, amounts),
            {QStringLiteral("05/03/2024"), QStringLiteral("20240305"), QStringLiteral("05/03/2024 14:07:09"),
             QStringLiteral("เริ่มต้นใช้งาน"), kAdmin}).toInt();
        // One match for each of the five codes listed above; a row with any wrong amount, date or
        // user drops out of the count.
        QCOMPARE(matching, 5);
    }

    void bothSeedingMessagesAreShown()
    {
        // The order counts: the stock card message comes first, then the one for the cost history.
        QCOMPARE(first_.messenger.shown.size(), 2);
        QCOMPARE(first_.messenger.shown.at(0).kind, QStringLiteral("inform"));
        QCOMPARE(first_.messenger.shown.at(0).title, kTitle);
        QCOMPARE(first_.messenger.shown.at(0).text, SchemaUpgrade::stockCardMessage());
        QCOMPARE(first_.messenger.shown.at(1).title, kTitle);
        QCOMPARE(first_.messenger.shown.at(1).text, SchemaUpgrade::costHistoryMessage());
    }

    void menuCatalogueIsBroughtUpToDate()
    {
        // One comparison covers four edits: 02.02.01 is added, 02.03 gets a new caption, 03.17 to
        // 03.21 are filled in, and 04.01 to 04.03 are gone.
        QCOMPARE(joined(*db_, QStringLiteral("Code, Name, Major"), QStringLiteral("menudesc"), QStringLiteral("Code")),
                 QStringLiteral("02,รายการประจำวัน,1|02.02.01,รายการขายสินค้า-POS,0|02.03,รายการขายสินค้า-BACK OFFICE,0|"
                                "03,รายงาน,1|03.16,รายงานยอดคงเหลือสินค้า-แยกกลุ่มสินค้า,0|"
                                "03.17,รายงานรายชื่อลูกค้า,0|03.18,รายงานรายชื่อผู้จำหน่าย,0|03.19,รายงานรับคืนสินค้า,0|"
                                "03.20,รายงานสินค้าไม่เคลื่อนไหว,0|03.21,รายงานสินค้าถึงจุดสั่งซื้อ,0|"
                                "04,อรรถประโยชน์,1|04.04,สอบถามราคาสินค้า,0"));
        // The rights on the retired items go with them; the others stay.
        QCOMPARE(joined(*db_, QStringLiteral("MenuCode, AllowFlg"), QStringLiteral("userauthorize"), QStringLiteral("MenuCode")),
                 QStringLiteral("02.03,1|04.04,1"));
    }

    void secondRunChangesNothing()
    {
        // The row counts would grow if seeding or the menu additions were repeated, and the sum
        // would move if a level price changed.
        const QString counts = QStringLiteral(
            "SELECT CONCAT_WS(',', (SELECT COUNT(*) FROM stockcard), (SELECT COUNT(*) FROM costhistory), "
            "(SELECT COUNT(*) FROM menudesc), (SELECT SUM(Price2 + Price3 + Price4) FROM product))");
        const QString before = db_->scalar(counts).toString();
        Upgrader again;
        QCOMPARE(again.run(*db_), QStringList());
        // The messages belong to the seeding, so a run with nothing to seed must stay silent.
        QVERIFY(again.messenger.shown.isEmpty());
        QCOMPARE(db_->scalar(counts).toString(), before);
    }

    void demoShopIsCompletedWithoutTouchingItsPrices()
    {
        TestDatabase tdb;
        tdb.loadDemo();
        auto db = tdb.open();
        // Read before the run, because the demo data brings its own level prices and the upgrade
        // must not overwrite them with Price.
        const QString prices = joined(*db, QStringLiteral("Price2, Price3, Price4"), QStringLiteral("product"), QStringLiteral("Code"));
        Upgrader u;
        const QStringList changes = u.run(*db);
        // Being absent from the list shows that the column was already there; nocut, in the next
        // check, was not.
        QVERIFY(!changes.contains(QStringLiteral("add product.price4")));
        QVERIFY(changes.contains(QStringLiteral("add product.nocut")));
        QCOMPARE(joined(*db, QStringLiteral("Price2, Price3, Price4"), QStringLiteral("product"), QStringLiteral("Code")), prices);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM stockcard")).toInt(), 15);
        QCOMPARE(db->scalar(QStringLiteral("SELECT Name FROM menudesc WHERE Code = '02.03'")).toString(),
                 QStringLiteral("รายการขายสินค้า-BACK OFFICE"));
        Upgrader again;
        QCOMPARE(again.run(*db), QStringList());
    }

    void noProductsStillShowsTheMessages()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        Upgrader u;
        u.run(*db);
        // The messages depend on the tables being created, not on whether any product gets a row.
        QCOMPARE(u.messenger.texts(),
                 QStringList({SchemaUpgrade::stockCardMessage(), SchemaUpgrade::costHistoryMessage()}));
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM stockcard")).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM costhistory")).toInt(), 0);
    }

    // An earlier run (or an older release) stopped partway; this run finishes it.
    void halfFinishedUpgradeCompletes_data()
    {
        // `before` may hold several statements and is applied to a fresh old base; `check` then
        // yields one value to compare with `expected`.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        // Only price4 is missing, so only it is copied from Price: 5, beside the kept 4.5 and 4.
        // The dash for BinLocation shows that the later columns were added as well.
        QTest::newRow("levels B and C exist: their prices are kept")
            << "ALTER TABLE product ADD price2 DOUBLE DEFAULT '0' AFTER price;"
               "ALTER TABLE product ADD price3 DOUBLE DEFAULT '0' AFTER price2;"
               "UPDATE product SET price2 = 4.5, price3 = 4 WHERE Code = 'A100';"
            << "SELECT CONCAT_WS(',', Price, Price2, Price3, Price4, BinLocation) FROM product WHERE Code = 'A100'"
            << "5.00,4.5,4,5,-";
        // C and D take 5 from Price, not 4.5 from level B.
        QTest::newRow("level B exists: C and D are copied")
            << "ALTER TABLE product ADD price2 DOUBLE DEFAULT '0' AFTER price;"
               "UPDATE product SET price2 = 4.5 WHERE Code = 'A100';"
            << "SELECT CONCAT_WS(',', Price2, Price3, Price4) FROM product WHERE Code = 'A100'"
            << "4.5,5,5";
        // Three columns in each of sales, salesreturn and paidcustomer make 9. Finding
        // cashregister in sales must not lead the upgrade to skip the other two there.
        QTest::newRow("collection mark stopped after its first column")
            << "ALTER TABLE sales ADD cashregister VARCHAR(2) DEFAULT '-';"
            << "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
               "COLUMN_NAME IN ('cashregister', 'regdate', 'reguser')"
            << "9";
        // Each code must come out exactly once, so the upgrade has to test for every row
        // separately; one test for the whole group would either skip the missing rows or double
        // the present ones.
        QTest::newRow("menu partner row already there")
            << "INSERT INTO menudesc (Code, Name) VALUES ('03.18', 'รายงานรายชื่อผู้จำหน่าย'), ('03.20', 'x');"
            << "SELECT GROUP_CONCAT(Code ORDER BY Code) FROM menudesc WHERE Code BETWEEN '03.17' AND '03.21'"
            << "03.17,03.18,03.19,03.20,03.21";
        // The leftover staging table holds one product and lacks most columns, so it can't be
        // continued. The result must have all five codes, and the 0 after the slash says that no
        // table starting with qv remains.
        QTest::newRow("stock-card seeding stopped halfway")
            << "CREATE TABLE qv_upgrade_stockcard (id INT AUTO_INCREMENT PRIMARY KEY, code VARCHAR(20)) ENGINE=InnoDB;"
               "INSERT INTO qv_upgrade_stockcard (code) VALUES ('A100');"
            << "SELECT CONCAT((SELECT GROUP_CONCAT(code ORDER BY id) FROM stockcard), '/', "
               "(SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME LIKE 'qv%'))"
            << "A100,B200,C\\300,C|310,กข01/0";
        // The host name must not hang on clientmac being added in the same run. The existing MAC-1
        // also has to survive.
        QTest::newRow("host name column missing: the shop row still gets SERVER")
            << "ALTER TABLE digitset ADD clientmac VARCHAR(20) DEFAULT '-' AFTER clientip;"
               "UPDATE digitset SET clientmac = 'localhost' WHERE clientip = 'localhost';"
               "UPDATE digitset SET clientmac = 'MAC-1' WHERE ClientPos = 'P01';"
            << "SELECT GROUP_CONCAT(CONCAT(ClientMac, ':', ClientName) ORDER BY id) FROM digitset"
            << "localhost:SERVER,MAC-1:-";
        // Here the menu rows are already gone, so the rights must be removed even when there is no
        // menu row left to delete.
        QTest::newRow("rights on retired items outlived their menu rows")
            << "DELETE FROM menudesc WHERE Code BETWEEN '04.01' AND '04.03';"
            << "SELECT GROUP_CONCAT(MenuCode ORDER BY MenuCode) FROM userauthorize"
            << "02.03,04.04";
        // The new caption for 02.03 goes with the adding of 02.02.01. As that row exists, both
        // captions stay as they were.
        QTest::newRow("item 02.02.01 already there: 02.03 keeps its caption")
            << "INSERT INTO menudesc (Code, Name) VALUES ('02.02.01', 'ขายหน้าร้าน');"
            << "SELECT GROUP_CONCAT(Name ORDER BY Code) FROM menudesc WHERE Code IN ('02.02.01', '02.03')"
            << "ขายหน้าร้าน,รายการขายสินค้า";
    }
    void halfFinishedUpgradeCompletes()
    {
        QFETCH(QString, before);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        auto tdb = oldBase();
        tdb->loadSql(before);
        auto db = tdb->open();
        Upgrader u;
        u.run(*db);
        QCOMPARE(db->scalar(check).toString(), expected);
        Upgrader again;
        // Checked for every starting state: a resumed upgrade must end as finished as an
        // uninterrupted one.
        QCOMPARE(again.run(*db), QStringList());
    }

    void twoUpgradesAtOnceBothSucceed()
    {
        auto tdb = oldBase();
        // Each thread writes only its own element and the test reads them after both joins, so no
        // mutex is needed.
        QStringList changes[2];
        QString errors[2];
        auto work = [&](int i) {
            // An exception leaving a thread's function would end the whole process, so its text is
            // kept and compared on the main thread.
            try {
                // A lock from GET_LOCK belongs to a session, so each thread needs its own
                // connection for the two upgrades to shut each other out.
                auto db = tdb->open();
                Upgrader u;
                changes[i] = u.run(*db);
            } catch (const std::exception& e) {
                errors[i] = QString::fromUtf8(e.what());
            }
        };
        std::thread a(work, 0);
        std::thread b(work, 1);
        a.join();
        b.join();
        QCOMPARE(errors[0], QString());
        QCOMPARE(errors[1], QString());
        // One did the work, the other found it done.
        QVERIFY(changes[0].isEmpty() != changes[1].isEmpty());
        // One list is empty, so the sum is the other one whichever thread won, and it must equal
        // that of a lone upgrade.
        QCOMPARE(changes[0] + changes[1], firstChanges_);
        auto db = tdb->open();
        // Five products, five rows; ten would mean that both threads had seeded.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM stockcard")).toInt(), 5);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM menudesc WHERE Code = '03.17'")).toInt(), 1);
    }

    void anotherTerminalHoldingTheLockTooLongIsReported()
    {
        auto tdb = oldBase();
        auto holder = tdb->open();
        // The name must be the one the upgrade itself builds. Prefix and shortened database name
        // come to at most 11 + 48 = 59 characters, within MySQL's limit of 64. The lock lasts as
        // long as `holder` stays connected, so the variable has to outlive the run below.
        QCOMPARE(holder->scalar(QStringLiteral("SELECT GET_LOCK(CONCAT('qv_upgrade.', LEFT(DATABASE(), 48)), 0)")).toInt(), 1);
        auto db = tdb->open();
        Upgrader u;
        try {
            // A short timeout, so the test doesn't sit through the default one.
            u.run(*db, 1);
            QFAIL("the upgrade ran while another held the lock");
        } catch (const DbError& e) {
            QVERIFY(e.userMessage().contains(QStringLiteral("เครื่องอื่นกำลังปรับปรุง")));
        }
        // The lock comes before the first change, so a run that can't get it leaves the tables as
        // they were.
        QVERIFY(!hasColumn(*db, QStringLiteral("product"), QStringLiteral("price2")));
    }

    void refusedStatementStopsAndReleasesTheLock()
    {
        auto tdb = oldBase();
        // Makes the step that adds columns to this table fail, after others have succeeded.
        tdb->loadSql(QStringLiteral("DROP TABLE salesummary;"));
        auto db = tdb->open();
        Upgrader u;
        QVERIFY_THROWS_EXCEPTION(DbError, u.run(*db));
        // The steps before the failing one stay done.
        QVERIFY(hasColumn(*db, QStringLiteral("digitset"), QStringLiteral("stockcontrol")));
        // Asked from a second connection while `db` is still open, so a free lock means that the
        // upgrade released it, not that its session ended.
        auto other = tdb->open();
        QCOMPARE(other->scalar(QStringLiteral("SELECT IS_FREE_LOCK(CONCAT('qv_upgrade.', LEFT(DATABASE(), 48)))")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
