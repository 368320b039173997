/*
 * Saves, changes and removes vendor-return lines through VendorDocumentPosting, then reads the
 * purchaseback, stockcard, product and digitset tables back with plain SQL, so the reported
 * outcome and the stored rows are both checked. One shop and one main connection serve the whole
 * class, and init() resets the tables before each test function and each data row. A typed number
 * runs through the posting, which may replace it and may advance the terminal's counter. The last
 * test posts from two threads on two connections, to show that both get a number of their own.
 */
#include "core/TypedNumber.h"
#include "PurchasingShop.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/DocumentNumbers.h"
#include "masterdata/ProductStore.h"
#include "purchasing/VendorDocuments.h"

#include <QTest>
#include <future>

using namespace qv;
using qv::test::PurchasingShop;

namespace {

// The postings get this fixed instant as their clock, while the lines made by line() carry 28
// February, so a stored date shows which of the two it came from.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

// The parse result is dereferenced unchecked, so pass only literals that parse as an amount.
Money baht(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

} // namespace

// Return lines to a vendor: the number settled against the terminal's
// counter, the goods out of stock, change and delete moving them back.
class TestReturnPosting : public QObject {
    Q_OBJECT

    std::unique_ptr<PurchasingShop> shop_;
    std::unique_ptr<Db> db_;
    FixedClock clock_{kNow};
    DateText dates_;

    // Built anew for each call, so a save followed by a change and a removal can only find the
    // earlier step in the database, not in the object.
    VendorDocumentPosting posting(Db& db, const QString& terminal = "P01")
    {
        return VendorDocumentPosting(db, VendorDocument::Return, clock_, dates_, "U01", terminal);
    }

    // The defaults make a credit line of one piece at 10.00: 1000 satang and 100 hundredths.
    // newDocument keeps its own default here, so tests about numbering set it themselves.
    static LineValues line(const QString& product, const QString& docNo, const QString& vendor = "0001",
                           Money price = Money::fromSatang(1000), qint64 hundredths = 100)
    {
        LineValues v;
        v.date = QDate(2024, 2, 28);
        v.dateText = QStringLiteral("28/02/2024");
        v.docNo = docNo;
        v.vendorCode = vendor;
        v.productCode = product;
        v.price = price;
        v.qty = Quantity::fromHundredths(hundredths);
        v.credit = true;
        return v;
    }

    // Reads P01's row whatever terminal posted, which lets the P99 case show that P01's counter
    // stayed put.
    QString counter()
    {
        return PurchasingShop::text(*db_, "SELECT DiscVender FROM digitset WHERE ClientPos = 'P01'");
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<PurchasingShop>();
        db_ = shop_->open();
    }

    // QTest runs this before every data row too, so a row cannot see the return lines or the
    // counter left by the one before.
    void init()
    {
        PurchasingShop::clear(*db_);
        PurchasingShop::product(*db_, "T01", "10", "40", "40");
        PurchasingShop::product(*db_, "T02", "10", "40", "40");
    }

