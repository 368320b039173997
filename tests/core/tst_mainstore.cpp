/*
 * Runs the store's queries against one demo database shared by most tests, each of which first
 * empties and refills the table it depends on. Rights rows go through userRights into
 * menuStateForUser and are judged by the items left enabled, shop rows go through loadShopSettings
 * into an AppState, and terminal rows are looked up by identity. The tables are not restored
 * afterwards, so a new test can't count on the demo's own rows. Two tests use a database of their
 * own because they need one without the demo.
 */
#include "core/MainStore.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <memory>

using namespace qv;
using qv::test::TestDatabase;

// The main window's load against a real database: the shop row, the
// terminal found by machine identity, and the menu a user's rights give.
class TestMainStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void rights_data();
    void rights();
    void shopSettings_data();
    void shopSettings();
    void shopRowWithoutUpgradeColumns();
    void terminalCode_data();
    void terminalCode();
    void failingQueryThrows();

private:
    // Declared before db_, so the connection is destroyed first even if cleanupTestCase didn't
    // run: members go in reverse order.
    std::unique_ptr<TestDatabase> tdb_;
    std::unique_ptr<Db> db_;
};

void TestMainStore::initTestCase()
{
    tdb_ = std::make_unique<TestDatabase>();
    tdb_->loadDemo(); // the demo adds the settings columns of the upgrade
    db_ = tdb_->open();
}

void TestMainStore::cleanupTestCase()
{
    // The connection must close before the database it was opened from goes away.
    db_.reset();
    tdb_.reset();
}

void TestMainStore::rights_data()
{
    QTest::addColumn<bool>("admin");
    QTest::addColumn<QString>("rows");    // "code=flag;..." for user u1, in insert order
    QTest::addColumn<QStringList>("enabled"); // the rights-controlled items enabled

    // Uses the same filter as rights(), and the lists are compared in order, so the two must
    // change together.
    QStringList all; // in menu order
    for (const MenuItem& item : menuItems())
        if (!item.code.isEmpty()
            || QStringList{"printer_setup", "RepairDatabaseItem", "backup_system"}.contains(item.name))
            all << item.name;

    QTest::newRow("administrator, rows not read") << true << "01.02=0;03.03=0" << all;
    QTest::newRow("user without rows") << false << "" << QStringList{};
    QTest::newRow("some rights") << false << "01.02=1;03.03=0" << QStringList{"product_detail"};
    // One allowing row is enough whatever the order: a later 0 doesn't take back an earlier 1, as
    // the next row shows.
    QTest::newRow("deny then allow") << false << "02.03=0;02.03=1" << QStringList{"sales_press"};
    QTest::newRow("allow then deny") << false << "02.03=1;02.03=0" << QStringList{"sales_press"};
    QTest::newRow("hidden menu item") << false << "04.04=1" << QStringList{"PriceList_Request_Item"};
    // Codes match exactly. "03.03 " keeps its blank and "3.03" lacks a zero, so neither reaches
    // the item 03.03.
    QTest::newRow("codes of no item") << false << "03.03 =1;3.03=1;04.01=1;xx=1" << QStringList{};
    // The flag 2 on 01.01 doesn't count as allowed, so four rows enable three items.
    QTest::newRow("point of sale and reports")
        << false << "02.02.01=1;03.14=1;03.21=1;01.01=2"
        << QStringList{"pos_sales_press", "stock_onhand_bycode", "ReOrderStockRep_Item"};
}

void TestMainStore::rights()
{
    QFETCH(bool, admin);
    QFETCH(QString, rows);
    QFETCH(QStringList, enabled);
    db_->exec(QStringLiteral("DELETE FROM userauthorize"));
    // Another user's rows must not count.
    db_->exec(QStringLiteral("INSERT INTO userauthorize (UserCode, MenuCode, AllowFlg) VALUES ('u2', '01.01', 1)"));
    // "01.02=1;03.03=0" becomes two inserts, and an empty string none because empty parts are
    // skipped. Insert order is kept, which the deny and allow rows rely on.
    for (const QString& row : rows.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = row.split(QLatin1Char('='));
        db_->exec(QStringLiteral("INSERT INTO userauthorize (UserCode, MenuCode, AllowFlg) VALUES ('u1', ?, ?)"),
                  {parts.at(0), parts.at(1).toInt()});
    }
    MainStore store(*db_);
    // An administrator's rights are not read at all, so the zeros stored for that row can't
    // disable anything.
    const MenuState state = menuStateForUser(admin, admin ? std::vector<MenuRight>{} : store.userRights("u1"));

    // The rights-controlled items: every coded item and three utility items.
    QStringList now;
    for (const MenuItem& item : menuItems()) {
        const bool controlled = !item.code.isEmpty()
            || QStringList{"printer_setup", "RepairDatabaseItem", "backup_system"}.contains(item.name);
        if (controlled && state.itemEnabled(item.name))
            now << item.name;
    }
    QCOMPARE(now, enabled);
    // Visibility is separate from the enabled flag: rights rows enable items but don't bring these
    // back for an ordinary user.
    QCOMPARE(state.sectionVisible("Menu_Admin"), admin);
    QCOMPARE(state.itemVisible("SpecialRep1_Item"), admin);
    QCOMPARE(state.itemVisible("RepLine7"), admin);
    // Hidden for the administrator too.
    QVERIFY(!state.sectionVisible("utility_section"));
    QVERIFY(state.itemEnabled("AboutItem") && state.itemEnabled("exit_command"));
}

