/*
 * Posts customer return lines to a real test database and checks what each posting leaves behind:
 * the return rows, the product's stock, its stock card and the terminal's number counter. The
 * cases build a line, send it through save() or remove() of a ReturnPosting made for that call,
 * and compare the result and the tables. Questions to the user go through ask(), which records
 * them and answers from a queue. Refusals and failures are checked by taking a text snapshot of
 * the tables before and after. init() restores the starting rows before each case and each data
 * row.
 */
#include "ReturnShop.h"

#include "core/ConnectionString.h"
#include "core/db/Db.h"
#include "sales/ReturnPosting.h"
#include "sales/ReturnStore.h"
#include "support/LostCommit.h"

#include <QTest>

using namespace qv;
using qv::test::SalesShop;
using qv::test::debtLine;
using qv::test::qtyOf;
using qv::test::returnLine;
using qv::test::returnRows;
using Kind = SalesPostingResult::Kind;

Q_DECLARE_METATYPE(qv::SalesPostingResult::Kind)

namespace {

// A fixed day in the month after the documents' dates, so a stock-card row dated 02/04/2024 shows
// that it took the clock's date and not the document's.
const QDateTime kNow(QDate(2024, 4, 2), QTime(9, 30, 0));

// The inner query picks the newest rows by descending id and the outer one puts them back in
// ascending order, so with lastRows 2 a change reads as "old quantity out | new quantity in".
QString card(Db& db, const QString& code, int lastRows)
{
    return db
        .scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', amountbeg, amountin, amountout, amountnext, docdesc,"
                               " tdate) ORDER BY id SEPARATOR ' | ') FROM (SELECT * FROM stockcard WHERE code = ?"
                               " ORDER BY id DESC LIMIT %1) t")
                    .arg(lastRows),
                {code})
        .toString();
}

// Counts the rows of all products together, starting rows included, so callers compare two counts
// instead of expecting an absolute number.
int cardRows(Db& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM stockcard")).toInt();
}

// The counter is kept as text with leading zeros, such as "0000041". For a terminal without a row
// the cases expect an empty string.
QString counter(Db& db, const QString& terminal = QStringLiteral("P01"))
{
    return db.scalar(QStringLiteral("SELECT DiscCustomer FROM digitset WHERE ClientPos = ?"), {terminal}).toString();
}

// Everything a posting could change, to compare before and after a refusal.
QString contents(Db& db)
{
    // Row ids are left out, so the same posting made again from a fresh start compares equal even
    // if the server numbers its rows differently. A table without rows gives NULL, which CONCAT_WS
    // skips.
    return db
        .scalar(QStringLiteral("SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(DocNo, productCode, Price, Qty, NetAmount"
                               " ORDER BY id) FROM salesreturn), (SELECT GROUP_CONCAT(DiscCustomer ORDER BY id) FROM digitset),"
                               " (SELECT GROUP_CONCAT(Code, '=', Qty, '=', Last_Return ORDER BY Code) FROM product),"
                               " (SELECT GROUP_CONCAT(docno, docdesc, amountin, amountout, amountnext ORDER BY id)"
                               " FROM stockcard))"))
        .toString();
}

// A snapshot for postings that must change nothing. Unlike contents() it includes the ids of the
// return rows, so a line deleted and inserted again would show as a difference; of the stock card
// it takes only the row count.
QString everything(Db& db)
{
    return db
        .scalar(QStringLiteral("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM salesreturn),"
                               " (SELECT GROUP_CONCAT(id, DocNo, customerCode, productCode, Price, Qty, NetAmount,"
                               " CashFlg, CreditFlg, CashRegister ORDER BY id) FROM salesreturn),"
                               " (SELECT GROUP_CONCAT(DiscCustomer ORDER BY id) FROM digitset),"
                               " (SELECT GROUP_CONCAT(Code, '=', Qty, '=', Last_Return ORDER BY Code) FROM product),"
                               " (SELECT COUNT(*) FROM stockcard))"))
        .toString();
}

} // namespace