    // A number is the terminal code and seven digits: P01 with 0000124 gives P010000124. The rows
    // cover when the typed number is kept, when it is replaced, and whether the counter follows.
    void numbers_data()
    {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("counterBefore");
        QTest::addColumn<QStringList>("stored"); // vendor:number rows already there, in id order
        QTest::addColumn<QString>("typed");
        // Tells the posting whether the caller means to open a document or add to one. With this
        // vendor's number already stored, true leads to a fresh number and false joins the
        // existing document.
        QTest::addColumn<bool>("newDocument");
        QTest::addColumn<QString>("savedUnder");
        QTest::addColumn<QString>("counterAfter");
        // The typed number is one above the counter, so it is kept and the counter moves from 123
        // to 124.
        QTest::newRow("counter 123") << "P01" << "0000123" << QStringList() << "P010000124" << true << "P010000124"
                                     << "0000124";
        QTest::newRow("a second line") << "P01" << "0000124" << QStringList{"0001:P010000124"} << "P010000124" << false
                                       << "P010000124" << "0000124";
        // 100 lies below the counter's 123: the number is kept, and the counter must not go back,
        // or it would propose used numbers again.
        QTest::newRow("a lower number") << "P01" << "0000123" << QStringList() << "P010000100" << true << "P010000100"
                                        << "0000123";
        QTest::newRow("not a number") << "P01" << "0000123" << QStringList() << "ABCDEFGHIJ" << true << "ABCDEFGHIJ"
                                      << "0000123";
        // The counter's next number is taken too: the first free one after it.
        QTest::newRow("another vendor's") << "P01" << "0000123" << QStringList{"0002:P010000124"} << "P010000124"
                                          << true << "P010000125" << "0000125";
        QTest::newRow("used meanwhile") << "P01" << "0000123" << QStringList{"0001:P010000124"} << "P010000124"
                                        << true << "P010000125" << "0000125";
        // The other vendor's row has the lower id, so a lookup that stopped at the first row with
        // this number would miss the document to join.
        QTest::newRow("joins this vendor's, another's first")
            << "P01" << "0000124" << QStringList{"0002:P010000124", "0001:P010000124"} << "P010000124" << false
            << "P010000124" << "0000124";
        // The typed number is kept although another vendor already has it, and no counter moves.
        QTest::newRow("no terminal row") << "P99" << "0000123" << QStringList{"0002:P990000001"} << "P990000001"
                                         << true << "P990000001" << "0000123";
    }
    void numbers()
    {
        QFETCH(QString, terminal);
        QFETCH(QString, counterBefore);
        QFETCH(QStringList, stored);
        QFETCH(QString, typed);
        QFETCH(bool, newDocument);
        QFETCH(QString, savedUnder);
        QFETCH(QString, counterAfter);
        db_->exec(QStringLiteral("UPDATE digitset SET DiscVender = ? WHERE ClientPos = 'P01'"), {counterBefore});
        // The stored rows use T02, so the line saved below for T01 is no duplicate and can be read
        // back by its product code alone.
        for (const QString& s : stored)
            db_->exec(QStringLiteral("INSERT INTO purchaseback (DocNo, venderCode, productCode, Qty) VALUES (?, ?, 'T02', 1)"),
                      {s.section(':', 1), s.section(':', 0, 0)});
        // The proposal is the counter plus one, even in the rows where that number is already
        // taken; the clash is settled by the save. Asking does not advance the counter, as the row
        // with the lower number still ends at 0000123.
        if (counterBefore == "0000123" && terminal == "P01")
            QCOMPARE(*proposeVendorReturnNumber(*db_, "P01"), QString("P010000124"));
        LineValues v = line("T01", typed);
        v.newDocument = newDocument;
        const PostResult r = posting(*db_, terminal).save(v);
        QCOMPARE(r.outcome, PostOutcome::Saved);
        QCOMPARE(r.docNo, savedUnder);
        QCOMPARE(r.numberChanged, savedUnder != typed);
        QCOMPARE(PurchasingShop::text(*db_, "SELECT DocNo FROM purchaseback WHERE productCode = 'T01'"), savedUnder);
        QCOMPARE(counter(), counterAfter);
    }

    void prices_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("noPrice");
        // The outcome travels as an int, so the table needs no metatype for the enum.
        QTest::addColumn<int>("outcome");
        QTest::newRow("0 with a price") << "0" << 0 << int(PostOutcome::NoPrice);
        QTest::newRow("-5 with a price") << "-5" << 0 << int(PostOutcome::NoPrice);
        QTest::newRow("0 without a price") << "0" << 1 << int(PostOutcome::Saved);
        QTest::newRow("-5 without a price") << "-5" << 1 << int(PostOutcome::Saved);
        QTest::newRow("1250") << "1,250.00" << 0 << int(PostOutcome::Saved);
    }
    void prices()
    {
        QFETCH(QString, price);
        QFETCH(int, noPrice);
        QFETCH(int, outcome);
        // The last argument is the product's no-price flag; only with it set is a price of zero or
        // below accepted.
        PurchasingShop::product(*db_, "F01", "10", "40", "40", 0, noPrice);
        LineValues v = line("F01", "R1", "0001", typedMoney(price));
        QCOMPARE(int(posting(*db_).save(v).outcome), outcome);
    }

