/*
 * Builds a new database for each data row, lists the bill numbers that have several summaries and
 * reduces each to one row. init() sets up the six summaries, ids() and count() read back what is
 * left, and cleanup() drops the database again. The main test takes its listing first, changes the
 * table over a second connection and then deletes by number, so the ids in the listing may be out
 * of date by then.
 */
#include "admin/DuplicateSummaries.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace qv;

// The bill summaries that share a number, and their removal down to one row.
class TestDuplicateSummaries : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    std::unique_ptr<Db> db_;

    QList<qint64> ids(const QString& docNo)
    {
        QList<qint64> out;
        for (const Row& r : db_->query(QStringLiteral("SELECT id FROM salesummary WHERE DocNo = ? ORDER BY id"), {docNo}))
            out << r.integer(QStringLiteral("id"));
        return out;
    }

private slots:
    void init()
    {
        tdb_ = std::make_unique<test::TestDatabase>();
        db_ = tdb_->open();
        // A three times, B twice, C once; one sales line for A.
        db_->exec(QStringLiteral(
            "INSERT INTO salesummary (id, TDate, TDateFormat, DocNo, NetAmount) VALUES"
            " (1, '02/01/2024', '20240102', 'A', 1234.5), (2, '02/01/2024', '20240102', 'A', 1234.5),"
            " (3, '02/01/2024', '20240102', 'A', 1234.5), (4, '03/01/2024', '20240103', 'B', 10),"
            " (5, '03/01/2024', '20240103', 'B', 10), (6, '04/01/2024', '20240104', 'C', 7)"));
        db_->exec(QStringLiteral("INSERT INTO sales (DocNo, productCode, NetAmount) VALUES ('A', 'P1', 1234.5)"));
    }
    void cleanup()
    {
        // The connection goes before the database it was opened from.
        db_.reset();
        tdb_.reset();
    }

    void listsNumbersWithMostRowsFirst()
    {
        const auto found = DuplicateSummaries(*db_).list();
        QCOMPARE(int(found.size()), 2);
        QCOMPARE(found[0].docNo, QStringLiteral("A"));
        QCOMPARE(found[0].rowCount, 3);
        // Number A has ids 1, 2 and 3, so the lowest is 1.
        QCOMPARE(found[0].minId, 1);
        QCOMPARE(found[0].date, QStringLiteral("02/01/2024"));
        QCOMPARE(found[0].netAmount.toText(), QStringLiteral("1,234.50"));
        QCOMPARE(found[1].docNo, QStringLiteral("B"));
        QCOMPARE(found[1].rowCount, 2);
    }

    // What a second terminal does between the listing and the delete: the
    // number keeps its lowest row that exists at the delete, never none.
    void keepsTheLowestRowThatExists_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QList<qint64>>("kept");
        QTest::newRow("undisturbed") << "" << QList<qint64>{1};
        QTest::newRow("a row added") << "INSERT INTO salesummary (id, DocNo) VALUES (9, 'A')" << QList<qint64>{1};
        QTest::newRow("listed lowest gone") << "DELETE FROM salesummary WHERE id = 1" << QList<qint64>{2};
        // The listing still gives 1 as the lowest id of A, but only row 3 is left. Deleting every
        // A row except id 1 would empty the number.
        QTest::newRow("all but the highest gone") << "DELETE FROM salesummary WHERE id IN (1, 2)" << QList<qint64>{3};
        QTest::newRow("all gone") << "DELETE FROM salesummary WHERE DocNo = 'A'" << QList<qint64>{};
    }
    void keepsTheLowestRowThatExists()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QList<qint64>, kept);
        DuplicateSummaries summaries(*db_);
        const auto found = summaries.list();
        if (!meanwhile.isEmpty())
            tdb_->open()->exec(meanwhile);
        // The listing holds A and B, so B goes from 4 and 5 down to 4 in every case. C has one
        // row, is not listed and keeps id 6.
        for (const auto& d : found)
            summaries.keepLowest(d.docNo);
        QCOMPARE(ids(QStringLiteral("A")), kept);
        QCOMPARE(summaries.count(QStringLiteral("A")), qint64(kept.size()));
        QCOMPARE(ids(QStringLiteral("B")), QList<qint64>{4});
        QCOMPARE(ids(QStringLiteral("C")), QList<qint64>{6});
        // Only the summaries change.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 1);
        // With at most one row left per number, nothing counts as a duplicate any more.
        QVERIFY(summaries.list().empty());
    }
};

QTEST_GUILESS_MAIN(TestDuplicateSummaries)
#include "tst_duplicatesummaries.moc"