// The customer return's line posting against the test shop.
class TestReturnPosting : public QObject {
    Q_OBJECT

    std::unique_ptr<SalesShop> shop_;
    std::unique_ptr<Db> db_;
    FixedClock clock_{kNow};
    DateText dates_;
    QStringList asked_;
    // Answers for the coming questions, taken from the front. With none left the answer is yes, so
    // a case queues only its refusals.
    QList<bool> answers_;

    // A new posting object is made for each call, so nothing it holds carries over from one step
    // to the next; what the steps share is in the database.
    ReturnPosting posting(const QString& terminal = QStringLiteral("P01"))
    {
        return ReturnPosting(*db_, clock_, dates_, QStringLiteral("U01"), terminal);
    }
    ReturnPosting::Confirm ask()
    {
        return [this](const QString& title, const QString& text) {
            asked_ << title + QLatin1Char('/') + text;
            return answers_.isEmpty() ? true : answers_.takeFirst();
        };
    }
    SalesPostingResult save(const SalesLineEntry& e, const QString& terminal = QStringLiteral("P01"))
    {
        return posting(terminal).save(e, ask());
    }
    // For steps that merely set up a case. A QVERIFY in a helper would only leave the helper and
    // let the case run on, so a failed setup stops the program with the refusal's text instead.
    void saved(const SalesLineEntry& e)
    {
        const auto r = save(e);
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
        // The connection has to close before the shop that owns the database is destroyed.
        db_.reset();
        shop_.reset();
    }
    void init()
    {
        shop_->reset(*db_);
        db_->exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_card"));
        qv::test::prepareReturns(*db_);
        // A case that stopped early may leave answers behind, and these would otherwise answer the
        // first questions of the next case.
        asked_.clear();
        answers_.clear();
    }

    // New, changed and deleted lines of both kinds, of a product without
    // stock (NoCut) and of one without a price (NoPrice).
    void postings_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("debt");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("changeTo"); // empty: no change
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("stored");   // Price Qty NetAmount CashFlg CreditFlg CashRegister
        QTest::addColumn<QString>("productQty");
        // A new line writes one card row, a change two more (old quantity out, new one in) and a
        // deletion one more. Products without stock write none.
        QTest::addColumn<int>("newCardRows");

