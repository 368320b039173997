/*
 * Checks a vendor's price list: proposing a price, saving, changing and deleting it, refusing
 * unknown codes, and listing the rows in a grid. Each test loads the demo data into a database of
 * its own and puts a VendorPriceStore on an open connection, so no test depends on another's rows.
 * Outcomes are read through the store and, where the stored row itself matters, by direct SQL on
 * vndcosthistory, which is looked up by vendor and product together.
 */
#include "core/db/Db.h"
#include "masterdata/PagedTableModel.h"
#include "masterdata/VendorPriceStore.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace qv;
using Result = VendorPriceStore::Result;

namespace {

// Fills a paged model the way the grid does and returns its four columns as shown: code, name,
// unit, price. fetchAll() comes before the count so that rows beyond the first page are included.
QList<QStringList> grid(VendorPriceStore& store, const QString& vendor)
{
    PagedTableModel m;
    m.reset({}, store.gridReader(vendor));
    m.fetchAll();
    QList<QStringList> rows;
    for (int i = 0; i < m.rowCount(); ++i)
        rows << QStringList{m.cell(i, 0), m.cell(i, 1), m.cell(i, 2), m.cell(i, 3)};
    return rows;
}

// Reads the column without going through the store, so a save is not checked by the code that made
// it.
double storedPrice(Db& db, const QString& vendor, const QString& product)
{
    return db.scalar(QStringLiteral("SELECT Price FROM vndcosthistory WHERE venderCode = ? AND productCode = ?"),
                     {vendor, product})
        .toDouble();
}

// Counts rows where pairExists() only says yes or no, so a duplicate of a pair would show as 2.
int pairRows(Db& db, const QString& vendor, const QString& product)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM vndcosthistory WHERE venderCode = ? AND productCode = ?"),
                     {vendor, product})
        .toInt();
}

} // namespace

class TestVendorPrices : public QObject {
    Q_OBJECT

private slots:
    void vendorName()
    {
        test::TestDatabase tdb;
        tdb.loadDemo();
        auto db = tdb.open();
        VendorPriceStore store(*db);
        QCOMPARE(store.vendorName(QStringLiteral("0004")).value_or(QString()), QString("โรงสีข้าวทองเจริญ"));
        QVERIFY(!store.vendorName(QStringLiteral("9999")));
        QVERIFY(!store.vendorName(QString()));
        // A code with a character the database cannot hold names no vendor; it is not an error.
        QVERIFY(!store.vendorName(QStringLiteral("00😀")));
    }

    void proposesStoredPriceElseLevelA()
    {
        test::TestDatabase tdb;
        tdb.loadDemo();
        auto db = tdb.open();
        VendorPriceStore store(*db);
        auto p = store.lookUpProduct(QStringLiteral("0001"), QStringLiteral("000001"));
        QCOMPARE(p.name.value_or(QString()), QString("น้ำดื่ม 600 มล."));
        QCOMPARE(p.unit, QString("ขวด"));
        // Vendor 0001 has no price stored for this product yet, so its selling price of 7.0 is
        // proposed. value_or(-1) turns a missing price into a failed comparison.
        QCOMPARE(p.price.value_or(-1), 7.0);
        QCOMPARE(store.insertPrice(QStringLiteral("0001"), QStringLiteral("000001"), 5.25), Result::Saved);
        QCOMPARE(store.lookUpProduct(QStringLiteral("0001"), QStringLiteral("000001")).price.value_or(-1), 5.25);
        // Another vendor still gets the selling price.
        QCOMPARE(store.lookUpProduct(QStringLiteral("0002"), QStringLiteral("000001")).price.value_or(-1), 7.0);
        // An unknown product gives neither a name nor a price, which differs from a price of 0.
        auto none = store.lookUpProduct(QStringLiteral("0001"), QStringLiteral("nothing"));
        QVERIFY(!none.name);
        QVERIFY(!none.price);
    }

    void saveUpdateDelete()
    {
        test::TestDatabase tdb;
        tdb.loadDemo();
        auto db = tdb.open();
        VendorPriceStore store(*db);
        const QString v = QStringLiteral("0001"), p = QStringLiteral("000010");
        QVERIFY(!store.pairExists(v, p));
        QCOMPARE(store.insertPrice(v, p, 1250), Result::Saved);
        QVERIFY(store.pairExists(v, p));
        // The second insert is turned away and changes nothing: there is still one row, and it
        // holds 1250 and not 99.
        QCOMPARE(store.insertPrice(v, p, 99), Result::PairExists);
        QCOMPARE(pairRows(*db, v, p), 1);
        QCOMPARE(storedPrice(*db, v, p), 1250.0);
        // The grid shows the price as text with a thousands separator and two decimals, while the
        // column holds the plain number.
        QCOMPARE(grid(store, v), (QList<QStringList>{{"000010", "ข้าวหอมมะลิ 5 กก.", "ถุง", "1,250.00"}}));
        QCOMPARE(store.updatePrice(v, p, 1199.5), Result::Saved);
        QCOMPARE(storedPrice(*db, v, p), 1199.5);
        // An empty product code must delete nothing; it must not be taken to mean the vendor's
        // whole list. The return value is the number of rows removed.
        QCOMPARE(store.deletePrice(v, QString()), 0LL);
        QCOMPARE(store.deletePrice(v, p), 1LL);
        QVERIFY(!store.pairExists(v, p));
        QVERIFY(grid(store, v).isEmpty());
    }

