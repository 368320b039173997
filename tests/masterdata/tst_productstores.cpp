/*
 * Checks the product lists of the finder and the browser against demo data, a list fixture and
 * sixty generated products. The data is loaded once and the tests only read it, so nothing is
 * reset between them, and the expected counts depend on exactly these rows. The finder returns its
 * rows directly, while the browser hands out page readers that are drained through the paged table
 * model, as a view would do.
 */
#include "core/db/Db.h"
#include "masterdata/PagedTableModel.h"
#include "masterdata/ProductBrowserStore.h"
#include "masterdata/ProductFinderStore.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <memory>

using namespace qv;

namespace {

// Takes the code column of a list. A row without cells gives an empty text instead of an
// out-of-range access.
QStringList firstCells(const std::vector<ListRow>& rows)
{
    QStringList out;
    for (const ListRow& r : rows)
        out << r.cells.value(0);
    return out;
}

// Copies the rows out of the model, so the results stay valid after it is gone. Five cells are
// taken from each row, the width of the browser's product list.
std::vector<ListRow> readAll(const PageReader& reader)
{
    PagedTableModel m;
    m.reset({}, reader, 3, 3); // small pages: the reader is asked several times
    m.fetchAll();
    std::vector<ListRow> rows;
    for (int i = 0; i < m.rowCount(); ++i) {
        ListRow r;
        r.marked = m.isMarked(i);
        for (int c = 0; c < 5; ++c)
            r.cells << m.cell(i, c);
        rows.push_back(r);
    }
    return rows;
}

} // namespace

// The connection is declared after the database, so it is also destroyed before it.
class TestProductStores : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    std::unique_ptr<Db> db_;

