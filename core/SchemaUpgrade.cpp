/*
 * Brings a database to the tables, columns, indexes and menu rows the program works with, through
 * a fixed series of steps. run() takes a named server lock, walks steps() and releases the lock on
 * success and on failure alike. Each step first asks the database whether its result is there and
 * goes to change() when it is not. change() executes the statement and notes its name in changes_,
 * the list run() returns. The order of the steps matters, since some place a column after, index
 * or copy from one that an earlier step added.
 */
#include "core/SchemaUpgrade.h"

#include <QHash>

namespace qv {

namespace {

// The server's named lock that serialises the upgrades of one database.
const char* const kLockName = "CONCAT('qv_upgrade.', LEFT(DATABASE(), 48))";

// Goes into docdesc on the opening rows that createSeededTable inserts.
const char* const kOpening = "เริ่มต้นใช้งาน";

// Tables the upgrade creates are transactional, with the shop's character set.
const char* const kTableOptions = " ENGINE=InnoDB DEFAULT CHARSET=tis620";

// The name is pasted in as it stands, because an identifier cannot be a bound parameter. Callers
// pass it already quoted.
QString cashRegisterDdl(const QString& name)
{
    return QStringLiteral(
               "CREATE TABLE %1 (`id` int(10) NOT NULL auto_increment,"
               "`tdate` varchar(10) default '-',`tdateformat` varchar(10) default '-',"
               "`ttime` varchar(20) default '-',`docno` varchar(20) default '-',"
               "`customercode` varchar(20) default '-',`doctype` varchar(10) default '-',"
               "`receiveamt` double default '0',`paidamount` double default '0',"
               "`usercode` varchar(20) default '-', PRIMARY KEY  (`id`))")
               .arg(name)
        + QLatin1String(kTableOptions);
}

// Takes the table name so that createSeededTable can build it under a staging name. Its `code` key
// is the one the namedIndex step later looks for, so a freshly built card passes that check; the
// two-column index is still added afterwards.
QString stockCardDdl(const QString& name)
{
    return QStringLiteral(
               "CREATE TABLE %1 (`id` int(5) NOT NULL auto_increment,"
               "`code` varchar(20) default '-',`tdate` varchar(10) default '-',"
               "`tdateformat` varchar(10) default '-',`tdatetime` varchar(20) default '-',"
               "`docno` varchar(20) default '-',`docdesc` varchar(50) default '-',"
               "`amountbeg` double default '0',`amountin` double default '0',"
               "`amountout` double default '0',`amountnext` double default '0',"
               "`usercode` varchar(20) default '-',PRIMARY KEY  (`id`),  KEY `code` (`code`))")
               .arg(name)
        + QLatin1String(kTableOptions);
}

QString costHistoryDdl(const QString& name)
{
    return QStringLiteral(
               "CREATE TABLE %1 (`id` int(5) NOT NULL auto_increment,"
               "`code` varchar(20) default '-',`tdate` varchar(10) default '-',"
               "`tdateformat` varchar(10) default '-',`tdatetime` varchar(20) default '-',"
               "`docno` varchar(20) default '-',`docdesc` varchar(50) default '-',"
               "`qty_old` double(10,2) default '0.00',`cost_old` double(10,2) default '0.00',"
               "`qty_purc` double(10,2) default '0.00',`cost_purc` double(10,2) default '0.00',"
               "`qty_new` double(10,2) default '0.00',`cost_new` double(10,2) default '0.00',"
               "`price` double(10,2) default '0.00',`price2` double(10,2) default '0.00',"
               "`price3` double(10,2) default '0.00',`price4` double(10,2) default '0.00',"
               "`usercode` varchar(20) default '-',PRIMARY KEY  (`id`),KEY `code` (`code`))")
               .arg(name)
        + QLatin1String(kTableOptions);
}

// One opening row per product, in code order, in one statement; the product
// codes never leave the server, so every code keeps its row as stored.
QString stockCardSeed(const QString& name)
{
    // The five placeholders are, in order, tdate, tdateformat, tdatetime, docdesc and usercode;
    // docno is the literal '*'. The stock on hand counts as received: a product with Qty 12 gets 0
    // before, 12 in, 0 out and 12 after.
    return QStringLiteral(
               "INSERT INTO %1 (code,tdate,tdateformat,tdatetime,docno,docdesc,"
               "amountbeg,amountin,amountout,amountnext,usercode) "
               "SELECT Code, ?, ?, ?, '*', ?, 0, Qty, 0, Qty, ? FROM product ORDER BY Code")
        .arg(name);
}

QString costHistorySeed(const QString& name)
{
    // The placeholders match those of stockCardSeed in number and order, because createSeededTable
    // binds one parameter list for both. The old and purchase columns are left out and take their
    // 0.00 defaults. Price2 to Price4 must already exist in product, so this seed has to run after
    // the price steps.
    return QStringLiteral(
               "INSERT INTO %1 (code,tdate,tdateformat,tdatetime,docno,docdesc,"
               "qty_new,cost_new,price,price2,price3,price4,usercode) "
               "SELECT Code, ?, ?, ?, '*', ?, Qty, UCost, Price, Price2, Price3, Price4, ? "
               "FROM product ORDER BY Code")
        .arg(name);
}

} // namespace

SchemaUpgrade::SchemaUpgrade(Db& db, Messenger& messenger, QString appTitle,
                             QString adminUserCode, const Clock& clock, const DateText& dates)
    : db_(db), messenger_(messenger), appTitle_(std::move(appTitle)),
      adminUserCode_(std::move(adminUserCode)), clock_(clock), dates_(dates)
{
}

QString SchemaUpgrade::stockCardMessage()
{
    // Tells the user that the StockCard file has to be created, and to press OK and wait until the
    // work is done.
    return QStringLiteral("ระบบจะต้องทำการสร้างแฟ้ม StockCard กด OK แล้วรอจนกว่าระบบจะทำงานเสร็จ");
}

QString SchemaUpgrade::costHistoryMessage()
{
    // The same notice for the cost price history.
    return QStringLiteral(
        "ระบบจะต้องทำการสร้างแฟ้ม ประวัติราคาทุน กด OK แล้วรอจนกว่าระบบจะทำงานเสร็จ");
}

QString SchemaUpgrade::stagingName(const QString& table)
{
    // The prefix keeps a half-built table from being taken for the real one: "stockcard" is built
    // as "qv_upgrade_stockcard", which tableExists("stockcard") does not count.
    return QStringLiteral("qv_upgrade_") + table;
}

QStringList SchemaUpgrade::run()
{
    // Clearing first keeps a second run() on the same object from reporting the earlier run's
    // changes.
    changes_.clear();
    // Taken outside the try block, so that unlock() is not called when the lock was refused.
    lock();
    try {
        steps();
    } catch (...) {
        // MySQL commits each ALTER or CREATE implicitly, so nothing is rolled back here. The lock
        // is released and the original exception goes on to the caller.
        unlock();
        throw;
    }
    unlock();
    return changes_;
}

void SchemaUpgrade::steps()
{
    // 1 to 3: the higher price levels, each copied from level A once.
    column("product", "price2", "ALTER TABLE `product` ADD `price2` DOUBLE DEFAULT '0' AFTER `price`",
           "UPDATE product SET Price2 = Price");
    // price3 is placed after price2, and price4 after price3, so these steps cannot be reordered.
    column("product", "price3", "ALTER TABLE `product` ADD `price3` DOUBLE DEFAULT '0' AFTER `price2`",
           "UPDATE product SET Price3 = Price");
    column("product", "price4", "ALTER TABLE `product` ADD `price4` DOUBLE DEFAULT '0' AFTER `price3`",
           "UPDATE product SET Price4 = Price");
    column("product", "binlocation",
           "ALTER TABLE `product` ADD `binlocation` VARCHAR(50) DEFAULT '-' AFTER `maxqty`");
    // 4 to 8.
    column("customer", "price", "ALTER TABLE `customer` ADD `price` VARCHAR(1) DEFAULT 'A'");
    // With no fill statement, rows already in the table simply take the column's default, here
    // '-'.
    column("sales", "binlocation", "ALTER TABLE `sales` ADD `binlocation` VARCHAR(50) DEFAULT '-'");
    column("sales", "cutflg", "ALTER TABLE `sales` ADD `cutflg` INT(1) DEFAULT '0'");
    column("customer", "creditlimit", "ALTER TABLE `customer` ADD `creditlimit` DOUBLE(10,2) DEFAULT '0'");
    // Must come before the index step below, which names this column.
    column("product", "plu", "ALTER TABLE `product` ADD `plu` VARCHAR(20) DEFAULT '-'");
    // A scanned code is looked up by PLU as well as by code: without an
    // index every scan at the till reads the whole product table.
    index("product", "plu", "ALTER TABLE `product` ADD KEY `ix_product_plu` (`plu`)");
    column("sales", "cashregister", "ALTER TABLE `sales` ADD `cashregister` VARCHAR(2) DEFAULT '-'");
    column("sales", "regdate", "ALTER TABLE `sales` ADD `regdate` VARCHAR(20) DEFAULT '-'");
    column("sales", "reguser", "ALTER TABLE `sales` ADD `reguser` VARCHAR(20) DEFAULT '-'");
    column("salesreturn", "cashregister",
           "ALTER TABLE `salesreturn` ADD `cashregister` VARCHAR(2) DEFAULT '-'");
    column("salesreturn", "regdate", "ALTER TABLE `salesreturn` ADD `regdate` VARCHAR(20) DEFAULT '-'");
    column("salesreturn", "reguser", "ALTER TABLE `salesreturn` ADD `reguser` VARCHAR(20) DEFAULT '-'");
    column("paidcustomer", "cashregister",
           "ALTER TABLE `paidcustomer` ADD `cashregister` VARCHAR(2) DEFAULT '-'");
    column("paidcustomer", "regdate", "ALTER TABLE `paidcustomer` ADD `regdate` VARCHAR(20) DEFAULT '-'");
    column("paidcustomer", "reguser", "ALTER TABLE `paidcustomer` ADD `reguser` VARCHAR(20) DEFAULT '-'");
    // 9: the takings table of the cash-collection station.
    createTable("cashregister", cashRegisterDdl(QStringLiteral("`cashregister`")));
    // 10 to 13.
    column("digitset", "billcash", "ALTER TABLE `digitset` ADD `billcash` VARCHAR(50) DEFAULT 'ใบเสร็จรับเงิน'");
    column("digitset", "billcredit",
           "ALTER TABLE `digitset` ADD `billcredit` VARCHAR(50) DEFAULT 'ใบส่งของชั่วคราว'");
    column("product", "last_purchase", "ALTER TABLE `product` ADD `last_purchase` VARCHAR(10) DEFAULT '-'");
    column("product", "last_purchase_format",
           "ALTER TABLE `product` ADD `last_purchase_format` VARCHAR(10) DEFAULT '-'");
    column("product", "last_sale", "ALTER TABLE `product` ADD `last_sale` VARCHAR(10) DEFAULT '-'");
    column("product", "last_sale_format",
           "ALTER TABLE `product` ADD `last_sale_format` VARCHAR(10) DEFAULT '-'");
    column("product", "last_sendback", "ALTER TABLE `product` ADD `last_sendback` VARCHAR(10) DEFAULT '-'");
    column("product", "last_sendback_format",
           "ALTER TABLE `product` ADD `last_sendback_format` VARCHAR(10) DEFAULT '-'");
    column("product", "last_return", "ALTER TABLE `product` ADD `last_return` VARCHAR(10) DEFAULT '-'");
    column("product", "last_return_format",
           "ALTER TABLE `product` ADD `last_return_format` VARCHAR(10) DEFAULT '-'");
    column("digitset", "stockcontrol", "ALTER TABLE `digitset` ADD `stockcontrol` INT(1) DEFAULT '0'");
    column("salesummary", "firstprint", "ALTER TABLE `salesummary` ADD `firstprint` VARCHAR(20) DEFAULT '-'");
    column("salesummary", "lastprint", "ALTER TABLE `salesummary` ADD `lastprint` VARCHAR(20) DEFAULT '-'");
    // 14: the stock card, with one opening row per product.
    createSeededTable("stockcard", stockCardDdl, stockCardMessage(), stockCardSeed);
    // The stock card reads one product's rows over a date range: without
    // this index it reads every row the product ever had.
    index("stockcard", "code", "ALTER TABLE `stockcard` ADD KEY `ix_stockcard_code_date` (`code`, `tdateformat`)",
          "tdateformat");
    // The postings read a product's newest stock-card row down the code
    // index, and name it: a card that lost it (dropped as redundant beside
    // the one above, or made another way) gets it back.
    namedIndex("stockcard", "code", "ALTER TABLE `stockcard` ADD KEY `code` (`code`)");
    // 15 to 17: report items of the rights catalogue.
    menuRow("03.17", "รายงานรายชื่อลูกค้า");
    menuRow("03.18", "รายงานรายชื่อผู้จำหน่าย");
    menuRow("03.19", "รายงานรับคืนสินค้า");
    menuRow("03.20", "รายงานสินค้าไม่เคลื่อนไหว");
    menuRow("03.21", "รายงานสินค้าถึงจุดสั่งซื้อ");
    // 18 to 21.
    column("product", "nocut", "ALTER TABLE `product` ADD `nocut` INT(1) DEFAULT '0'");
    column("product", "noprice", "ALTER TABLE `product` ADD `noprice` INT(1) DEFAULT '0'");
    // Existing customers take these defaults too, retail 1 and wholesale 0, and existing sales
    // lines get the same pair from the two steps that follow.
    column("customer", "retail", "ALTER TABLE `customer` ADD `retail` INT(1) DEFAULT '1'");
    column("customer", "wholesale", "ALTER TABLE `customer` ADD `wholesale` INT(1) DEFAULT '0'");
    column("sales", "retail", "ALTER TABLE `sales` ADD `retail` INT(1) DEFAULT '1'");
    column("sales", "wholesale", "ALTER TABLE `sales` ADD `wholesale` INT(1) DEFAULT '0'");
    column("sales", "pa", "ALTER TABLE `sales` ADD `pa` DOUBLE DEFAULT '0'");
    column("sales", "pb", "ALTER TABLE `sales` ADD `pb` DOUBLE DEFAULT '0'");
    column("sales", "pc", "ALTER TABLE `sales` ADD `pc` DOUBLE DEFAULT '0'");
    column("sales", "pd", "ALTER TABLE `sales` ADD `pd` DOUBLE DEFAULT '0'");
    column("sales", "delivery", "ALTER TABLE `sales` ADD `delivery` INT(1) DEFAULT '0'");
    // The reports read a range of sales lines through the date index, and
    // one customer's range through the customer and date index (which also
    // holds what the sales enquiry sums); their statements name them.
    namedIndex("sales", "ix_sales_tdateformat", "ALTER TABLE `sales` ADD KEY `ix_sales_tdateformat` (`TDateFormat`)");
    // With customerCode first and TDateFormat second, one customer's entries lie together in date
    // order, so a date range is one contiguous stretch of the index.
    namedIndex("sales", "ix_sales_customer_date",
               "ALTER TABLE `sales` ADD KEY `ix_sales_customer_date` (`customerCode`, `TDateFormat`, `productCode`, "
               "`Qty`, `NetAmount`)");
    namedIndex("salesummary", "ix_salesummary_tdateformat",
               "ALTER TABLE `salesummary` ADD KEY `ix_salesummary_tdateformat` (`TDateFormat`)");
    // 22: the cost history, with one opening row per product.
    createSeededTable("costhistory", costHistoryDdl, costHistoryMessage(), costHistorySeed);
    // 23: machine identity and host name; the shop row gets its own marks.
    column("digitset", "clientmac",
           "ALTER TABLE `digitset` ADD COLUMN `clientmac` VARCHAR(20) DEFAULT '-' AFTER `clientip`",
           "UPDATE digitset SET clientmac = 'localhost' WHERE clientip = 'localhost'");
    // Placed after clientmac, so it depends on the step above. Both fills touch just the row whose
    // clientip is 'localhost'; other rows keep '-'.
    column("digitset", "clientname",
           "ALTER TABLE `digitset` ADD COLUMN `clientname` VARCHAR(50) DEFAULT '-' AFTER `clientmac`",
           "UPDATE digitset SET clientname = 'SERVER' WHERE clientip = 'localhost'");
    // 24: the retired utility items and every right granted on them.
    retireUtilityItems();
    // 25 to 29.
    column("customer", "days", "ALTER TABLE `customer` ADD COLUMN `days` INT(3) DEFAULT '0'");
    // The new row covers POS sales, so the fill renames 02.03 to mark it as the back office list.
    // It runs only when 02.02.01 has just been inserted, so a name changed later is not
    // overwritten.
    menuRow("02.02.01", "รายการขายสินค้า-POS",
            "UPDATE menudesc SET Name = 'รายการขายสินค้า-BACK OFFICE' WHERE Code = '02.03'");
    column("customer", "defaultpos", "ALTER TABLE `customer` ADD COLUMN `defaultpos` INT(1) DEFAULT '0'");
    column("digitset", "realshow", "ALTER TABLE `digitset` ADD `realshow` INT(1) DEFAULT '0'");
    column("digitset", "realprint", "ALTER TABLE `digitset` ADD `realprint` INT(1) DEFAULT '0'");
    column("digitset", "autoswitch", "ALTER TABLE `digitset` ADD `autoswitch` INT(1) DEFAULT '0'");
    column("digitset", "poscredit", "ALTER TABLE `digitset` ADD `poscredit` INT(1) DEFAULT '0'");
}

// DATABASE() limits the search to the connected schema, so a table of the same name in another
// database on the server does not count.
bool SchemaUpgrade::columnExists(const QString& table, const QString& column)
{
    // Column names match without regard to case ("Price2" finds `price2`).
    return db_.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS "
                                     "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                                     "AND COLUMN_NAME = ?"),
                      {table, column})
               .toLongLong()
        > 0;
}

