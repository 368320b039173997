/*
 * Checks how the next free code is built, first its text steps alone and then the whole against a
 * database table. The digits a code begins with are taken as text, raised by one and padded with
 * zeros; a result that is already stored has to be passed over. Each check is a pair of slots:
 * QTest runs the slot once for every row that the _data slot of the same name fills in, so the two
 * names must stay in step.
 */
#include "masterdata/CardStore.h"
#include "masterdata/CodeProposal.h"
#include "masterdata/GroupStore.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace qv;
using qv::test::TestDatabase;

// The next-code proposal: the number the highest code begins with, plus one,
// zero-padded to the width, and never a code that is already in use.
class TestCodeProposal : public QObject {
    Q_OBJECT

private slots:
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("code");
        // The number stays text, because the twenty-digit row below is above the largest unsigned
        // 64-bit value, 18446744073709551615.
        QTest::addColumn<QString>("number");
        QTest::newRow("padded") << "099" << "99";
        QTest::newRow("zeros") << "000" << "0";
        QTest::newRow("digits then letters") << "12A" << "12";
        QTest::newRow("letters") << "ABC" << "0";
        // A Thai letter is no digit, so the number ends before it starts and the 01 behind it does
        // not count.
        QTest::newRow("thai") << "ก01" << "0";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("blanks first") << "  7" << "7";
        QTest::newRow("minus is no digit") << "-5" << "0";
        QTest::newRow("decimal point ends it") << "1.5" << "1";
        QTest::newRow("twenty digits") << "98765432109876543210" << "98765432109876543210";
    }
    void leadingNumber()
    {
        QFETCH(QString, code);
        QFETCH(QString, number);
        // The qv:: is needed, since inside this class the slot of the same name hides the free
        // function.
        QCOMPARE(qv::leadingNumber(code), number);
    }

    void incrementAndPad_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("next");
        QTest::newRow("1 width 3") << "0" << 3 << "001";
        QTest::newRow("42 width 3") << "42" << 3 << "043";
        QTest::newRow("carry") << "99" << 3 << "100";
        QTest::newRow("more digits than the width") << "999" << 3 << "1000";
        QTest::newRow("width 0 adds no zeros") << "6" << 0 << "7";
        QTest::newRow("negative width adds no zeros") << "6" << -2 << "7";
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << 6 << "100000000000000000000";
    }
    void incrementAndPad()
    {
        QFETCH(QString, digits);
        QFETCH(int, width);
        QFETCH(QString, next);
        // One is added before the zeros, so a carry uses up width: 42 becomes 43 and then 043,
        // while 99 becomes 100 and gets no zero.
        QCOMPARE(padDigits(incrementDigits(digits), width), next);
    }

    // Against the table: codes stored, codes deleted afterwards, the width.
    void proposeCode_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("exactWidth");
        QTest::addColumn<QString>("expected");
        const QStringList none;
        QTest::newRow("empty table, width 3") << none << none << 3 << false << "001";
        QTest::newRow("empty table, width 6") << none << none << 6 << false << "000001";
        QTest::newRow("099 gives 100") << QStringList{"001", "099"} << none << 3 << false << "100";
        // "99" is the highest as text; 100 is in use, so the proposal moves on.
        QTest::newRow("text order, next in use") << QStringList{"100", "99"} << none << 3 << false << "101";
        QTest::newRow("ABC counts as 0") << QStringList{"ABC"} << none << 3 << false << "001";
        QTest::newRow("12A counts as 12") << QStringList{"12A", "005"} << none << 3 << false << "013";
        // As text 9 is the highest. It gives 010, which is free, because 10 and 010 are different
        // codes.
        QTest::newRow("9 and 10, width 3") << QStringList{"9", "10"} << none << 3 << false << "010";
        QTest::newRow("9 and 10, width 2: 10 is taken") << QStringList{"9", "10"} << none << 2 << false << "11";
        // The highest text here is 99, not 100; since 100 is in use, 101 follows.
        QTest::newRow("9 and 10..100, width 0") << [] {
            QStringList c{"9"};
            for (int i = 10; i <= 100; ++i)
                c << QString::number(i);
            return c;
        }() << none << 0 << false << "101";
        QTest::newRow("1000 with width 3") << QStringList{"1000"} << none << 3 << false << "1001";
        // Only codes still stored count: with 003 gone, 002 is the highest and 003 is offered
        // again.
        QTest::newRow("gap after the highest was deleted") << QStringList{"001", "002", "003"} << QStringList{"003"} << 3 << false << "003";
        QTest::newRow("gap in the middle stays") << QStringList{"001", "002", "003"} << QStringList{"002"} << 3 << false << "004";
        QTest::newRow("all deleted") << QStringList{"001"} << QStringList{"001"} << 3 << false << "001";
        QTest::newRow("thai code is highest") << QStringList{"ก001", "007"} << none << 3 << false << "001";
        QTest::newRow("thai code highest, 001 in use") << QStringList{"ก001", "001", "002"} << none << 3 << false << "003";
        // Without the exact width 12345 would be the highest text; with it only the six-character
        // codes compete, so 000123 is raised.
        QTest::newRow("exact width: other lengths ignored") << QStringList{"000122", "000123", "12345"} << none << 6 << true << "000124";
        QTest::newRow("exact width: none of that width") << QStringList{"12345", "9999999"} << none << 6 << true << "000001";
        QTest::newRow("exact width: A00001 counts as 0") << QStringList{"A00001"} << none << 6 << true << "000001";
        QTest::newRow("exact width: 000001 in use") << QStringList{"A00001", "000001"} << none << 6 << true << "000002";
    }
    void proposeCode()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, deleted);
        QFETCH(int, width);
        QFETCH(bool, exactWidth);
        QFETCH(QString, expected);
        // Every row makes its own TestDatabase. Declared first, it is destroyed last, after the
        // store and the connection that use it.
        TestDatabase tdb;
        auto db = tdb.open();
        CardTable t = GroupStore::table();
        // The table description is a local copy, so the flag holds for this row alone. It has to
        // be set before the store is built from it.
        t.exactWidthOnly = exactWidth;
        CardStore store(*db, t);
        for (const QString& c : stored)
            store.insert(c, {{"Name", "g"}});
        // Deleting comes after all inserts, which is what leaves the gaps. A refused removal ends
        // the row here, or the proposal would be checked against a table other than the one
        // described.
        for (const QString& c : deleted)
            QCOMPARE(store.remove(c), CardStore::Removal::Deleted);
        const QString proposal = store.proposeCode(width);
        QCOMPARE(proposal, expected);
        QVERIFY(!store.exists(proposal));
    }
};

QTEST_GUILESS_MAIN(TestCodeProposal)
#include "tst_codeproposal.moc"