private slots:
    void initTestCase()
    {
        // The generated products run in opposite directions by code and by name: 900001 is named
        // with 60 and 900060 with 01. This lets the finder tests tell the two sort orders apart.
        // Group 006 is added without products.
        tdb_ = std::make_unique<test::TestDatabase>();
        tdb_->loadDemo();
        tdb_->loadFile(QStringLiteral("tests/masterdata/lists_fixture.sql"));
        // Sixty products more, to reach the finder's row limit.
        tdb_->loadSql(QStringLiteral(
            "INSERT INTO product (GCode, Code, Name, Unit, Price, Qty) "
            "SELECT '009', CONCAT('9000', LPAD(seq, 2, '0')), CONCAT('ทดสอบ ', LPAD(61 - seq, 2, '0')), "
            "'ชิ้น', seq, seq FROM seq_1_to_60;"
            "INSERT INTO productgroup (Code, Name) VALUES ('006', 'กลุ่มว่าง');"));
        db_ = tdb_->open();
    }

    void cleanupTestCase()
    {
        // The connection is closed before the database it belongs to goes away.
        db_.reset();
        tdb_.reset();
    }

    void finder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("byCode");
        QTest::newRow("empty: first 50 by code") << "" << 50 << "000001" << true;
        // Sixty names match and fifty are returned. Sorted by name, the one ending in 01 comes
        // first, and that is code 900060.
        QTest::newRow("by name, limited to 50") << "ทดสอบ" << 50 << "900060" << false;
        QTest::newRow("digits: by code") << "0001" << 22 << "000001" << true;
        QTest::newRow("name") << "น้ำ" << 5 << "000002" << false;
        QTest::newRow("code is searched") << "000016" << 1 << "000016" << true;
        // The apostrophe is searched as an ordinary character and must not end the SQL text.
        QTest::newRow("apostrophe") << "'ตรา" << 1 << "000016" << false;
        QTest::newRow("backslash") << "2\\" << 1 << "000017" << false;
        // The names ending in 09, 19, 29, 39, 49 and 59 match, six in all. The first is 09, which
        // belongs to code 900052, since 61 - 52 = 9.
        QTest::newRow("percent stays a wildcard") << "ทดสอบ%9" << 6 << "900052" << false;
        QTest::newRow("nothing") << "ไม่มีสินค้านี้" << 0 << "" << false;
        // A character that the tables cannot hold simply finds nothing; it must not raise an
        // error.
        QTest::newRow("emoji") << "😀" << 0 << "" << false;
    }

    void finder()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(bool, byCode);
        const auto rows = findProducts(*db_, text, true);
        QCOMPARE(int(rows.size()), count);
        const QStringList codes = firstCells(rows);
        QCOMPARE(codes.value(0), first);
        if (byCode) {
            QStringList sorted = codes;
            sorted.sort();
            QCOMPARE(codes, sorted);
        }
    }

    // The flag decides which prices are shown: with true the row has all four, with false only the
    // first, so eight columns shrink to five. Headers and cells must shrink together.
    void finderColumnsFollowTheUser()
    {
        const auto admin = findProducts(*db_, QStringLiteral("ลดราคา"), true);
        QCOMPARE(admin.size(), std::size_t(1));
        QCOMPARE(admin[0].cells, (QStringList{"000018", "ถุงขยะ ลดราคา!", "แพ็ค", "1,234.50", "1,200.00",
                                              "1,100.00", "1,000.00", "1,234.60"}));
        const auto cashier = findProducts(*db_, QStringLiteral("ลดราคา"), false);
        QCOMPARE(cashier[0].cells, (QStringList{"000018", "ถุงขยะ ลดราคา!", "แพ็ค", "1,234.50", "1,234.60"}));
        QCOMPARE(finderColumns(true).size(), 8);
        QCOMPARE(finderColumns(false).size(), 5);
        QCOMPARE(finderColumns(false)[3].caption, QString("ราคา@"));
    }

    void browserGroups()
    {
        const auto rows = readAll(browserGroupsReader(*db_));
        QCOMPARE(firstCells(rows), (QStringList{"001", "002", "003", "004", "005", "006"}));
        QStringList counts;
        for (const auto& r : rows)
            counts << r.cells.value(2);
        // The empty group 006 is listed with 0 and marked. The sixty products carry group 009,
        // which has no place in the expected list: a code used by products alone makes no group.
        QCOMPARE(counts, (QStringList{"5", "4", "4", "5", "1", "0"}));
        QVERIFY(rows[5].marked);
        QVERIFY(!rows[0].marked);
    }

    // A product is marked when its quantity is zero or below, as the rows with -2 and 0 show. A
    // group without products gives an empty list.
    void browserGroupProducts()
    {
        const auto rows = readAll(browserGroupProductsReader(*db_, QStringLiteral("004")));
        QCOMPARE(firstCells(rows), (QStringList{"000012", "000013", "000014", "000017", "000018"}));
        QVERIFY(rows[3].marked); // quantity -2
        QVERIFY(!rows[4].marked);
        QCOMPARE(rows[4].cells, (QStringList{"000018", "ถุงขยะ ลดราคา!", "1,235", "แพ็ค", "1,234.50"}));
        const auto zero = readAll(browserGroupProductsReader(*db_, QStringLiteral("003")));
        QVERIFY(zero[3].marked); // 000016, quantity 0
        QVERIFY(readAll(browserGroupProductsReader(*db_, QStringLiteral("006"))).empty());
    }

    void browserNameSearchIsUnmarked()
    {
        // The search returns its total next to the reader, so the count is known before a page is
        // read and must agree with the rows that follow.
        BrowserNameSearch s = browserNameSearch(*db_, QStringLiteral("ซอส"));
        QCOMPARE(s.count, 1);
        const auto rows = readAll(s.reader);
        QCOMPARE(firstCells(rows), QStringList{"000016"});
        QVERIFY(!rows[0].marked); // quantity 0, yet normal in a name search

        // Unlike the finder, this search has no limit of fifty: the sixty products are counted and
        // all can be read.
        BrowserNameSearch many = browserNameSearch(*db_, QStringLiteral("ทดสอบ"));
        QCOMPARE(many.count, 60);
        QCOMPARE(int(readAll(many.reader).size()), 60);

        // Text outside the Thai character set gives a count of 0 and a reader that still works but
        // yields no rows.
        BrowserNameSearch none = browserNameSearch(*db_, QStringLiteral("鱼露"));
        QCOMPARE(none.count, 0);
        QVERIFY(readAll(none.reader).empty());
    }
};

QTEST_GUILESS_MAIN(TestProductStores)
#include "tst_productstores.moc"
