/*
 * Posts sales lines through SalesPosting into a test database and compares the result, the
 * questions asked and the stored rows with what is expected. init() resets the shop and both
 * question lists before each test and each data row, so every case starts from the same stock and
 * counters. The tests post through save(), saved() or posting(), and ask() stands in for the user:
 * it records each question in asked_ and replies from answers_. Refusals are checked by taking a
 * text snapshot of the tables before the posting and comparing it afterwards.
 */
#include "SalesShop.h"

#include "core/ConnectionString.h"
#include "core/db/Db.h"
#include "sales/SalesPosting.h"
#include "support/LostCommit.h"

#include <QTest>

using namespace qv;
using qv::test::SalesShop;
using qv::test::creditLine;
using qv::test::line;
using qv::test::qtyOf;
using Kind = SalesPostingResult::Kind;

Q_DECLARE_METATYPE(qv::SalesPostingResult::Kind)

namespace {

// One day later than the 05/03/2024 that newChangeDelete() expects in the stored line and in the
// product's last sale, so a date taken from the clock instead of the document would show up there.
const QDateTime kNow(QDate(2024, 3, 6), QTime(9, 30, 0));

// The stock card of a product forms one chain ending at its quantity.
void checkChain(Db& db, const QString& code)
{
    // The order by id is the order in which the rows were written, which is what makes a row's
    // amountbeg comparable with the amountnext of the row before it.
    const auto rows =
        db.query(QStringLiteral("SELECT amountbeg, amountnext FROM stockcard WHERE code = ? ORDER BY id"), {code});
    // Guards rows.back() below, which must not be called on an empty result. A failure in here
    // leaves only this helper; the calling test goes on, but is still reported as failed.
    QVERIFY(!rows.empty());
    for (size_t i = 1; i < rows.size(); ++i)
        QCOMPARE(rows[i].number(QStringLiteral("amountbeg")), rows[i - 1].number(QStringLiteral("amountnext")));
    QCOMPARE(rows.back().number(QStringLiteral("amountnext")),
             db.scalar(QStringLiteral("SELECT Qty FROM product WHERE Code = ?"), {code}).toDouble());
}

// Puts the chosen columns of the matching sales lines into one text, columns parted by a space and
// lines by " | ", in id order. With no matching line GROUP_CONCAT gives NULL and the result is an
// empty string, which the tests use to prove that nothing is stored. Both arguments go into the
// SQL as they are, so they must be valid SQL text; the default condition "1" takes every line.
QString row(Db& db, const QString& columns, const QString& where = QStringLiteral("1"))
{
    return db.scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', %1) ORDER BY id SEPARATOR ' | ') FROM sales WHERE %2")
                         .arg(columns, where))
        .toString();
}

// Everything a posting could change, to compare before and after a refusal.
QString everything(Db& db)
{
    // The row id is part of the text, so a line deleted and written again with the same values
    // still counts as a change. The stock card enters only as a number of rows. CONCAT_WS skips
    // NULL parts, so an empty sales table leaves just its count of 0.
    return db
        .scalar(QStringLiteral("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM sales),"
                               " (SELECT GROUP_CONCAT(id, DocNo, productCode, Qty, CashFlg, CreditFlg, CashRegister ORDER BY id) FROM sales),"
                               " (SELECT GROUP_CONCAT(BillNumber ORDER BY id) FROM digitset),"
                               " (SELECT GROUP_CONCAT(Code, '=', Qty, '=', Last_Sale ORDER BY Code) FROM product),"
                               " (SELECT COUNT(*) FROM stockcard))"))
        .toString();
}

// The same without the row ids, which a rolled-back insert moves on.
QString contents(Db& db)
{
    // Here the stock card is compared by its contents, in the order written, and not only by its
    // row count. That lets two separate runs be compared movement by movement even when their ids
    // differ.
    return db
        .scalar(QStringLiteral("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM sales),"
                               " (SELECT GROUP_CONCAT(DocNo, productCode, Price, Qty, NetAmount, CashFlg, CreditFlg ORDER BY id) FROM sales),"
                               " (SELECT GROUP_CONCAT(BillNumber ORDER BY id) FROM digitset),"
                               " (SELECT GROUP_CONCAT(Code, '=', Qty, '=', Last_Sale ORDER BY Code) FROM product),"
                               " (SELECT GROUP_CONCAT(docno, docdesc, amountin, amountout, amountnext ORDER BY id) FROM stockcard))"))
        .toString();
}

} // namespace

// The line posting of the sales invoice against the test shop.
class TestSalesPosting : public QObject {
    Q_OBJECT