    void lineChangeAndDelete()
    {
        // Kept as text for the comparison at the end: a return, its change and its deletion must
        // leave the unit cost as it was.
        const QString before = PurchasingShop::text(*db_, "SELECT CAST(UCost AS CHAR) FROM product WHERE Code = 'T01'");
        QCOMPARE(posting(*db_).save(line("T01", "R1", "0001", baht("5"), 1000)).outcome, PostOutcome::Saved);
        // A card row reads balance before, in, out, balance after: 40 less the 10 returned leaves
        // 30.
        QCOMPARE(PurchasingShop::cardRows(*db_, "T01"), QStringList{"40/0/10/30"});
        QCOMPARE(PurchasingShop::text(*db_, "SELECT CONCAT(Qty, ' ', Last_SendBack, ' ', Last_SendBack_Format) FROM"
                                            " product WHERE Code = 'T01'"),
                 QString("30.00 28/02/2024 20240228"));
        QCOMPARE(PurchasingShop::text(*db_, "SELECT CONCAT(CashFlg, '/', CreditFlg, '/', PaidFlg, '/', PaidDocNo)"
                                            " FROM purchaseback"),
                 QString("0/-1/-/-"));
        // The same number, vendor and product again is refused. The three card rows expected
        // further down show that this attempt moved no stock.
        QCOMPARE(posting(*db_).save(line("T01", "R1", "0001", baht("5"), 1200)).outcome, PostOutcome::LineExists);
        LineValues changed = line("T01", "R1", "0001", baht("6"), 1200);
        changed.credit = false;
        changed.cash = true;
        QCOMPARE(posting(*db_).update(changed).outcome, PostOutcome::Updated);
        // A change adds two rows and leaves the first alone: the old 10 come back in, 30 to 40,
        // then the new 12 go out, 40 to 28.
        QCOMPARE(PurchasingShop::cardRows(*db_, "T01"), (QStringList{"40/0/10/30", "30/10/0/40", "40/0/12/28"}));
        QCOMPARE(PurchasingShop::text(*db_, "SELECT CONCAT(Price, '/', Qty, '/', NetAmount, '/', CashFlg, '/', CreditFlg)"
                                            " FROM purchaseback"),
                 QString("6.00/12.00/72.00/-1/0"));
        QCOMPARE(posting(*db_).remove("R1", "0001", "T01").outcome, PostOutcome::Deleted);
        QCOMPARE(PurchasingShop::cardRows(*db_, "T01").last(), QString("28/12/0/40"));
        QCOMPARE(PurchasingShop::stock(*db_, "T01"), QString("40.00/") + before);
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM costhistory WHERE docno <> '*'"), QString("0"));
        QCOMPARE(PurchasingShop::text(*db_, "SELECT docdesc FROM stockcard ORDER BY id DESC LIMIT 1"),
                 QString("ยกเลิกส่งคืนสินค้าจากการลบ"));
        // Deleting the last line gives no number back.
        QCOMPARE(counter(), QString("0000000"));
    }

    void paidNoteRefuses()
    {
        QCOMPARE(posting(*db_).save(line("T01", "R1")).outcome, PostOutcome::Saved);
        db_->exec(QStringLiteral("UPDATE purchaseback SET PaidFlg = '1'"));
        // T02 is not on the note yet, so the refusal comes from the paid flag and not from an
        // existing line.
        LineValues v = line("T02", "R1");
        QCOMPARE(posting(*db_).save(v).outcome, PostOutcome::Paid);
        QCOMPARE(posting(*db_).update(line("T01", "R1")).outcome, PostOutcome::Paid);
        QCOMPARE(posting(*db_).remove("R1", "0001", "T01").outcome, PostOutcome::Paid);
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM purchaseback"), QString("1"));
    }

    // Two terminals sharing one terminal row save the first line of the
    // number they both proposed: the second gets a fresh one.
    void twoTerminalsOneRowTwoNumbers()
    {
        const QString proposed = *proposeVendorReturnNumber(*db_, "P01");
        QCOMPARE(proposed, QString("P010000001"));
        // Each thread posts on a connection of its own; db_ serves the first and this one the
        // second.
        auto other = shop_->open();
        // Both threads wait on this gate, so their saves start as close together as possible.
        std::promise<void> go;
        std::shared_future<void> start = go.get_future().share();
        auto run = [&](Db* db, const QString& product) {
            start.wait();
            LineValues v = line(product, proposed);
            v.newDocument = true;
            return posting(*db).save(v);
        };
        auto a = std::async(std::launch::async, run, db_.get(), QStringLiteral("T01"));
        auto b = std::async(std::launch::async, run, other.get(), QStringLiteral("T02"));
        go.set_value();
        const PostResult ra = a.get();
        const PostResult rb = b.get();
        QCOMPARE(ra.outcome, PostOutcome::Saved);
        QCOMPARE(rb.outcome, PostOutcome::Saved);
        QVERIFY(ra.docNo != rb.docNo);
        // Either thread may win, so the test looks for the second number in the pair instead of
        // expecting it from one of them.
        QCOMPARE(QStringList({ra.docNo, rb.docNo}).filter("P010000002").size(), 1);
        QCOMPARE(ra.numberChanged || rb.numberChanged, true);
        QCOMPARE(counter(), QString("0000002"));
    }
};

QTEST_GUILESS_MAIN(TestReturnPosting)
#include "tst_returnposting.moc"
