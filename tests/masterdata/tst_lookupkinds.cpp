/*
 * Checks the pick lists: which rows each kind lists, in what order, and which cell a choice hands
 * back. A kind number leads to its description, from which lookupReader makes a reader that is
 * called with an offset and a limit; readAll joins the pages. One database is filled once and
 * shared through db_, so a test that changes rows has to put them back. Tests that change the
 * session or need a second terminal open connections of their own. The last test follows a choice
 * through AppState, from beginPick over storePick to pickResult.
 */
#include "core/AppState.h"
#include "core/db/Db.h"
#include "masterdata/LookupKinds.h"
#include "masterdata/PagedTableModel.h"
#include "masterdata/PickList.h"
#include "masterdata/PickListStore.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <memory>

using namespace qv;

namespace {

// Every row of a fill, read in pages of `page`.
std::vector<ListRow> readAll(const PageReader& reader, int page = 1000)
{
    std::vector<ListRow> all;
    // Reads until a page comes back shorter than asked. A list that fills its last page costs one
    // more, empty read: 4 rows in pages of 2 are read at 0, 2 and 4. The page size must be above
    // 0, or the loop would not end.
    for (int offset = 0;; offset += page) {
        auto rows = reader(offset, page);
        for (auto& r : rows)
            all.push_back(std::move(r));
        if (int(rows.size()) < page)
            return all;
    }
}

QStringList column(const std::vector<ListRow>& rows, int c)
{
    QStringList out;
    for (const ListRow& r : rows)
        out << r.cells.value(c);
    return out;
}

} // namespace

