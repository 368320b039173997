/*
 * Checks PriceEnquiryStore on a handful of products, customers, vendors and quoted prices: which
 * kind of list the filled boxes select, the titles, captions and widths of each layout, the rows
 * of each list, and a product's purchase history. The store hands out page readers rather than
 * rows; a PagedTableModel pulls the pages and the tests read its cells. The tests that read rows
 * fill a fresh database with fixture() first, while the kind and layout test calls static
 * functions and needs no database.
 */
#include "core/db/Db.h"
#include "masterdata/PagedTableModel.h"
#include "reports/PriceEnquiryStore.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace qv;
using qv::test::TestDatabase;
using Kind = PriceEnquiryStore::Kind;

namespace {

// Products P1..P5 named so that name order differs from code order; the
// customer C1 was quoted P3, P1, P4; the vendor V1 sells P2, P5.
void fixture(Db& db)
{
    // The quantities include a fraction, a zero and a negative number, and two names contain the
    // LIKE characters % and _.
    db.exec(QStringLiteral(
        "INSERT INTO product (Code, Name, Unit, Price, Qty) VALUES "
        "('P1', 'น้ำปลา 100%', 'ขวด', 25, 10), ('P2', 'ข้าวสาร', 'ถุง', 150, 2.5), "
        "('P3', 'กาแฟ_ดำ', 'ซอง', 5, 100), ('P4', 'น้ำตาล', 'กก', 28, 0), ('P5', 'ขนม', 'ห่อ', 10, -3)"));
    // The doubled quote is SQL for a single one: the second customer's code is C'2.
    db.exec(QStringLiteral("INSERT INTO customer (Code, Name) VALUES ('C1', 'ร้านป้า'), ('C''2', 'ลูกค้า 2')"));
    db.exec(QStringLiteral("INSERT INTO vender (Code, Name, Telephone) VALUES ('V1', 'ผู้ขาย 1', '02-111'), ('V2', 'ผู้ขาย 2', '02-222')"));
    // The prices go in out of product code order and differ from the product table's own, so a
    // list shows both whether it sorts and which price it reads: P1 costs 25 in general, 24 for C1
    // and 20 for C'2.
    db.exec(QStringLiteral("INSERT INTO cuscosthistory (CusCode, productCode, Price) VALUES "
                           "('C1', 'P3', 4.5), ('C1', 'P1', 24), ('C1', 'P4', 27), ('C''2', 'P1', 20)"));
    db.exec(QStringLiteral("INSERT INTO vndcosthistory (venderCode, productCode, Price) VALUES ('V1', 'P5', 8), ('V1', 'P2', 140)"));
}

// Reduces each row to its first and fifth cell, such as "P1|10", the two that tell which product
// was listed and which figure the kind of list puts last. The model therefore needs five columns;
// their captions do not matter here.
QStringList firstCells(PageReader reader)
{
    PagedTableModel model;
    model.reset({{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}, {QStringLiteral("d")}, {QStringLiteral("e")}},
                std::move(reader), 2, 2); // small pages: the limit holds across pages
    // Pulls the remaining pages before the rows are counted, so the loop sees the whole list.
    model.fetchAll();
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.cell(r, 0) + QLatin1Char('|') + model.cell(r, 4);
    return out;
}

} // namespace

class TestPriceEnquiry : public QObject {
    Q_OBJECT

private slots:
    void kindFollowsTheBoxes()
    {
        // With both boxes filled the customer wins over the vendor.
        QCOMPARE(PriceEnquiryStore::kindFor(QStringLiteral("C1"), QStringLiteral("V1")), Kind::Customer);
        QCOMPARE(PriceEnquiryStore::kindFor(QString(), QStringLiteral("V1")), Kind::Vendor);
        QCOMPARE(PriceEnquiryStore::kindFor(QString(), QString()), Kind::Products);
        const auto c = PriceEnquiryStore::listLayout(Kind::Customer, QStringLiteral("ร้านป้า"));
        QCOMPARE(c.title, QStringLiteral("ประวัติราคาขายลูกค้า (ร้านป้า)"));
        QCOMPARE(c.columns.at(4).caption, QStringLiteral("ราคาขาย"));
        // These widths add up to 11000, as do those of the product list below, though the columns
        // share the space differently.
        QCOMPARE(c.widthsTwips, (QVector<int>{1000, 6600, 1000, 1200, 1200}));
        const auto v = PriceEnquiryStore::listLayout(Kind::Vendor, QStringLiteral("ผู้ขาย 1"));
        QCOMPARE(v.title, QStringLiteral("ประวัติราคาซื้อจากร้านค้า (ผู้ขาย 1)"));
        QCOMPARE(v.columns.at(4).caption, QStringLiteral("ราคาซื้อ"));
        const auto p = PriceEnquiryStore::listLayout(Kind::Products);
        QCOMPARE(p.title, QStringLiteral("ข้อมูลทั้งหมด"));
        QCOMPARE(p.columns.at(4).caption, QStringLiteral("Qty"));
        QCOMPARE(p.widthsTwips, (QVector<int>{1000, 7100, 1000, 1000, 900}));
        // The widths stand at about 1:5:2:1:1 and add up to 11337, which is 498 less than the
        // number passed in.
        QCOMPARE(PriceEnquiryStore::historyLayout(11835).widthsTwips, (QVector<int>{1134, 5668, 2267, 1134, 1134}));
    }

