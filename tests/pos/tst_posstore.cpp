/*
 * Runs PosStore look-ups against one demo database that is loaded once and read through one
 * connection. Each test builds its own PosStore on that connection, so rows written by one test
 * are still there for the next. Tests that write therefore clean up: noDefaultCustomer sets the
 * flag again, and creditFigures empties its two tables before every data row. The failure test
 * works on a separate database, so the demo shop stays whole.
 */
#include "core/db/Db.h"
#include "pos/PosStore.h"
#include "support/TestDatabase.h"
#include "PosFixture.h"

#include <QTest>
#include <memory>

using namespace qv;
using qv::test::TestDatabase;

// Product, customer and credit look-ups of the cashier screen against the
// demo shop.
class TestPosStore : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> tdb_;
    // Declared after tdb_, so that even without cleanupTestCase the connection is destroyed before
    // the database it was opened from.
    std::unique_ptr<Db> db_;

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<TestDatabase>();
        qv::test::loadPosShop(*tdb_);
        db_ = tdb_->open();
    }
    void cleanupTestCase()
    {
        // The connection goes first, while its database still exists.
        db_.reset();
        tdb_.reset();
    }

    void findProduct_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code"); // empty: not found
        QTest::newRow("by code") << "000001" << "000001";
        QTest::newRow("by PLU") << "8850001000019" << "000001";
        // 000003 is both a product's own code and the PLU of 900002, so the match on code has to
        // take precedence.
        QTest::newRow("code wins over another product's PLU") << "000003" << "000003";
        QTest::newRow("the other product by its own code") << "900002" << "900002";
        // '-' is the filler for a missing PLU, as in the column default used further down;
        // matching it would return some product that has no PLU.
        QTest::newRow("PLU '-' means none") << "-" << "";
        QTest::newRow("unknown") << "999999" << "";
        // With the next row this shows that a quote is plain data: it finds a code that contains
        // one and cannot widen the search.
        QTest::newRow("apostrophe") << "A'01" << "A'01";
        QTest::newRow("quote injection") << "' OR '1'='1" << "";
        QTest::newRow("Thai code") << "ข้าว01" << "ข้าว01";
        QTest::newRow("emoji never reaches the server") << "😀01" << "";
        QTest::newRow("Chinese never reaches the server") << "中文" << "";
        // A NUL would cut the text at the driver: "000001", NUL, "b" is not "000001".
        QTest::newRow("NUL inside a code") << QStringLiteral("000001") + QChar(0) + QStringLiteral("b") << "";
        // Appending QChar(0) keeps the NUL inside the QString; cut off there, the text would be
        // the existing code 000001.
        QTest::newRow("NUL after a code") << QStringLiteral("000001") + QChar(0) << "";
        // The literal is in two pieces because a hex escape takes in every hex digit that follows,
        // so the zeros would otherwise join \x1b.
        QTest::newRow("escape before a code") << QStringLiteral("\x1b" "000001") << "";
        QTest::newRow("delete after a code") << QStringLiteral("000001\x7f") << "";
        QTest::newRow("empty") << "" << "";
        // 25 characters that begin with an existing code, so shortening the text to fit could
        // produce a false hit.
        QTest::newRow("longer than a code") << "0000010000010000010000001" << "";
    }
    void findProduct()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        PosStore store(*db_);
        const auto p = store.findProduct(typed);
        // An empty expected code stands for a miss. Comparing has_value() first ends the test on a
        // mismatch, before p is read.
        QCOMPARE(p.has_value(), !code.isEmpty());
        if (p)
            QCOMPARE(p->code, code);
    }

    void productColumns()
    {
        PosStore store(*db_);
        const auto p = store.findProduct(QStringLiteral("8850001000019"));
        QVERIFY(p);
        QCOMPARE(p->name, QStringLiteral("น้ำดื่ม 600 มล."));
        QCOMPARE(p->unit, QStringLiteral("ขวด"));
        QCOMPARE(p->cost.toText(), QStringLiteral("5.50"));
        QCOMPARE(p->binLocation, QStringLiteral("A-01"));
        QVERIFY(!p->noStock);
        // The four prices all differ, so two swapped columns would show up here.
        QCOMPARE(p->prices[0].toText(), QStringLiteral("7.00"));
        QCOMPARE(p->prices[1].toText(), QStringLiteral("6.75"));
        QCOMPARE(p->prices[2].toText(), QStringLiteral("6.50"));
        QCOMPARE(p->prices[3].toText(), QStringLiteral("6.25"));
        const auto service = store.findProduct(QStringLiteral("900004"));
        QVERIFY(service && service->noStock);
    }

    void customers()
    {
        PosStore store(*db_);
        const auto walkIn = store.defaultCustomer();
        QVERIFY(walkIn);
        QCOMPARE(walkIn->code, QStringLiteral("0000"));
        QCOMPARE(walkIn->priceLevel, QStringLiteral("A"));
        QVERIFY(walkIn->retail && !walkIn->wholesale);

        const auto trade = store.customer(QStringLiteral("0002"));
        QVERIFY(trade);
        QCOMPARE(trade->name, QStringLiteral("ร้านป้าแดงของชำ"));
        QCOMPARE(trade->priceLevel, QStringLiteral("B"));
        QCOMPARE(trade->creditLimit.toText(), QStringLiteral("20,000.00"));
        QCOMPARE(trade->days, 30);
        QVERIFY(!trade->retail && trade->wholesale);
        // The level comes back in lower case, not folded to "B" as for customer 0002; code that
        // compares levels has to allow for both.
        QCOMPARE(store.customer(QStringLiteral("0005"))->priceLevel, QStringLiteral("b"));
        QVERIFY(!store.customer(QStringLiteral("9999")));
        QVERIFY(!store.customer(QStringLiteral("' OR 1=1 -- ")));
    }

    void noDefaultCustomer()
    {
        db_->exec(QStringLiteral("UPDATE customer SET DefaultPos = 0"));
        PosStore store(*db_);
        const bool none = !store.defaultCustomer();
        // The flag is set again before the check, because a failing QVERIFY returns at once and
        // would leave the shared database without a default customer.
        db_->exec(QStringLiteral("UPDATE customer SET DefaultPos = 1 WHERE Code = '0000'"));
        QVERIFY(none);
    }

    // Rows: "table:amount:creditFlg:paidFlg:duePaidFormat:customer", ";" between rows.
    void creditFigures_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("overdue");
        QTest::newRow("no documents") << "" << 5000.0 << "5,000.00" << "0.00";
        // 50,000 - 12,000 - 500 + 500 = 38,000: open sales use up the limit and an open return
        // gives some back. Both due dates lie after the test's today, 1 March 2026.
        QTest::newRow("limit, open sales and an open return")
            << "sales:12000:-1:-:20260401:C;sales:500:-1:-:20260401:C;salesreturn:500:-1:-:-:C"
            << 50000.0 << "38,000.00" << "0.00";
        // Four ways to be left out: a paid credit sale, a cash sale, a cash return and a settled
        // credit return. The limit stays untouched.
        QTest::newRow("settled and cash documents do not count")
            << "sales:1000:-1:1:20260101:C;sales:700:0:-:-:C;salesreturn:300:0:-:-:C;salesreturn:200:-1:1:-:C"
            << 5000.0 << "5,000.00" << "0.00";
        QTest::newRow("other customers do not count")
            << "sales:1000:-1:-:20260101:OTHER;salesreturn:50:-1:-:-:OTHER" << 5000.0 << "5,000.00" << "0.00";
        // A bill due today is not overdue yet: only the 100 due on 28 February counts. All three
        // still use the limit, 1,000 - 700 = 300.
        QTest::newRow("overdue before today only")
            << "sales:100:-1:-:20260228:C;sales:200:-1:-:20260301:C;sales:400:-1:-:20260315:C"
            << 1000.0 << "300.00" << "100.00";
        // The return brings the remaining credit back to 0 - 100 + 100 = 0, yet the full 100 stays
        // overdue.
        QTest::newRow("returns do not lower the overdue")
            << "sales:100:-1:-:20260201:C;salesreturn:100:-1:-:-:C" << 0.0 << "0.00" << "100.00";
        // In plain character order '-' sorts before any digit, so a bare text comparison with
        // today's date would take this sale for overdue.
        QTest::newRow("a sale without a due date is never overdue")
            << "sales:250:-1:-:-:C" << 1000.0 << "750.00" << "0.00";
        // The remaining credit is not held at zero: 1,000 - 1,500 gives -500.
        QTest::newRow("over the limit") << "sales:1500:-1:-:20260310:C" << 1000.0 << "-500.00" << "0.00";
        // As binary doubles 0.10 + 0.20 comes out slightly above 0.30; only decimal sums leave
        // exactly 0.00.
        QTest::newRow("exact sums") << "sales:0.10:-1:-:20260310:C;sales:0.20:-1:-:20260310:C"
                                    << 0.30 << "0.00" << "0.00";
    }
    void creditFigures()
    {
        QFETCH(QString, rows);
        QFETCH(double, limit);
        QFETCH(QString, remaining);
        QFETCH(QString, overdue);
        db_->exec(QStringLiteral("DELETE FROM sales"));
        db_->exec(QStringLiteral("DELETE FROM salesreturn"));
        // Skipping empty parts makes "" mean no documents; otherwise it would yield one empty row
        // with no fields to index.
        for (const QString& r : rows.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList f = r.split(QLatin1Char(':'));
            const QString table = f[0] == QLatin1String("sales") ? QStringLiteral("sales") : QStringLiteral("salesreturn");
            // Amounts are bound as the text from the row, so 0.10 does not pass through a double
            // here. A return has no due date to store, so its fifth field is dropped.
            if (table == QLatin1String("sales"))
                db_->exec(QStringLiteral("INSERT INTO sales (customerCode, NetAmount, CreditFlg, PaidFlg, DuePaidFormat)"
                                         " VALUES (?, ?, ?, ?, ?)"),
                          {f[5], f[1], f[2].toInt(), f[3], f[4]});
            else
                db_->exec(QStringLiteral("INSERT INTO salesreturn (customerCode, NetAmount, CreditFlg, PaidFlg)"
                                         " VALUES (?, ?, ?, ?)"),
                          {f[5], f[1], f[2].toInt(), f[3]});
        }
        PosStore store(*db_);
        // Today is passed in, which keeps the overdue results the same whatever day the test runs.
        const CreditFigures c = store.creditFigures(QStringLiteral("C"), Money::fromDouble(limit), QDate(2026, 3, 1));
        QCOMPARE(c.remaining.toText(), remaining);
        QCOMPARE(c.overdue.toText(), overdue);
    }

    void failureIsADbError()
    {
        // A catalogue without the upgrade's switches: the look-up fails as a
        // database error, which the screen reports.
        TestDatabase bare;
        // The plu column is added so that its absence is not what makes the look-up fail.
        bare.loadSql(QStringLiteral("ALTER TABLE product ADD COLUMN plu VARCHAR(20) DEFAULT '-';"));
        auto db = bare.open();
        PosStore store(*db);
        // A failed query has to throw; an empty result would look the same as an unknown product.
        QVERIFY_THROWS_EXCEPTION(DbError, store.findProduct(QStringLiteral("000001")));
    }
};

QTEST_GUILESS_MAIN(TestPosStore)
#include "tst_posstore.moc"