    std::unique_ptr<SalesShop> shop_;
    // Declared after shop_, so that it is also destroyed first if cleanupTestCase() did not run.
    std::unique_ptr<Db> db_;
    FixedClock clock_{kNow};
    DateText dates_;
    // The questions in the order they came, each as "title/text".
    QStringList asked_;
    // Replies still to be given, the first one next. Once the list is empty every question is
    // answered with yes, so a test fills it only to say no.
    QList<bool> answers_;

    // Builds a new posting object on each call, so a second save has to find the earlier line in
    // the database and cannot lean on what the first object remembered.
    SalesPosting posting(bool stockControl = true, const QString& terminal = QStringLiteral("P01"))
    {
        return SalesPosting(*db_, clock_, dates_, QStringLiteral("U01"), terminal, stockControl);
    }
    SalesPosting::Confirm ask()
    {
        // A question without a title is recorded with a leading slash, as termsChange() expects.
        // Each question uses up one reply.
        return [this](const QString& title, const QString& text) {
            asked_ << title + QLatin1Char('/') + text;
            return answers_.isEmpty() ? true : answers_.takeFirst();
        };
    }
    SalesPostingResult save(const SalesLineEntry& e, bool stockControl = true)
    {
        return posting(stockControl).save(e, ask());
    }
    // For lines a test needs as its starting point. A failed save stops the whole program, since a
    // QCOMPARE in here would only leave this helper and let the test carry on without its line.
    void saved(const SalesLineEntry& e, bool stockControl = true)
    {
        const auto r = save(e, stockControl);
        if (!r.ok())
            qFatal("not saved: %s", qPrintable(r.text));
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<SalesShop>();
        db_ = shop_->open();
    }
    void cleanupTestCase()
    {
        db_.reset();
        shop_.reset();
    }
    void init()
    {
        // The tests write to shared tables and even change counters and credit limits by hand, so
        // none of them may rely on what another one left.
        shop_->reset(*db_);
        asked_.clear();
        answers_.clear();
    }

