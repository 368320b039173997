/*
 * Drives VendorDocumentPosting for purchases against a real test database and reads the tables
 * back. Each case puts a product in a known state through PurchasingShop, saves, changes or
 * removes a line, then compares the outcome and the rows written. The shop and its main connection
 * are made once and shared by all cases, while the purchasing tables are emptied before each one.
 * The later cases cover what happens when a posting is refused, fails halfway, races with another
 * terminal or loses the answer to its COMMIT.
 */
#include "PurchasingShop.h"

#include "core/Clock.h"
#include "core/ConnectionString.h"
#include "core/DateText.h"
#include "purchasing/VendorDocuments.h"
#include "support/LostCommit.h"

#include <QTest>
#include <future>

using namespace qv;
using qv::test::PurchasingShop;

namespace {

// Differs from the document date that line() sets, so a check can tell which of the two dates a
// column was given.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

// The text has to be a valid amount, since the parse result is dereferenced without a check.
Money baht(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Takes hundredths of a unit: qty(500) is 5.00 units, and qty(-300) takes 3.00 back.
Quantity qty(qint64 hundredths)
{
    return Quantity::fromHundredths(hundredths);
}

} // namespace

// Purchase lines: the line, the document's terms, the moving-average cost
// with its history row, the stock and the stock card, all in one unit of
// work; change and delete move stock only.
class TestPurchasePosting : public QObject {
    Q_OBJECT

    std::unique_ptr<PurchasingShop> shop_;
    // Declared after shop_, so it is destroyed first and the connection closes before the test
    // database goes away.
    std::unique_ptr<Db> db_;
    FixedClock clock_{kNow};
    DateText dates_;

    // Each call makes a new posting object, so one step of a case hands nothing to the next except
    // through the database. The connection is a parameter for the cases that post from a second
    // one.
    VendorDocumentPosting posting(Db& db) { return VendorDocumentPosting(db, VendorDocument::Purchase, clock_, dates_, "U01"); }
    VendorDocumentPosting posting() { return posting(*db_); }

    // A cash line of vendor 0001 on INV-1 unless told otherwise. Document number, vendor and
    // product together identify a line, so two calls that agree on these three mean the same line,
    // whatever their price and quantity.
    static LineValues line(const QString& product, Money price, Quantity q, const QString& docNo = "INV-1",
                           const QString& vendor = "0001")
    {
        LineValues v;
        v.date = QDate(2024, 2, 28);
        v.dateText = QStringLiteral("28/02/2024");
        v.docNo = docNo;
        v.vendorCode = vendor;
        v.productCode = product;
        v.price = price;
        v.qty = q;
        v.cash = true;
        return v;
    }

    // The product's latest cost history row as old, bought and new quantity/cost pairs, or an
    // empty text if it has none. Rows with docno '*' are passed over. Numbers print without
    // trailing zeros, so 11.00 reads 11.
    QString history(const QString& code)
    {
        const auto r = db_->queryOne(QStringLiteral("SELECT qty_old, cost_old, qty_purc, cost_purc, qty_new, cost_new"
                                                    " FROM costhistory WHERE code = ? AND docno <> '*' ORDER BY id DESC"),
                                     {code});
        if (!r)
            return QString();
        QStringList t;
        for (const char* c : {"qty_old", "cost_old", "qty_purc", "cost_purc", "qty_new", "cost_new"})
            t << QString::number(r->number(QLatin1String(c)));
        return t.join(QLatin1Char('/'));
    }

    // Everything a purchase posting could write, as one text.
    QString everything()
    {
        // GROUP_CONCAT gives NULL for an empty purchase table, and CONCAT_WS skips it, where
        // CONCAT would turn the whole text to NULL. History and stock card enter by row count
        // alone.
        return PurchasingShop::text(
            *db_, QStringLiteral("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM purchase),"
                                 " (SELECT GROUP_CONCAT(CashFlg, CreditFlg, TermDay, DuePaid, Qty, PaidFlg ORDER BY id) FROM purchase),"
                                 " (SELECT COUNT(*) FROM costhistory), (SELECT COUNT(*) FROM stockcard),"
                                 " (SELECT GROUP_CONCAT(Code, Qty, UCost, Last_purchase ORDER BY Code) FROM product))"));
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<PurchasingShop>();
        db_ = shop_->open();
    }

    // Qt calls this before each test function and each data row. It also drops the trigger that
    // refuseCardRows() leaves behind, without which later cases could not write a stock card row.
    // Products stay, and product() replaces its own.
    void init() { PurchasingShop::clear(*db_); }