    // A price is never stored under a code that names nothing.
    void codesThatNameNothingAreRefused_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("result");
        QTest::newRow("no such product") << "0001" << "99999" << int(Result::NoProduct);
        QTest::newRow("empty product") << "0001" << "" << int(Result::NoProduct);
        QTest::newRow("no such vendor") << "9999" << "000001" << int(Result::NoVendor);
        QTest::newRow("empty vendor") << "" << "000001" << int(Result::NoVendor);
        QTest::newRow("emoji product") << "0001" << "😀" << int(Result::NoProduct);
    }

    void codesThatNameNothingAreRefused()
    {
        QFETCH(QString, vendor);
        QFETCH(QString, product);
        QFETCH(int, result);
        test::TestDatabase tdb;
        tdb.loadDemo();
        auto db = tdb.open();
        VendorPriceStore store(*db);
        QCOMPARE(int(store.insertPrice(vendor, product, 10)), result);
        // Updating refuses the same codes with the same result as inserting, so a caller can
        // handle both alike.
        QCOMPARE(int(store.updatePrice(vendor, product, 10)), result);
        // The whole table is counted, so a row stored under some other code would be noticed too.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM vndcosthistory")).toInt(), 0);
    }

    void rowsOfDeletedProductsAreNotListed()
    {
        test::TestDatabase tdb;
        tdb.loadDemo();
        auto db = tdb.open();
        VendorPriceStore store(*db);
        QCOMPARE(store.insertPrice(QStringLiteral("0002"), QStringLiteral("000006"), 14), Result::Saved);
        QCOMPARE(store.insertPrice(QStringLiteral("0002"), QStringLiteral("000007"), 7), Result::Saved);
        // The product is removed behind the store's back, which leaves its price row without a
        // product.
        db->exec(QStringLiteral("DELETE FROM product WHERE Code = '000006'"));
        const auto rows = grid(store, QStringLiteral("0002"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(0), QString("000007"));
        // The old row still answers for its pair.
        QVERIFY(store.pairExists(QStringLiteral("0002"), QStringLiteral("000006")));
        // The stored 14 is still proposed, although there is no longer a product to take a selling
        // price from.
        QCOMPARE(store.lookUpProduct(QStringLiteral("0002"), QStringLiteral("000006")).price.value_or(-1), 14.0);
    }

    // Look-ups after a grid fill see what another terminal wrote meanwhile.
    void lookUpsAreFresh()
    {
        test::TestDatabase tdb;
        tdb.loadDemo();
        auto db = tdb.open();
        // The second connection plays the other terminal.
        auto other = tdb.open();
        VendorPriceStore store(*db);
        QCOMPARE(store.insertPrice(QStringLiteral("0001"), QStringLiteral("000001"), 5), Result::Saved);
        PagedTableModel m;
        m.reset({}, store.gridReader(QStringLiteral("0001")));
        // The grid has read its rows before the other connection writes, so an answer taken from
        // that earlier reading would miss both inserts.
        QCOMPARE(m.rowCount(), 1);
        other->exec(QStringLiteral("INSERT INTO product (Code, Name, Unit, Price) VALUES ('777', 'ใหม่', 'ชิ้น', 3)"));
        other->exec(QStringLiteral("INSERT INTO vndcosthistory (venderCode, productCode, Price) VALUES ('0001', '000002', 60)"));
        QCOMPARE(store.lookUpProduct(QStringLiteral("0001"), QStringLiteral("777")).name.value_or(QString()),
                 QString("ใหม่"));
        QVERIFY(store.pairExists(QStringLiteral("0001"), QStringLiteral("000002")));
    }

    void failedWriteLeavesNothing()
    {
        test::TestDatabase tdb;
        tdb.loadDemo();
        auto db = tdb.open();
        VendorPriceStore store(*db);
        // 1e17 is more than the price column accepts, so the failure comes from the database after
        // the store's own code checks have passed.
        QVERIFY_THROWS_EXCEPTION(DbError, store.insertPrice(QStringLiteral("0001"), QStringLiteral("000001"), 1e17));
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM vndcosthistory")).toInt(), 0);
        // The failed save must also end its transaction; otherwise later statements on this
        // connection would run inside it.
        QVERIFY(!db->inTransaction());
    }
};

QTEST_GUILESS_MAIN(TestVendorPrices)
#include "tst_vendorprices.moc"
