/*
 * Checks the bill kept in memory and the rules for its header, without a database. Lines are added
 * and repriced on a Bill, header functions are run on a BillHeader, and the outcome is compared as
 * formatted text or as exact Money. A slot ending in _data fills a table for the slot of the same
 * name, which Qt then runs once for each row. Each slot builds its own bill or header, so no state
 * passes from one case to the next and they can run in any order.
 */
#include "pos/Bill.h"
#include "pos/BillCustomer.h"

#include <QTest>

using namespace qv;

namespace {

// Takes whole baht, where Money::fromSatang takes hundredths of one: baht(5000) and
// fromSatang(500000) are the same sum.
Money baht(double v)
{
    return Money::fromDouble(v);
}

// The four prices are for levels A to D in that order, the same order in which priceLevelIndex
// counts, so swapping two arguments gives a line the price of another level. Nothing is set about
// VAT or stock, so those fields keep their defaults; cost, unit and bin are fixed because no case
// here compares them.
BillProduct product(const QString& code, double a, double b, double c, double d)
{
    BillProduct p;
    p.code = code;
    p.name = QStringLiteral("สินค้า ") + code;
    p.unit = QStringLiteral("ชิ้น");
    p.cost = baht(1);
    p.binLocation = QStringLiteral("A-01");
    p.prices = {baht(a), baht(b), baht(c), baht(d)};
    return p;
}

Quantity qty(double v)
{
    // Rounds before the cast, because the cast alone cuts toward zero: 0.29 * 100 is
    // 28.999999999999996 in a double and would end up as 28 hundredths.
    return Quantity::fromHundredths(qint64(std::llround(v * 100)));
}

} // namespace