class TestLookupKinds : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    // The shared connection. It must go before tdb_, and the member order ensures that even when
    // cleanupTestCase has not run.
    std::unique_ptr<Db> db_;

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<test::TestDatabase>();
        tdb_->loadDemo();
        tdb_->loadFile(QStringLiteral("tests/masterdata/lists_fixture.sql"));
        db_ = tdb_->open();
    }

    void cleanupTestCase()
    {
        db_.reset();
        tdb_.reset();
    }

    // Each kind against the fixture: the first cells in list order and the
    // value a choice of the first row hands back.
    void kindRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("firstCells");
        // Taken from the first row at resultColumn, which need not be column 0: the document kinds
        // show a date first and hand back a number such as R001.
        QTest::addColumn<QString>("returned");

        const QStringList none;
        QTest::newRow("1 full, by code")
            << 1 << "" << none << QStringList{"001", "002", "003", "004", "005"} << "001";
        QTest::newRow("1 search in the name") << 1 << "ขนม" << none << QStringList{"002"} << "002";
        QTest::newRow("1 search does not look at the code") << 1 << "001" << none << QStringList{} << "";
        QTest::newRow("1 % is a wildcard")
            << 1 << "ของใช้%บ้าน" << none << QStringList{"004"} << "004";
        QTest::newRow("1 _ is a wildcard")
            << 1 << "ขนมขบเ_ี้ยว" << none << QStringList{"002"} << "002";
        QTest::newRow("1 trailing blank is kept") << 1 << "ดื่ม " << none << QStringList{} << "";

        QTest::newRow("2 full, by code, first and last")
            << 2 << "" << none
            << QStringList{"000001", "000002", "000003", "000004", "000005", "000006", "000007",
                           "000008", "000009", "000010", "000011", "000012", "000013", "000014",
                           "000015", "000016", "000017", "000018", "000019"}
            << "000001";
        // Searching also changes the order: the full list runs by code, this one by name, which
        // puts 000002 ahead of 000001.
        QTest::newRow("2 search by name, in name order")
            << 2 << "น้ำ" << none
            << QStringList{"000002", "000001", "000011", "000012", "000003"} << "000002";
        QTest::newRow("2 the code is not searched") << 2 << "00001" << none << QStringList{} << "";
        // In the next rows an apostrophe, a backslash and an exclamation mark must reach the
        // comparison as plain characters, while % keeps its wildcard meaning.
        QTest::newRow("2 apostrophe matched as typed")
            << 2 << "'ตราช้าง'" << none << QStringList{"000016"} << "000016";
        QTest::newRow("2 backslash matched as typed")
            << 2 << "1/2\\" << none << QStringList{"000017"} << "000017";
        QTest::newRow("2 exclamation matched as typed")
            << 2 << "ราคา!" << none << QStringList{"000018"} << "000018";
        QTest::newRow("2 percent typed stays a wildcard")
            << 2 << "100%ธรรม" << none << QStringList{"000019"} << "000019";
        QTest::newRow("2 emoji finds nothing") << 2 << "น้ำ😀" << none << QStringList{} << "";

        QTest::newRow("3 full") << 3 << "" << none << QStringList{"0001", "0002", "0003", "0004"}
                                << "0001";
        QTest::newRow("3 search by code") << 3 << "0002" << none << QStringList{"0002"} << "0002";
        QTest::newRow("3 search by name") << 3 << "ข้าว" << none << QStringList{"0004"} << "0004";

        QTest::newRow("4 full")
            << 4 << "" << none << QStringList{"0000", "0001", "0002", "0003", "0004"} << "0000";
        QTest::newRow("4 search by name, in name order")
            << 4 << "ร้าน" << none << QStringList{"0004", "0002"}
            << "0004";

        QTest::newRow("6 full: newest first, lower number first")
            << 6 << "" << none << QStringList{"05/01/2024", "05/01/2024", "01/01/2024"} << "R001";
        QTest::newRow("6 search by vendor name")
            << 6 << "ขนม" << none << QStringList{"05/01/2024"} << "R002";

        // A tie on the date goes the other way than in kind 6: S006 comes before S005, both of
        // 10/01/2024, where kind 6 has R001 before R002.
        QTest::newRow("7 full: newest first, higher number first, no * bills")
            << 7 << "" << none << QStringList{"10/01/2024", "10/01/2024", "09/01/2024"} << "S006";
        QTest::newRow("7 search keeps the * rule")
            << 7 << "สมชาย" << none << QStringList{"10/01/2024"} << "S005";

        QTest::newRow("8 full") << 8 << "" << none
                                << QStringList{"12/01/2024", "12/01/2024", "02/01/2024"} << "C002";
        QTest::newRow("8 search by customer name, in name order")
            << 8 << "ร้าน" << none << QStringList{"12/01/2024", "12/01/2024"} << "C002";

        // The order is by date, not by the text shown: 01/02/2024 is in February and so ahead of
        // 03/01/2024, although 03 is the higher text.
        QTest::newRow("10 full") << 10 << "" << none
                                 << QStringList{"01/02/2024", "01/02/2024", "03/01/2024", "03/01/2024"}
                                 << "P-101";
        QTest::newRow("10 search by vendor name")
            << 10 << "น้ำดื่ม" << none << QStringList{"01/02/2024", "03/01/2024"} << "P-101";

        // The arguments are the vendor's code and then the product's. The value handed back is
        // formatted text, 1,250.00 with its comma.
        QTest::newRow("13 one vendor's lines of one product")
            << 13 << "" << QStringList{"0001", "000001"}
            << QStringList{"01/02/2024", "03/01/2024", "03/01/2024"} << "1,250.00";
        QTest::newRow("13 the search text changes nothing")
            << 13 << "zzz" << QStringList{"0001", "000001"}
            << QStringList{"01/02/2024", "03/01/2024", "03/01/2024"} << "1,250.00";
        QTest::newRow("13 empty boxes list nothing") << 13 << "" << QStringList{"", ""}
                                                     << QStringList{} << "";
        QTest::newRow("13 no values given list nothing") << 13 << "" << none << QStringList{} << "";

        QTest::newRow("14 full, each location once, no value shown empty")
            << 14 << "" << none
            << QStringList{"", "-", "A-01", "A-02", "A-03", "B-01", "B-02", "C-01", "C-02", "C-03",
                           "D-01", "D-02", "E-01"}
            << "";
        QTest::newRow("14 search") << 14 << "A-" << none << QStringList{"A-01", "A-02", "A-03"}
                                   << "A-01";
    }

    void kindRows()
    {
        QFETCH(int, kind);
        QFETCH(QString, search);
        QFETCH(QStringList, args);
        QFETCH(QStringList, firstCells);
        QFETCH(QString, returned);

        const LookupKindInfo* info = lookupKindInfo(kind);
        QVERIFY(info);
        const auto rows = readAll(lookupReader(*db_, *info, search, args));
        QCOMPARE(column(rows, 0), firstCells);
        // Every row needs one cell per column, so that resultColumn points at a cell that exists.
        for (const ListRow& r : rows)
            QCOMPARE(r.cells.size(), info->columns.size());
        // front() on an empty vector is undefined, so an empty list is compared as an empty
        // string.
        QCOMPARE(rows.empty() ? QString() : rows.front().cells.value(info->resultColumn), returned);
    }

    void documentRowsCarryTheirSums()
    {
        const auto rows = readAll(lookupReader(*db_, *lookupKindInfo(6), QString()));
        QCOMPARE(rows.size(), std::size_t(3));
        QCOMPARE(rows[0].cells, (QStringList{"05/01/2024", "R001", "0001", "บริษัท น้ำดื่มใสสะอาด จำกัด", "150.00"}));
        QCOMPARE(rows[1].cells.value(1), QString("R002"));
        const auto sales = readAll(lookupReader(*db_, *lookupKindInfo(7), QString()));
        QCOMPARE(sales[0].cells.value(4), QString("2,050.00"));
        QCOMPARE(sales[1].cells.value(4), QString("29.00"));
    }

    void productCellsAreFormatted()
    {
        const auto rows = readAll(lookupReader(*db_, *lookupKindInfo(2), QStringLiteral("ลดราคา")));
        QCOMPARE(rows.size(), std::size_t(1));
        // Numbers arrive already formatted, with a thousands comma and two decimals, so a caller
        // that calculates with them must convert the text.
        QCOMPARE(rows[0].cells, (QStringList{"000018", "ถุงขยะ ลดราคา!", "แพ็ค", "1,234.50", "1,200.00",
                                             "1,100.00", "1,000.00", "1,234.60"}));
    }

    // The server's strict grouping mode accepts every kind, full and searched.
    void strictGroupingModeAccepted_data()
    {
        QTest::addColumn<int>("kind");
        for (const LookupKindInfo& k : lookupKinds())
            QTest::newRow(qPrintable(QString::number(k.kind))) << k.kind;
    }

    void strictGroupingModeAccepted()
    {
        QFETCH(int, kind);
        // A connection of its own, because SET SESSION lasts as long as the connection and would
        // change db_ for the tests that follow.
        auto db = tdb_->open();
        // Under ONLY_FULL_GROUP_BY the server rejects a query that selects a column neither
        // grouped, nor aggregated, nor determined by the group.
        db->exec(QStringLiteral("SET SESSION sql_mode = 'ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES'"));
        const LookupKindInfo& info = *lookupKindInfo(kind);
        const QStringList args{QStringLiteral("0001"), QStringLiteral("000001")};
        const auto full = readAll(lookupReader(*db, info, QString(), args));
        const auto found = readAll(lookupReader(*db, info, QStringLiteral("a"), args));
        // The counts may be equal: kind 13, for one, takes no notice of the search text.
        QVERIFY(full.size() >= found.size());
    }

    void kindsWithoutList_data()
    {
        QTest::addColumn<int>("kind");
        // Gaps in the numbering and numbers outside it: lookupKindInfo has to return null for
        // them, not some other kind.
        for (int k : {0, 5, 9, 11, 12, 15, 30, -1})
            QTest::newRow(qPrintable(QString::number(k))) << k;
    }

    void kindsWithoutList()
    {
        QFETCH(int, kind);
        QVERIFY(!lookupKindInfo(kind));
    }

    void columnWidths_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("listWidth");
        QTest::addColumn<QVector<int>>("widths");
        // The columns divide the list width less 300 twips: 14835 - 300 = 14535, of which 0.2 is
        // 2907 and 0.8 is 11628.
        QTest::newRow("groups") << 1 << 14835 << QVector<int>{2907, 11628};
        QTest::newRow("bins") << 14 << 14835 << QVector<int>{14535};
        // 17835 - 300 = 17535. Shares of 0.1, 0.15 and 0.45 give 1753.5, 2630.25 and 7890.75,
        // rounded to the nearest twip, and the five widths still add up to 17535.
        QTest::newRow("sales bills, 3000 wider")
            << 7 << 14835 + 3000 << QVector<int>{1754, 2630, 2630, 7891, 2630};
    }

    void columnWidths()
    {
        QFETCH(int, kind);
        QFETCH(int, listWidth);
        QFETCH(QVector<int>, widths);
        QCOMPARE(lookupColumnWidthsTwips(lookupKindInfo(kind)->columns, listWidth), widths);
    }

    void sharesAddUpToOne()
    {
        for (const LookupKindInfo& k : lookupKinds()) {
            double sum = 0;
            for (const LookupColumn& c : k.columns)
                sum += c.share;
            // The tolerance is needed because shares such as 0.1 have no exact binary form. A sum
            // above 1 would make the columns wider than the space they divide.
            QVERIFY2(qAbs(sum - 1.0) < 1e-9, qPrintable(QString::number(k.kind)));
            QVERIFY(k.resultColumn < k.columns.size());
        }
    }

    // Pages read after another terminal wrote still show the list of the fill.
    void pagesShowTheListOfTheFill()
    {
        auto db = tdb_->open();
        auto other = tdb_->open();
        PageReader reader = lookupReader(*db, *lookupKindInfo(1), QString());
        // Two of the five rows fill the page, so the end is not known yet and the transaction
        // stays open.
        const auto first = reader(0, 2);
        QCOMPARE(column(first, 0), (QStringList{"001", "002"}));
        // 000 sorts before 001. Without the snapshot every row would move down by one, and the
        // page at offset 2 would begin with 002 again.
        other->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('000', 'ใหม่')"));
        QVERIFY(db->inTransaction());
        const auto rest = reader(2, 10);
        QCOMPARE(column(rest, 0), (QStringList{"003", "004", "005"}));
        QVERIFY(!db->inTransaction()); // read to its end: the snapshot is over
        // The next fill sees the new row.
        const auto again = readAll(lookupReader(*db, *lookupKindInfo(1), QString()));
        QCOMPARE(column(again, 0).first(), QString("000"));
        // The tables are shared, and kindRows expects exactly 001 to 005.
        other->exec(QStringLiteral("DELETE FROM productgroup WHERE Code = '000'"));
    }

    // Small pages give the same list as one read, for every kind.
    void pagesJoinUp()
    {
        for (const LookupKindInfo& k : lookupKinds()) {
            const QStringList args{QStringLiteral("0001"), QStringLiteral("000001")};
            const auto whole = readAll(lookupReader(*db_, k, QString(), args));
            // The first reader has been read to its end, so its snapshot is over before the second
            // one starts on the same connection.
            const auto paged = readAll(lookupReader(*db_, k, QString(), args), 2);
            QCOMPARE(paged.size(), whole.size());
            for (std::size_t i = 0; i < whole.size(); ++i)
                QCOMPARE(paged[i].cells, whole[i].cells);
        }
    }

    void protocol()
    {
        AppState state;
        // The old result in the slot shows that beginPick clears it; otherwise a pick that ends
        // without a choice would hand back the previous one.
        state.lookupResult[3] = QStringLiteral("old");
        beginPick(state, 3);
        QCOMPARE(currentPickKind(state), 3);
        QVERIFY(!pickResult(state, 3));
        // Storing an empty string still reads as no choice.
        storePick(state, QString());
        QVERIFY(!pickResult(state, 3));
        storePick(state, QStringLiteral("0002"));
        QCOMPARE(pickResult(state, 3).value_or(QString()), QString("0002"));
        QCOMPARE(state.lookupResult[3], QString("0002"));
        // A kind out of the slots stores nothing and breaks nothing.
        beginPick(state, 31);
        storePick(state, QStringLiteral("x"));
        QVERIFY(!pickResult(state, 31));
        // The font size is held between two limits: 3 is raised to the lower, 99 is cut to the
        // upper, and 13 lies between them and stays.
        QCOMPARE(boundedLookupFont(3), kLookupFontMin);
        QCOMPARE(boundedLookupFont(13), 13);
        QCOMPARE(boundedLookupFont(99), kLookupFontMax);
    }
};

QTEST_GUILESS_MAIN(TestLookupKinds)
#include "tst_lookupkinds.moc"