    void average_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("price");
        QTest::addColumn<qint64>("bought");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("after"); // Qty/UCost
        // 20 x 10.00 + 10 x 13.00 = 330.00 over 30 gives 11.00. The history text is read in pairs:
        // 20 at 10 before, 10 at 13 bought, 30 at 11 after.
        QTest::newRow("10 x 20, 10 at 13") << "10" << "20" << "13" << qint64(1000) << "20/10/10/13/30/11" << "30.00/11.00";
        QTest::newRow("no cost") << "0" << "10" << "6" << qint64(500) << "10/0/5/6/15/6" << "15.00/6.00";
        // History and stock part ways here: the average counts the -5 as 0 and records a new
        // quantity of 10, while the product's own quantity moves from -5 to 5.
        QTest::newRow("stock below zero") << "8" << "-5" << "9" << qint64(1000) << "-5/8/10/9/10/9" << "5.00/9.00";
        QTest::newRow("negative purchase") << "5" << "10" << "5" << qint64(-300) << "10/5/-3/5/7/5" << "7.00/5.00";
        // No units remain to average over, so the cost stays at 5.00, yet a history row is still
        // written.
        QTest::newRow("emptied by it") << "5" << "3" << "7" << qint64(-300) << "3/5/-3/7/0/5" << "0.00/5.00";
        QTest::newRow("half goes up") << "1" << "1" << "1.01" << qint64(100) << "1/1/1/1.01/2/1.01" << "2.00/1.01";
    }
    void average()
    {
        QFETCH(QString, cost);
        QFETCH(QString, stock);
        QFETCH(QString, price);
        QFETCH(qint64, bought);
        QFETCH(QString, history);
        QFETCH(QString, after);
        PurchasingShop::product(*db_, "T01", cost, stock, stock);
        const PostResult r = posting().save(line("T01", *Money::parse(price), qty(bought)));
        QCOMPARE(r.outcome, PostOutcome::Saved);
        // The fetched variable hides the member function of the same name, hence this->.
        QCOMPARE(this->history("T01"), history);
        QCOMPARE(PurchasingShop::stock(*db_, "T01"), after);
    }

    // Follows one credit line through every table a save touches, then saves a cash line on the
    // same document to see the terms change.
    void savesLineTermsCostAndStock()
    {
        PurchasingShop::product(*db_, "T01", "10", "20", "20");
        PurchasingShop::product(*db_, "T02", "5", "0", "0");
        LineValues v = line("T01", baht("269.10"), qty(500));
        v.cash = false;
        v.credit = true;
        v.termDays = 30;
        v.duePaid = QStringLiteral("29/03/2024");
        QCOMPARE(posting().save(v).outcome, PostOutcome::Saved);
        const auto row = db_->queryOne(QStringLiteral("SELECT * FROM purchase WHERE productCode = 'T01'"));
        QVERIFY(row);
        QCOMPARE(row->text("TDate"), QString("28/02/2024"));
        QCOMPARE(row->text("TDateFormat"), QString("20240228"));
        // 5 x 269.10 = 1345.50.
        QCOMPARE(row->money("NetAmount"), baht("1345.50"));
        // A set flag is stored as -1, not 1.
        QCOMPARE(row->integer("CreditFlg"), -1);
        QCOMPARE(row->integer("TermDay"), 30);
        QCOMPARE(row->text("PaidFlg"), QString("-"));
        // cardRows() leaves out the opening row made by product(), so this is the purchase alone:
        // 20 + 5 = 25.
        QCOMPARE(PurchasingShop::cardRows(*db_, "T01"), QStringList{"20/5/0/25"});
        // The document's date in the last purchase; today's on the card and the history.
        QCOMPARE(PurchasingShop::text(*db_, "SELECT CONCAT(Last_purchase, ' ', Last_purchase_Format) FROM product"
                                            " WHERE Code = 'T01'"),
                 QString("28/02/2024 20240228"));
        QCOMPARE(PurchasingShop::text(*db_, "SELECT CONCAT(tdate, ' ', docdesc, ' ', usercode) FROM stockcard"
                                            " WHERE code = 'T01' ORDER BY id DESC LIMIT 1"),
                 QString("05/03/2024 ซื้อสินค้าเข้า U01"));
        // The 17.00 is the Price4 that product() gives each product, copied into the history with
        // the purchase.
        QCOMPARE(PurchasingShop::text(*db_, "SELECT CONCAT(tdatetime, ' ', docno, ' ', price4) FROM costhistory"
                                            " WHERE code = 'T01' ORDER BY id DESC LIMIT 1"),
                 QString("05/03/2024 14:07:09 INV-1 17.00"));

        // Every save writes its terms on all the document's lines.
        LineValues cash = line("T02", baht("3"), qty(100));
        QCOMPARE(posting().save(cash).outcome, PostOutcome::Saved);
        // The first line was on credit for 30 days, due 29/03/2024; the cash save of T02 has
        // overwritten all of that on T01's line too.
        QCOMPARE(PurchasingShop::text(*db_, "SELECT GROUP_CONCAT(CashFlg, '/', CreditFlg, '/', TermDay, '/', DuePaid"
                                            " ORDER BY id) FROM purchase"),
                 QString("-1/0/0/-,-1/0/0/-"));
    }

