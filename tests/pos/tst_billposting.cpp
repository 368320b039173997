/*
 * Posts bills to a test database and compares the rows left in sales, digitset, product and
 * stockcard with the expected ones; the functions that check a bill, sum it by product and count
 * packs are also called directly. The shop is built once for the run, and its starting rows are
 * put back before each case, because the cases share one database and one connection. A typical
 * case rings up a bill with ringUp, alters the snapshot where it needs to, posts it through post()
 * and reads the result back with the query helpers. The clock and the user code are fixed, so
 * stamped dates and users can be compared as literal text.
 */
#include "PostingShop.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/db/Db.h"
#include "masterdata/StockMovement.h"
#include "pos/BillPosting.h"

#include <QTest>

using namespace qv;
using qv::test::PostingShop;
using qv::test::ringUp;

namespace {

// Posted rows carry this day as 05/03/2024 and 20240305, so changing it means changing the
// expected texts too.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));
using Lines = std::vector<std::pair<QString, qint64>>;

QString qtyOf(Db& db, const QString& code)
{
    // Read as text so that the two decimals of the column survive, as in 3.00, and the comparison
    // does not pass through a double.
    return db.scalar(QStringLiteral("SELECT CAST(Qty AS CHAR) FROM product WHERE Code = ?"), {code}).toString();
}

// The stock-card rows a bill appended, as "code text beg/in/out/next", in order.
QStringList newCardRows(Db& db)
{
    QStringList rows;
    // Rows with docno '*' are the ones loaded with the shop and are left out. Ordering by id gives
    // the order of appending, which the expected lists rely on. The figures print without trailing
    // zeros, as in 3/0/1.5/1.5, unlike those from qtyOf. Each arg() call fills the lowest
    // placeholder left, so the calls must stay in the order of the columns.
    for (const Row& r : db.query(QStringLiteral("SELECT code, docdesc, amountbeg, amountin, amountout, amountnext"
                                                " FROM stockcard WHERE docno <> '*' ORDER BY id")))
        rows << QStringLiteral("%1 %2 %3/%4/%5/%6")
                    .arg(r.text(QStringLiteral("code")), r.text(QStringLiteral("docdesc")))
                    .arg(r.number(QStringLiteral("amountbeg")))
                    .arg(r.number(QStringLiteral("amountin")))
                    .arg(r.number(QStringLiteral("amountout")))
                    .arg(r.number(QStringLiteral("amountnext")));
    return rows;
}

// Every product's stock and last-sale pair, and every stock-card row but its
// id, in order.
QStringList stockRows(Db& db)
{
    // The id is left out because the same movements posted a second time may get other ids; it
    // still decides the order. CONCAT_WS skips a NULL column, where CONCAT would turn the whole
    // row into NULL.
    QStringList rows;
    for (const Row& r : db.query(QStringLiteral("SELECT CONCAT_WS(' ', Code, Qty, Last_Sale, Last_Sale_Format) t"
                                                " FROM product ORDER BY Code")))
        rows << r.text(QStringLiteral("t"));
    for (const Row& r : db.query(QStringLiteral(
             "SELECT CONCAT_WS(' ', code, tdate, tdateformat, tdatetime, docno, docdesc, amountbeg, amountin,"
             " amountout, amountnext, usercode) t FROM stockcard ORDER BY id")))
        rows << r.text(QStringLiteral("t"));
    return rows;
}

// One text for each sales row, as "U10 2.00 24.00", in the order the rows were written.
QStringList salesRows(Db& db)
{
    QStringList rows;
    for (const Row& r : db.query(QStringLiteral("SELECT productCode, CAST(Qty AS CHAR) q, CAST(NetAmount AS CHAR) a"
                                                " FROM sales ORDER BY id")))
        rows << r.text(QStringLiteral("productCode")) + QLatin1Char(' ') + r.text(QStringLiteral("q"))
                    + QLatin1Char(' ') + r.text(QStringLiteral("a"));
    return rows;
}

} // namespace

// Closing a point-of-sale bill: the checks, the sales rows, the counter and
// the stock with pack breaking, all in one transaction.
class TestBillPosting : public QObject {
    Q_OBJECT

    std::unique_ptr<PostingShop> shop_;
    // The connection that the cases and most helpers share. It is declared after the shop, so it
    // is also destroyed before it.
    std::unique_ptr<Db> db_;
    FixedClock clock_{kNow};
    DateText dates_;