        // S06 starts at 30.00, so a return of 2 brings the stock to 32.00. The flags are stored as
        // -1 for set and 0 for not set.
        QTest::newRow("new cash refund") << "S06" << false << "40" << "2" << "" << false
                                         << "40.00 2.00 80.00 -1 0 Y" << "32.00" << 1;
        QTest::newRow("new debt reduction") << "S06" << true << "40" << "2" << "" << false
                                            << "40.00 2.00 80.00 0 -1 N" << "32.00" << 1;
        // The stock goes 30 + 2, then - 2 + 5, which gives 35.00. The card gets 1 + 2 = 3 rows.
        QTest::newRow("changed") << "S06" << false << "40" << "2" << "5" << false
                                 << "40.00 5.00 200.00 -1 0 Y" << "35.00" << 3;
        // The return row is gone, so the stored text is empty. The stock is back at 30.00, while
        // the card keeps both the entry and its reversal.
        QTest::newRow("deleted") << "S06" << true << "40" << "2" << "" << true << "" << "30.00" << 2;
        QTest::newRow("NoCut new") << "N01" << false << "50" << "1" << "" << false
                                   << "50.00 1.00 50.00 -1 0 Y" << "0.00" << 0;
        QTest::newRow("NoCut changed") << "N01" << false << "50" << "1" << "3" << false
                                       << "50.00 3.00 150.00 -1 0 Y" << "0.00" << 0;
        QTest::newRow("NoCut deleted") << "N01" << false << "50" << "1" << "" << true << "" << "0.00" << 0;
        // An empty price is accepted for this product and stored as 0.00, yet the quantity still
        // counts: 100.00 + 1.5 = 101.50.
        QTest::newRow("NoPrice at 0") << "V01" << true << "" << "1.5" << "" << false
                                      << "0.00 1.50 0.00 0 -1 N" << "101.50" << 1;
        // Reading only up to the comma would give 1 x 1. Read whole it is 1250 x 1000 =
        // 1250000.00, and the stock grows from 1000 to 2000.
        QTest::newRow("thousands typed whole") << "S10" << false << "1,250" << "1,000" << "" << false
                                               << "1250.00 1000.00 1250000.00 -1 0 Y" << "2000.00" << 1;
    }
    // A row saves a new line, then optionally changes or deletes it, and at the end compares the
    // return row, the stock and the number of added card rows.
    void postings()
    {
        QFETCH(QString, product);
        QFETCH(bool, debt);
        QFETCH(QString, price);
        QFETCH(QString, qty);
        QFETCH(QString, changeTo);
        QFETCH(bool, remove);
        QFETCH(QString, stored);
        QFETCH(QString, productQty);
        QFETCH(int, newCardRows);
        const int rowsBefore = cardRows(*db_);
        SalesLineEntry e = returnLine(product, qty, price);
        e.noCut = product == QLatin1String("N01");
        e.noPrice = product == QLatin1String("V01");
        if (debt)
            e = debtLine(e);
        QCOMPARE(save(e).kind, Kind::Saved);
        if (!changeTo.isEmpty()) {
            // Document, customer and product stay the same, which is what makes the second save a
            // change and not a second line.
            e.quantity = changeTo;
            QCOMPARE(save(e).kind, Kind::Changed);
            // Exactly one question in the list also shows that the first save of the line asked
            // nothing.
            QCOMPARE(asked_, QStringList{QStringLiteral("ยืนยันการปรับปรุงข้อมูล/คุณแน่ใจที่จะปรับปรุงข้อมูลนี้")});
        }
        if (remove) {
            // The caller passes the no-stock flag, since a removal gets only the keys of the line
            // and not a whole entry.
            QCOMPARE(posting().remove({e.docNo, e.customerCode}, product, e.noCut, ask()).kind, Kind::Deleted);
            QCOMPARE(asked_, QStringList{QStringLiteral("ยินยันการลบข้อมูล/คุณแน่ใจที่จะลบข้อมูลนี้")});
        }
        QCOMPARE(returnRows(*db_, QStringLiteral("Price, Qty, NetAmount, CashFlg, CreditFlg, CashRegister")), stored);
        QCOMPARE(qtyOf(*db_, product), productQty);
        QCOMPARE(cardRows(*db_) - rowsBefore, newCardRows);
    }

    // The change of 10 to 12 on a card ending at 30: the stored quantity out,
    // the new one in; the first line's Last_Return is the document's date.
    void changeTenToTwelve()
    {
        db_->exec(QStringLiteral("UPDATE product SET Qty = 20, Last_Return = '-' WHERE Code = 'S06'"));
        // Product and card must agree before the posting, so the balance of the newest card row is
        // set to the same 20 as the stock.
        db_->exec(QStringLiteral("UPDATE stockcard SET amountnext = 20 WHERE code = 'S06' ORDER BY id DESC LIMIT 1"));
        SalesLineEntry e = returnLine(QStringLiteral("S06"), QStringLiteral("10"), QStringLiteral("40"));
        e.date = QStringLiteral("28/03/2024"); // last month; the card rows carry today's date
        saved(e);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT CONCAT(Last_Return, ' ', Last_Return_Format) FROM product"
                                            " WHERE Code = 'S06'")).toString(),
                 QStringLiteral("28/03/2024 20240328"));
        QCOMPARE(card(*db_, QStringLiteral("S06"), 1), QStringLiteral("20 10 0 30 รับคืนสินค้า 02/04/2024"));
        // A date that differs from the document's, so that the check further down can tell whether
        // a change writes Last_Return again. It must not.
        db_->exec(QStringLiteral("UPDATE product SET Last_Return = '01/01/2024' WHERE Code = 'S06'"));
        e.quantity = QStringLiteral("12");
        QCOMPARE(save(e).kind, Kind::Changed);
        // The change is two steps on the card: the stored 10 goes out, 30 - 10 = 20, then the new
        // 12 comes in, 20 + 12 = 32. Booking only the difference of 2 would give the same stock
        // but not these rows.
        QCOMPARE(card(*db_, QStringLiteral("S06"), 2),
                 QStringLiteral("30 0 10 20 ยกเลิกรับคืนสินค้าจากการปรับปรุง 02/04/2024 | "
                                "20 12 0 32 รับคืนสินค้าหลังการปรับปรุง 02/04/2024"));
        QCOMPARE(qtyOf(*db_, QStringLiteral("S06")), QStringLiteral("32.00"));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT Last_Return FROM product WHERE Code = 'S06'")).toString(),
                 QStringLiteral("01/01/2024"));
        // The line keeps the document's date, and its net amount follows the new quantity: 12 x 40
        // = 480.00.
        QCOMPARE(returnRows(*db_, QStringLiteral("TDate, TDateFormat, Qty, NetAmount")),
                 QStringLiteral("28/03/2024 20240328 12.00 480.00"));
        // A deletion takes the stored quantity out again.
        QCOMPARE(posting().remove({e.docNo, e.customerCode}, QStringLiteral("S06"), false, ask()).kind, Kind::Deleted);
        // What goes out is the 12 now stored, not the 10 first posted: 32 - 12 = 20, the stock
        // from before the document.
        QCOMPARE(card(*db_, QStringLiteral("S06"), 1), QStringLiteral("32 0 12 20 ยกเลิกรับคืนสินค้าจากการลบ 02/04/2024"));
        QCOMPARE(qtyOf(*db_, QStringLiteral("S06")), QStringLiteral("20.00"));
    }

    // The counter after the first line of a document under a typed number.
    void counters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("otherCustomers");
        QTest::addColumn<bool>("terminalRow");
        QTest::addColumn<QString>("savedUnder"); // empty: refused
        QTest::addColumn<QString>("counterAfter");

        // The counter of P01 stands at 40 when a case starts. A typed number above it is kept and
        // pulls the counter up to 45.
        QTest::newRow("above") << "P010000045" << false << true << "P010000045" << "0000045";
        QTest::newRow("at") << "P010000040" << false << true << "P010000040" << "0000040";
        // A free number below the counter is used as typed, and the counter does not go back to
        // 12, which would bring used numbers up again.
        QTest::newRow("below") << "P010000012" << false << true << "P010000012" << "0000040";
        // Number 12 belongs to customer 0011, so the line moves to the number after the counter,
        // 40 + 1 = 41.
        QTest::newRow("another customer's") << "P010000012" << true << true << "P010000041" << "0000041";
        // Saving the other customer's line under 41 has already moved the counter to 41, so this
        // line gets 42.
        QTest::newRow("another customer's, next one used too") << "P010000041" << true << true << "P010000042"
                                                               << "0000042";
        QTest::newRow("no terminal row, free") << "X10000077" << false << false << "X10000077" << "";
        // With no terminal row there is no counter to take another number from, so the line is
        // refused instead of joining the other customer's document.
        QTest::newRow("no terminal row, another customer's") << "X10000077" << true << false << "" << "";
    }
    void counters()
    {
        QFETCH(QString, typed);
        QFETCH(bool, otherCustomers);
        QFETCH(bool, terminalRow);
        QFETCH(QString, savedUnder);
        QFETCH(QString, counterAfter);
        const QString terminal = terminalRow ? QStringLiteral("P01") : QStringLiteral("X1");
        // The line of customer 0011 is posted at the default terminal P01, also in the rows that
        // then post at X1.
        if (otherCustomers)
            saved(returnLine(QStringLiteral("S06"), QStringLiteral("1"), QStringLiteral("40"), typed,
                             QStringLiteral("0011")));
        // Taken after the other customer's line, so the comparison covers only the posting under
        // test.
        const QString before = everything(*db_);
        const SalesPostingResult r = save(returnLine(QStringLiteral("S10"), QStringLiteral("1"), QStringLiteral("150"), typed), terminal);
        if (savedUnder.isEmpty()) {
            QCOMPARE(r.kind, Kind::Refused);
            QCOMPARE(r.focus, SalesFocus::Number);
            QCOMPARE(everything(*db_), before);
            return;
        }
        QCOMPARE(r.kind, Kind::Saved);
        QCOMPARE(r.docNo, savedUnder);
        // The flag must be set exactly when the number differs from the typed one, because the
        // window shows the typed one until told otherwise.
        QCOMPARE(r.numberChanged, savedUnder != typed);
        QCOMPARE(returnRows(*db_, QStringLiteral("DocNo"), QStringLiteral("customerCode = '0010'")), savedUnder);
        // The collection mark follows the line's own kind, not the other customer's row.
        QCOMPARE(counter(*db_, terminal), counterAfter);
        // The number never holds two customers.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT MAX(n) FROM (SELECT COUNT(DISTINCT customerCode) n FROM salesreturn"
                                            " GROUP BY DocNo) t")).toInt(), 1);
    }

    // The proposed number is taken from the terminal row as the line is
    // saved: one another terminal took meanwhile is not joined.
    void proposedNumberIsTaken()
    {
        SalesLineEntry e = returnLine(QStringLiteral("S06"), QStringLiteral("1"), QStringLiteral("40"));
        // Marks the number as the program's proposal and not the user's choice, so saving draws
        // the next one from the counter: 40 becomes 41.
        e.numberAsProposed = true;
        QCOMPARE(save(e).docNo, QStringLiteral("P010000041"));
        QCOMPARE(counter(*db_), QStringLiteral("0000041"));
        // Another terminal of the same row proposed the same number for customer 0011.
        SalesLineEntry other = returnLine(QStringLiteral("S06"), QStringLiteral("1"), QStringLiteral("40"),
                                          QStringLiteral("P010000041"), QStringLiteral("0011"));
        // This proposal is out of date, as 41 now belongs to customer 0010. The line must get 42
        // and report that its number changed.
        other.numberAsProposed = true;
        const auto r = save(other);
        QCOMPARE(r.docNo, QStringLiteral("P010000042"));
        QVERIFY(r.numberChanged);
        // A debt reduction under a fresh number is marked "N" whatever the other's first row says.
        SalesLineEntry debt = debtLine(returnLine(QStringLiteral("S10"), QStringLiteral("1"), QStringLiteral("150"),
                                                  QStringLiteral("P010000041"), QStringLiteral("0012")));
        // Customer 0012 is not among the starting customers; the next reset() removes it again.
        db_->exec(QStringLiteral("INSERT INTO customer (Code, Name) VALUES ('0012', 'ลูกค้าสาม')"));
        // Number 41 is held by customer 0010, whose row is a cash refund. The debt line gets 43,
        // and its mark must come from its own kind.
        QCOMPARE(save(debt).docNo, QStringLiteral("P010000043"));
        QCOMPARE(returnRows(*db_, QStringLiteral("CashRegister"), QStringLiteral("customerCode = '0012'")),
                 QStringLiteral("N"));
    }

    // The locks are those stored for the number and customer when the line
    // is posted, also when they were stamped after the window loaded it.
    void locks_data()
    {
        // The stamp is the SET part of an UPDATE, written as SQL. Empty messages mean that the
        // stamp does not lock the document.
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<bool>("debt");
        QTest::addColumn<QString>("saveMessage");
        QTest::addColumn<QString>("deleteMessage");
        QTest::newRow("collected") << "CashRegister = 'Y', RegDate = '05/03/2024 10:00', RegUser = 'C1'" << false
                                   << "เอกสารนี้ได้รับเงินผ่านจุดเก็บเงินแล้ว ไม่สามารถเพิ่มเติมข้อมูลได้"
                                   << "เอกสารนี้ได้รับเงินผ่านจุดเก็บเงินแล้ว ไม่สามารถลบข้อมูลได้";
        QTest::newRow("settled") << "PaidFlg = '1', PaidDocNo = 'RV01'" << true
                                 << "เอกสารนี้ไม่สามารถเพิ่มเติมข้อมูลได้ !!" << "เอกสารนี้ไม่สามารถลบข้อมูลได้ !!";
        // PaidFlg locks a debt reduction, as in the row above, but not a cash refund. The two rows
        // differ in the kind of the line as well as in the stamp.
        QTest::newRow("cash note marked paid is no lock") << "PaidFlg = '1'" << false << "" << "";
    }
    void locks()
    {
        QFETCH(QString, stamp);
        QFETCH(bool, debt);
        QFETCH(QString, saveMessage);
        QFETCH(QString, deleteMessage);
        SalesLineEntry e = returnLine(QStringLiteral("S06"), QStringLiteral("2"), QStringLiteral("40"));
        if (debt)
            e = debtLine(e);
        saved(e);
        // The update has no WHERE because the case has stored just one return row. It runs after
        // the save, as if another program had stamped the document while it was open in the
        // window.
        db_->exec(QStringLiteral("UPDATE salesreturn SET %1").arg(stamp));
        // Another customer's document under the same number is not locked by it.
        const QString before = everything(*db_);
        SalesLineEntry more = e;
        // Another product on the same document makes this a new line, so the lock is tested
        // against additions; the remove() below tests it against deletions.
        more.productCode = QStringLiteral("S10");
        const auto s = save(more);
        const auto d = posting().remove({e.docNo, e.customerCode}, QStringLiteral("S06"), false, ask());
        if (saveMessage.isEmpty()) {
            QCOMPARE(s.kind, Kind::Saved);
            QCOMPARE(d.kind, Kind::Deleted);
            return;
        }
        QCOMPARE(s.kind, Kind::Refused);
        QCOMPARE(s.title, QStringLiteral("Transaction Close"));
        QCOMPARE(s.text, saveMessage);
        QCOMPARE(d.kind, Kind::Refused);
        QCOMPARE(d.text, deleteMessage);
        // The lock is checked before the user is asked, so nobody confirms a deletion that is then
        // refused.
        QVERIFY(asked_.isEmpty());
        QCOMPARE(everything(*db_), before);
    }

    // Incomplete lines are refused before anything is written.
    void refusals_data()
    {
        // Each row spoils one field of an otherwise complete line. The focus is the field the
        // window should put the cursor in.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<SalesFocus>("focus");
        QTest::newRow("no date") << "date" << "" << "กรุณาใส่วันที่ในเอกสาร" << SalesFocus::Date;
        // February 2024 has 29 days. The text has the right form but names no real day, and gets a
        // message of its own, different from the one for an empty date.
        QTest::newRow("no real date") << "date" << "31/02/2024" << "วันที่ในเอกสารไม่ถูกต้อง กรุณาใส่วันที่ให้ถูกต้อง"
                                      << SalesFocus::Date;
        QTest::newRow("no number") << "docNo" << "" << "กรุณาใส่เลขที่เอกสาร" << SalesFocus::Number;
        // Only the name is emptied and the code stays filled in, so a code without a name counts
        // as no customer. The product row below works the same way.
        QTest::newRow("no customer") << "customerName" << "" << "กรุณาใส่รหัสลูกค้า" << SalesFocus::Customer;
        QTest::newRow("no product") << "productName" << "" << "กรุณาใส่รหัสสินค้า" << SalesFocus::Product;
        QTest::newRow("price 0") << "price" << "0" << "กรุณาใส่ราคารับคืน/หน่วย" << SalesFocus::Price;
        QTest::newRow("price negative") << "price" << "-5" << "กรุณาใส่ราคารับคืน/หน่วย" << SalesFocus::Price;
        QTest::newRow("quantity 0") << "quantity" << "0" << "กรุณาใส่จำนวนรับคืน" << SalesFocus::Quantity;
        QTest::newRow("quantity negative") << "quantity" << "-1" << "กรุณาใส่จำนวนรับคืน" << SalesFocus::Quantity;
    }
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(SalesFocus, focus);
        SalesLineEntry e = returnLine(QStringLiteral("S06"), QStringLiteral("2"), QStringLiteral("40"));
        if (field == QLatin1String("date")) e.date = value;
        if (field == QLatin1String("docNo")) e.docNo = value;
        if (field == QLatin1String("customerName")) e.customerName = value;
        if (field == QLatin1String("productName")) e.productName = value;
        if (field == QLatin1String("price")) e.price = value;
        if (field == QLatin1String("quantity")) e.quantity = value;
        const QString before = everything(*db_);
        const auto r = save(e);
        QCOMPARE(r.kind, Kind::Refused);
        QCOMPARE(r.text, message);
        QCOMPARE(r.focus, focus);
        QCOMPARE(everything(*db_), before);
    }

    // A change not confirmed, a deletion of a product not on the document
    // (asked, then nothing) and one with an empty box (nothing, not asked).
    void unconfirmedAndAbsent()
    {
        SalesLineEntry e = returnLine(QStringLiteral("S06"), QStringLiteral("2"), QStringLiteral("40"));
        saved(e);
        const QString before = everything(*db_);
        e.quantity = QStringLiteral("9");
        // Only the change is answered with no. The deletion further down is confirmed by default,
        // so its NotFound comes from the missing line and not from the answer.
        answers_ << false;
        QCOMPARE(save(e).kind, Kind::Cancelled);
        QCOMPARE(everything(*db_), before);
        QCOMPARE(posting().remove({e.docNo, e.customerCode}, QStringLiteral("S10"), false, ask()).kind, Kind::NotFound);
        // One question for the change and one for deleting S10. The deletion with an empty product
        // code below must not add a third.
        QCOMPARE(asked_.size(), 2);
        QCOMPARE(posting().remove({e.docNo, e.customerCode}, QString(), false, ask()).kind, Kind::NotFound);
        QCOMPARE(asked_.size(), 2);
        QCOMPARE(everything(*db_), before);
    }

    // A typed number or code with a control character finds nothing: a NUL
    // would otherwise cut it at the driver and find the stored document.
    void controlCharactersFindNothing()
    {
        const SalesLineEntry e = returnLine(QStringLiteral("S06"), QStringLiteral("2"), QStringLiteral("40"));
        saved(e);
        ReturnStore store(*db_);
        // The plain number and codes find the document and its line, so the empty results below
        // are due to the added characters.
        QVERIFY(store.document(e.docNo));
        QVERIFY(store.line(e.docNo, e.customerCode, e.productCode));
        // QString knows its length, so the NUL stays inside the text with "b" behind it. Cut at
        // the NUL it would equal the stored number.
        const QString nul = e.docNo + QChar(0) + QStringLiteral("b");
        const QString tab = e.docNo + QLatin1Char('\t');
        for (const QString& docNo : {nul, tab}) {
            QVERIFY(!store.document(docNo));
            QVERIFY(!store.line(docNo, e.customerCode, e.productCode));
            QVERIFY(store.lines(docNo, e.customerCode).empty());
            QVERIFY(!store.hasSummary(docNo));
        }
        // The customer code is checked as well, here with a NUL at its end and a correct document
        // number.
        QVERIFY(!store.line(e.docNo, e.customerCode + QChar(0), e.productCode));
    }

    // A stock-card row the server refuses leaves no line, quantity or counter.
    void refusedCardRowWritesNothing()
    {
        SalesLineEntry first = returnLine(QStringLiteral("S06"), QStringLiteral("2"), QStringLiteral("40"));
        saved(first);
        // The trigger makes any insert into the stock card fail, so a posting breaks off partway
        // with a DbError.
        db_->exec(QStringLiteral("CREATE TRIGGER refuse_card BEFORE INSERT ON stockcard FOR EACH ROW"
                                 " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'card refused'"));
        const QString before = everything(*db_);
        // Number 50 is above the counter's 40, so a posting that was not rolled back whole would
        // also show in the counter.
        SalesLineEntry fresh = returnLine(QStringLiteral("S06"), QStringLiteral("3"), QStringLiteral("40"),
                                          QStringLiteral("P010000050"));
        QVERIFY_THROWS_EXCEPTION(DbError, save(fresh));
        // New line, change and deletion each write to the card and are tried in turn. The snapshot
        // at the end must match for all three together.
        first.quantity = QStringLiteral("7");
        QVERIFY_THROWS_EXCEPTION(DbError, save(first));
        QVERIFY_THROWS_EXCEPTION(DbError, posting().remove({first.docNo, first.customerCode}, QStringLiteral("S06"),
                                                           false, ask()));
        QCOMPARE(everything(*db_), before);
        db_->exec(QStringLiteral("DROP TRIGGER refuse_card"));
    }

    // The link breaks at the COMMIT of a new line, a change or a deletion:
    // the posting learns on a fresh connection what became of the row, and
    // the database is as before (the posting fails) or as a clean posting
    // leaves it (the posting succeeds), never twice.
    void lostCommitAnswer_data()
    {
        // With committed false the server never received the COMMIT and the change is lost; with
        // true the change is stored and only the answer is lost.
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("committed");
        for (const char* op : {"new", "change", "delete"}) {
            QTest::addRow("%s, dropped before the server", op) << QString::fromLatin1(op) << false;
            QTest::addRow("%s, dropped after the server committed", op) << QString::fromLatin1(op) << true;
        }
    }
    void lostCommitAnswer()
    {
        QFETCH(QString, op);
        QFETCH(bool, committed);
        const SalesLineEntry first = returnLine(QStringLiteral("S06"), QStringLiteral("2"), QStringLiteral("40"));
        // Calls init() itself so that it can be run more than once within a case, each time from
        // the same start. A change or deletion also needs the first line stored.
        auto prepare = [&] {
            init();
            if (op != QLatin1String("new"))
                saved(first);
        };
        // The posting is built on the connection handed in and not on db_, so the caller decides
        // which link breaks.
        auto run = [&](Db& db) {
            ReturnPosting p(db, clock_, dates_, QStringLiteral("U01"), QStringLiteral("P01"));
            if (op == QLatin1String("new"))
                return p.save(first, ask()).kind;
            if (op == QLatin1String("change")) {
                SalesLineEntry e = first;
                e.quantity = QStringLiteral("3");
                return p.save(e, ask()).kind;
            }
            return p.remove({first.docNo, first.customerCode}, QStringLiteral("S06"), false, ask()).kind;
        };
        // The states are compared through contents(), which has no row ids, so a posting repeated
        // from the same start can match a clean one.
        qv::test::checkLostCommit(*db_, shop_->database().settings(), committed, prepare, run,
                                  [&] { return contents(*db_); });
    }
};

// Runs the cases with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestReturnPosting)
#include "tst_returnposting.moc"