    // The stock check reads what is on hand now; the movement follows each
    // posting whether or not stock control is on.
    void stockCases_data()
    {
        QTest::addColumn<bool>("stockControl");
        QTest::addColumn<QString>("stored"); // a line already on the document ("" for none)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("qtyAfter");
        QTest::addColumn<QString>("boxAfter"); // the quantity box after a refusal
        // S06 starts with 6 pieces, so 7 is one too many while 6 just empties the stock.
        QTest::newRow("7 of 6 refused") << true << "" << "7" << false << "6.00" << "";
        QTest::newRow("6 of 6 leaves 0") << true << "" << "6" << true << "0.00" << "";
        // The stored 4 have already left the stock and count as available again when their own
        // line is changed: 2 + 4 = 6 covers a typed 6 but not 7. Typing 3 leaves 6 - 3 = 3. After
        // the refusal the quantity box goes back to the stored 4.
        QTest::newRow("stored 4, 2 left: 7 refused") << true << "4" << "7" << false << "2.00" << "4";
        QTest::newRow("stored 4, 2 left: 6 taken") << true << "4" << "6" << true << "0.00" << "";
        QTest::newRow("stored 4, 2 left: 3 gives 1 back") << true << "4" << "3" << true << "3.00" << "";
        // Without the check the movement is still booked: 6 - 9 = -3. A negative sale adds to the
        // stock in the same way: 6 - (-2) = 8.
        QTest::newRow("stock control off: below zero") << false << "" << "9" << true << "-3.00" << "";
        QTest::newRow("negative quantity raises stock") << false << "" << "-2" << true << "8.00" << "";
    }
    void stockCases()
    {
        QFETCH(bool, stockControl);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QString, qtyAfter);
        QFETCH(QString, boxAfter);
        // Saved with stock control off, so that this step does not depend on the check under test.
        if (!stored.isEmpty())
            saved(line(QStringLiteral("S06"), stored, QStringLiteral("100")), false);
        // Taken after the stored line is in place; otherwise that line itself would look like a
        // change made by the refused save.
        const QString before = everything(*db_);
        const auto r = save(line(QStringLiteral("S06"), typed, QStringLiteral("100")), stockControl);
        QCOMPARE(r.ok(), ok);
        QCOMPARE(qtyOf(*db_, QStringLiteral("S06")), qtyAfter);
        if (!ok) {
            QCOMPARE(r.text, QStringLiteral("สินค้าไม่พอจำหน่าย"));
            // Only a line that was already stored has a quantity to go back to. For a new line the
            // expected text is empty, and value_or() turns a missing value into the same empty
            // text.
            QCOMPARE(r.restoreQuantity.value_or(QString()), boxAfter);
            QCOMPARE(everything(*db_), before);
            return;
        }
        // One line per product: a second save changes the stored one, after asking.
        QCOMPARE(row(*db_, QStringLiteral("productCode, Qty")), QStringLiteral("S06 %1.00").arg(typed));
        QCOMPARE(r.kind, stored.isEmpty() ? Kind::Saved : Kind::Changed);
        QCOMPARE(asked_.size(), stored.isEmpty() ? 0 : 1);
        checkChain(*db_, QStringLiteral("S06"));
    }

    // A new line's row and movement; a change and a delete with theirs.
    void newChangeDelete()
    {
        // The stock of S06 runs 6, 4, 6, 3, 6 through this test: 2 sold, those 2 given back and 3
        // sold by the change, then the 3 given back by the delete.
        const auto r = save(line(QStringLiteral("S06"), QStringLiteral("2"), QStringLiteral("100")));
        QCOMPARE(r.kind, Kind::Saved);
        // The cash and credit flags are stored as -1 when set and 0 when not, and the due date of
        // a cash sale is "-". The net amount is 100.00 x 2.00 = 200.00.
        QCOMPARE(row(*db_, QStringLiteral("TDate, TDateFormat, DocNo, customerCode, Price, Qty, NetAmount, CashFlg,"
                                          " CreditFlg, TermDay, DuePaid, uCost, CashRegister, Retail, WholeSale, PA, PB,"
                                          " Delivery, PaidFlg")),
                 QStringLiteral("05/03/2024 20240305 P010000125 0010 100.00 2.00 200.00 -1 0 0 - 8.00 Y 1 0 100 40 0 -"));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT CONCAT(Last_Sale, ' ', Last_Sale_Format) FROM product WHERE Code = 'S06'"))
                     .toString(),
                 QStringLiteral("05/03/2024 20240305"));
        // Reads the card afresh on each call and leaves out rows numbered "*", so the text holds
        // just the movements of numbered documents: amount in, amount out and the quantity after
        // it.
        auto card = [&] {
            return db_->scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', docno, docdesc, amountin, amountout,"
                                              " amountnext) ORDER BY id SEPARATOR ' | ') FROM stockcard WHERE code = 'S06'"
                                              " AND docno <> '*'"))
                .toString();
        };
        QCOMPARE(card(), QStringLiteral("P010000125 ขายสินค้า 0 2 4"));

        // Cancelling the change writes nothing.
        answers_ = {false};
        QCOMPARE(save(line(QStringLiteral("S06"), QStringLiteral("3"), QStringLiteral("90"))).kind, Kind::Cancelled);
        QCOMPARE(qtyOf(*db_, QStringLiteral("S06")), QStringLiteral("4.00"));
        // The single "no" was used up by the save before, so the same entry is now answered with
        // yes. That is why the question stands twice in asked_.
        QCOMPARE(save(line(QStringLiteral("S06"), QStringLiteral("3"), QStringLiteral("90"))).kind, Kind::Changed);
        QCOMPARE(asked_, (QStringList{"ยืนยันการปรับปรุงข้อมูล/คุณแน่ใจที่จะปรับปรุงข้อมูลนี้",
                                      "ยืนยันการปรับปรุงข้อมูล/คุณแน่ใจที่จะปรับปรุงข้อมูลนี้"}));
        QCOMPARE(row(*db_, QStringLiteral("Price, Qty, NetAmount")), QStringLiteral("90.00 3.00 270.00"));
        // A change is booked as two movements and not as the difference: the old 2 come back (4 +
        // 2 = 6), then the new 3 go out (6 - 3 = 3).
        QCOMPARE(card(), QStringLiteral("P010000125 ขายสินค้า 0 2 4 | P010000125 ยกเลิกขายสินค้าจากการปรับปรุง 2 0 6"
                                        " | P010000125 ขายสินค้าหลังการปรับปรุง 0 3 3"));

        const SalesDocKey key{QStringLiteral("P010000125"), QStringLiteral("0010")};
        answers_ = {false};
        QCOMPARE(posting().remove(key, QStringLiteral("S06"), false, ask()).kind, Kind::Cancelled);
        QCOMPARE(posting().remove(key, QStringLiteral("S06"), false, ask()).kind, Kind::Deleted);
        QCOMPARE(asked_.last(), QStringLiteral("ยืนยันการลบข้อมูล/คุณแน่ใจที่จะลบข้อมูลนี้"));
        // The empty text means that no sales line is left at all, not just none for this product.
        QCOMPARE(row(*db_, QStringLiteral("id")), QString());
        QCOMPARE(qtyOf(*db_, QStringLiteral("S06")), QStringLiteral("6.00"));
        QVERIFY(card().endsWith(QStringLiteral("P010000125 ยกเลิกขายสินค้าจากการลบ 3 0 6")));
        checkChain(*db_, QStringLiteral("S06"));
        // A line that is not there is neither asked about nor deleted.
        QCOMPARE(posting().remove(key, QStringLiteral("S06"), false, ask()).kind, Kind::NotFound);
    }

    // A product that keeps no stock, and one without a stock card.
    void noCutAndNoCard()
    {
        // Counted before the first save, so that the comparison further down covers the N01
        // postings as well as the C01 one.
        const QString cardRows = db_->scalar(QStringLiteral("SELECT COUNT(*) FROM stockcard")).toString();
        saved(line(QStringLiteral("N01"), QStringLiteral("1"), QStringLiteral("50")));
        // The same product again, so this save changes the stored line. Together with the delete
        // that follows, N01 goes through all three kinds of posting without its quantity moving or
        // a last sale being stamped.
        saved(line(QStringLiteral("N01"), QStringLiteral("2"), QStringLiteral("50")));
        QCOMPARE(posting().remove({QStringLiteral("P010000125"), QStringLiteral("0010")}, QStringLiteral("N01"), true, ask())
                     .kind,
                 Kind::Deleted);
        QCOMPARE(qtyOf(*db_, QStringLiteral("N01")), QStringLiteral("0.00"));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT Last_Sale FROM product WHERE Code = 'N01'")).toString(),
                 QStringLiteral("-"));
        // C01 does keep a quantity, which falls from 100 to 95, but its sale writes no row to the
        // stock card.
        saved(line(QStringLiteral("C01"), QStringLiteral("5"), QStringLiteral("1")));
        QCOMPARE(qtyOf(*db_, QStringLiteral("C01")), QStringLiteral("95.00"));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM stockcard")).toString(), cardRows);
        // Price 0 passes for a product without a fixed price.
        saved(line(QStringLiteral("V01"), QStringLiteral("1.5"), QStringLiteral("0")));
        QCOMPARE(row(*db_, QStringLiteral("Price, Qty"), QStringLiteral("productCode = 'V01'")),
                 QStringLiteral("0.00 1.50"));
    }

    // Each row spoils one field of an otherwise good line, so the text and the focus must come
    // from that field. The value column is not used for the terms, where the cash flag is simply
    // cleared.
    void inputRefusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("focus");
        QTest::newRow("no date") << "date" << "" << "กรุณาใส่วันที่ในเอกสาร" << int(SalesFocus::Date);
        QTest::newRow("not a date") << "date" << "31/02/2024" << "วันที่ในเอกสารไม่ถูกต้อง กรุณาใส่วันที่ให้ถูกต้อง"
                                    << int(SalesFocus::Date);
        QTest::newRow("no number") << "docNo" << "" << "กรุณาใส่เลขที่เอกสาร" << int(SalesFocus::Number);
        QTest::newRow("neither cash nor credit") << "terms" << "" << "กรุณาเลือกขายสด หรือขายเชื่อ"
                                                 << int(SalesFocus::Remembered);
        // Only the name is blank here and the code stays filled in. An empty name is what the
        // posting takes as not found, although its text asks for the code; the product row works
        // the same way.
        QTest::newRow("customer not found") << "customerName" << "" << "กรุณาใส่รหัสลูกค้า" << int(SalesFocus::Customer);
        QTest::newRow("product not found") << "productName" << "" << "กรุณาใส่รหัสสินค้า" << int(SalesFocus::Product);
        QTest::newRow("price 0") << "price" << "0" << "กรุณาใส่ราคาขาย/หน่วย" << int(SalesFocus::Price);
        // Written as "0.00" and not "0": the quantity is judged as a number, not by its spelling.
        QTest::newRow("quantity 0") << "quantity" << "0.00" << "กรุณาใส่จำนวนขาย" << int(SalesFocus::Quantity);
        QTest::newRow("credit without days") << "days" << "0" << "ขายสินค้าเป็นเงินเชื่อ โปรดกำหนดจำนวนวัน"
                                             << int(SalesFocus::Days);
    }
    void inputRefusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(int, focus);
        // The same line is saved successfully in marksStampedAfterLoad(), so a refusal here comes
        // from the one field changed below.
        SalesLineEntry e = line(QStringLiteral("S10"), QStringLiteral("1"), QStringLiteral("150"));
        if (field == QLatin1String("date"))
            e.date = value;
        else if (field == QLatin1String("docNo"))
            e.docNo = value;
        else if (field == QLatin1String("terms"))
            e.terms.cash = false;
        else if (field == QLatin1String("customerName"))
            e.customerName = value;
        else if (field == QLatin1String("productName"))
            e.productName = value;
        else if (field == QLatin1String("price"))
            e.price = value;
        else if (field == QLatin1String("quantity"))
            e.quantity = value;
        else if (field == QLatin1String("days"))
            e = creditLine(e, value);
        const QString before = everything(*db_);
        const auto r = save(e);
        QCOMPARE(r.kind, Kind::Refused);
        QCOMPARE(r.text, text);
        QCOMPARE(int(r.focus), focus);
        QCOMPARE(everything(*db_), before);
    }

    // Credit counted from the database with the customer row locked: open
    // credit after the save, this bill on its new terms, within the limit.
    void creditLimit_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("storedLine"); // "" none, "credit 300", "cash 400"
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("ok");
        // The limit may be reached but not passed: 9500 + 600 = 10100 is refused, 9500 + 500 =
        // 10000 is taken.
        QTest::newRow("600 on 9500 of 10000 refused") << "0010" << "" << "600" << false;
        QTest::newRow("500 on 9500 of 10000 taken") << "0010" << "" << "500" << true;
        // The stored 300 are part of the 9500 and are replaced, not added to: 9500 - 300 + 800 =
        // 10000 is taken, and 801 is one too many.
        QTest::newRow("stored 300 changed to 800") << "0010" << "credit 300" << "800" << true;
        QTest::newRow("stored 300 changed to 801") << "0010" << "credit 300" << "801" << false;
        // Turning the bill to credit brings its cash line in as well: 9500 + 400 + 200 = 10100 is
        // refused, while 9500 + 400 + 100 = 10000 is taken.
        QTest::newRow("cash bill of 400 turned credit with 200") << "0010" << "cash 400" << "200" << false;
        QTest::newRow("cash bill of 400 turned credit with 100") << "0010" << "cash 400" << "100" << true;
        // A limit of 0 means no credit at all, not credit without a limit: even 1 is refused.
        QTest::newRow("limit 0") << "0011" << "" << "1" << false;
    }
    void creditLimit()
    {
        QFETCH(QString, customer);
        QFETCH(QString, storedLine);
        QFETCH(QString, amount);
        QFETCH(bool, ok);
        // Credit in use of 9500, a stored credit line included; a settled bill
        // and an open credit return of 200 against an open bill of 200 do not count.
        const int other = 9500 - (storedLine.startsWith(QLatin1String("credit")) ? storedLine.section(' ', 1).toInt() : 0);
        if (customer == QLatin1String("0010")) {
            // The first bill takes up the credit in use, 9200 of it when a credit line of 300 is
            // to be stored as well. The 700 are marked as settled below, and the third bill is set
            // off by the return that follows.
            db_->exec(QStringLiteral("INSERT INTO sales (DocNo, customerCode, productCode, NetAmount, CreditFlg)"
                                     " VALUES ('P010000001', '0010', 'S10', ?, -1), ('P010000002', '0010', 'S10', 700, -1),"
                                     " ('P010000003', '0010', 'S10', 200, -1)"),
                      {other});
            db_->exec(QStringLiteral("INSERT INTO salesreturn (DocNo, customerCode, productCode, NetAmount, CreditFlg)"
                                     " VALUES ('R010000001', '0010', 'S10', 200, -1)"));
        }
        db_->exec(QStringLiteral("UPDATE sales SET PaidFlg = '1' WHERE DocNo = 'P010000002'"));
        if (!storedLine.isEmpty()) {
            // With quantity 1 the price is also the net amount, so the number in storedLine is
            // what the line adds to the bill.
            SalesLineEntry s = line(QStringLiteral("S10"), QStringLiteral("1"), storedLine.section(' ', 1), QStringLiteral("P010000125"),
                                    customer);
            if (storedLine.startsWith(QLatin1String("credit")))
                s = creditLine(s);
            // Stored before the other bill counted.
            db_->exec(QStringLiteral("UPDATE sales SET CreditFlg = 0 WHERE DocNo = 'P010000001'"));
            saved(s);
            db_->exec(QStringLiteral("UPDATE sales SET CreditFlg = -1 WHERE DocNo = 'P010000001'"));
        }
        // One product has one line on a bill, so S10 again changes the stored credit line, while
        // S06 adds a second line beside the stored cash line.
        const QString product = storedLine.startsWith(QLatin1String("credit")) ? QStringLiteral("S10") : QStringLiteral("S06");
        const QString before = everything(*db_);
        const auto r = save(creditLine(line(product, QStringLiteral("1"), amount, QStringLiteral("P010000125"), customer)));
        QCOMPARE(r.ok(), ok);
        if (!ok) {
            QCOMPARE(r.text, QStringLiteral("วงเงินเชื่อคงเหลือไม่พอทำรายการนี้"));
            QCOMPARE(everything(*db_), before);
            return;
        }
        // Every line of the bill now carries the credit terms and is not for the station.
        const QStringList terms = row(*db_, QStringLiteral("CashFlg, CreditFlg, TermDay, DuePaid, CashRegister"),
                                      QStringLiteral("DocNo = 'P010000125'"))
                                      .split(QStringLiteral(" | "));
        // Just the cash case ends with two lines, the old S10 and the new S06, and both must show
        // the credit terms.
        QCOMPARE(terms.size(), storedLine.isEmpty() ? 1 : storedLine.startsWith(QLatin1String("cash")) ? 2 : 1);
        for (const QString& t : terms)
            QCOMPARE(t, QStringLiteral("0 -1 15 20/03/2024 N"));
    }

    // The bill counter: a proposed number comes from the locked terminal row,
    // a typed one only raises it, another customer's number gets a fresh one.
    void counters_data()
    {
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("proposed");
        QTest::addColumn<bool>("otherCustomer");
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("savedAs");
        QTest::addColumn<QString>("counterAfter");
        // A number is the terminal code followed by the seven digits of the counter, so P010000125
        // belongs to counter 0000125. A typed number above 124 lifts the counter to 125; with the
        // counter at 130 it stays there.
        QTest::newRow("typed above the counter raises it") << "0000124" << "P010000125" << false << false << "P01"
                                                           << "P010000125" << "0000125";
        QTest::newRow("typed below the counter leaves it") << "0000130" << "P010000125" << false << false << "P01"
                                                           << "P010000125" << "0000130";
        // A proposed number is drawn again at the save: with the counter at 127 the bill becomes
        // 127 + 1 = 128. With the counter at 124 the draw gives the proposed 125 again.
        QTest::newRow("proposed, taken meanwhile") << "0000127" << "P010000125" << true << false << "P01"
                                                   << "P010000128" << "0000128";
        QTest::newRow("proposed, still free") << "0000124" << "P010000125" << true << false << "P01" << "P010000125"
                                              << "0000125";
        // The typed number is in use by another customer, so the bill gets 130 + 1 = 131. Terminal
        // P09 has no counter row to draw from, and the save is refused instead; the empty savedAs
        // marks that case.
        QTest::newRow("another customer's number") << "0000130" << "P010000125" << false << true << "P01"
                                                   << "P010000131" << "0000131";
        QTest::newRow("another customer's number, no terminal row") << "0000130" << "P010000125" << false << true
                                                                    << "P09" << "" << "0000130";
    }
    void counters()
    {
        QFETCH(QString, counter);
        QFETCH(QString, typed);
        QFETCH(bool, proposed);
        QFETCH(bool, otherCustomer);
        QFETCH(QString, terminal);
        QFETCH(QString, savedAs);
        QFETCH(QString, counterAfter);
        db_->exec(QStringLiteral("UPDATE digitset SET BillNumber = ? WHERE ClientPos = 'P01'"), {counter});
        // Written straight into the table, so the number is taken without the counter having
        // moved.
        if (otherCustomer)
            db_->exec(QStringLiteral("INSERT INTO sales (DocNo, customerCode, productCode) VALUES (?, '0002', 'S10')"),
                      {typed});
        SalesLineEntry e = line(QStringLiteral("S10"), QStringLiteral("1"), QStringLiteral("150"), typed);
        e.numberAsProposed = proposed;
        const auto r = posting(true, terminal).save(e, ask());
        // Checked before the two outcomes part, so a refused save is also held to leaving the
        // counter of P01 alone.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = 'P01'")).toString(),
                 counterAfter);
        if (savedAs.isEmpty()) {
            QCOMPARE(r.kind, Kind::Refused);
            QCOMPARE(r.text, SalesPosting::noTerminalRowMessage(terminal));
            QCOMPARE(row(*db_, QStringLiteral("DocNo"), QStringLiteral("customerCode = '0010'")), QString());
            return;
        }
        QCOMPARE(r.kind, Kind::Saved);
        QCOMPARE(r.docNo, savedAs);
        QCOMPARE(r.numberChanged, savedAs != typed);
        QCOMPARE(row(*db_, QStringLiteral("DocNo"), QStringLiteral("customerCode = '0010'")), savedAs);
        // A second line of the same bill touches the counter no more.
        db_->exec(QStringLiteral("UPDATE digitset SET BillNumber = '0000001' WHERE ClientPos = 'P01'"));
        e.docNo = savedAs;
        e.numberAsProposed = false;
        e.productCode = QStringLiteral("S06");
        QCOMPARE(posting(true, terminal).save(e, ask()).docNo, savedAs);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = 'P01'")).toString(),
                 QStringLiteral("0000001"));
    }

    // The collection and settled marks stamped after the window loaded the
    // bill are read again inside each posting: nothing changes.
    void marksStampedAfterLoad_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        const QString collected = QStringLiteral("เอกสารนี้ได้รับเงินผ่านจุดเก็บเงินแล้ว ไม่สามารถ");
        QTest::newRow("collected: new line") << "collected" << "save" << collected + "เพิ่มเติมข้อมูลได้";
        QTest::newRow("collected: change") << "collected" << "change" << collected + "เพิ่มเติมข้อมูลได้";
        QTest::newRow("collected: delete") << "collected" << "delete" << collected + "ลบข้อมูลได้";
        QTest::newRow("collected: terms") << "collected" << "terms" << collected + "ปรับปรุงข้อมูลได้";
        QTest::newRow("settled: new line") << "settled" << "save" << "เอกสารนี้ไม่สามารถเพิ่มเติมข้อมูลได้ !!";
        QTest::newRow("settled: delete") << "settled" << "delete" << "เอกสารนี้ไม่สามารถลบข้อมูลได้ !!";
        QTest::newRow("settled: terms") << "settled" << "terms" << "เอกสารนี้ไม่สามารถปรับปรุงข้อมูลได้ !!";
    }
    void marksStampedAfterLoad()
    {
        QFETCH(QString, mark);
        QFETCH(QString, action);
        QFETCH(QString, text);
        SalesLineEntry e = line(QStringLiteral("S10"), QStringLiteral("1"), QStringLiteral("150"));
        // The settled case starts from a credit bill, the collected case from a cash bill.
        if (mark == QLatin1String("settled"))
            e = creditLine(e);
        saved(e);
        if (mark == QLatin1String("collected"))
            db_->exec(QStringLiteral("UPDATE sales SET RegDate = '05/03/2024', RegUser = 'C1'"));
        else
            db_->exec(QStringLiteral("UPDATE sales SET PaidFlg = '1', PaidDocNo = 'R01'"));
        const QString before = everything(*db_);
        const SalesDocKey key{e.docNo, e.customerCode};
        SalesPostingResult r;
        // S06 is not on the bill yet, so this adds a line; S10 in the next branch is, so that one
        // is a change.
        if (action == QLatin1String("save"))
            r = save(line(QStringLiteral("S06"), QStringLiteral("1"), QStringLiteral("100")));
        else if (action == QLatin1String("change"))
            r = save(line(QStringLiteral("S10"), QStringLiteral("2"), QStringLiteral("150")));
        else if (action == QLatin1String("delete"))
            r = posting().remove(key, QStringLiteral("S10"), false, ask());
        else
            r = posting().changeTerms(key, creditLine(e).terms, ask());
        QCOMPARE(r.kind, Kind::Refused);
        QCOMPARE(r.title, QStringLiteral("Transaction Close"));
        QCOMPARE(r.text, text);
        // The refusal has to come before the question, so the user is never asked to confirm
        // something that cannot be done.
        QVERIFY(asked_.isEmpty());
        QCOMPARE(everything(*db_), before);
    }

    // The payment change of a stored bill: only this customer's lines, the
    // collection mark with the terms, and the bill counted once against the limit.
    void termsChange()
    {
        saved(line(QStringLiteral("S10"), QStringLiteral("2"), QStringLiteral("150")));
        saved(line(QStringLiteral("S06"), QStringLiteral("1"), QStringLiteral("100")));
        // Another customer's line under the same number. It must keep its cash terms, which shows
        // that the change goes by number and customer together.
        db_->exec(QStringLiteral("INSERT INTO sales (DocNo, customerCode, productCode, CashFlg, CashRegister)"
                                 " VALUES ('P010000125', '0002', 'S10', -1, 'Y')"));
        const SalesDocKey key{QStringLiteral("P010000125"), QStringLiteral("0010")};
        // The line is only a means to get filled-in credit terms; its empty product, quantity and
        // price are never posted.
        SalesTerms credit = creditLine(line(QString(), QString(), QString())).terms;
        credit.termDays = QStringLiteral("30");
        credit.delivery = true;
        answers_ = {false};
        QCOMPARE(posting().changeTerms(key, credit, ask()).kind, Kind::Cancelled);
        QCOMPARE(asked_, QStringList{QStringLiteral("/ต้องการปรับประเภทบิลหรือไม่ ?")});
        QCOMPARE(posting().changeTerms(key, credit, ask()).kind, Kind::TermsChanged);
        const QString terms = QStringLiteral("customerCode, CashFlg, CreditFlg, TermDay, DuePaid, Delivery, CashRegister");
        // The due date is still 20/03/2024 although the days went from 15 to 30, so it is stored
        // as the terms give it and not worked out from the days.
        QCOMPARE(row(*db_, terms), QStringLiteral("0010 0 -1 30 20/03/2024 1 N | 0010 0 -1 30 20/03/2024 1 N"
                                                  " | 0002 -1 0 0 - 0 Y"));
        // Already credit, 400 of a limit of 500: changing its terms again counts the bill once.
        db_->exec(QStringLiteral("UPDATE customer SET CreditLimit = 500 WHERE Code = '0010'"));
        // The bill is 2 x 150 + 100 = 400. Counted once it fits into 500; counted as open credit
        // and again as this bill it would be 800 and refused.
        QCOMPARE(posting().changeTerms(key, credit, ask()).kind, Kind::TermsChanged);
        db_->exec(QStringLiteral("UPDATE customer SET CreditLimit = 399 WHERE Code = '0010'"));
        const auto refused = posting().changeTerms(key, credit, ask());
        QCOMPARE(refused.kind, Kind::Refused);
        QCOMPARE(refused.text, QStringLiteral("ลูกค้ารายนี้ ไม่สามารถขายเป็นเงินเชื่อได้"));
        // Back to cash: no days, no due date, for the station again.
        QCOMPARE(posting().changeTerms(key, SalesTerms{}, ask()).kind, Kind::TermsChanged);
        QCOMPARE(row(*db_, terms, QStringLiteral("customerCode = '0010'")),
                 QStringLiteral("0010 -1 0 0 - 0 Y | 0010 -1 0 0 - 0 Y"));
    }

    // A save whose stock-card row cannot be written leaves nothing: no line,
    // no counter, no stock change.
    void failedStockCardLeavesNothing()
    {
        const QString before = everything(*db_);
        // The trigger makes the database itself reject the stock card row, so the posting fails in
        // the middle of its work and has to undo what it had already written.
        db_->exec(QStringLiteral("CREATE TRIGGER refuse_card BEFORE INSERT ON stockcard FOR EACH ROW"
                                 " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'stock card refused'"));
        SalesLineEntry e = line(QStringLiteral("S06"), QStringLiteral("1"), QStringLiteral("100"));
        // With a proposed number the save also draws from the counter, so the comparison at the
        // end covers the counter too.
        e.numberAsProposed = true;
        bool thrown = false;
        try {
            save(e);
        } catch (const DbError&) {
            thrown = true;
        }
        // Dropped before the checks, because a failing check leaves the test at once and the
        // trigger would then break the postings of later tests.
        db_->exec(QStringLiteral("DROP TRIGGER refuse_card"));
        QVERIFY(thrown);
        QCOMPARE(everything(*db_), before);
    }

    // The link breaks at the COMMIT of a new line, a change or a deletion:
    // the posting learns on a fresh connection what became of the line's
    // row, and the database is as before (the posting fails) or as a clean
    // posting leaves it (the posting succeeds), never twice.
    void lostCommitAnswer_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("committed");
        // Each kind of posting is tried with both breaks, six rows in all. In one the COMMIT did
        // not reach the server, in the other it was carried out but its answer was lost.
        for (const char* op : {"new", "change", "delete"}) {
            QTest::addRow("%s, dropped before the server", op) << QString::fromLatin1(op) << false;
            QTest::addRow("%s, dropped after the server committed", op) << QString::fromLatin1(op) << true;
        }
    }
    void lostCommitAnswer()
    {
        QFETCH(QString, op);
        QFETCH(bool, committed);
        const SalesDocKey key{QStringLiteral("P010000125"), QStringLiteral("0010")};
        // init() runs only once for each data row, so this resets the shop itself and can be
        // called again within the same test. A change or a delete also needs a stored line to work
        // on.
        auto prepare = [&] {
            shop_->reset(*db_);
            if (op != QLatin1String("new"))
                saved(line(QStringLiteral("S06"), QStringLiteral("2"), QStringLiteral("100")));
        };
        // Works on the connection it is given, unlike posting(), which is tied to db_. The replies
        // in answers_ are empty here, so the change and the delete are confirmed.
        auto run = [&](Db& db) {
            SalesPosting p(db, clock_, dates_, QStringLiteral("U01"), QStringLiteral("P01"), true);
            if (op == QLatin1String("new"))
                return p.save(line(QStringLiteral("S06"), QStringLiteral("2"), QStringLiteral("100")), ask()).kind;
            if (op == QLatin1String("change"))
                return p.save(line(QStringLiteral("S06"), QStringLiteral("3"), QStringLiteral("90")), ask()).kind;
            return p.remove(key, QStringLiteral("S06"), false, ask()).kind;
        };
        // Compared through contents() and not everything(), since a rolled-back insert uses up a
        // row id and an otherwise equal result would then look different.
        qv::test::checkLostCommit(*db_, shop_->database().settings(), committed, prepare, run,
                                  [&] { return contents(*db_); });
    }
};

QTEST_GUILESS_MAIN(TestSalesPosting)
#include "tst_salesposting.moc"