    void productWithoutStockKeepsEverything()
    {
        // The last argument sets NoCut, which marks a product whose stock is not kept.
        PurchasingShop::product(*db_, "N01", "4", "7", "7", 1);
        const QString before = PurchasingShop::stock(*db_, "N01");
        QCOMPARE(posting().save(line("N01", baht("9"), qty(300))).outcome, PostOutcome::Saved);
        QCOMPARE(PurchasingShop::stock(*db_, "N01"), before);
        QVERIFY(PurchasingShop::cardRows(*db_, "N01").isEmpty());
        QCOMPARE(history("N01"), QString());
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM purchase"), QString("1"));
        // The purchase line exists, but even the product's last purchase date is left alone.
        QCOMPARE(PurchasingShop::text(*db_, "SELECT Last_purchase FROM product WHERE Code = 'N01'"), QString("-"));
    }

    void changeAndDeleteMoveStockNotCost()
    {
        // The card balance (30) differs from the stock (20) on purpose: each must move by the same
        // amounts from its own start, and neither is corrected to the other.
        PurchasingShop::product(*db_, "T01", "10", "20", "30");
        QCOMPARE(posting().save(line("T01", baht("13"), qty(1000))).outcome, PostOutcome::Saved);
        QCOMPARE(PurchasingShop::stock(*db_, "T01"), QString("30.00/11.00"));
        // A second save of the product is a change, confirmed by the window.
        QCOMPARE(posting().save(line("T01", baht("14"), qty(1200))).outcome, PostOutcome::LineExists);
        // The stock gives back the old 10 and takes the new 12: 30 - 10 + 12 = 32. The cost stays
        // at 11.00 although the price is now 14.
        QCOMPARE(posting().update(line("T01", baht("14"), qty(1200))).outcome, PostOutcome::Updated);
        QCOMPARE(PurchasingShop::stock(*db_, "T01"), QString("32.00/11.00"));
        // A change writes two card rows, one taking the old quantity out (40 to 30) and one
        // bringing the new one in (30 to 42).
        QCOMPARE(PurchasingShop::cardRows(*db_, "T01"), (QStringList{"30/10/0/40", "40/0/10/30", "30/12/0/42"}));
        QCOMPARE(PurchasingShop::text(*db_, "SELECT CONCAT(Price, '/', Qty, '/', NetAmount, '/', TDate) FROM purchase"),
                 QString("14.00/12.00/168.00/28/02/2024"));
        // Still the row of the first save: a change adds no cost history.
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM costhistory WHERE code = 'T01' AND docno <> '*'"),
                 QString("1"));

