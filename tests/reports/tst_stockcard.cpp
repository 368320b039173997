/*
 * Checks StockCardStore against an upgraded test schema: the product boxes, the card shown for a
 * date range, and the staging and request of a print. Card supplies the products and movements,
 * and each test builds its own, so no rows carry over. Showing reads stockcard directly, while
 * printing copies the range into a scratch table named after the terminal and runs the callback
 * while that table is locked. The last test has two threads print through the same scratch table
 * to show that the lock keeps their rows apart.
 */
#include "core/AppState.h"
#include "core/db/Db.h"
#include "core/report/ReportError.h"
#include "core/report/ReportRun.h"
#include "core/report/ScratchLock.h"
#include "reports/StockCardStore.h"
#include "support/LoggedInState.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

using namespace qv;
using qv::test::TestDatabase;

namespace {

// A product and its stock card: each movement "yyyyMMdd in out next".
struct Card {
    // Declared before db so that it is destroyed after it: the connection closes while the
    // database still exists.
    TestDatabase tdb;
    std::unique_ptr<Db> db;
    Card()
    {
        db = tdb.open();
        // The upgrade has to run before any insert, so that the tests work on the upgraded tables.
        test::upgradeSchema(*db);
    }
    // The defaults serve tests that only care about the quantity; the name is derived from the
    // code, so P1 and P2 can be told apart.
    void product(const QString& code, double qty, double cost = 1234.5, double minQty = 5)
    {
        db->exec(QStringLiteral("INSERT INTO product (Code, Name, Unit, UCost, Qty, MinQty) VALUES (?, ?, 'ชิ้น', ?, ?, ?)"),
                 {code, QStringLiteral("สินค้า ") + code, cost, qty, minQty});
    }
    // Stores the balance exactly as passed, without working it out from the other amounts, so a
    // test can set up any card. The document number comes from the day alone: two movements on
    // 20240301 are both D20240301.
    void move(const QString& code, const QString& day, double beg, double in, double out, double next)
    {
        db->exec(QStringLiteral("INSERT INTO stockcard (code, tdate, tdateformat, tdatetime, docno, docdesc, "
                                "amountbeg, amountin, amountout, amountnext) VALUES (?, '-', ?, ?, ?, 'ขาย', ?, ?, ?, ?)"),
                 {code, day, day + QStringLiteral(" 10:00"), QStringLiteral("D") + day, beg, in, out, next});
    }
};

} // namespace

class TestStockCard : public QObject {
    Q_OBJECT

private slots:
    void productBoxes()
    {
        Card c;
        // The apostrophe in the code shows that the lookup treats it as data.
        c.product(QStringLiteral("P'1"), 12.5, 1234.5, 3);
        StockCardStore store(*c.db);
        const auto p = store.product(QStringLiteral("P'1"));
        QVERIFY(p);
        QCOMPARE(p->name, QStringLiteral("สินค้า P'1"));
        QCOMPARE(p->unit, QStringLiteral("ชิ้น"));
        // Cost is shown with a thousands separator and two decimals, quantities without trailing
        // zeros.
        QCOMPARE(p->cost, QStringLiteral("1,234.50"));
        QCOMPARE(p->qty, QStringLiteral("12.5"));
        QCOMPARE(p->minQty, QStringLiteral("3"));
        // Only the whole code matches: neither its beginning nor a text that would widen the
        // condition finds P'1.
        QVERIFY(!store.product(QStringLiteral("P")));
        QVERIFY(!store.product(QStringLiteral("P' OR '1'='1")));
        // A character of four bytes in UTF-8 must read as no match and not as an error.
        QVERIFY(!store.product(QStringLiteral("😀")));
    }

