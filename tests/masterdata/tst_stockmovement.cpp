/*
 * Posts stock movements against a test database and compares product quantities and stock-card
 * rows with worked figures. One database and one connection are opened for the whole run, so the
 * tests share tables and keep apart by using their own product codes. A typical test seeds a
 * product, opens a unit of work, posts through a freshly built StockMovement, commits and reads
 * the outcome back with plain SQL. The concurrency tests add connections to the same database,
 * because row locks only hold between separate transactions. The last tests check the locked
 * product rows and the text form of hundredths.
 */
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/db/Db.h"
#include "core/db/LockRetry.h"
#include "masterdata/StockMovement.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>
#include <future>

using namespace qv;
using qv::test::TestDatabase;

namespace {

// Day, month, minute and second are all below ten, so a missing leading zero shows up: the card
// has to read 05/03/2024 14:07:09 and 20240305.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

// The stock-card rows of a product as "beg/in/out/next" texts, oldest first.
QStringList cardRows(Db& db, const QString& code)
{
    QStringList rows;
    // arg() prints a double in its shortest form of up to six significant digits, so a stored
    // 10.00 reads "10" and 0.10 reads "0.1". The expected rows are written in that form.
    for (const Row& r : db.query(QStringLiteral("SELECT amountbeg, amountin, amountout, amountnext FROM stockcard"
                                                " WHERE code = ? ORDER BY id"),
                                 {code}))
        rows << QStringLiteral("%1/%2/%3/%4")
                    .arg(r.number(QStringLiteral("amountbeg")))
                    .arg(r.number(QStringLiteral("amountin")))
                    .arg(r.number(QStringLiteral("amountout")))
                    .arg(r.number(QStringLiteral("amountnext")));
    return rows;
}

// Reads Qty as the database's own text, so the two decimals take part in the comparison: "3.00"
// matches and "3" does not.
QString qtyOf(Db& db, const QString& code)
{
    return db.scalar(QStringLiteral("SELECT CAST(Qty AS CHAR) FROM product WHERE Code = ?"), {code}).toString();
}

} // namespace