// Bill lines, their prices at the customer's level and the exact totals.
class TestBill : public QObject {
    Q_OBJECT

private slots:
    void priceLevels_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("index");
        QTest::newRow("A") << "A" << 0;
        QTest::newRow("B") << "B" << 1;
        QTest::newRow("C") << "C" << 2;
        QTest::newRow("D") << "D" << 3;
        // A level is exactly one capital letter from A to D. The rows from here on find no level,
        // which the table writes as -1.
        QTest::newRow("lower case") << "b" << -1;
        QTest::newRow("E") << "E" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("two letters") << "AB" << -1;
    }
    void priceLevels()
    {
        QFETCH(QString, letter);
        QFETCH(int, index);
        // A real index is never negative, so -1 can stand for the empty result in a plain int
        // column.
        QCOMPARE(priceLevelIndex(letter).value_or(-1), index);
    }

    void addTakesTheLevelPrice_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::newRow("A") << "A" << 2.0 << "1,250.00" << "2,500.00";
        QTest::newRow("B") << "B" << 1.0 << "1,200.00" << "1,200.00";
        // Half a piece at 1,150.00 gives 575.00, and three returned at 1,100.00 give -3,300.00:
        // the quantity carries the sign, the price stays positive.
        QTest::newRow("C half") << "C" << 0.5 << "1,150.00" << "575.00";
        QTest::newRow("D returned") << "D" << -3.0 << "1,100.00" << "-3,300.00";
    }
    void addTakesTheLevelPrice()
    {
        QFETCH(QString, level);
        QFETCH(double, quantity);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        Bill bill;
        QCOMPARE(bill.add(product(QStringLiteral("900003"), 1250, 1200, 1150, 1100), qty(quantity), level),
                 Bill::AddResult::Added);
        QCOMPARE(bill.lines().size(), size_t(1));
        const BillLine& l = bill.lines().front();
        QCOMPARE(l.number, 1);
        QCOMPARE(l.priceText(), price);
        QCOMPARE(l.amountText(), amount);
        QCOMPARE(bill.total().toText(), amount);
        QCOMPARE(bill.vatGoods().toText(), amount);
        // product() says nothing about VAT, and such a line counts wholly as VAT goods, so the
        // other sum has to stay at zero.
        QCOMPARE(bill.noVatGoods(), Money());
        QCOMPARE(bill.lastLineAmount().toText(), amount);
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<double>("basePrice");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("result");
        QTest::newRow("no level") << "" << 10.0 << 1.0 << int(Bill::AddResult::NoLevel);
        QTest::newRow("lower-case level") << "a" << 10.0 << 1.0 << int(Bill::AddResult::NoLevel);
        QTest::newRow("level E") << "E" << 10.0 << 1.0 << int(Bill::AddResult::NoLevel);
        // The base price is the one at level A. It must be there even when the bill uses another
        // level: here B has a price of 9 and the product is still refused.
        QTest::newRow("no base price on a level-B bill") << "B" << 0.0 << 1.0 << int(Bill::AddResult::NoBasePrice);
        // With two reasons to refuse, the base price is judged first. Changing the order of the
        // checks in add() would change the result reported here.
        QTest::newRow("no base price comes before no level") << "" << 0.0 << 1.0 << int(Bill::AddResult::NoBasePrice);
        QTest::newRow("amount too large") << "A" << 9999999999999.0 << 2.0 << int(Bill::AddResult::AmountTooLarge);
    }
    void refusalsChangeNothing()
    {
        QFETCH(QString, level);
        QFETCH(double, basePrice);
        QFETCH(double, quantity);
        QFETCH(int, result);
        Bill bill;
        // A good line goes in first so that a refusal has something to disturb. Afterwards there
        // must still be one line, a total of 10.00 and 2 as the next number, which shows that a
        // refused product uses up no line number.
        QCOMPARE(bill.add(product(QStringLiteral("1"), 10, 10, 10, 10), Quantity::one(), QStringLiteral("A")),
                 Bill::AddResult::Added);
        QCOMPARE(int(bill.add(product(QStringLiteral("2"), basePrice, 9, 8, 7), qty(quantity), level)), result);
        QCOMPARE(bill.lines().size(), size_t(1));
        QCOMPARE(bill.total().toText(), QStringLiteral("10.00"));
        QCOMPARE(bill.nextNumber(), 2);
    }

    // Only a zero at level A is refused. Here A is 25 and the bill's own level B is 0, so the
    // product goes on the bill and adds nothing to the total.
    void zeroLevelPriceIsAddedAtZero()
    {
        Bill bill;
        QCOMPARE(bill.add(product(QStringLiteral("900002"), 25, 0, 24, 23), Quantity::one(), QStringLiteral("B")),
                 Bill::AddResult::Added);
        QCOMPARE(bill.lines().front().priceText(), QStringLiteral("0.00"));
        QCOMPARE(bill.total(), Money());
    }

    void totalsAreExact()
    {
        // 0.1 + 0.2 style sums: exact in satang.
        Bill bill;
        // Ten lines of 0.10 must make exactly 1.00, where adding 0.1 ten times in doubles gives
        // 0.9999999999999999. With 1,000.00 and 250.00 the total is 1,251.00.
        for (int i = 0; i < 10; ++i)
            bill.add(product(QString::number(i), 0.10, 0, 0, 0), Quantity::one(), QStringLiteral("A"));
        bill.add(product(QStringLiteral("x"), 1000, 0, 0, 0), Quantity::one(), QStringLiteral("A"));
        bill.add(product(QStringLiteral("y"), 250, 0, 0, 0), Quantity::one(), QStringLiteral("A"));
        QCOMPARE(bill.total().toText(), QStringLiteral("1,251.00"));
        QCOMPARE(bill.lines().back().number, 12);
    }

    void repriceTakesTheNewLevel()
    {
        Bill bill;
        bill.add(product(QStringLiteral("1"), 1250, 1200, 1150, 1100), Quantity::one(), QStringLiteral("A"));
        bill.add(product(QStringLiteral("2"), 7, 6.75, 6.5, 6.25), qty(2), QStringLiteral("A"));
        bill.add(product(QStringLiteral("3"), 20, 19, 18, 17), qty(-1), QStringLiteral("A"));
        // One at 1,250.00, two at 7.00 and one returned at 20.00: 1,250 + 14 - 20 = 1,244.00.
        QCOMPARE(bill.total().toText(), QStringLiteral("1,244.00"));
        bill.reprice(QStringLiteral("C"));
        // Repricing leaves the price text plain, as 1150 or 6.5, while add() writes it with
        // separators and two decimals, as 1,250.00. The amounts are formatted the same way in
        // both.
        QCOMPARE(bill.lines()[0].priceText(), QStringLiteral("1150"));
        QCOMPARE(bill.lines()[1].priceText(), QStringLiteral("6.5"));
        QCOMPARE(bill.lines()[1].amountText(), QStringLiteral("13.00"));
        QCOMPARE(bill.lines()[2].amountText(), QStringLiteral("-18.00"));
        // At level C the lines are 1,150 + 13 - 18 = 1,145.00. The VAT sum has to be worked out
        // again along with the total, or the next check fails.
        QCOMPARE(bill.total().toText(), QStringLiteral("1,145.00"));
        QCOMPARE(bill.vatGoods(), bill.total());
        // The line added last keeps its amount as added.
        QCOMPARE(bill.lastLineAmount().toText(), QStringLiteral("-20.00"));
    }

    void repriceToNoLevelAndBack()
    {
        Bill bill;
        bill.add(product(QStringLiteral("1"), 10, 9, 8, 7), qty(3), QStringLiteral("B"));
        // An empty level takes the price off each line but keeps the line, its quantity and its
        // four prices. That is why level D can afterwards give 3 x 7 = 21.00 without looking the
        // product up again.
        bill.reprice(QString());
        QCOMPARE(bill.lines()[0].priceText(), QString());
        QCOMPARE(bill.lines()[0].amountText(), QStringLiteral("0.00"));
        QCOMPARE(bill.total(), Money());
        bill.reprice(QStringLiteral("D"));
        QCOMPARE(bill.lines()[0].priceText(), QStringLiteral("7"));
        QCOMPARE(bill.total().toText(), QStringLiteral("21.00"));
    }

    void typeMarks_data()
    {
        QTest::addColumn<bool>("retailBefore");
        QTest::addColumn<bool>("wholesaleBefore");
        QTest::addColumn<bool>("retail");
        QTest::addColumn<bool>("wholesale");
        QTest::addColumn<bool>("retailAfter");
        QTest::addColumn<bool>("wholesaleAfter");
        // Each row gives the marks on the header before, the marks passed in, and the marks
        // expected after. No row ends with both set, and when neither is passed in the header
        // keeps what it had.
        QTest::newRow("general") << false << true << true << false << true << false;
        QTest::newRow("trade") << true << false << false << true << false << true;
        QTest::newRow("both: trade wins") << true << false << true << true << false << true;
        QTest::newRow("neither: kept (trade)") << false << true << false << false << false << true;
        QTest::newRow("neither: kept (none)") << false << false << false << false << false << false;
    }
    void typeMarks()
    {
        QFETCH(bool, retailBefore);
        QFETCH(bool, wholesaleBefore);
        QFETCH(bool, retail);
        QFETCH(bool, wholesale);
        QFETCH(bool, retailAfter);
        QFETCH(bool, wholesaleAfter);
        BillHeader h;
        h.retail = retailBefore;
        h.wholesale = wholesaleBefore;
        applyTypeMarks(h, retail, wholesale);
        QCOMPARE(h.retail, retailAfter);
        QCOMPARE(h.wholesale, wholesaleAfter);
    }

    void chosenCustomerTerms_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("term");
        QTest::addColumn<QDate>("due");
        QTest::newRow("given") << 15 << 15 << QDate(2026, 3, 16);
        // The term is counted from 1 March 2026, so 15 days fall due on the 16th. A term of 0 is
        // replaced by 30, which gives 31 March, and termDays must show the 30 as well.
        QTest::newRow("zero means 30") << 0 << 30 << QDate(2026, 3, 31);
        QTest::newRow("across a year") << 365 << 365 << QDate(2027, 3, 1);
    }
    void chosenCustomerTerms()
    {
        QFETCH(int, days);
        QFETCH(int, term);
        QFETCH(QDate, due);
        BillHeader h;
        PosCustomer c;
        c.code = QStringLiteral("0001");
        c.name = QStringLiteral("คุณสมชาย");
        c.address = QStringLiteral("12 ซอยวัดกลาง");
        c.priceLevel = QStringLiteral("B");
        c.creditLimit = baht(5000);
        c.days = days;
        // The date is passed in, so the due dates in the table hold on whatever day the test runs.
        // The customer's credit limit becomes the header's credit balance.
        applyChosenCustomer(h, QStringLiteral("0001"), c, QDate(2026, 3, 1));
        QCOMPARE(h.customerName, c.name);
        QCOMPARE(h.customerAddress, c.address);
        QCOMPARE(h.priceLevel, QStringLiteral("B"));
        QCOMPARE(h.creditBalance, std::optional<Money>(baht(5000)));
        QCOMPARE(h.termDays, std::optional<int>(term));
        QCOMPARE(h.dueDate, std::optional<QDate>(due));
    }

    void paymentMode_data()
    {
        QTest::addColumn<bool>("posCredit");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("credit");
        QTest::addColumn<qint64>("balance"); // satang, -1 for none
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("creditAfter");
        // Going to credit needs a shop that sells on credit, a customer other than the default one
        // and a balance above zero. Going back to cash works even with a balance of zero.
        QTest::newRow("cash to credit") << true << "0001" << false << qint64(100) << true << true;
        QTest::newRow("credit to cash") << true << "0001" << true << qint64(100) << true << false;
        QTest::newRow("credit to cash, no credit left") << true << "0001" << true << qint64(0) << true << false;
        QTest::newRow("no credit left stays cash") << true << "0001" << false << qint64(0) << false << false;
        QTest::newRow("over the limit stays cash") << true << "0001" << false << qint64(-500) << false << false;
        QTest::newRow("no figures stays cash") << true << "0001" << false << qint64(-1) << false << false;
        QTest::newRow("shop sells no credit") << false << "0001" << false << qint64(100) << false << false;
        QTest::newRow("default customer") << true << "0000" << false << qint64(100) << false << false;
    }
    void paymentMode()
    {
        QFETCH(bool, posCredit);
        QFETCH(QString, customer);
        QFETCH(bool, credit);
        QFETCH(qint64, balance);
        QFETCH(bool, changed);
        QFETCH(bool, creditAfter);
        BillHeader h;
        h.customerCode = customer;
        h.credit = credit;
        // A balance of -1 means none was set, so the row over the limit uses -500 instead.
        if (balance != -1)
            h.creditBalance = Money::fromSatang(balance);
        // The result says whether the mode changed; when the switch is refused it is false and the
        // header keeps its mode.
        QCOMPARE(switchPaymentMode(h, posCredit, QStringLiteral("0000")), changed);
        QCOMPARE(h.credit, creditAfter);
    }

    // One header goes through three steps in order: no default customer, a default customer, then
    // a reset for a new bill. The value returned by the second step is what the reset works from.
    void defaultCustomerAndNewBill()
    {
        BillHeader h;
        h.retail = false;
        h.wholesale = true;
        h.customerCode = QStringLiteral("shown");
        // No default customer: the shown code stays, the marks are cleared.
        DefaultCustomer none = applyDefaultCustomer(h, std::nullopt);
        QCOMPARE(none.code, QString());
        QCOMPARE(h.customerCode, QStringLiteral("shown"));
        QVERIFY(!h.retail && !h.wholesale);

        PosCustomer walkIn;
        walkIn.code = QStringLiteral("0000");
        walkIn.name = QStringLiteral("ลูกค้าทั่วไป");
        walkIn.priceLevel = QStringLiteral("A");
        walkIn.retail = true;
        const DefaultCustomer d = applyDefaultCustomer(h, walkIn);
        QCOMPARE(d.code, QStringLiteral("0000"));
        QVERIFY(h.retail && !h.wholesale);

        // A trade customer on credit, then a new bill: default customer and
        // CASH again, the trade mark and slip printing kept.
        h.customerCode = QStringLiteral("0002");
        h.priceLevel = QStringLiteral("B");
        h.credit = true;
        // The marks are set opposite to those of the walk-in customer, so a reset that copied the
        // default customer's marks would be caught.
        h.wholesale = true;
        h.retail = false;
        h.printSlip = false;
        h.creditBalance = baht(100);
        h.termDays = 30;
        h.dueDate = QDate(2026, 1, 1);
        h.billNumber = QStringLiteral("P010000001");
        resetHeader(h, d);
        QCOMPARE(h.customerCode, QStringLiteral("0000"));
        QCOMPARE(h.priceLevel, QStringLiteral("A"));
        QVERIFY(!h.credit);
        QVERIFY(!h.creditBalance && !h.termDays && !h.dueDate);
        QVERIFY(h.billNumber.isEmpty());
        QVERIFY(h.wholesale && !h.retail);
        QVERIFY(!h.printSlip);
    }
};

// Runs without a display, on a QCoreApplication. The moc include is needed because a class with
// Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestBill)
#include "tst_bill.moc"
