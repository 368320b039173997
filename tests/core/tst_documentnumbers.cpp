/*
 * Checks how a terminal's document numbers are formed, proposed and taken, with the counters kept
 * in the digitset table. The string rules are tested on plain values; the proposals then read a
 * counter without changing it, while take and raiseTo run inside a UnitOfWork and are judged by
 * the counter they leave behind. The tests share one database and one connection, and init() puts
 * P1's BillNumber back to 0000041 before each data row, so the next number is P10000042 unless a
 * test moves the counter itself.
 */
#include "core/DocumentNumbers.h"
#include "core/db/Db.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <future>

using namespace qv;
using qv::test::TestDatabase;

namespace {

// The column name is put into the text with arg() because a placeholder can stand for a value but
// not for an identifier; the terminal is bound.
QString counterOf(Db& db, const QString& terminal, const QString& column = QStringLiteral("BillNumber"))
{
    return db.scalar(QStringLiteral("SELECT %1 FROM digitset WHERE ClientPos = ?").arg(column), {terminal}).toString();
}

// Called before a test opens its UnitOfWork, so the value is not part of the transaction under
// test and a rollback there leaves it in place.
void setCounter(Db& db, const QString& terminal, const QVariant& value,
                const QString& column = QStringLiteral("BillNumber"))
{
    db.exec(QStringLiteral("UPDATE digitset SET %1 = ? WHERE ClientPos = ?").arg(column), {value, terminal});
}

} // namespace