    void lists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("fragment");
        // A limit of 0 means no limit: the first row below uses it and gets all five products.
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("rows"); // code|last column
        QTest::newRow("products by code") << int(Kind::Products) << "" << "" << 0
                                          << QStringList{"P1|10", "P2|2.5", "P3|100", "P4|0", "P5|-3"};
        // With pages of two rows the limit ends in the middle of the second page: P1 and P2, then
        // P3 alone.
        QTest::newRow("limit 3 across pages") << int(Kind::Products) << "" << "" << 3 << QStringList{"P1|10", "P2|2.5", "P3|100"};
        // Both P1 and P4 begin with the fragment. By code P1 would come first; by name P4 does,
        // because its next letter sorts earlier.
        QTest::newRow("fragment orders by name") << int(Kind::Products) << "" << "น้ำ" << 0 << QStringList{"P4|0", "P1|10"};
        QTest::newRow("fragment keeps %") << int(Kind::Products) << "" << "100%" << 0 << QStringList{"P1|10"};
        QTest::newRow("fragment keeps _ as a wildcard") << int(Kind::Products) << "" << "กาแฟ_" << 0 << QStringList{"P3|100"};
        QTest::newRow("quote in fragment") << int(Kind::Products) << "" << "'" << 0 << QStringList{};
        QTest::newRow("customer by product code") << int(Kind::Customer) << "C1" << "" << 0
                                                  << QStringList{"P1|24", "P3|4.5", "P4|27"};
        QTest::newRow("customer limit 2") << int(Kind::Customer) << "C1" << "" << 2 << QStringList{"P1|24", "P3|4.5"};
        // Unlike the product list, a customer's list stays in product code order when a fragment
        // is given: P1 before P4.
        QTest::newRow("customer with fragment") << int(Kind::Customer) << "C1" << "น้ำ" << 0 << QStringList{"P1|24", "P4|27"};
        QTest::newRow("customer code with a quote") << int(Kind::Customer) << "C'2" << "" << 0 << QStringList{"P1|20"};
        // No customer has this code, so the list is empty. If the quote ended the SQL string, the
        // condition would be true for every quoted price.
        QTest::newRow("customer code that injects") << int(Kind::Customer) << "x' OR '1'='1" << "" << 0 << QStringList{};
        QTest::newRow("vendor") << int(Kind::Vendor) << "V1" << "" << 0 << QStringList{"P2|140", "P5|8"};
        // V2 is a known vendor with no price rows, which gives an empty list and not the products
        // at their general price.
        QTest::newRow("vendor without prices") << int(Kind::Vendor) << "V2" << "" << 0 << QStringList{};
    }
    void lists()
    {
        QFETCH(int, kind);
        QFETCH(QString, party);
        QFETCH(QString, fragment);
        QFETCH(int, limit);
        QFETCH(QStringList, rows);
        TestDatabase tdb;
        auto db = tdb.open();
        fixture(*db);
        PriceEnquiryStore store(*db);
        QCOMPARE(firstCells(store.list(Kind(kind), party, fragment, limit)), rows);
    }

    void purchaseHistoryNewestFirst()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        fixture(*db);
        // TDate starts with the day, so sorting on it from the top would give B, C, A; TDateFormat
        // starts with the year and gives the true order B, A, C. D has the latest date of all but
        // belongs to P5, so it would head the list if the product were not filtered.
        db->exec(QStringLiteral("INSERT INTO purchase (TDate, TDateFormat, DocNo, venderCode, productCode, Price, Qty) VALUES "
                                "('01/02/2024', '20240201', 'A', 'V1', 'P2', 140, 1000), "
                                "('05/03/2024', '20240305', 'B', 'V2', 'P2', 1234.5, 2), "
                                "('02/01/2024', '20240102', 'C', 'V1', 'P2', 130, 3), "
                                "('09/09/2024', '20240909', 'D', 'V1', 'P5', 9, 1)"));
        PriceEnquiryStore store(*db);
        PagedTableModel model;
        model.reset(PriceEnquiryStore::historyLayout(11835).columns, store.purchaseHistory(QStringLiteral("P2")));
        model.fetchAll();
        QCOMPARE(model.rowCount(), 3);
        QStringList got;
        for (int r = 0; r < 3; ++r) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << model.cell(r, c);
            got << cells.join(QLatin1Char('|'));
        }
        // Quantity comes before price, and both have two decimals and a thousands comma: 1234.5
        // shows as 1,234.50. The lists above show their numbers plain, such as 2.5.
        QCOMPARE(got, (QStringList{"05/03/2024|ผู้ขาย 2|02-222|2.00|1,234.50", "01/02/2024|ผู้ขาย 1|02-111|1,000.00|140.00",
                                   "02/01/2024|ผู้ขาย 1|02-111|3.00|130.00"}));
        // P1 was never bought. The same model is used again, so the three rows of P2 must be gone
        // as well.
        model.reset(PriceEnquiryStore::historyLayout(11835).columns, store.purchaseHistory(QStringLiteral("P1")));
        QCOMPARE(model.rowCount(), 0);
        // An empty product code gives no rows rather than every purchase.
        model.reset(PriceEnquiryStore::historyLayout(11835).columns, store.purchaseHistory(QString()));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(store.customerName(QStringLiteral("C'2")).value_or(QString()), QStringLiteral("ลูกค้า 2"));
        QCOMPARE(store.vendorName(QStringLiteral("V1")).value_or(QString()), QStringLiteral("ผู้ขาย 1"));
        // An unknown code gives an optional without a value, so a caller can tell it from a
        // product with an empty name.
        QVERIFY(!store.productName(QStringLiteral("P9")));
    }
};

QTEST_GUILESS_MAIN(TestPriceEnquiry)
#include "tst_priceenquiry.moc"
