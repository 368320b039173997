/*
 * Checks a table model that reads its rows page by page, and the text formatting of list cells. A
 * CountingReader takes the place of a database: the model calls it with an offset and a limit, and
 * its numbered rows show which ones arrived. A page shorter than its limit marks the end of the
 * list, while a full page leaves it open until the next read. The format checks need no model and
 * call the listfmt functions directly.
 */
#include "core/db/DbError.h"
#include "masterdata/ListFormat.h"
#include "masterdata/PagedTableModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace qv;

namespace {

// A reader over `total` numbered rows that records what it was asked for.
struct CountingReader {
    int total = 0;
    int failAt = -1; // an offset whose read fails
    // A pointer, because the call operator is const and copies of the reader must add to the same
    // list. That list has to outlive the model that reads.
    QList<QPair<int, int>>* calls = nullptr;

    std::vector<ListRow> operator()(int offset, int limit) const
    {
        if (calls)
            calls->append({offset, limit});
        if (offset == failAt)
            throw DbError(DbError::Kind::Statement, QString(), 0, QStringLiteral("gone"));
        std::vector<ListRow> rows;
        // An offset at or past the total gives no rows. Rows with an even number are marked.
        for (int i = offset; i < std::min(total, offset + limit); ++i)
            rows.push_back(ListRow{{QString::number(i), QStringLiteral("x")}, i % 2 == 0});
        return rows;
    }
};

} // namespace

class TestListModel : public QObject {
    Q_OBJECT

private slots:
    void readsPagesAsAsked()
    {
        QList<QPair<int, int>> calls;
        PagedTableModel m;
        // The first page asks for 100 rows, later ones for 200. Of 250 rows the second page brings
        // only 150, which ends the list.
        m.reset({{"a", Qt::AlignLeft}, {"b", Qt::AlignRight}}, CountingReader{250, -1, &calls}, 100, 200);
        QCOMPARE(m.rowCount(), 100);
        QCOMPARE(m.columnCount(), 2);
        QVERIFY(m.canFetchMore({}));
        m.fetchMore({});
        QCOMPARE(m.rowCount(), 250);
        QVERIFY(!m.canFetchMore({}));
        m.fetchMore({});
        // Two reads and no third: fetchMore at the end of the list must not ask the reader again.
        QCOMPARE(calls, (QList<QPair<int, int>>{{0, 100}, {100, 200}}));
        QCOMPARE(m.cell(249, 0), QString("249"));
        QVERIFY(m.isMarked(248));
        QVERIFY(!m.isMarked(249));
        QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QString("b"));
        // Only the horizontal part is compared, since the role's value may hold a vertical flag as
        // well.
        QCOMPARE(m.data(m.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        QVERIFY(!(m.flags(m.index(0, 0)) & Qt::ItemIsEditable));
    }

    void exactPageEndsWithAnEmptyRead()
    {
        QList<QPair<int, int>> calls;
        PagedTableModel m;
        m.reset({{"a", Qt::AlignLeft}}, CountingReader{100, -1, &calls}, 100, 200);
        // Exactly 100 rows fill the first page, so the model cannot know yet that nothing follows;
        // the empty read at offset 100 settles it.
        QVERIFY(m.canFetchMore({}));
        m.fetchAll();
        QCOMPARE(m.rowCount(), 100);
        QVERIFY(m.atEnd());
    }

    void failedPageEndsTheListAndReports()
    {
        PagedTableModel m;
        QSignalSpy spy(&m, &PagedTableModel::failed);
        m.reset({{"a", Qt::AlignLeft}}, CountingReader{500, 100}, 100, 100);
        m.fetchAll();
        // The page read before the error stays, and fetchAll has to stop there, or the signal
        // could come more than once.
        QCOMPARE(m.rowCount(), 100);
        QCOMPARE(spy.count(), 1);
        QVERIFY(spy.at(0).at(0).toString().contains(QStringLiteral("gone")));
    }

    void refillsReplaceColumnsAndRows()
    {
        PagedTableModel m;
        for (int i = 0; i < 3; ++i) {
            m.reset({{"a", Qt::AlignLeft}, {"b", Qt::AlignLeft}}, CountingReader{5});
            QCOMPARE(m.columnCount(), 2);
            // Five on every pass: a reset that appended would show 10 rows on the second.
            QCOMPARE(m.rowCount(), 5);
        }
        m.clearRows();
        QCOMPARE(m.columnCount(), 2);
        QCOMPARE(m.rowCount(), 0);
        m.clear();
        QCOMPARE(m.columnCount(), 0);
    }

    void formats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        const int stored = int(listfmt::Format::AsStored), amount = int(listfmt::Format::Amount),
                  whole = int(listfmt::Format::Whole);
        QTest::newRow("amount") << QVariant(1234.5) << amount << "1,234.50";
        // 1234567.125 is exact in binary and so a true tie; the expected text has it rounded up to
        // .13.
        QTest::newRow("amount millions") << QVariant(1234567.125) << amount << "1,234,567.13";
        QTest::newRow("negative amount") << QVariant(-2.0) << amount << "-2.00";
        QTest::newRow("whole rounds") << QVariant(1234.6) << whole << "1,235";
        // The tie goes away from zero: -2.5 gives -3, not -2.
        QTest::newRow("whole negative") << QVariant(-2.5) << whole << "-3";
        QTest::newRow("null") << QVariant() << amount << "";
        QTest::newRow("text as stored") << QVariant(QStringLiteral("ก-01")) << stored << "ก-01";
    }

    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(int, format);
        QFETCH(QString, text);
        QCOMPARE(listfmt::cellText(value, listfmt::Format(format)), text);
    }

    void readsAsNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("zeros") << "00123" << true;
        QTest::newRow("decimal") << "12.5" << true;
        QTest::newRow("blanks") << " 42 " << true;
        QTest::newRow("separators") << "1,000" << true;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("mixed") << "12a" << false;
        QTest::newRow("thai") << "น้ำ" << false;
        // A point is accepted inside a number, but without a digit it is not one.
        QTest::newRow("point only") << "." << false;
        QTest::newRow("empty") << "" << false;
    }

    void readsAsNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(listfmt::readsAsNumber(text), number);
    }
};

QTEST_GUILESS_MAIN(TestListModel)
#include "tst_listmodel.moc"