// The one stock movement of every posting: the relative quantity update, the
// last-movement stamp, and the stock-card row chained to the newest one.
class TestStockMovement : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> tdb_;
    // Declared after tdb_, so it is destroyed before it if cleanupTestCase has not already closed
    // it.
    std::unique_ptr<Db> db_;
    // The same moment reaches each StockMovement built here, which lets the tests compare date
    // texts as literals.
    FixedClock clock_{kNow};
    DateText dates_;

    // Takes the connection as a parameter so that the concurrency tests can post on their own one.
    // "U01" is the user code expected back in the card's usercode column.
    StockMovement movement(Db& db) { return StockMovement(db, clock_, dates_, QStringLiteral("U01")); }

    // The product with this stored quantity and, when cardBalance is not
    // empty, a stock card whose only row is an opening one ending there.
    void product(const QString& code, const QString& qty, const QString& cardBalance, int noCut = 0)
    {
        // Clearing both tables first lets a code be seeded again: oneMovement uses M01 for each of
        // its data rows, and leftover card rows would lengthen the chain.
        db_->exec(QStringLiteral("DELETE FROM product WHERE Code = ?"), {code});
        db_->exec(QStringLiteral("DELETE FROM stockcard WHERE code = ?"), {code});
        db_->exec(QStringLiteral("INSERT INTO product (Code, Name, Qty, NoCut) VALUES (?, 'สินค้าทดสอบ', ?, ?)"),
                  {code, qty, noCut});
        // The opening row runs from 0 to the balance, so "10" gives "0/10/0/10". Quantity and card
        // balance are separate arguments because a test may want them to disagree.
        if (!cardBalance.isEmpty())
            db_->exec(QStringLiteral("INSERT INTO stockcard (code, docno, docdesc, amountbeg, amountin, amountnext)"
                                     " VALUES (?, '*', 'เริ่มต้นใช้งาน', 0, ?, ?)"),
                      {code, cardBalance.toDouble(), cardBalance.toDouble()});
    }

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<TestDatabase>();
        db_ = tdb_->open();
        qv::test::upgradeSchema(*db_);
    }
    void cleanupTestCase()
    {
        // The connection has to go before the database it is connected to.
        db_.reset();
        tdb_.reset();
    }

    // Quantities are counted in hundredths of a unit. In "sale out" 700 means 7.00, so Qty goes
    // from 10.00 to 3.00 and the card gains "10/0/7/3": begin, in, out, next.
    void oneMovement_data()
    {
        QTest::addColumn<bool>("in");
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<QString>("qty");         // stored before
        QTest::addColumn<QString>("card");        // the card's balance; empty: no stock card
        QTest::addColumn<int>("noCut");
        QTest::addColumn<QString>("qtyAfter");
        QTest::addColumn<QStringList>("rows");    // the whole card afterwards
        QTest::newRow("sale out") << false << 700LL << "10.00" << "10" << 0 << "3.00"
                                  << QStringList{"0/10/0/10", "10/0/7/3"};
        QTest::newRow("purchase in") << true << 1200LL << "10.00" << "10" << 0 << "22.00"
                                     << QStringList{"0/10/0/10", "10/12/0/22"};
        // An incoming -500 is added as it is: 20 + (-5) = 15. The -5 stays in the "in" column and
        // does not turn into an outgoing 5.
        QTest::newRow("negative purchase keeps its sign") << true << -500LL << "20.00" << "20" << 0 << "15.00"
                                                          << QStringList{"0/20/0/20", "20/-5/0/15"};
        QTest::newRow("fractions stay exact") << false << 10LL << "0.30" << "0.3" << 0 << "0.20"
                                              << QStringList{"0/0.3/0/0.3", "0.3/0/0.1/0.2"};
        // Selling 5 from a stock of 2 is posted, not refused, and both the quantity and the card
        // go to -3.
        QTest::newRow("below zero") << false << 500LL << "2.00" << "2" << 0 << "-3.00"
                                    << QStringList{"0/2/0/2", "2/0/5/-3"};
        // An empty balance seeds no stock-card row. The posting still lowers Qty from 10.00 to
        // 7.00 but does not start a card.
        QTest::newRow("no stock card: no row") << false << 300LL << "10.00" << "" << 0 << "7.00" << QStringList{};
        // With the mark set, neither Qty nor the card moves, although the move itself asks for
        // 3.00 out.
        QTest::newRow("no cut: nothing") << false << 300LL << "10.00" << "10" << 1 << "10.00"
                                         << QStringList{"0/10/0/10"};
        // The card keeps its own balance: it is never brought into line with Qty.
        QTest::newRow("card and Qty disagree") << true << 500LL << "28.00" << "30" << 0 << "33.00"
                                               << QStringList{"0/30/0/30", "30/5/0/35"};
    }
    void oneMovement()
    {
        QFETCH(bool, in);
        QFETCH(qint64, hundredths);
        QFETCH(QString, qty);
        QFETCH(QString, card);
        QFETCH(int, noCut);
        QFETCH(QString, qtyAfter);
        QFETCH(QStringList, rows);
        const QString code = QStringLiteral("M01");
        product(code, qty, card, noCut);
        // The posting runs inside an open transaction, and its effect lasts only if commit() is
        // reached; rolledBackMovementLeavesNothing covers the other ending.
        UnitOfWork uow(*db_);
        StockMove m;
        m.productCode = code;
        m.direction = in ? StockDirection::In : StockDirection::Out;
        m.hundredths = hundredths;
        m.docNo = QStringLiteral("P10000001");
        m.description = QStringLiteral("ขายสินค้า");
        // The mark is set on the move as well as in the seeded product row, so both agree
        // whichever of them the posting looks at.
        m.noCut = noCut == 1;
        movement(*db_).post(m);
        uow.commit();
        QCOMPARE(qtyOf(*db_, code), qtyAfter);
        QCOMPARE(cardRows(*db_, code), rows);
    }

    // A change posts the reversal and then the new quantity; the second row
    // reads the first as its newest.
    void changeChainsTwoRows()
    {
        const QString code = QStringLiteral("M02");
        product(code, QStringLiteral("30.00"), QStringLiteral("30"));
        UnitOfWork uow(*db_);
        // Taking the old 10.00 back out gives 30 - 10 = 20; the new 12.00 going in gives 20 + 12 =
        // 32.
        StockMove reversal{code, StockDirection::Out, 1000, QStringLiteral("INV-9"),
                           QStringLiteral("ยกเลิกซื้อสินค้าเข้าจากการปรับปรุง")};
        StockMove again{code, StockDirection::In, 1200, QStringLiteral("INV-9"),
                        QStringLiteral("ซื้อสินค้าเข้าหลังการปรับปรุง")};
        // Both moves go through one post() call, and for the same product their order in the list
        // is the order of the card rows.
        movement(*db_).post({reversal, again});
        uow.commit();
        QCOMPARE(cardRows(*db_, code), (QStringList{"0/30/0/30", "30/0/10/20", "20/12/0/32"}));
        QCOMPARE(qtyOf(*db_, code), QStringLiteral("32.00"));
        // Neither move names a last movement, so the purchase stamp keeps its "-" even though the
        // texts speak of a purchase.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT Last_purchase FROM product WHERE Code = ?"), {code}).toString(),
                 QStringLiteral("-"));
    }

    // The row carries the moment of posting; the last-movement pair the
    // document's own date.
    void rowTextsAndLastMovement_data()
    {
        // The enum travels as an int, a type that Qt's test data table already knows, and is cast
        // back when the move is built.
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("column");
        QTest::newRow("purchase") << int(LastMovement::Purchase) << "Last_purchase";
        QTest::newRow("return to vendor") << int(LastMovement::SendBack) << "Last_SendBack";
        QTest::newRow("sale") << int(LastMovement::Sale) << "Last_Sale";
        QTest::newRow("customer return") << int(LastMovement::Return) << "Last_Return";
    }
    void rowTextsAndLastMovement()
    {
        QFETCH(int, last);
        QFETCH(QString, column);
        const QString code = QStringLiteral("M03");
        product(code, QStringLiteral("5.00"), QStringLiteral("5"));
        UnitOfWork uow(*db_);
        // The document date, 10 February, differs from the clock's 5 March, so swapping the two
        // would fail either the card checks or the stamp checks.
        StockMove m{code, StockDirection::In, 100, QStringLiteral("DOC-1"), QStringLiteral("รับคืนสินค้า"),
                    LastMovement(last), QDate(2024, 2, 10)};
        movement(*db_).post(m);
        uow.commit();
        // The highest id is the row just posted; the opening row seeded by product() lies before
        // it.
        const auto card = db_->queryOne(QStringLiteral("SELECT * FROM stockcard WHERE code = ? ORDER BY id DESC LIMIT 1"),
                                        {code});
        QVERIFY(card);
        QCOMPARE(card->text(QStringLiteral("tdate")), QStringLiteral("05/03/2024"));
        QCOMPARE(card->text(QStringLiteral("tdateformat")), QStringLiteral("20240305"));
        QCOMPARE(card->text(QStringLiteral("tdatetime")), QStringLiteral("05/03/2024 14:07:09"));
        QCOMPARE(card->text(QStringLiteral("docno")), QStringLiteral("DOC-1"));
        QCOMPARE(card->text(QStringLiteral("docdesc")), QStringLiteral("รับคืนสินค้า"));
        QCOMPARE(card->text(QStringLiteral("usercode")), QStringLiteral("U01"));
        const auto p = db_->queryOne(QStringLiteral("SELECT * FROM product WHERE Code = ?"), {code});
        // All four pairs are checked each time: the one named by the move carries the document
        // date in both forms, and the other three have to stay at "-".
        for (const char* pair : {"Last_purchase", "Last_SendBack", "Last_Sale", "Last_Return"}) {
            const bool stamped = column == QLatin1String(pair);
            QCOMPARE(p->text(QLatin1String(pair)), stamped ? QStringLiteral("10/02/2024") : QStringLiteral("-"));
            QCOMPARE(p->text(QLatin1String(pair) + QStringLiteral("_Format")),
                     stamped ? QStringLiteral("20240210") : QStringLiteral("-"));
        }
    }

    // A code no product has still follows the rule: no quantity, but the row
    // when such a stock card exists.
    void unknownProductStillGetsItsCardRow()
    {
        const QString code = QStringLiteral("GONE");
        // The card row is inserted directly because product() would also create the product that
        // has to be absent here.
        db_->exec(QStringLiteral("INSERT INTO stockcard (code, docno, amountbeg, amountin, amountnext)"
                                 " VALUES (?, '*', 0, 4, 4)"),
                  {code});
        UnitOfWork uow(*db_);
        movement(*db_).post(StockMove{code, StockDirection::Out, 100, QStringLiteral("X"), QStringLiteral("ขายสินค้า")});
        uow.commit();
        QCOMPARE(cardRows(*db_, code), (QStringList{"0/4/0/4", "4/0/1/3"}));
        // Posting to a code without a product must not create one.
        QVERIFY(db_->query(QStringLiteral("SELECT 1 FROM product WHERE Code = ?"), {code}).empty());
    }

    void rolledBackMovementLeavesNothing()
    {
        const QString code = QStringLiteral("M04");
        product(code, QStringLiteral("9.00"), QStringLiteral("9"));
        {
            // Leaving the block without commit() destroys the unit of work, which undoes the
            // posting before the checks below read the tables.
            UnitOfWork uow(*db_);
            movement(*db_).post(StockMove{code, StockDirection::Out, 400, QStringLiteral("X"), QStringLiteral("ขาย")});
        }
        QCOMPARE(qtyOf(*db_, code), QStringLiteral("9.00"));
        QCOMPARE(cardRows(*db_, code), QStringList{"0/9/0/9"});
    }

    // The product row is locked before the card is read: a second connection
    // moving the same product waits for the first's transaction, then reads
    // the row the first appended.
    void secondPostingWaitsForTheFirst()
    {
        const QString code = QStringLiteral("M05");
        product(code, QStringLiteral("50.00"), QStringLiteral("50"));
        // A second connection is needed because a transaction does not wait for locks it holds
        // itself.
        auto other = tdb_->open();
        UnitOfWork first(*db_);
        movement(*db_).post(StockMove{code, StockDirection::Out, 1000, QStringLiteral("A"), QStringLiteral("ขาย")});
        auto second = std::async(std::launch::async, [&] {
            UnitOfWork uow(*other);
            movement(*other).post(StockMove{code, StockDirection::Out, 300, QStringLiteral("B"), QStringLiteral("ขาย")});
            uow.commit();
        });
        // Timing out is the expected result: after 300 ms the second posting is still held up by
        // the first transaction's lock.
        QCOMPARE(second.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        // The commit has to come before get(); the other way round this thread would wait for a
        // posting that is itself waiting for this commit. get() also rethrows whatever the second
        // thread threw.
        first.commit();
        second.get();
        // The second move starts from the first one's balance: 50 - 10 = 40, then 40 - 3 = 37. Had
        // it read the card too early, it would have started from 50.
        QCOMPARE(cardRows(*db_, code), (QStringList{"0/50/0/50", "50/0/10/40", "40/0/3/37"}));
        QCOMPARE(qtyOf(*db_, code), QStringLiteral("37.00"));
    }

    // Two connections moving two products in opposite orders at once: the
    // products are locked in code order, so neither waits on the other in a
    // circle, and both balances end where the arithmetic says.
    void oppositeOrdersKeepBothBalances()
    {
        product(QStringLiteral("M06"), QStringLiteral("100.00"), QStringLiteral("100"));
        product(QStringLiteral("M07"), QStringLiteral("100.00"), QStringLiteral("100"));
        auto run = [this](bool reversed) {
            // Each thread opens its own connection, so the two runs meet only in the database.
            auto db = tdb_->open();
            for (int i = 0; i < 40; ++i) {
                // The unit of work is created inside the retried block, so a repeated attempt
                // starts with a fresh transaction and builds on nothing from the failed one.
                withLockRetry([&] {
                    UnitOfWork uow(*db);
                    StockMove a{QStringLiteral("M06"), StockDirection::Out, 100, QStringLiteral("D"), QStringLiteral("ขาย")};
                    StockMove b{QStringLiteral("M07"), StockDirection::Out, 100, QStringLiteral("D"), QStringLiteral("ขาย")};
                    movement(*db).post(reversed ? std::vector<StockMove>{b, a} : std::vector<StockMove>{a, b});
                    uow.commit();
                });
            }
        };
        auto one = std::async(std::launch::async, run, false);
        auto two = std::async(std::launch::async, run, true);
        one.get();
        two.get();
        for (const QString& code : {QStringLiteral("M06"), QStringLiteral("M07")}) {
            // Two threads with 40 rounds of 1.00 each take 80 from 100 and leave 20.
            QCOMPARE(qtyOf(*db_, code), QStringLiteral("20.00"));
            const QStringList rows = cardRows(*db_, code);
            // One opening row plus 80 postings; a lost or doubled posting would change the count.
            QCOMPARE(rows.size(), 81);
            QCOMPARE(rows.last().section(QLatin1Char('/'), 3), QStringLiteral("20"));
            // One chain: every row begins where the one before it ended.
            for (int i = 1; i < rows.size(); ++i)
                QCOMPARE(rows[i].section(QLatin1Char('/'), 0, 0), rows[i - 1].section(QLatin1Char('/'), 3));
        }
    }

    void lockGivesStoredRowsAndPacks()
    {
        product(QStringLiteral("U1"), QStringLiteral("5.00"), QString());
        db_->exec(QStringLiteral("DELETE FROM product WHERE Code IN ('PK1', 'PK2')"));
        // PK2 is inserted before PK1, so getting PK1 as the first pack shows code order and not
        // insertion order.
        db_->exec(QStringLiteral("INSERT INTO product (Code, Qty, RelationCode, RelationQty) VALUES"
                                 " ('PK2', 1, 'U1', 24), ('PK1', 3, 'U1', 6)"));
        UnitOfWork uow(*db_);
        auto m = movement(*db_);
        // "u1 " with its small letter and trailing blank still finds U1, and the result carries
        // the stored spelling. NONE is left out without an error, hence the size of 1.
        const auto alone = m.lock({QStringLiteral("u1 "), QStringLiteral("NONE")});
        QCOMPARE(int(alone.size()), 1);
        QCOMPARE(StockMovement::find(alone, QStringLiteral("U1"))->code, QStringLiteral("U1"));
        QCOMPARE(StockMovement::find(alone, QStringLiteral("U1"))->qtyHundredths, 500LL);
        // Without asking for packs the pack code stays empty, although two packs of U1 exist.
        QVERIFY(StockMovement::find(alone, QStringLiteral("U1"))->packCode.isEmpty());
        // With packs: the first pack in code order comes locked with it.
        const auto locked = m.lock({QStringLiteral("U1"), QStringLiteral("NONE")}, StockMovement::Packs::First);
        // U1 and its first pack make two; PK2 is not brought along.
        QCOMPARE(int(locked.size()), 2);
        QCOMPARE(StockMovement::find(locked, QStringLiteral("U1"))->packCode, QStringLiteral("PK1"));
        const LockedProduct* pack = StockMovement::find(locked, QStringLiteral("PK1"));
        QVERIFY(pack);
        QCOMPARE(pack->qtyHundredths, 300LL);
        // The relation quantity is in hundredths too: a stored 6 comes back as 600.
        QCOMPARE(pack->relationHundredths, std::optional<qint64>(600));
        uow.commit();
    }

    void hundredthsAsSql_data()
    {
        QTest::addColumn<qint64>("h");
        QTest::addColumn<QString>("sql");
        QTest::newRow("whole") << 700LL << "7.00";
        // The part after the point needs its zero: 5 has to become 0.05 and not 0.5.
        QTest::newRow("fraction") << 5LL << "0.05";
        // The sign appears once, in front: -250 becomes -2.50.
        QTest::newRow("negative") << -250LL << "-2.50";
        QTest::newRow("zero") << 0LL << "0.00";
    }
    void hundredthsAsSql()
    {
        QFETCH(qint64, h);
        QFETCH(QString, sql);
        QCOMPARE(hundredthsSql(h), sql);
    }
};

QTEST_GUILESS_MAIN(TestStockMovement)
#include "tst_stockmovement.moc"