    // Rows of P1: 0301 +10 ->10, 0305 -12.5 ->-2.5, 0310 +5.5 ->3 (P2's rows between).
    void show_data()
    {
        QTest::addColumn<double>("onHand");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("balances"); // newest first
        QTest::addColumn<bool>("mismatch");
        QTest::addColumn<QString>("totalIn");
        QTest::addColumn<QString>("totalOut");
        // In is 10 + 5.5 = 15.5, shown as 16, and out is 12.5, shown as 13: totals are whole
        // numbers with halves going up, where rounding to even would give 12.
        QTest::newRow("consistent") << 3.0 << "20240301" << "20240331" << QStringList{"3", "-2.5", "10"} << false
                                    << "16" << "13";
        QTest::newRow("mismatch") << 4.0 << "20240301" << "20240331" << QStringList{"3", "-2.5", "10"} << true << "16"
                                  << "13";
        // 3.004 and 3 are both 3.00 at two decimals, so they count as equal.
        QTest::newRow("equal at hundredths") << 3.004 << "20240301" << "20240331" << QStringList{"3", "-2.5", "10"}
                                             << false << "16" << "13";
        // The quantity on hand is compared with the newest balance inside the range: 3 against
        // -2.5 is a mismatch, although the later movement would bring the card to 3.
        QTest::newRow("range ends before the last movement, negative newest")
            << 3.0 << "20240301" << "20240305" << QStringList{"-2.5", "10"} << true << "10" << "13";
        // Both ends of the range are included. With a row but nothing received the total in is 0,
        // whereas a range without rows leaves both totals empty.
        QTest::newRow("one day") << 3.0 << "20240305" << "20240305" << QStringList{"-2.5"} << true << "0" << "13";
        QTest::newRow("no movement") << 3.0 << "20240401" << "20240430" << QStringList{} << false << "" << "";
        QTest::newRow("first after last") << 3.0 << "20240331" << "20240301" << QStringList{} << false << "" << "";
    }
    void show()
    {
        QFETCH(double, onHand);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, balances);
        QFETCH(bool, mismatch);
        QFETCH(QString, totalIn);
        QFETCH(QString, totalOut);
        Card c;
        c.product(QStringLiteral("P1"), onHand);
        c.product(QStringLiteral("P2"), 0);
        c.move(QStringLiteral("P1"), QStringLiteral("20240301"), 0, 10, 0, 10);
        // Another product's 99 falls inside the range and would show up in the balances and the
        // total if the code were not filtered.
        c.move(QStringLiteral("P2"), QStringLiteral("20240302"), 0, 99, 0, 99);
        c.move(QStringLiteral("P1"), QStringLiteral("20240305"), 10, 0, 12.5, -2.5);
        c.move(QStringLiteral("P1"), QStringLiteral("20240310"), -2.5, 5.5, 0, 3);
        const auto shown = StockCardStore(*c.db).show(QStringLiteral("P1"), from, to);
        QStringList got;
        for (const auto& m : shown.rows) {
            // The seventh cell is the balance, and the negative mark must agree with its sign.
            QCOMPARE(m.cells.size(), 7);
            got << m.cells.at(6);
            QCOMPARE(m.negative, m.cells.at(6).startsWith(QLatin1Char('-')));
        }
        QCOMPARE(got, balances);
        QCOMPARE(shown.mismatch, mismatch);
        QCOMPARE(shown.totalIn, totalIn);
        QCOMPARE(shown.totalOut, totalOut);
    }

    void cellsAsStoredAndExactTotals()
    {
        Card c;
        c.product(QStringLiteral("P1"), 0);
        // A thousand movements of 0.1 in and 0.1 out: a sum of doubles drifts.
        QString values;
        // Builds one statement with a thousand value groups, which is far quicker than a thousand
        // calls to move; the comma goes before every group but the first.
        for (int i = 0; i < 1000; ++i)
            values += QStringLiteral("%1('P1','20240301','01/03/2024 10:00','B%2','ปรับ',0,0.1,0.1,0)")
                          .arg(i ? "," : "").arg(i);
        c.db->exec(QStringLiteral("INSERT INTO stockcard (code,tdateformat,tdatetime,docno,docdesc,amountbeg,"
                                  "amountin,amountout,amountnext) VALUES ") + values);
        // The balance -3 does not follow from 2.5, 1234567 and 0.5, so the cells below must come
        // from the stored values and not from a calculation.
        c.move(QStringLiteral("P1"), QStringLiteral("20240302"), 2.5, 1234567, 0.5, -3);
        const auto shown = StockCardStore(*c.db).show(QStringLiteral("P1"), QStringLiteral("20240301"),
                                                      QStringLiteral("20240302"));
        QCOMPARE(shown.rows.front().cells,
                 (QStringList{"20240302 10:00", "D20240302", "ขาย", "2.5", "1234567", "0.5", "-3"}));
        // In is 1000 * 0.1 + 1234567 = 1234667. Out is 100 + 0.5 = 100.5, which rounds to 101; a
        // drifting sum of doubles can land just below 100.5 and give 100.
        QCOMPARE(shown.totalIn, QStringLiteral("1,234,667"));
        QCOMPARE(shown.totalOut, QStringLiteral("101"));
    }

    void printStagesIntoTheTerminalsTable_data()
    {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("scratch");
        // The table's suffix is the terminal in lower case; without a terminal it is empty and the
        // name ends in the underscore.
        QTest::newRow("terminal") << "P01" << "zz_stockcard_p01";
        QTest::newRow("no terminal row") << "" << "zz_stockcard_";
    }
    void printStagesIntoTheTerminalsTable()
    {
        QFETCH(QString, terminal);
        QFETCH(QString, scratch);
        Card c;
        c.product(QStringLiteral("P1"), 3);
        c.move(QStringLiteral("P1"), QStringLiteral("20240301"), 0, 10, 0, 10);
        c.move(QStringLiteral("P1"), QStringLiteral("20240305"), 10, 0, 7, 3);
        // Lies after the end of the range, so it must not be staged.
        c.move(QStringLiteral("P1"), QStringLiteral("20240401"), 3, 1, 0, 4);
        const AppState s = test::loggedInState(c.tdb, terminal);
        // The first two dates are the text to print and the next two the bounds that select rows.
        // Name and unit differ from the product table, which shows that the report prints the
        // inputs it is given.
        StockCardStore::PrintInputs in{QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"),
                                       QStringLiteral("20240301"), QStringLiteral("20240331"), QStringLiteral("P1"),
                                       QStringLiteral("น้ำปลา 'ตราหอย'"), QStringLiteral("ขวด")};
        report::ReportRequest got;
        QStringList docs;
        StockCardStore(*c.db).print(s, in, QStringLiteral("/opt/q"), [&](const report::ReportRequest& r) {
            got = r;
            // Read inside the callback, while the print still holds the scratch table.
            for (const Row& row : c.db->query(QStringLiteral("SELECT DocNo FROM ") + scratch))
                docs << row.text(QStringLiteral("DocNo"));
        });
        // Read without ORDER BY, so the rows were also staged newest first.
        QCOMPARE(docs, (QStringList{"D20240305", "D20240301"}));
        QCOMPARE(got.windowTitle, QStringLiteral("รายงานสต๊อกการ์ดสินค้า"));
        QCOMPARE(got.reportFileName, QStringLiteral("/opt/q/_stockcard.rpt"));
        // Each quote inside a value is doubled, so the name cannot end the formula's string early.
        QCOMPARE(got.formulas, (QStringList{"xDateBeg='01/03/2024';", "xDateEnd='31/03/2024';", "xCode='P1';",
                                            "xName='น้ำปลา ''ตราหอย''';", "xUnit='ขวด';"}));
        // The alias stays zz_stockcard1 for every terminal; only the table behind it changes.
        QCOMPARE(got.sqlQuery,
                 QStringLiteral("SELECT zz_stockcard1.`TDateTime`, zz_stockcard1.`DocNo`, zz_stockcard1.`DocDesc`, "
                                "zz_stockcard1.`AmountBeg`, zz_stockcard1.`AmountIN`, zz_stockcard1.`AmountOUT`, "
                                "zz_stockcard1.`AmountNext` FROM `%1`.`%2` zz_stockcard1")
                     .arg(s.dbName, scratch));
        // The lock is given back once the engine has read the rows.
        QCOMPARE(c.db->scalar(QStringLiteral("SELECT IS_FREE_LOCK(?)"),
                              {report::ScratchLock::lockName(s.dbName, scratch)}).toInt(), 1);
    }

    // Two machines without a terminal row share one scratch table: each
    // print's engine still reads its own product's rows.
    void twoConnectionsPrintingAtOnce()
    {
        Card c;
        for (int p = 1; p <= 2; ++p) {
            c.product(QStringLiteral("P%1").arg(p), 0);
            for (int i = 0; i < 20; ++i)
                c.move(QStringLiteral("P%1").arg(p), QStringLiteral("20240301"), 0, 1, 0, 1);
        }
        const AppState s = test::loggedInState(c.tdb, QString());
        std::atomic<int> wrong{0};
        std::atomic<int> failed{0};
        // P2 has the same number of rows, so the rows' product is what tells them apart.
        c.db->exec(QStringLiteral("UPDATE stockcard SET docno = CONCAT(code, '-', id)"));
        std::atomic<int> foreign{0};
        auto check = [&](const QString& code) {
            auto db = c.tdb.open();
            // A second connection per thread plays the engine, so the staged rows must be visible
            // outside the connection that prints.
            auto engine = c.tdb.open();
            StockCardStore store(*db);
            for (int round = 0; round < 15; ++round) {
                const auto failure = report::guardReportRun([&] {
                    // The empty braces are the printed dates, name and unit, which do not matter
                    // here; bounds and code alone choose the rows.
                    store.print(s, {{}, {}, QStringLiteral("20240301"), QStringLiteral("20240301"), code, {}, {}},
                                QString(), [&](const report::ReportRequest&) {
                                    QThread::msleep(5);
                                    const auto rows = engine->query(QStringLiteral("SELECT DocNo FROM zz_stockcard_"));
                                    // A wrong number of rows and rows of the other product are
                                    // counted apart, so a failure tells a partial fill from a
                                    // swapped one.
                                    if (rows.size() != 20)
                                        ++wrong;
                                    for (const Row& r : rows)
                                        if (!r.text(QStringLiteral("DocNo")).startsWith(code + QLatin1Char('-')))
                                            ++foreign;
                                });
                });
                if (failure)
                    ++failed;
            }
        };
        std::thread a(check, QStringLiteral("P1"));
        std::thread b(check, QStringLiteral("P2"));
        a.join();
        b.join();
        QCOMPARE(failed.load(), 0);
        QCOMPARE(wrong.load(), 0);
        QCOMPARE(foreign.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStockCard)
#include "tst_stockcard.moc"
