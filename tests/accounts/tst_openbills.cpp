/*
 * Checks which documents fillOpenReceivables and fillOpenPayables list and how they print them,
 * and what pickedBill makes of a chosen row. The shop is filled once in initTestCase, and lists()
 * only reads it, so its data rows do not influence each other. Every listed item is flattened to
 * one text by cells() and compared with the expected rows in order. picked() needs no database.
 */
#include "AccountsShop.h"

#include "accounts/OpenBills.h"
#include "core/DateText.h"

#include <QTest>

using namespace qv;
using qv::test::AccountsShop;

namespace {

// A fixed day keeps the overdue marks independent of the clock. S01 is due on this very day and is
// not overdue; S03, due the day before, is.
const QDate kToday(2024, 2, 4);

// Takes amountText rather than a number, so the thousands separators are compared too. One text
// per item also pins the order of the list.
QStringList cells(const std::vector<OpenItem>& items)
{
    QStringList out;
    for (const OpenItem& i : items)
        out << QStringList{i.number, i.date, i.amountText, i.due, i.typeText, i.overdue ? "overdue" : "-"}.join('|');
    return out;
}

} // namespace

// The open-bill lists: what each lists, its sums, dates, overdue marks and
// formats, from one fixture.
class TestOpenBills : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountsShop> shop_;
    DateText dates_;

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<AccountsShop>();
        AccountsShop& s = *shop_;
        // C001: a bill of two lines (first line's dates), one due today, one
        // overdue, one with a due text that is no date, one on a note, one
        // settled, a cash bill, and two returns (one on a note).
        s.line("sales", "S03", "C001", "1000.00", -1, "-", "01/01/2024", "03/02/2024");
        // The dates differ from the first line's on purpose of the check: taken from here, S03
        // would show 02/01/2024 and, due on 09/09/2024, would not be overdue.
        s.line("sales", "S03", "C001", "500.50", -1, "-", "02/01/2024", "09/09/2024");
        s.line("sales", "S01", "C001", "200.00", -1, "-", "03/01/2024", "04/02/2024");
        s.line("sales", "S02", "C001", "300.00", -1, "-", "03/01/2024", "ไม่ระบุ");
        s.line("sales", "S04", "C001", "400.00", -1, "-", "03/01/2024", "05/02/2024");
        // line() has no argument for the note code, so it is set afterwards. S04 then stays in the
        // receipt list but drops out of the billing note list.
        s.db().exec("UPDATE sales SET DebitNoteCode = 'N1' WHERE DocNo = 'S04'");
        s.line("sales", "S05", "C001", "500.00", -1, "1");
        s.line("sales", "S06", "C001", "600.00", 0);
        s.line("salesreturn", "R01", "C001", "1500.00");
        s.line("salesreturn", "R02", "C001", "50.00");
        s.db().exec("UPDATE salesreturn SET DebitNoteCode = 'N1' WHERE DocNo = 'R02'");
        // Another customer's bill under a number C001 uses too: not summed in.
        s.line("sales", "S03", "C002", "7.00");
        // Vendors: a NULL flag counts for a purchase, not for a return.
        s.line("purchase", "INV9", "V001", "1500.00", -1, QVariant(), "05/01/2024", "01/02/2024");
        // Written after INV9 but expected before it: the list goes by number, not by the order of
        // entry.
        s.line("purchase", "INV1", "V001", "2345.50");
        s.line("purchaseback", "RB1", "V001", "1500.00");
        s.line("purchaseback", "RB2", "V001", "20.00", -1, QVariant());
        // Same number, other vendor: V001's INV1 must stay at 2,345.50 and not become 2,444.50.
        s.line("purchase", "INV1", "V002", "99.00");
    }
    void cleanupTestCase() { shop_.reset(); }

    void lists_data()
    {
        QTest::addColumn<int>("which"); // 0 receipt, 1 billing note, 2 payables
        QTest::addColumn<QString>("party");
        QTest::addColumn<QStringList>("expected");
        // Bills come first, then returns, both by number. S03 is 1000.00 + 500.50. S05 (settled)
        // and S06 (CreditFlg 0) are absent. A customer return prints without a separator,
        // "1500.00", unlike a bill.
        QTest::newRow("receipt") << 0 << "C001"
                                 << QStringList{"S01|03/01/2024|200.00|04/02/2024|บิลเงินเชื่อ|-",
                                                "S02|03/01/2024|300.00|ไม่ระบุ|บิลเงินเชื่อ|-",
                                                "S03|01/01/2024|1,500.50|03/02/2024|บิลเงินเชื่อ|overdue",
                                                "S04|03/01/2024|400.00|05/02/2024|บิลเงินเชื่อ|-",
                                                "R01|05/01/2024|1500.00|-|ใบลดหนี้|-",
                                                "R02|05/01/2024|50.00|-|ใบลดหนี้|-"};
        QTest::newRow("billing note") << 1 << "C001"
                                      << QStringList{"S01|03/01/2024|200.00|04/02/2024|บิลเงินเชื่อ|-",
                                                     "S02|03/01/2024|300.00|ไม่ระบุ|บิลเงินเชื่อ|-",
                                                     "S03|01/01/2024|1,500.50|03/02/2024|บิลเงินเชื่อ|overdue",
                                                     "R01|05/01/2024|1500.00|-|ใบลดหนี้|-"};
        // Here the return does carry the separator, "1,500.00". RB2 is absent because of its NULL
        // flag, while INV9 is listed despite one.
        QTest::newRow("payables") << 2 << "V001"
                                  << QStringList{"INV1|05/01/2024|2,345.50|04/02/2024|บิลเงินเชื่อ|-",
                                                 "INV9|05/01/2024|1,500.00|01/02/2024|บิลเงินเชื่อ|overdue",
                                                 "RB1|05/01/2024|1,500.00|-|ใบลดหนี้|-"};
        QTest::newRow("nothing open") << 0 << "C999" << QStringList{};
    }
    void lists()
    {
        QFETCH(int, which);
        QFETCH(QString, party);
        QFETCH(QStringList, expected);
        // The third argument is true for the receipt only; it lets documents that are already on a
        // note into the list.
        const auto items = which == 2 ? fillOpenPayables(shop_->db(), party, kToday, dates_)
                                      : fillOpenReceivables(shop_->db(), party, which == 0, kToday, dates_);
        QCOMPARE(cells(items), expected);
    }

    // What a pick hands the caller's bill row.
    void picked_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("type");
        // The amount without separators and without trailing zeros: "2,345.50" becomes "2345.5".
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("sign");
        QTest::newRow("bill") << "1,500.00" << "บิลเงินเชื่อ" << "1500" << "+";
        QTest::newRow("bill with satang") << "2,345.50" << "บิลเงินเชื่อ" << "2345.5" << "+";
        QTest::newRow("credit note") << "1500.00" << "ใบลดหนี้" << "1500" << "-";
        // Nothing picked still yields usable values: an empty amount gives "0" and an empty type
        // the sign "-".
        QTest::newRow("empty row") << "" << "" << "0" << "-";
    }
    void picked()
    {
        QFETCH(QString, amount);
        QFETCH(QString, type);
        QFETCH(QString, plain);
        QFETCH(QString, sign);
        const PickedBill p = pickedBill("N", "D", amount, "U", type);
        QCOMPARE(p.amount, plain);
        QCOMPARE(p.sign, sign);
    }
};

// The test class is defined in this .cpp, so the moc include below has to stay for its meta-object
// code to be built in.
QTEST_GUILESS_MAIN(TestOpenBills)
#include "tst_openbills.moc"