        QCOMPARE(posting().remove("INV-1", "0001", "T01").outcome, PostOutcome::Deleted);
        // 32 - 12 = 20 units as at the start, but the cost does not return to 10.00.
        QCOMPARE(PurchasingShop::stock(*db_, "T01"), QString("20.00/11.00"));
        QCOMPARE(PurchasingShop::cardRows(*db_, "T01").last(), QString("42/0/12/30"));
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM purchase"), QString("0"));
        QCOMPARE(PurchasingShop::text(*db_, "SELECT docdesc FROM stockcard ORDER BY id DESC LIMIT 1"),
                 QString("ยกเลิกซื้อสินค้าเข้าจากการลบ"));
    }

    void refusalsWriteNothing()
    {
        PurchasingShop::product(*db_, "T01", "10", "20", "20");
        PurchasingShop::product(*db_, "T02", "10", "20", "20");
        // The last argument sets NoPrice, which lets this product be bought at 0 at the end of the
        // case; T02, without it, gets NoPrice as its refusal.
        PurchasingShop::product(*db_, "F01", "10", "20", "20", 0, 1);
        QCOMPARE(posting().save(line("T01", baht("13"), qty(100))).outcome, PostOutcome::Saved);
        const QString before = everything();
        QCOMPARE(posting().save(line("T02", baht("13"), qty(100), "INV-1", "9999")).outcome, PostOutcome::NoVendor);
        QCOMPARE(posting().save(line("ZZZ", baht("13"), qty(100))).outcome, PostOutcome::NoProduct);
        QCOMPARE(posting().save(line("T02", Money(), qty(100))).outcome, PostOutcome::NoPrice);
        // T02 has no line on INV-1, so there is nothing to change or remove.
        QCOMPARE(posting().update(line("T02", baht("13"), qty(100))).outcome, PostOutcome::Gone);
        QCOMPARE(posting().remove("INV-1", "0001", "T02").outcome, PostOutcome::Gone);
        // A line too large for its amount column.
        QCOMPARE(posting().save(line("T02", Money::fromSatang(999999999999999LL), qty(200))).outcome,
                 PostOutcome::TooLarge);

        // Settled by a payment meanwhile: the mark is read again in the unit of work.
        db_->exec(QStringLiteral("UPDATE purchase SET PaidFlg = '1', CreditFlg = -1"));
        // Taken after the mark is set, as the state the three paid refusals below must leave
        // untouched.
        const QString paid = everything();
        // T02 is not on the document yet: a paid document takes no new lines either.
        QCOMPARE(posting().save(line("T02", baht("13"), qty(100))).outcome, PostOutcome::Paid);
        QCOMPARE(posting().update(line("T01", baht("13"), qty(300))).outcome, PostOutcome::Paid);
        QCOMPARE(posting().remove("INV-1", "0001", "T01").outcome, PostOutcome::Paid);
        QCOMPARE(everything(), paid);
        // Shows that the text reacts to the paid mark, so the comparison above can really fail.
        QVERIFY(before != paid);
        // A product without a price may be bought at 0.
        QCOMPARE(posting().save(line("F01", Money(), qty(100), "INV-2")).outcome, PostOutcome::Saved);
    }

    // Two vendors may use the same invoice number, so terms, lookups, removal and the paid lock
    // all have to go by number and vendor together.
    void twoVendorsOneNumber()
    {
        PurchasingShop::product(*db_, "T01", "10", "20", "20");
        LineValues a = line("T01", baht("10"), qty(100), "INV-9", "0001");
        LineValues b = line("T01", baht("12"), qty(200), "INV-9", "0002");
        b.cash = false;
        b.credit = true;
        b.termDays = 7;
        QCOMPARE(posting().save(a).outcome, PostOutcome::Saved);
        QCOMPARE(posting().save(b).outcome, PostOutcome::Saved); // not a change of A's line
        // B's credit terms of 7 days have not spread to A's cash line, as they would between lines
        // of one document.
        QCOMPARE(PurchasingShop::text(*db_, "SELECT GROUP_CONCAT(venderCode, '/', CashFlg, '/', TermDay ORDER BY id)"
                                            " FROM purchase"),
                 QString("0001/-1/0,0002/0/7"));
        VendorDocumentStore store(*db_, VendorDocument::Purchase);
        QCOMPARE(store.header("INV-9", "0002")->vendorCode, QString("0002"));
        QCOMPARE(store.header("INV-9", "0001")->vendorCode, QString("0001"));
        QCOMPARE(store.header("INV-9", "")->vendorCode, QString("0001"));
        QCOMPARE(store.lines("INV-9", "0002").size(), size_t(1));
        QCOMPARE(store.line("INV-9", "0002", "T01")->qty, qty(200));
        QCOMPARE(posting().remove("INV-9", "0001", "T01").outcome, PostOutcome::Deleted);
        QCOMPARE(PurchasingShop::text(*db_, "SELECT GROUP_CONCAT(venderCode) FROM purchase"), QString("0002"));
        // A payment of one vendor's invoice locks only that one.
        db_->exec(QStringLiteral("UPDATE purchase SET PaidFlg = '1' WHERE venderCode = '0002'"));
        QVERIFY(store.header("INV-9", "0002")->paid);
        // A's line was removed above, so this is a fresh save and not LineExists.
        QCOMPARE(posting().save(a).outcome, PostOutcome::Saved);
    }

    void failedCardInsertLeavesAllAsBefore()
    {
        PurchasingShop::product(*db_, "T01", "10", "20", "20");
        QCOMPARE(posting().save(line("T01", baht("10"), qty(100))).outcome, PostOutcome::Saved);
        const QString before = everything();
        // The trigger is created after the first save, which needs its own card row. It stays for
        // all three actions.
        PurchasingShop::refuseCardRows(*db_);
        for (int action = 0; action < 3; ++action) {
            bool threw = false;
            try {
                // The save goes to INV-2 because T01 is already on INV-1: there it would end as
                // LineExists and never reach the card insert.
                if (action == 0)
                    posting().save(line("T01", baht("13"), qty(100), "INV-2"));
                else if (action == 1)
                    posting().update(line("T01", baht("13"), qty(500)));
                else
                    posting().remove("INV-1", "0001", "T01");
            } catch (const DbError&) {
                threw = true;
            }
            QVERIFY(threw);
            // Each action is held to the same starting text, so anything left by one would also
            // show in the next.
            QCOMPARE(everything(), before);
        }
    }

    // Two terminals saving one product on one document make one line.
    void twoTerminalsOneLine()
    {
        PurchasingShop::product(*db_, "T01", "10", "20", "20");
        // Each thread posts on a connection of its own, as two terminals would.
        auto other = shop_->open();
        std::promise<void> go;
        // Both threads wait on this future, so that neither starts before go.set_value() and the
        // two saves overlap as closely as possible.
        std::shared_future<void> start = go.get_future().share();
        auto run = [&](Db* db) {
            start.wait();
            return posting(*db).save(line("T01", baht("13"), qty(1000))).outcome;
        };
        // launch::async forces a real thread; a deferred call would run only inside get(), one
        // save after the other.
        auto a = std::async(std::launch::async, run, db_.get());
        auto b = std::async(std::launch::async, run, other.get());
        go.set_value();
        const PostOutcome ra = a.get();
        const PostOutcome rb = b.get();
        // True when exactly one of the two saved; the next check wants LineExists from the other.
        QVERIFY((ra == PostOutcome::Saved) != (rb == PostOutcome::Saved));
        QVERIFY(ra == PostOutcome::LineExists || rb == PostOutcome::LineExists);
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM purchase"), QString("1"));
        // Stock and cost moved once: 20 + 10 = 30 at 11.00. A second posting would have made it
        // 40.
        QCOMPARE(PurchasingShop::stock(*db_, "T01"), QString("30.00/11.00"));
    }

    // The link breaks at the COMMIT of a save, a change or a deletion: the
    // posting learns on a fresh connection what became of its line, and the
    // database is as before (the posting fails) or as a clean posting leaves
    // it (the posting succeeds), never in between and never twice.
    void lostCommitAnswer_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("committed");
        // Three operations, each with the COMMIT lost on the way to the server and with only its
        // answer lost, make six rows.
        for (const char* op : {"save", "update", "remove"}) {
            QTest::addRow("%s, dropped before the server", op) << QString::fromLatin1(op) << false;
            QTest::addRow("%s, dropped after the server committed", op) << QString::fromLatin1(op) << true;
        }
    }
    void lostCommitAnswer()
    {
        QFETCH(QString, op);
        QFETCH(bool, committed);
        // Brings the database to the same start each time it is called. A change or a removal
        // first needs a saved line to work on. clear() comes before product(), as it would
        // otherwise delete the opening card row.
        auto prepare = [&] {
            PurchasingShop::clear(*db_);
            PurchasingShop::product(*db_, "T01", "10", "20", "20");
            if (op != QLatin1String("save"))
                QCOMPARE(posting().save(line("T01", baht("13"), qty(1000))).outcome, PostOutcome::Saved);
        };
        // Posts on the connection it is handed, not on db_, so the caller decides which link is
        // the one that breaks.
        auto run = [&](Db& db) {
            if (op == QLatin1String("save"))
                return posting(db).save(line("T01", baht("13"), qty(1000))).outcome;
            if (op == QLatin1String("update"))
                return posting(db).update(line("T01", baht("14"), qty(1200))).outcome;
            return posting(db).remove("INV-1", "0001", "T01").outcome;
        };
        // The state is read through db_, the main connection, whichever connection run was given.
        qv::test::checkLostCommit(*db_, shop_->database().settings(), committed, prepare, run,
                                  [&] { return everything(); });
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below is there because
// the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestPurchasePosting)
#include "tst_purchaseposting.moc"