bool SchemaUpgrade::tableExists(const QString& table)
{
    // information_schema.TABLES lists views as well, so a view of this name also counts as
    // existing.
    return db_.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                     "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                      {table})
               .toLongLong()
        > 0;
}

bool SchemaUpgrade::menuRowExists(const QString& code)
{
    return db_.scalar(QStringLiteral("SELECT COUNT(*) FROM menudesc WHERE Code = ?"), {code})
               .toLongLong()
        > 0;
}

// Adds a column and then, if a fill is given, sets its starting values. For price2 the recorded
// names are "add product.price2" and "fill product.price2".
void SchemaUpgrade::column(const char* table, const char* column, const char* ddl, const char* fill)
{
    const QString t = QString::fromLatin1(table);
    const QString c = QString::fromLatin1(column);
    // Returning here skips the fill too. Running it on a later start would overwrite prices that
    // users have since changed.
    if (columnExists(t, c))
        return;
    const QString name = t + QLatin1Char('.') + c;
    // Read as UTF-8 because some of the column defaults hold Thai text, such as the bill titles in
    // digitset.
    change(QStringLiteral("add ") + name, QString::fromUtf8(ddl));
    if (fill)
        change(QStringLiteral("fill ") + name, QString::fromUtf8(fill));
}

// Any index that leads with the wanted column, and has `then` second if given, satisfies this
// check whatever its name. Where statements refer to an index by name, namedIndex is the one to
// use.
void SchemaUpgrade::index(const char* table, const char* column, const char* ddl, const char* then)
{
    const QString t = QString::fromLatin1(table);
    const QString c = QString::fromLatin1(column);
    const QString second = then ? QString::fromLatin1(then) : QString();
    // The table's index columns, matched here: a correlated subquery over
    // information_schema has crashed this server.
    QHash<QString, QStringList> columnsOf; // index name -> its first two columns
    // Sorting by SEQ_IN_INDEX makes each list follow the index's own column order, which the
    // position tests below rely on.
    for (const Row& r : db_.query(QStringLiteral("SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS "
                                                 "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                                                 "AND SEQ_IN_INDEX <= 2 ORDER BY INDEX_NAME, SEQ_IN_INDEX"),
                                  {t}))
        columnsOf[r.text(QStringLiteral("INDEX_NAME"))] << r.text(QStringLiteral("COLUMN_NAME")).toLower();
    bool indexed = false;
    // value() gives an empty string past the end of a list. A one-column index on code therefore
    // fails the test for code plus tdateformat, and the wider index gets added.
    for (const QStringList& cols : std::as_const(columnsOf))
        if (cols.value(0) == c.toLower() && (!then || cols.value(1) == second.toLower()))
            indexed = true;
    if (!indexed)
        change(QStringLiteral("index ") + t + QLatin1Char('.') + c + (then ? QLatin1Char(',') + second : QString()),
               QString::fromLatin1(ddl));
}

void SchemaUpgrade::namedIndex(const char* table, const char* name, const char* ddl)
{
    // STATISTICS holds one row per indexed column, so an index over five columns counts 5. Zero
    // alone means the name is absent; the columns themselves are not compared.
    const QVariant n = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE "
                                                 "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND INDEX_NAME = ?"),
                                  {QString::fromLatin1(table), QString::fromLatin1(name)});
    if (n.toLongLong() == 0)
        change(QStringLiteral("index ") + QLatin1String(table) + QLatin1Char(' ') + QLatin1String(name),
               QString::fromLatin1(ddl));
}