void TestMainStore::shopSettings_data()
{
    QTest::addColumn<QString>("insert"); // the shop row, or empty for none
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("billCash");
    QTest::addColumn<bool>("posCredit");
    QTest::addColumn<bool>("stockControl");

    // StockControl comes before PosCredit here, but the expected columns below run posCredit, then
    // stockControl. A row ending in NULL, 1 therefore expects true, false.
    const QString cols = "INSERT INTO digitset (ClientPos, ClientIP, ClientMac, TaxName, TaxAddress, ReceiptName, "
                         "BillCash, StockControl, PosCredit) VALUES ";
    QTest::newRow("no shop row") << "" << "DEMO" << "QuorvaneSoft Demo Online"
                                 << QString::fromUtf8("ใบเสร็จรับเงิน") << false << false;
    // A dash as tax name switches both name and address to the demo texts, even though the row has
    // an address. The bill title still comes from the row.
    QTest::newRow("tax name dash keeps the demo texts")
        << cols + "('-', 'localhost', 'localhost', '-', 'ที่อยู่', 'ร้าน', 'บิลเงินสด', 1, 1)"
        << "DEMO" << "QuorvaneSoft Demo Online" << QString::fromUtf8("บิลเงินสด") << true << true;
    QTest::newRow("tax name shown")
        << cols + "('-', 'localhost', 'localhost', 'ร้านสุขใจ จำกัด', '9 ถนนสุขุมวิท', 'สุขใจ', 'บิล', 0, 0)"
        << QString::fromUtf8("ร้านสุขใจ จำกัด") << QString::fromUtf8("9 ถนนสุขุมวิท") << "บิล" << false << false;
    // Empty is not the same as a dash: it is taken as the name, with no demo text in its place.
    QTest::newRow("empty tax name empties the name")
        << cols + "('-', 'localhost', 'localhost', '', '', 'สุขใจ', 'บิล', 0, 0)"
        << "" << "" << "บิล" << false << false;
    // The two rows differ in name, address and both switches, so mixing them or taking the second
    // would show.
    QTest::newRow("first of several shop rows")
        << cols + "('-', 'localhost', 'localhost', 'แรก', 'ก', 'x', 'บิล', 0, 0), "
                  "('-', 'localhost', 'localhost', 'สอง', 'ข', 'y', 'บิล', 1, 1)"
        << QString::fromUtf8("แรก") << QString::fromUtf8("ก") << "บิล" << false << false;
    QTest::newRow("terminal rows are not the shop row")
        << cols + "('P01', '10.0.0.5', 'AA', 'เครื่อง', 'x', 'x', 'บิล', 1, 1)"
        << "DEMO" << "QuorvaneSoft Demo Online" << QString::fromUtf8("ใบเสร็จรับเงิน") << false << false;
    // A NULL tax name acts like the dash, not like the empty text, and a NULL switch reads as off.
    QTest::newRow("NULL texts read as no value")
        << cols + "('-', 'localhost', 'localhost', NULL, NULL, NULL, NULL, NULL, 1)"
        << "DEMO" << "QuorvaneSoft Demo Online" << QString::fromUtf8("ใบเสร็จรับเงิน") << true << false;
}