// The terminal's document numbers: the proposal rule, the number taken inside
// a save's transaction, and the counter that never moves backwards.
class TestDocumentNumbers : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> tdb_;
    // Declared after tdb_ and therefore destroyed before it, so the connection does not outlive
    // the database object that opened it.
    std::unique_ptr<Db> db_;

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<TestDatabase>();
        // P1's three counters start at different values, so a proposal that reads the wrong column
        // shows: the next numbers are 42, 8 and 301.
        tdb_->loadSql(QStringLiteral(
            "INSERT INTO digitset (ClientPos, ClientIP) VALUES ('-', 'localhost');"
            "INSERT INTO digitset (ClientPos, ClientIP, BillNumber, DiscCustomer, DiscVender)"
            " VALUES ('P1', '10.0.0.1', '0000041', '0000007', '0000300');"));
        db_ = tdb_->open();
    }
    void cleanupTestCase()
    {
        db_.reset();
        tdb_.reset();
    }
    // QTest calls this before each data row as well as each test function. Without it the 0000050
    // committed by the "above" row of raiseOnlyForward would be the next row's start. The other
    // two counters need no reset, as no test here changes them.
    void init() { setCounter(*db_, QStringLiteral("P1"), QStringLiteral("0000041")); }

    void nextNumber_data()
    {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("number");
        // The counter's own length sets the zero padding: 0000041 has seven characters, so 42
        // becomes 0000042 and the terminal code goes in front.
        QTest::newRow("seven digits") << "P1" << "0000041" << "P10000042";
        QTest::newRow("carry") << "P1" << "0009999" << "P10010000";
        // The padding is a minimum width, not a limit: 9999999 + 1 gives the eight digits 10000000
        // behind P1.
        QTest::newRow("past seven digits") << "P1" << "9999999" << "P110000000";
        // An empty counter counts as 0 with no width to fill, so the number is P1 followed by a
        // bare 1.
        QTest::newRow("empty counter") << "P1" << "" << "P11";
        QTest::newRow("shorter counter") << "P01" << "41" << "P0142";
        // Blanks are skipped for the value but count for the width: "  41" is four characters
        // long, so 42 is written as 0042.
        QTest::newRow("leading blanks") << "P1" << "  41" << "P10042";
        // The leading digits give the value and the whole text gives the width: "12ab" is 12 in
        // four characters, so 0013 follows. Text without digits counts as 0, so "abc" leads to
        // 001.
        QTest::newRow("trailing letters") << "P1" << "12ab" << "P10013";
        QTest::newRow("no digits") << "P1" << "abc" << "P1001";
        // Twenty nines exceed a 64-bit integer, so the addition must not pass through one; the
        // carry makes a 1 with twenty zeros.
        QTest::newRow("twenty digits") << "P1" << "99999999999999999999" << "P1100000000000000000000";
        QTest::newRow("no terminal code") << "" << "0000005" << "0000006";
        // The sign counts towards the width: -0000005 has eight characters and becomes -0000004.
        // From -1 the result is 0 in two characters, 00.
        QTest::newRow("negative counter") << "P1" << "-0000005" << "P1-0000004";
        QTest::newRow("negative counter reaching 0") << "P1" << "-1" << "P100";
    }
    void nextNumber()
    {
        QFETCH(QString, terminal);
        QFETCH(QString, counter);
        QFETCH(QString, number);
        QCOMPARE(nextDocumentNumber(terminal, counter), number);
    }

    void counterPart_data()
    {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("part");
        QTest::newRow("seven digits") << "P1" << "P10000042" << "0000042";
        QTest::newRow("three-character code") << "P01" << "P010000042" << "0000042";
        // Cutting the last seven characters would lose the leading 1 here; what follows the
        // terminal code is wanted, however long it is.
        QTest::newRow("eight digits") << "P1" << "P110000000" << "10000000";
        // The prefix comes off although it is not P1's own, leaving 0000099.
        QTest::newRow("another terminal's number") << "P1" << "Q20000099" << "0000099";
        // A number no longer than the terminal code comes back whole instead of as an empty
        // string.
        QTest::newRow("short number") << "P1" << "12" << "12";
    }
    void counterPart()
    {
        QFETCH(QString, terminal);
        QFETCH(QString, number);
        QFETCH(QString, part);
        // The qualifier is needed: inside the class the plain name finds the test slot
        // counterPart(), which hides the function under test.
        QCOMPARE(qv::counterPart(terminal, number), part);
    }

    void proposalReadsEachCounter_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("number");
        QTest::newRow("bill") << 0 << "P10000042";
        // Bills and sales invoices both expect the number after BillNumber's 0000041.
        QTest::newRow("sales invoice") << 1 << "P10000042";
        QTest::newRow("customer return") << 2 << "P10000008";
        QTest::newRow("return to vendor") << 3 << "P10000301";
    }
    void proposalReadsEachCounter()
    {
        QFETCH(int, which);
        QFETCH(QString, number);
        using Propose = std::optional<QString> (*)(Db&, const QString&);
        // The "which" column of the data rows is an index into this array, so its order must match
        // theirs: 0 bill, 1 sales invoice, 2 customer return, 3 return to vendor.
        const Propose procs[] = {proposeNextBillNumber, proposeNextSalesDocNo, proposeNextReturnDocNo,
                                 proposeVendorReturnNumber};
        QCOMPARE(procs[which](*db_, QStringLiteral("P1")), std::optional<QString>(number));
        // A proposal reserves nothing.
        QCOMPARE(procs[which](*db_, QStringLiteral("P1")), std::optional<QString>(number));
    }

    void noTerminalRowProposesNothing()
    {
        QVERIFY(!proposeNextBillNumber(*db_, QStringLiteral("P9")));
        // An empty terminal gets no proposal either; the row with ClientPos '-' does not stand in
        // for it.
        QVERIFY(!proposeNextBillNumber(*db_, QString()));
        UnitOfWork uow(*db_);
        DocumentNumbers numbers(*db_, QStringLiteral("P9"));
        // A missing row is reported through the return value, not by an exception, and the
        // transaction can still be committed.
        QVERIFY(!numbers.take(DocumentCounter::BillNumber));
        QVERIFY(!numbers.raiseTo(DocumentCounter::BillNumber, QStringLiteral("P90000005")));
        uow.commit();
    }

    void takeMovesTheCounterWithTheSave()
    {
        {
            UnitOfWork uow(*db_);
            DocumentNumbers numbers(*db_, QStringLiteral("P1"));
            QCOMPARE(numbers.take(DocumentCounter::BillNumber), std::optional<QString>("P10000042"));
            uow.commit();
        }
        QCOMPARE(counterOf(*db_, QStringLiteral("P1")), QStringLiteral("0000042"));
        QCOMPARE(proposeNextBillNumber(*db_, QStringLiteral("P1")), std::optional<QString>("P10000043"));
        // A save that is rolled back gives its number back.
        {
            UnitOfWork uow(*db_);
            DocumentNumbers numbers(*db_, QStringLiteral("P1"));
            // The block ends without commit(), so the UnitOfWork's destructor undoes the step to
            // 43 and the counter read below is still 0000042.
            QCOMPARE(numbers.take(DocumentCounter::BillNumber), std::optional<QString>("P10000043"));
        }
        QCOMPARE(counterOf(*db_, QStringLiteral("P1")), QStringLiteral("0000042"));
    }

    // A counter at 9999999 goes on to 10000000 instead of starting again at
    // 0000000, which would hand out P10000001 a second time.
    void counterNeverWrapsAround()
    {
        setCounter(*db_, QStringLiteral("P1"), QStringLiteral("9999999"));
        UnitOfWork uow(*db_);
        DocumentNumbers numbers(*db_, QStringLiteral("P1"));
        QCOMPARE(numbers.take(DocumentCounter::BillNumber), std::optional<QString>("P110000000"));
        // The second take sees the first one's step although nothing is committed yet, since both
        // run in the same transaction.
        QCOMPARE(numbers.take(DocumentCounter::BillNumber), std::optional<QString>("P110000001"));
        uow.commit();
        QCOMPARE(counterOf(*db_, QStringLiteral("P1")), QStringLiteral("10000001"));
    }

    void raiseOnlyForward_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("counter");
        QTest::newRow("above") << "P10000050" << true << "0000050";
        QTest::newRow("below") << "P10000030" << false << "0000041";
        // The number equal to the counter is no change: raiseTo returns true just for the row
        // above 41.
        QTest::newRow("equal") << "P10000041" << false << "0000041";
        QTest::newRow("not a number") << "P1ABCDEFG" << false << "0000041";
    }
    void raiseOnlyForward()
    {
        QFETCH(QString, saved);
        QFETCH(bool, changed);
        QFETCH(QString, counter);
        UnitOfWork uow(*db_);
        DocumentNumbers numbers(*db_, QStringLiteral("P1"));
        QCOMPARE(numbers.raiseTo(DocumentCounter::BillNumber, saved), changed);
        uow.commit();
        QCOMPARE(counterOf(*db_, QStringLiteral("P1")), counter);
    }

    // The counter proposed at the screen's load may have moved by the time the
    // bill is saved: the save takes the number after the counter as it then
    // stands, never the stale proposal, and never lowers the counter.
    void saveAfterAnotherSaveTakesTheNextNumber()
    {
        const auto proposed = proposeNextBillNumber(*db_, QStringLiteral("P1"));
        // Plays the other save: the proposal was 42, the counter now stands at 50, so take must
        // give 51.
        setCounter(*db_, QStringLiteral("P1"), QStringLiteral("0000050"));
        UnitOfWork uow(*db_);
        DocumentNumbers numbers(*db_, QStringLiteral("P1"));
        const auto taken = numbers.take(DocumentCounter::BillNumber);
        uow.commit();
        QCOMPARE(proposed, std::optional<QString>("P10000042"));
        QCOMPARE(taken, std::optional<QString>("P10000051"));
        QCOMPARE(counterOf(*db_, QStringLiteral("P1")), QStringLiteral("0000051"));
    }

    // Two connections taking a number at once: the second waits for the
    // first's transaction and takes the number after it.
    void concurrentTakesNeverShareANumber()
    {
        // A second connection is needed because two transactions cannot be open side by side on
        // one. It is declared before the future, which waits for its thread when destroyed, so the
        // reference the thread holds stays valid.
        auto other = tdb_->open();
        UnitOfWork first(*db_);
        DocumentNumbers mine(*db_, QStringLiteral("P1"));
        // Taken before the thread starts, so that this transaction already holds the counter's row
        // when the other one asks for it.
        QCOMPARE(mine.take(DocumentCounter::BillNumber), std::optional<QString>("P10000042"));
        auto second = std::async(std::launch::async, [&other] {
            UnitOfWork uow(*other);
            DocumentNumbers theirs(*other, QStringLiteral("P1"));
            const auto n = theirs.take(DocumentCounter::BillNumber);
            uow.commit();
            return n;
        });
        // Still running after 300 ms means the other take is blocked; had it read 0000041 without
        // waiting, it would have finished with 42 as well.
        QCOMPARE(second.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        first.commit();
        QCOMPARE(second.get(), std::optional<QString>("P10000043"));
        QCOMPARE(counterOf(*db_, QStringLiteral("P1")), QStringLiteral("0000043"));
    }
};

QTEST_GUILESS_MAIN(TestDocumentNumbers)
#include "tst_documentnumbers.moc"