    // Makes a new BillPosting for each call, so nothing kept in that object reaches the next bill.
    // The result is empty when the bill could not be posted; a failing statement arrives as a
    // DbError instead.
    std::optional<PostedBill> post(const BillSnapshot& bill)
    {
        return BillPosting(*db_, clock_, dates_, QStringLiteral("U01")).post(bill);
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<PostingShop>();
        db_ = shop_->open();
    }
    void cleanupTestCase()
    {
        // The connection is closed before the shop it was opened from goes away.
        db_.reset();
        shop_.reset();
    }
    // Qt calls this before each test function and again before each of its data rows. It restores
    // rows only: a trigger or an index that a case adds or drops stays that way until the case
    // itself undoes it.
    void init() { shop_->reset(*db_); }

    void checks_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<bool>("credit");
        QTest::addColumn<qint64>("creditLeft"); // satang
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("notice");
        // Quantities are in hundredths, so 100 is one piece.
        const Lines oneLine{{"U10", 100}};
        // The zeros are written 0LL because QTest checks the type of each value against its
        // column, and a plain 0 is an int, not a qint64.
        QTest::newRow("cash bill passes") << oneLine << false << 0LL << "P01" << "0000" << int(ClosingRefusal::None)
                                          << "";
        // 1,500.00 against 1,200.00 and 2,000.00 of credit left.
        const Lines big{{"U10", 12500}};
        // 12500 hundredths are 125 pieces, at 12.00 each 1,500.00. The credit is in satang, so
        // 120000 is 1,200.00 and falls short, while the 200000 of the next row covers it.
        QTest::newRow("credit above what is left") << big << true << 120000LL << "P01" << "0001"
                                                   << int(ClosingRefusal::CreditLimit)
                                                   << "*** วงเงินไม่พอขายเงินเชื่อ ***";
        QTest::newRow("credit within what is left") << big << true << 200000LL << "P01" << "0001"
                                                    << int(ClosingRefusal::None) << "";
        QTest::newRow("no customer") << oneLine << false << 0LL << "P01" << "" << int(ClosingRefusal::NoCustomer)
                                     << "*** เลือกรหัสลูกค้า ***";
        // Quantities are judged by product over the whole bill, and the notice names the product
        // with its sum. One product above zero does not make up for another below it.
        QTest::newRow("a product below zero") << Lines{{"U10", 100}, {"U09", -200}} << false << 0LL << "P01"
                                              << "0000" << int(ClosingRefusal::NegativeQuantity) << "U09 (-2)";
        // Two sold and two taken back sum to zero, which is not below zero, so the bill may be
        // closed.
        QTest::newRow("a product summing to zero") << Lines{{"U09", 200}, {"U09", -200}} << false << 0LL << "P01"
                                                   << "0000" << int(ClosingRefusal::None) << "";
        QTest::newRow("empty bill") << Lines{} << false << 0LL << "P01" << "0000" << int(ClosingRefusal::EmptyBill)
                                    << "*** ยังไม่มีรายการสินค้าในบิล ***";
        QTest::newRow("no terminal code") << oneLine << false << 0LL << "" << "0000" << int(ClosingRefusal::NoTerminal)
                                          << "*** เครื่องนี้ไม่มีรหัสเครื่องขาย (POS) ปิดบิลไม่ได้ ***";
    }
    void checks()
    {
        QFETCH(Lines, lines);
        QFETCH(bool, credit);
        QFETCH(qint64, creditLeft);
        QFETCH(QString, terminal);
        QFETCH(QString, customer);
        QFETCH(int, refusal);
        QFETCH(QString, notice);
        BillSnapshot bill = ringUp(*db_, lines, credit);
        bill.header.terminalCode = terminal;
        // Replaces the 5,000.00 that ringUp gives a credit bill, which would cover both credit
        // rows.
        if (credit)
            bill.header.creditBalance = Money::fromSatang(creditLeft);
        // The customer column acts only when it is empty. Otherwise the customer from ringUp
        // stands, 0000 for cash and 0001 for credit, which is what the rows say.
        if (customer.isEmpty()) {
            bill.header.customerCode.clear();
            bill.header.customerName.clear();
        }
        const ClosingCheck c = checkBillForClosing(bill);
        QCOMPARE(int(c.refusal), refusal);
        QCOMPARE(c.notice, notice);
    }

    // Lines A, B, A: the working list holds A (both lines) and B, in the order
    // met reading the newest line first.
    void workingListSumsByProduct()
    {
        const BillSnapshot bill = ringUp(*db_, {{"U10", 100}, {"U09", 200}, {"U10", 250}, {"N01", 100}});
        // Read from the last line back, the bill gives N01, then U10 with 2.50 and the earlier
        // 1.00 added to it, then U09. Later cases depend on this order, since stock is moved in
        // the order of this list.
        const auto list = sumBillByProduct(bill.lines);
        QCOMPARE(int(list.size()), 3);
        QCOMPARE(list[0].code, QStringLiteral("N01"));
        QVERIFY(list[0].noStock);
        QCOMPARE(list[1].code, QStringLiteral("U10"));
        QCOMPARE(list[1].sold.hundredths(), 350LL);
        QCOMPARE(list[2].code, QStringLiteral("U09"));
    }

    // The stock of a posted bill, by the cases of pack breaking.
    void stockOfPostedBill_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QStringList>("quantities"); // "code=Qty" afterwards
        QTest::addColumn<QStringList>("cardRows");
        const QString sale = QStringLiteral("ขายสินค้า Pos");
        const QString unit = QStringLiteral("แปลงหน่วย");
        // The figures of a card row are the stock before, in, out and after: 10 less 7 leaves 3.
        QTest::newRow("shelf covers the sale") << Lines{{"U10", 700}} << QStringList{"U10=3.00"}
                                               << QStringList{"U10 " + sale + " 10/0/7/3"};
        // U05 has 5 and sells 7. Packs are counted from the whole quantity sold, not from the 2
        // that are short: 7 in packs of 6 needs two, so K05 goes from 3 to 1, U05 from 5 to 17,
        // and the sale leaves 10. The pack's row comes first, then the units put in, then the
        // sale.
        QTest::newRow("two packs opened")
            << Lines{{"U05", 700}} << QStringList{"U05=10.00", "K05=1.00"}
            << QStringList{"K05 " + unit + " 3/0/2/1", "U05 " + unit + " 5/12/0/17", "U05 " + sale + " 17/0/7/10"};
        // When the packs cannot cover the whole sale none is opened: K06 keeps its 1 and U06 goes
        // below zero, from 5 to -2.
        QTest::newRow("pack does not cover") << Lines{{"U06", 700}} << QStringList{"U06=-2.00", "K06=1.00"}
                                             << QStringList{"U06 " + sale + " 5/0/7/-2"};
        QTest::newRow("no pack") << Lines{{"U07", 700}} << QStringList{"U07=-2.00"}
                                 << QStringList{"U07 " + sale + " 5/0/7/-2"};
        // Twelve in packs of 6 takes exactly the two packs there are, so K08 ends at 0. U08 gains
        // 12 and sells 12, and ends at the 5 it began with.
        QTest::newRow("pack exactly covers")
            << Lines{{"U08", 1200}} << QStringList{"U08=5.00", "K08=0.00"}
            << QStringList{"K08 " + unit + " 2/0/2/0", "U08 " + unit + " 5/12/0/17", "U08 " + sale + " 17/0/12/5"};
        // A product whose lines sum to zero still gets its one sale row, with nothing in or out.
        QTest::newRow("sold and taken back") << Lines{{"U09", 300}, {"U09", -300}} << QStringList{"U09=4.00"}
                                             << QStringList{"U09 " + sale + " 4/0/0/4"};
        // The product is sold, but neither its quantity nor the stock card changes.
        QTest::newRow("keeps no stock") << Lines{{"N01", 100}} << QStringList{"N01=0.00"} << QStringList{};
        // PostingShop deletes the card rows of C01 when it builds the shop. The quantity still
        // goes down by 5, but a product without a card gets no first row from a sale.
        QTest::newRow("no stock card") << Lines{{"C01", 500}} << QStringList{"C01=95.00"} << QStringList{};
        // A pack with a content of 0 is never divided by.
        QTest::newRow("pack of content zero")
            << Lines{{"U11", 100}, {"U11", -100}} << QStringList{"U11=-3.00", "K11=5.00"}
            << QStringList{"U11 " + sale + " -3/0/0/-3"};
        // The stock moves once for each product, by the sum of its lines: 1 + 2 + 1 = 4.
        QTest::newRow("three lines, one row")
            << Lines{{"U10", 100}, {"U10", 200}, {"U10", 100}} << QStringList{"U10=6.00"}
            << QStringList{"U10 " + sale + " 10/0/4/6"};
        QTest::newRow("a fraction") << Lines{{"W01", 150}} << QStringList{"W01=1.50"}
                                    << QStringList{"W01 " + sale + " 3/0/1.5/1.5"};
        // The pack opened for its units is judged again when it is sold itself.
        QTest::newRow("pack sold after its units")
            << Lines{{"K12", 100}, {"U12", 500}} << QStringList{"U12=7.00", "K12=-1.00"}
            << QStringList{"K12 " + unit + " 1/0/1/0", "U12 " + unit + " 2/10/0/12", "U12 " + sale + " 12/0/5/7",
                           "K12 " + sale + " 0/0/1/-1"};
    }
    void stockOfPostedBill()
    {
        QFETCH(Lines, lines);
        QFETCH(QStringList, quantities);
        QFETCH(QStringList, cardRows);
        const auto posted = post(ringUp(*db_, lines));
        QVERIFY(posted);
        // Each entry is split at the equals sign and put together again with the quantity read
        // back, so a failure shows the product code as well as the figure.
        for (const QString& q : quantities)
            QCOMPARE(q.section(QLatin1Char('='), 0, 0) + QLatin1Char('=') + qtyOf(*db_, q.section(QLatin1Char('='), 0, 0)),
                     q);
        // Compares the whole list, so a row too many or in another place fails as much as a wrong
        // figure.
        QCOMPARE(newCardRows(*db_), cardRows);
        // Every appended row names the bill and the user.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM stockcard WHERE docno <> '*'"
                                            " AND (docno <> ? OR usercode <> 'U01' OR tdate <> '05/03/2024')"),
                             {posted->number})
                     .toInt(),
                 0);
    }

    // A line's code names the product row the server matches it to, case
    // and trailing blanks aside: its stock moves, its pack opens and the
    // card rows name the product as stored.
    void lineCodeAsTheServerMatchesIt_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("as stored") << "U05";
        QTest::newRow("other case") << "u05";
        QTest::newRow("trailing blanks") << "U05  ";
    }
    void lineCodeAsTheServerMatchesIt()
    {
        QFETCH(QString, code);
        BillSnapshot bill = ringUp(*db_, {{"U05", 700}});
        // The code is changed after ringing up, so product, price and quantity are those of U05
        // and only the text that the posting has to match differs. The results must equal those of
        // the case with two packs opened.
        bill.lines[0].code = code;
        QVERIFY(post(bill));
        QCOMPARE(qtyOf(*db_, QStringLiteral("U05")), QStringLiteral("10.00"));
        QCOMPARE(qtyOf(*db_, QStringLiteral("K05")), QStringLiteral("1.00"));
        const QString sale = QStringLiteral("ขายสินค้า Pos");
        const QString unit = QStringLiteral("แปลงหน่วย");
        QCOMPARE(newCardRows(*db_), (QStringList{"K05 " + unit + " 3/0/2/1", "U05 " + unit + " 5/12/0/17",
                                                 "U05 " + sale + " 17/0/7/10"}));
    }

    // The posting reads the stock card down its index `code`: a card that
    // lost it (dropped beside the code-and-date one) gets it back from the
    // upgrade at login, and bills post.
    void stockCardWithoutItsCodeIndex()
    {
        // reset() does not bring an index back, so the upgrade on the next line also restores the
        // table for the cases that run after this one.
        db_->exec(QStringLiteral("ALTER TABLE stockcard DROP KEY `code`"));
        qv::test::upgradeSchema(*db_);
        // Lists the columns of the index in one text. Getting "code" alone shows both that the
        // index is there and that it has no second column.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT GROUP_CONCAT(COLUMN_NAME) FROM information_schema.STATISTICS"
                                            " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'stockcard'"
                                            " AND INDEX_NAME = 'code'"))
                     .toString(),
                 QStringLiteral("code"));
        QVERIFY(post(ringUp(*db_, {{"U10", 100}, {"U09", 100}})));
        QCOMPARE(qtyOf(*db_, QStringLiteral("U10")), QStringLiteral("9.00"));
        QCOMPARE(newCardRows(*db_).size(), 2);
    }

    // A bill's stock goes in one statement for the products and one for the
    // stock card: it leaves the rows its movements leave posted one at a
    // time, each reading the row the one before appended. The bill sells a
    // product on two lines, opens a pack for each of two products, and sells
    // the pack it opened.
    void batchedStockAsOneAtATime()
    {
        // From the last line back the products are U09 with both its lines, U12, U05 and K12. K12
        // therefore loses a pack to U12 before its own sale is taken.
        const auto posted = post(ringUp(*db_, {{"K12", 100}, {"U05", 700}, {"U09", 100}, {"U12", 500}, {"U09", 200}}));
        QVERIFY(posted);
        // The rows must be read before the reset below, which wipes what the bill left.
        const QStringList batched = stockRows(*db_);

        shop_->reset(*db_);
        const QString sale = QString::fromUtf8(StockMovement::kPosSale);
        const QString unit = QString::fromUtf8(StockMovement::kUnitChange);
        // The movements use the number the bill got, so that the docno column agrees in both sets
        // of rows.
        const QString n = posted->number;
        const QDate d = kNow.date();
        // Written in the order in which the bill works through its products. A pack goes out and
        // its units come in before the sale of those units. The unit changes name no last movement
        // and no date, since only a sale stamps the product.
        const std::vector<StockMove> moves = {
            {"U09", StockDirection::Out, 300, n, sale, LastMovement::Sale, d},
            {"K12", StockDirection::Out, 100, n, unit},
            {"U12", StockDirection::In, 1000, n, unit},
            {"U12", StockDirection::Out, 500, n, sale, LastMovement::Sale, d},
            {"K05", StockDirection::Out, 200, n, unit},
            {"U05", StockDirection::In, 1200, n, unit},
            {"U05", StockDirection::Out, 700, n, sale, LastMovement::Sale, d},
            {"K12", StockDirection::Out, 100, n, sale, LastMovement::Sale, d},
        };
        {
            UnitOfWork uow(*db_);
            StockMovement movement(*db_, clock_, dates_, QStringLiteral("U01"));
            // K12 shows why the order counts: its first movement takes it from 1 to 0, and the
            // last one must start from that 0 to reach -1.
            for (const StockMove& m : moves)
                movement.post(m);
            uow.commit();
        }
        QCOMPARE(batched, stockRows(*db_));
        // Equal rows alone would not show that the stock is right, so one figure is fixed: 1, less
        // the pack opened, less the pack sold.
        QCOMPARE(qtyOf(*db_, QStringLiteral("K12")), QStringLiteral("-1.00"));
    }

    // The last-sale stamp goes with the sale movement only.
    void lastSaleDate()
    {
        // Brings together a product that opens a pack, one that sums to zero and one that keeps no
        // stock.
        post(ringUp(*db_, {{"U05", 700}, {"U09", 100}, {"U09", -100}, {"N01", 100}}));
        const auto stamp = [this](const QString& code) {
            const auto r = db_->queryOne(QStringLiteral("SELECT Last_Sale, Last_Sale_Format FROM product WHERE Code = ?"),
                                         {code});
            return r->text(QStringLiteral("Last_Sale")) + QLatin1Char(' ') + r->text(QStringLiteral("Last_Sale_Format"));
        };
        QCOMPARE(stamp(QStringLiteral("U05")), QStringLiteral("05/03/2024 20240305"));
        // One sold and one taken back leave the quantity as it was, but the sale movement is still
        // made and stamps the date.
        QCOMPARE(stamp(QStringLiteral("U09")), QStringLiteral("05/03/2024 20240305"));
        // K05 did lose packs, but through a unit change, so it keeps the dashes it started with.
        QCOMPARE(stamp(QStringLiteral("K05")), QStringLiteral("- -"));
        // No stock movement is made for N01, so nothing stamps it although it was sold.
        QCOMPARE(stamp(QStringLiteral("N01")), QStringLiteral("- -"));
    }

    void cashSalesRows()
    {
        // U10 is on two lines. Sales keeps one row for each line, where the stock is moved once
        // for each product.
        const auto posted = post(ringUp(*db_, {{"U10", 200}, {"U09", 100}, {"U10", -100}}));
        QVERIFY(posted);
        QCOMPARE(posted->number, QStringLiteral("P010000001"));
        // The counter starts at 0000000 and ringUp proposes P010000001, which is the next number,
        // so the bill keeps it.
        QVERIFY(!posted->numberChanged);
        QCOMPARE(posted->lineCount, 3);
        // The sum runs over products and signs: 2 + 1 - 1 = 2 pieces, in hundredths 200.
        QCOMPARE(posted->quantitySum.hundredths(), 200LL);
        // Entry order, line 1 first.
        QCOMPARE(salesRows(*db_), (QStringList{"U10 2.00 24.00", "U09 1.00 10.00", "U10 -1.00 -12.00"}));
        const auto r = db_->queryOne(QStringLiteral("SELECT * FROM sales ORDER BY id LIMIT 1"));
        // A set CashFlg is -1, while a set Retail is 1. A cash bill has no term, and its columns
        // for due date and payment hold a dash.
        const QStringList expected = {
            "TDate=05/03/2024", "TDateFormat=20240305", "DocNo=P010000001", "customerCode=0000", "productCode=U10",
            "uCost=8", "Price=12", "Qty=2", "NetAmount=24", "CashFlg=-1", "CreditFlg=0", "Binlocation=S-01",
            "CashRegister=Y", "Retail=1", "WholeSale=0", "TermDay=0", "DuePaid=-", "DuePaidFormat=-", "PaidFlg=-",
            "PaidDocNo=-", "DebitNoteCode=-", "RegDate=-", "RegUser=-"};
        for (const QString& e : expected)
            QCOMPARE(e.section(QLatin1Char('='), 0, 0) + QLatin1Char('=') + r->value(e.section(QLatin1Char('='), 0, 0)).toString(),
                     e);
        // The counter holds only the seven digits; the terminal code in front belongs to the bill
        // number.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = 'P01'")).toString(),
                 QStringLiteral("0000001"));
    }

    void creditSalesRows()
    {
        BillSnapshot bill = ringUp(*db_, {{"U10", 100}}, true);
        // The marks are turned the other way round from the column defaults. Finding Retail=1 and
        // WholeSale=0 afterwards shows that a credit bill does not write the header's marks.
        bill.header.retail = false;
        bill.header.wholesale = true;
        QVERIFY(post(bill));
        const auto r = db_->queryOne(QStringLiteral("SELECT * FROM sales"));
        // The flags are the reverse of a cash bill's. Term and due date come from the header that
        // ringUp filled in, 15 days and 20 March 2024.
        const QStringList expected = {"customerCode=0001", "CashFlg=0", "CreditFlg=-1", "CashRegister=N",
                                      "TermDay=15", "DuePaid=20/03/2024", "DuePaidFormat=20240320", "PaidFlg=-",
                                      // not written for credit: the defaults
                                      "Retail=1", "WholeSale=0"};
        for (const QString& e : expected)
            QCOMPARE(e.section(QLatin1Char('='), 0, 0) + QLatin1Char('=') + r->value(e.section(QLatin1Char('='), 0, 0)).toString(),
                     e);
    }

    // The screen proposed a number, another terminal took it meanwhile: the
    // bill goes under the next free number and says so.
    void staleProposalTakesTheNextNumber()
    {
        // Moves the counter on to 50 while the bill still carries P010000001 from ringUp. The
        // counter decides, not the proposal, so the bill becomes number 51.
        db_->exec(QStringLiteral("UPDATE digitset SET BillNumber = '0000050' WHERE ClientPos = 'P01'"));
        const auto posted = post(ringUp(*db_, {{"U10", 100}}));
        QCOMPARE(posted->number, QStringLiteral("P010000051"));
        QVERIFY(posted->numberChanged);
        // DISTINCT would give more than one number if rows of the bill had gone under different
        // ones, though scalar() reads a single value.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT DISTINCT DocNo FROM sales")).toString(), QStringLiteral("P010000051"));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = 'P01'")).toString(),
                 QStringLiteral("0000051"));
    }

    void noTerminalRowPostsNothing()
    {
        BillSnapshot bill = ringUp(*db_, {{"U10", 100}});
        // No row in digitset belongs to P77, so there is no counter to take a number from. That
        // gives an empty result, not an exception, and neither sales nor stock may have changed.
        bill.header.terminalCode = QStringLiteral("P77");
        QVERIFY(!post(bill));
        QVERIFY(salesRows(*db_).isEmpty());
        QCOMPARE(qtyOf(*db_, QStringLiteral("U10")), QStringLiteral("10.00"));
    }

    // A statement that fails halfway (the second product's stock-card row is
    // refused): no sales row, no counter change, no stock change.
    void failureHalfwayLeavesNothing_data()
    {
        // Both triggers have the same name, so one DROP serves either row.
        QTest::addColumn<QString>("trigger");
        QTest::newRow("stock card refused") << "CREATE TRIGGER fail_card BEFORE INSERT ON stockcard FOR EACH ROW"
                                               " IF NEW.code = 'U09' THEN SIGNAL SQLSTATE '45000'"
                                               " SET MESSAGE_TEXT = 'refused'; END IF";
        QTest::newRow("quantity refused") << "CREATE TRIGGER fail_card BEFORE UPDATE ON product FOR EACH ROW"
                                             " IF NEW.Code = 'U09' THEN SIGNAL SQLSTATE '45000'"
                                             " SET MESSAGE_TEXT = 'refused'; END IF";
    }
    void failureHalfwayLeavesNothing()
    {
        QFETCH(QString, trigger);
        // The trigger's body contains semicolons, so the script switches the delimiter to keep the
        // trigger in one statement.
        shop_->database().loadSql(QStringLiteral("DELIMITER //\n") + trigger + QStringLiteral("//\nDELIMITER ;\n"));
        bool thrown = false;
        try {
            // U09 is entered first and so comes second in the working list, behind U05, which has
            // a pack to open.
            post(ringUp(*db_, {{"U09", 100}, {"U05", 700}}));
        } catch (const DbError& e) {
            thrown = true;
            QCOMPARE(e.kind(), DbError::Kind::Statement);
        }
        // Dropped before the checks that follow, because a failing check leaves the function at
        // once and reset() would not remove the trigger.
        shop_->database().loadSql(QStringLiteral("DROP TRIGGER fail_card;"));
        QVERIFY(thrown);
        QVERIFY(salesRows(*db_).isEmpty());
        QVERIFY(newCardRows(*db_).isEmpty());
        // The number is given back with the rest, so the next bill can take it and the series has
        // no gap.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = 'P01'")).toString(),
                 QStringLiteral("0000000"));
        // K05 must still have its 3 packs: opening them is undone together with the sale.
        for (const auto& [code, qty] : {std::pair{"U05", "5.00"}, std::pair{"K05", "3.00"}, std::pair{"U09", "4.00"}})
            QCOMPARE(qtyOf(*db_, QLatin1String(code)), QLatin1String(qty));
    }

    void packsToOpen_data()
    {
        // Sold, pack stock and content are in hundredths, but the result is a count of whole
        // packs. A result of -1 stands for no answer, which differs from 0 packs.
        QTest::addColumn<qint64>("sold");
        QTest::addColumn<qint64>("packQty");
        QTest::addColumn<qint64>("content"); // -1: NULL
        QTest::addColumn<qint64>("packs");   // -1: none
        // Seven in packs of 6 is rounded up to 2 packs, and 3 are there.
        QTest::newRow("7 of 6") << 700LL << 300LL << 600LL << 2LL;
        QTest::newRow("12 of 6") << 1200LL << 200LL << 600LL << 2LL;
        // One pack of 6 cannot give 7, so the answer is none, not the one pack that could be
        // opened.
        QTest::newRow("not covered") << 700LL << 100LL << 600LL << -1LL;
        QTest::newRow("content 0") << 700LL << 300LL << 0LL << -1LL;
        // The content has to be checked before dividing even when nothing is sold, or this would
        // be 0 divided by 0.
        QTest::newRow("content 0, nothing sold") << 0LL << 300LL << 0LL << -1LL;
        QTest::newRow("content NULL") << 700LL << 300LL << -1LL << -1LL;
        QTest::newRow("negative content") << 700LL << -300LL << -600LL << -1LL;
        // With a usable content and nothing sold, the answer is a real 0.
        QTest::newRow("nothing sold") << 0LL << 300LL << 600LL << 0LL;
        // The content may be less than one: a sale of 1 at half a unit to the pack takes 2 packs.
        QTest::newRow("half a pack content") << 100LL << 300LL << 50LL << 2LL;
    }
    void packsToOpen()
    {
        QFETCH(qint64, sold);
        QFETCH(qint64, packQty);
        QFETCH(qint64, content);
        QFETCH(qint64, packs);
        const auto got = qv::packsToOpen(sold, packQty, content < 0 ? std::nullopt : std::optional<qint64>(content));
        QCOMPARE(got.value_or(-1), packs);
    }
};

QTEST_GUILESS_MAIN(TestBillPosting)
#include "tst_billposting.moc"
