/*
 * Runs StickerStore against a fresh test database for each case that prints or looks up a product,
 * checking the rows a print leaves in the barcode table and the request it hands to its callback.
 * The cases share that route: lines go in, the table is filled, then the callback stands in for
 * the report engine while the rows are still its own. Failure cases check that the callback is not
 * reached, the earlier rows survive and the lock is free. The last case runs two printing threads,
 * each with a second connection that reads as the engine would.
 */
#include "core/AppState.h"
#include "core/db/Db.h"
#include "core/report/ReportError.h"
#include "core/report/ReportRun.h"
#include "core/report/ScratchLock.h"
#include "reports/StickerStore.h"
#include "support/LoggedInState.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

using namespace qv;
using qv::test::TestDatabase;
using Line = StickerStore::Line;

// Makes the vector of lines a metatype, which is how addColumn and QFETCH carry it; the macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(QVector<StickerStore::Line>)

namespace {

// The rows of barcode in table order, "code|name|barcode|price".
QStringList tableRows(Db& db)
{
    QStringList out;
    // Ordering by id is what lets the cases check list order. QString::number turns the price into
    // its shortest form, so 1250 and 35.5 compare as plain text without trailing zeros.
    for (const Row& r : db.query(QStringLiteral("SELECT code, name, barcode, price FROM barcode ORDER BY id")))
        out << QStringList{r.text(QStringLiteral("code")), r.text(QStringLiteral("name")),
                           r.text(QStringLiteral("barcode")), QString::number(r.number(QStringLiteral("price")))}
                   .join(QLatin1Char('|'));
    return out;
}

void print(Db& db, const AppState& s, const QVector<Line>& lines, report::ReportRequest* got = nullptr)
{
    // The request is a reference that belongs to the callback, so it is copied out for checks made
    // after print returns.
    StickerStore(db).print(s, lines, QStringLiteral("/opt/q"), [&](const report::ReportRequest& r) {
        if (got)
            *got = r;
    });
}

} // namespace