void SchemaUpgrade::menuRow(const char* code, const char* name, const char* fill)
{
    const QString c = QString::fromLatin1(code);
    // An existing row is left as it is, including its name, and the fill is skipped with it.
    if (menuRowExists(c))
        return;
    change(QStringLiteral("add menudesc ") + c,
           QStringLiteral("INSERT INTO menudesc (Code, Name) VALUES (?, ?)"), {c, QString::fromUtf8(name)});
    if (fill)
        change(QStringLiteral("fill menudesc ") + c, QString::fromUtf8(fill));
}

// Needs no staging table: there are no rows to seed, so the table is complete once the CREATE
// succeeds.
void SchemaUpgrade::createTable(const char* table, const QString& ddl)
{
    const QString t = QString::fromLatin1(table);
    if (tableExists(t))
        return;
    change(QStringLiteral("create ") + t, ddl);
}

// Builds and seeds the table under its staging name and renames it last, so the real name appears
// only once the opening rows are in. A run that breaks off during seeding leaves the real name
// absent, and the next run starts this step afresh.
void SchemaUpgrade::createSeededTable(const char* table, TableText ddl, const QString& message,
                                      TableText seed)
{
    const QString t = QString::fromLatin1(table);
    if (tableExists(t))
        return;
    const QString staging = quoteIdentifier(stagingName(t));
    // A staging table left by a run that stopped halfway is built again.
    db_.exec(QStringLiteral("DROP TABLE IF EXISTS ") + staging);
    // Recorded under the final table name, although the statement works on the staging table.
    change(QStringLiteral("create ") + t, ddl(staging));
    // Shown before the seeding starts, since the text asks the user to wait for it.
    messenger_.inform(appTitle_, message);
    // Read once, so that the shown date and the sortable date in the rows belong to the same day.
    const QDate today = clock_.today();
    // The values must follow the order of the placeholders in stockCardSeed and costHistorySeed.
    change(QStringLiteral("seed ") + t, seed(staging),
           {dates_.date(today), DateText::sortable(today), dates_.dateTime(clock_.now()),
            QString::fromUtf8(kOpening), adminUserCode_});
    change(QStringLiteral("rename ") + t,
           QStringLiteral("RENAME TABLE %1 TO %2").arg(staging, quoteIdentifier(t)));
}