void TestMainStore::shopSettings()
{
    QFETCH(QString, insert);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, billCash);
    QFETCH(bool, posCredit);
    QFETCH(bool, stockControl);
    db_->exec(QStringLiteral("DELETE FROM digitset"));
    // Without an insert the table stays empty, which is the case of no shop row.
    if (!insert.isEmpty())
        db_->exec(insert);
    AppState state;
    state.shopSettings.realShow = true; // the load sets every switch
    MainStore(*db_).loadShopSettings(state);
    QCOMPARE(state.shopDisplayName, name);
    QCOMPARE(state.shopDisplayAddress, address);
    QCOMPARE(state.shopSettings.billCash, billCash);
    QCOMPARE(state.shopSettings.posCredit, posCredit);
    QCOMPARE(state.shopSettings.stockControl, stockControl);
    QVERIFY(!state.shopSettings.realShow);
    // With no row the demo name is for display alone: the settings keep an empty tax name, and the
    // bill title still gets its default.
    if (insert.isEmpty()) {
        QCOMPARE(state.shopSettings.billCredit, QString::fromUtf8("ใบส่งของชั่วคราว"));
        QVERIFY(state.shopSettings.receiptName.isEmpty());
        QVERIFY(state.shopSettings.taxName.isEmpty());
    }
}

void TestMainStore::shopRowWithoutUpgradeColumns()
{
    // A base the upgrade has not reached yet: the bill titles and switches
    // are missing and read as their defaults.
    TestDatabase base;
    // This base has not had loadDemo, which adds the upgrade's columns, so the insert names just
    // the older ones.
    base.loadSql(QString::fromUtf8("INSERT INTO digitset (ClientPos, ClientIP, TaxName, TaxAddress, TaxID) "
                                   "VALUES ('-', 'localhost', 'ร้านเก่า', 'ที่เก่า', '123');"));
    auto db = base.open();
    AppState state;
    MainStore(*db).loadShopSettings(state);
    QCOMPARE(state.shopDisplayName, QString::fromUtf8("ร้านเก่า"));
    QCOMPARE(state.shopSettings.taxId, QStringLiteral("123"));
    // A row without the column gives "-", whereas no row at all leaves the receipt name empty.
    QCOMPARE(state.shopSettings.receiptName, QStringLiteral("-"));
    QCOMPARE(state.shopSettings.billCredit, QString::fromUtf8("ใบส่งของชั่วคราว"));
    QVERIFY(!state.shopSettings.posCredit);
}

void TestMainStore::terminalCode_data()
{
    QTest::addColumn<QString>("machineId");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bound terminal") << "DEMO-MACHINE-01" << "P01";
    QTest::newRow("mac address") << "52:54:00:12:34:56" << "P02";
    QTest::newRow("first of two rows") << "TWICE" << "P03";
    QTest::newRow("no row") << "OTHER-MACHINE" << "";
    // P10 has an empty ClientMac, so a plain comparison would find it. An empty identity must not
    // bind a terminal.
    QTest::newRow("empty identity") << "" << "";
    // P09 holds the dash and would match in the same way.
    QTest::newRow("unbound rows' dash") << "-" << "";
    // The shop row carries this word as its ClientMac, and a match would return its "-" as a
    // terminal code.
    QTest::newRow("shop row's mark") << "localhost" << "";
    // The quotes are part of the identity. No row holds this text, so nothing is found.
    QTest::newRow("quote in identity") << "x' OR '1'='1" << "";
}

void TestMainStore::terminalCode()
{
    QFETCH(QString, machineId);
    QFETCH(QString, expected);
    db_->exec(QStringLiteral("DELETE FROM digitset"));
    // P03 and P04 share one identity, and the first one inserted is expected.
    db_->exec(QStringLiteral(
        "INSERT INTO digitset (ClientPos, ClientIP, ClientMac) VALUES "
        "('-', 'localhost', 'localhost'), ('P09', '10.0.0.9', '-'), ('P10', '10.0.0.10', ''), "
        "('P01', '10.0.0.1', 'DEMO-MACHINE-01'), ('P02', '10.0.0.2', '52:54:00:12:34:56'), "
        "('P03', '10.0.0.3', 'TWICE'), ('P04', '10.0.0.4', 'TWICE')"));
    QCOMPARE(MainStore(*db_).terminalCode(machineId), expected);
}

void TestMainStore::failingQueryThrows()
{
    TestDatabase empty(false);
    auto db = empty.open();
    MainStore store(*db);
    AppState state;
    // Each call must pass the failure on as DbError. An empty result would look like a user
    // without rights or a machine bound to no terminal.
    QVERIFY_THROWS_EXCEPTION(DbError, store.loadShopSettings(state));
    QVERIFY_THROWS_EXCEPTION(DbError, store.terminalCode("DEMO-MACHINE-01"));
    QVERIFY_THROWS_EXCEPTION(DbError, store.userRights("u1"));
}

QTEST_GUILESS_MAIN(TestMainStore)
#include "tst_mainstore.moc"