class TestStickers : public QObject {
    Q_OBJECT

private slots:
    void product()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        db->exec(QStringLiteral("INSERT INTO product (Code, Name, Unit, Price) VALUES ('A1', 'สบู่', 'ก้อน', 1250)"));
        const auto p = StickerStore(*db).product(QStringLiteral("A1"));
        QVERIFY(p);
        QCOMPARE(p->name, QStringLiteral("สบู่"));
        QCOMPARE(p->unit, QStringLiteral("ก้อน"));
        QCOMPARE(p->price, 1250.0);
        // An unknown code gives an empty result, not a product with blank fields.
        QVERIFY(!StickerStore(*db).product(QStringLiteral("A2")));
    }

    // Every code is taken; the sticker template's bars say which it draws.
    void stickerBars_data()
    {
        QTest::addColumn<QString>("code");
        // The enum travels as an int, so it needs no metatype of its own.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("type");
        QTest::newRow("digits") << "000123" << int(report::BarcodeFit::Drawn) << "code39";
        // Space, $, /, + and % belong to the Code 39 set, so capitals with these signs stay on
        // code39; lower-case letters and the apostrophe in the next rows do not, and move to
        // code128.
        QTest::newRow("capitals and signs") << "A $/+%" << int(report::BarcodeFit::Drawn) << "code39";
        QTest::newRow("lower-case letters") << "Ab-1.2" << int(report::BarcodeFit::Drawn) << "code128";
        QTest::newRow("apostrophe") << "A'1" << int(report::BarcodeFit::Drawn) << "code128";
        // Code 128 packs two digits into one symbol, so 20 digits take about half the width of the
        // 20 capitals in the next row, which no longer fit and give no type.
        QTest::newRow("20 digits") << "12345678901234567890" << int(report::BarcodeFit::Drawn) << "code128";
        QTest::newRow("20 capitals") << "ABCDEFGHIJKLMNOPQRST" << int(report::BarcodeFit::TooNarrow) << "";
        QTest::newRow("thai") << "สบู่1" << int(report::BarcodeFit::Uncarried) << "";
    }
    void stickerBars()
    {
        QFETCH(QString, code);
        QFETCH(int, kind);
        QFETCH(QString, type);
        const auto bars = StickerStore::stickerBars(code, QStringLiteral(QV_PROGRAM_DIR));
        QVERIFY(bars);
        QCOMPARE(int(bars->kind), kind);
        QCOMPARE(bars->type, type);
    }

    // Without a readable template there is nothing to say before the print,
    // which names the missing template itself.
    void stickerBarsWithoutTemplate()
    {
        // The directory exists but holds no template. The code has a Thai letter, as in the
        // Uncarried row above, yet the result must be empty instead of Uncarried.
        QTemporaryDir dir;
        QVERIFY(!StickerStore::stickerBars(QStringLiteral("ส1"), dir.path()));
    }

    void rows_data()
    {
        QTest::addColumn<QVector<Line>>("lines");
        QTest::addColumn<QStringList>("rows");
        const Line a{"A1", "สบู่", "1250", "3"};
        const Line b{"b-2", "ยาสีฟัน", "35.5", "2.5"};
        QTest::newRow("count 3") << QVector<Line>{a} << QStringList{"A1|สบู่|*A1*|1250", "A1|สบู่|*A1*|1250", "A1|สบู่|*A1*|1250"};
        // Halves go to the even number: 2.5 gives 2 here and 3.5 gives 4 below, while 0.4 gives 0
        // and the line leaves no row.
        QTest::newRow("2.5 gives two, in list order")
            << QVector<Line>{b, a} << QStringList{"b-2|ยาสีฟัน|*b-2*|35.5", "b-2|ยาสีฟัน|*b-2*|35.5", "A1|สบู่|*A1*|1250",
                                                  "A1|สบู่|*A1*|1250", "A1|สบู่|*A1*|1250"};
        QTest::newRow("3.5 gives four") << QVector<Line>{{"C", "c", "1", "3.5"}} << QStringList{"C|c|*C*|1", "C|c|*C*|1", "C|c|*C*|1", "C|c|*C*|1"};
        QTest::newRow("0.4 prints nothing") << QVector<Line>{{"C", "c", "1", "0.4"}} << QStringList{};
        QTest::newRow("empty list") << QVector<Line>{} << QStringList{};
        // The inner braces make one Line whose fields are all empty, unlike the row before, which
        // has no line at all.
        QTest::newRow("the grid's empty line") << QVector<Line>{{}} << QStringList{};
        QTest::newRow("codes no symbology carries, stored unchanged")
            << QVector<Line>{{"A'1", "a", "1", "1"}, {"ส 1", "b", "2", "1"}}
            << QStringList{"A'1|a|*A'1*|1", "ส 1|b|*ส 1*|2"};
        // Equal lines are not merged: each adds its own count.
        QTest::newRow("a line added twice") << QVector<Line>{{"C", "c", "1", "1"}, {"C", "c", "1", "1"}}
                                            << QStringList{"C|c|*C*|1", "C|c|*C*|1"};
    }
    void rows()
    {
        QFETCH(QVector<Line>, lines);
        QFETCH(QStringList, rows);
        TestDatabase tdb;
        auto db = tdb.open();
        const AppState s = test::loggedInState(tdb);
        // A row left from earlier shows that a print replaces the table's content; the cases that
        // expect no rows would still find OLD if it did not.
        db->exec(QStringLiteral("INSERT INTO barcode (code, name, barcode, price) VALUES ('OLD', 'x', '*OLD*', 1)"));
        report::ReportRequest r;
        print(*db, s, lines, &r);
        QCOMPARE(tableRows(*db), rows);
        // A second print rebuilds the same rows.
        print(*db, s, lines);
        QCOMPARE(tableRows(*db), rows);
        QCOMPARE(r.windowTitle, QStringLiteral("พิมพ์สติ๊กเกอร์สินค้าขนาดเล็ก [1*77]"));
        QCOMPARE(r.reportFileName, QStringLiteral("/opt/q/_BarCode.Rpt"));
        QVERIFY(r.formulas.isEmpty());
        // The query names the database in full and takes only code and barcode, though the table
        // also holds name and price.
        QCOMPARE(r.sqlQuery, QStringLiteral("SELECT barcode1.`code`, barcode1.`barcode` FROM `%1`.`barcode` barcode1").arg(s.dbName));
    }

    // A count the print cannot give, or a fill the server refuses halfway,
    // leaves the table as the last print left it.
    void failedPrintKeepsTheLastRows_data()
    {
        QTest::addColumn<QVector<Line>>("lines");
        QTest::addColumn<QString>("message");
        // 32767.6 rounds to 32768, one above the limit. The valid A1 line comes first, so the case
        // also shows that it does not replace the old rows.
        QTest::newRow("count above 32767") << QVector<Line>{{"A1", "a", "1", "2"}, {"B1", "b", "1", "32767.6"}}
                                           << "Err : 20006 Desc : ";
        // B1TOOLONG has nine characters and the test narrows the column to five, so A1 fits and
        // the refusal comes at the second line.
        QTest::newRow("refused second line") << QVector<Line>{{"A1", "a", "1", "2"}, {"B1TOOLONG", "b", "1", "1"}}
                                             << "Err : 1406 Desc : ";
    }
    void failedPrintKeepsTheLastRows()
    {
        QFETCH(QVector<Line>, lines);
        QFETCH(QString, message);
        TestDatabase tdb;
        auto db = tdb.open();
        const AppState s = test::loggedInState(tdb);
        // Leaves two L rows as the last good print. They must be there before the failing print,
        // as they are what the final comparison looks for.
        print(*db, s, {{"L", "last", "5", "2"}});
        db->exec(QStringLiteral("ALTER TABLE barcode MODIFY code VARCHAR(5)"));
        bool ran = false;
        // guardReportRun turns the error into a value, so the test can go on to look at the table
        // and the lock.
        const auto failure = report::guardReportRun([&] {
            StickerStore(*db).print(s, lines, QString(), [&](const report::ReportRequest&) { ran = true; });
        });
        QVERIFY(failure);
        QVERIFY2(failure->message().startsWith(message), qPrintable(failure->message()));
        QVERIFY(!ran);
        QCOMPARE(tableRows(*db), (QStringList{"L|last|*L*|5", "L|last|*L*|5"}));
        // IS_FREE_LOCK gives 1 when nobody holds the lock, so a failed print must release it too;
        // otherwise later prints would wait on it.
        QCOMPARE(db->scalar(QStringLiteral("SELECT IS_FREE_LOCK(?)"),
                            {report::ScratchLock::lockName(s.dbName, QStringLiteral("barcode"))}).toInt(), 1);
    }

    // Two terminals print at once: each engine reads its own stickers.
    void twoConnectionsPrintingAtOnce()
    {
        TestDatabase tdb;
        const AppState s = test::loggedInState(tdb);
        // The threads only count; the counters are compared on the main thread after both joins.
        std::atomic<int> wrong{0};
        std::atomic<int> failed{0};
        auto terminal = [&](const QString& code) {
            auto db = tdb.open();
            // The engine reads over its own connection, so it sees just what the print has made
            // visible to others, not rows still inside the print's transaction.
            auto engine = tdb.open();
            for (int round = 0; round < 15; ++round) {
                const auto failure = report::guardReportRun([&] {
                    StickerStore(*db).print(s, {{code, "n", "1", "7"}}, QString(), [&](const report::ReportRequest&) {
                        // Holds the callback open long enough for the other thread to reach its
                        // own fill. Without the lock it could replace the rows before they are
                        // read.
                        QThread::msleep(5);
                        const auto rows = engine->query(QStringLiteral("SELECT code FROM barcode"));
                        // Each print asks for seven stickers, so another number means a fill was
                        // mixed or cut short; the loop below catches seven rows of the wrong code.
                        if (rows.size() != 7)
                            ++wrong;
                        for (const Row& r : rows)
                            if (r.text(QStringLiteral("code")) != code)
                                ++wrong;
                    });
                });
                if (failure)
                    ++failed;
            }
        };
        std::thread a(terminal, QStringLiteral("A"));
        std::thread b(terminal, QStringLiteral("B"));
        a.join();
        b.join();
        QCOMPARE(failed.load(), 0);
        QCOMPARE(wrong.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStickers)
#include "tst_stickers.moc"
