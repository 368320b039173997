/*
 * Checks the grid of one month: weeks of seven cells from Monday to Sunday holding day numbers,
 * with 0 in cells outside the month. Each table row gives a date and the expected shape, marked
 * cell and height, and the test then walks the cells to prove that no day is lost or repeated. The
 * remaining tests cover the Thai title, independence from the chosen day, and a null date.
 */
#include "core/MonthGrid.h"

#include <QtTest>

using namespace qv;

class TestMonthGrid : public QObject {
    Q_OBJECT
private slots:
    void grid_data();
    void grid();
    void title();
    void wholeMonthFromAnyDay();
    void invalidDate();
};

void TestMonthGrid::grid_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firstColumn");
    // Rows and columns count from 0: 10 February 2021, a Wednesday, is row 1, column 2.
    QTest::addColumn<int>("markedRow");
    QTest::addColumn<int>("markedColumn");
    // Each week adds 300 twips to a base of 675: four weeks give 1875, five 2175, six 2475.
    QTest::addColumn<int>("dialogHeight");

    // February 2021: 28 days from a Monday.
    QTest::newRow("28 days from Monday") << QDate(2021, 2, 10) << 4 << 0 << 1 << 2 << 1875;
    // August 2021: 31 days from a Sunday; the 1st alone in the first row.
    QTest::newRow("31 days from Sunday") << QDate(2021, 8, 1) << 6 << 6 << 0 << 6 << 2475;
    // 29 February 2024, a Thursday, in the last row.
    QTest::newRow("leap day") << QDate(2024, 2, 29) << 5 << 3 << 4 << 3 << 2175;
    // 31 January 2024 (a Wednesday); the month starts on a Monday.
    QTest::newRow("last day of month") << QDate(2024, 1, 31) << 5 << 0 << 4 << 2 << 2175;
}

void TestMonthGrid::grid()
{
    QFETCH(QDate, shown);
    QFETCH(int, rows);
    QFETCH(int, firstColumn);
    QFETCH(int, markedRow);
    QFETCH(int, markedColumn);
    QFETCH(int, dialogHeight);
    const MonthGrid g = monthGrid(shown);
    // Compared first, because a failed QCOMPARE leaves the test before a missing week is indexed
    // below.
    QCOMPARE(int(g.weeks.size()), rows);
    QCOMPARE(g.weeks[0][std::size_t(firstColumn)], 1);
    for (int c = 0; c < firstColumn; ++c)
        QCOMPARE(g.weeks[0][std::size_t(c)], 0);
    QCOMPARE(g.markedRow, markedRow);
    QCOMPARE(g.markedColumn, markedColumn);
    QCOMPARE(g.weeks[std::size_t(markedRow)][std::size_t(markedColumn)], shown.day());
    QCOMPARE(g.dialogHeightTwips(), dialogHeight);
    QCOMPARE(g.gridHeightTwips(), dialogHeight - 375);
    // Every day once, in order.
    int expected = 1;
    for (const auto& week : g.weeks)
        for (int day : week)
            if (day != 0)
                QCOMPARE(day, expected++);
    // The counter ends one past the last day found, so a month cut short fails here.
    QCOMPARE(expected - 1, shown.daysInMonth());
}

void TestMonthGrid::title()
{
    // The title uses the Buddhist year, 543 ahead: 2024 becomes 2567.
    QCOMPARE(monthTitle(QDate(2024, 1, 15)), QString::fromUtf8("มกราคม พ.ศ.2567"));
    QCOMPARE(monthTitle(QDate(2023, 12, 31)), QString::fromUtf8("ธันวาคม พ.ศ.2566"));
    QCOMPARE(dayHeaders().first(), QString::fromUtf8("จันทร์"));
    QCOMPARE(dayHeaders().last(), QString::fromUtf8("อาทิตย์"));
    QCOMPARE(dayHeaders().size(), 7);
}

void TestMonthGrid::wholeMonthFromAnyDay()
{
    const MonthGrid first = monthGrid(QDate(2024, 3, 1));
    const MonthGrid last = monthGrid(QDate(2024, 3, 31));
    QCOMPARE(first.weeks, last.weeks);
    QCOMPARE(first.title, last.title);
    // 1 March falls in row 0 and 31 March in row 4, while the cells stay the same.
    QVERIFY(first.markedRow != last.markedRow);
}

void TestMonthGrid::invalidDate()
{
    const MonthGrid g = monthGrid(QDate());
    // A null date still gives one week, so code reading weeks[0] has a row to read.
    QCOMPARE(int(g.weeks.size()), 1);
    QVERIFY(g.title.isEmpty());
}

QTEST_GUILESS_MAIN(TestMonthGrid)
#include "tst_monthgrid.moc"