// Removes the menu items and the rights on them as two separately checked steps, so leftover
// rights go even when the menu rows are already gone.
void SchemaUpgrade::retireUtilityItems()
{
    // Codes compare as text: '04.02.01' falls inside this range, while '04.03.01' sorts after
    // '04.03' and stays.
    const QString range = QStringLiteral(" BETWEEN '04.01' AND '04.03'");
    if (db_.scalar(QStringLiteral("SELECT COUNT(*) FROM menudesc WHERE Code") + range).toLongLong() > 0)
        change(QStringLiteral("remove menudesc 04.01-04.03"),
               QStringLiteral("DELETE FROM menudesc WHERE Code") + range);
    if (db_.scalar(QStringLiteral("SELECT COUNT(*) FROM userauthorize WHERE MenuCode") + range)
            .toLongLong()
        > 0)
        change(QStringLiteral("remove userauthorize 04.01-04.03"),
               QStringLiteral("DELETE FROM userauthorize WHERE MenuCode") + range);
}

void SchemaUpgrade::change(const QString& name, const QString& sql, const QVariantList& params)
{
    // If exec() throws, the name is not added, so changes_ lists just the statements that went
    // through.
    db_.exec(sql, params);
    changes_ << name;
}

void SchemaUpgrade::lock()
{
    // GET_LOCK returns 1 when granted, 0 on timeout and NULL on error. The name is built from the
    // database's name, so upgrades of different databases normally do not wait for each other. Its
    // 11-character prefix plus at most 48 characters makes 59, within MySQL's limit of 64.
    const QVariant got = db_.scalar(
        QStringLiteral("SELECT GET_LOCK(%1, ?)").arg(QLatin1String(kLockName)), {lockTimeout_});
    // The message says that another machine is changing the database structure, and asks the user
    // to wait a moment and open the program again.
    if (got.isNull() || got.toLongLong() != 1)
        throw DbError(DbError::Kind::Statement, QString(), 0,
                      QStringLiteral("เครื่องอื่นกำลังปรับปรุงโครงสร้างฐานข้อมูลอยู่ "
                                     "กรุณารอสักครู่แล้วเปิดโปรแกรมใหม่อีกครั้ง"));
    // Held by this session only: a broken link fails the upgrade instead of
    // going on, unlocked, on a reopened connection.
    db_.holdSession();
}

void SchemaUpgrade::unlock()
{
    try {
        // Runs before releaseSession() because the lock belongs to this connection and can be
        // released from no other. Swallowing a DbError here also lets run() rethrow the failure
        // that really stopped the upgrade.
        db_.scalar(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(QLatin1String(kLockName)));
    } catch (const DbError&) {
        // The server drops the lock with the connection.
    }
    // Reached whether or not the release succeeded, so the session hold taken in lock() does not
    // outlast the run.
    db_.releaseSession();
}

} // namespace qv
