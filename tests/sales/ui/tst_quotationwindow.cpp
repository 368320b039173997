/*
 * Drives both windows as a user would, with typed boxes and function keys, and checks the outcome
 * on three sides: the labels and grid, the messages shown, and the rows stored in cuscosthistory.
 * The harness is started once and reset before each test or data row, so a test can count on an
 * empty quote table. Within a test the steps build on one another: later checks rely on the
 * quotes, box contents and message list left by earlier ones.
 */
#include "../EnquiryFixture.h"
#include "SalesHarness.h"

#include "sales/ui/CustomerEnquiryWindow.h"
#include "sales/ui/QuotationWindow.h"
#include "support/PrintedText.h"
#include "support/TypedNumberRows.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;

namespace {

// Flattens the model's display text to one string, cells parted by a space and rows by " | ", so
// one comparison covers content, row order and row count.
QString gridText(const QTableView* g)
{
    const QAbstractItemModel* m = g->model();
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QStringLiteral(" | "));
}

QColor headingColour(const QTableView* g, int column)
{
    // A heading without a colour of its own reads as black, the colour of a default QBrush.
    return g->model()->headerData(column, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color();
}

} // namespace

// The quoted-price window and the customer sales enquiry offscreen, driven
// by keys, with the quotation's print.
class TestQuotationWindow : public QObject {
    Q_OBJECT

    SalesHarness h_;

private slots:
    void initTestCase() { h_.start({QStringLiteral("_Quotation.Rpt")}); }
    void cleanupTestCase() { h_.stop(); }
    void init() { h_.reset(); }

    // A quote by keys: the PLU becomes the code, the normal price is the
    // first quote, the difference follows the typed price; a second save of
    // the pair asks and changes it; F6 asks and deletes; F12 prints what is stored.
    void quoteByKeys()
    {
        // The QPointer turns null if the window deletes itself, which makes the delete at the end
        // harmless in that case.
        QPointer<QuotationWindow> w = h_.open<QuotationWindow>();
        QVERIFY(w);
        enter(w->boxes(), 0, QStringLiteral("0010"));
        QCOMPARE(w->label(0)->text(), QStringLiteral("ร้านวงเงินหมื่น"));
        // Typed as the PLU 8850006; the box must then hold the code S06, since that is what gets
        // stored.
        enter(w->boxes(), 1, QStringLiteral("8850006"));
        QCOMPARE(w->text(1)->text(), QStringLiteral("S06"));
        QCOMPARE(w->label(1)->text(), QStringLiteral("น้ำดื่มขวดใหญ่"));
        QCOMPARE(w->label(3)->text(), QStringLiteral("100"));
        QCOMPARE(w->text(2)->text(), QStringLiteral("100"));
        QCOMPARE(w->label(4)->text(), QStringLiteral("0"));
        // The box is not left, so the difference must follow the typing itself: 100 - 92.5 = 7.5.
        enter(w->boxes(), 2, QStringLiteral("92.5"), false);
        QCOMPARE(w->label(4)->text(), QStringLiteral("7.5"));
        key(Qt::Key_F2);
        // A first quote for this customer and product is saved without a question.
        QCOMPARE(h_.messenger.texts(), QStringList());
        QCOMPARE(h_.rows(QStringLiteral("cuscosthistory"), QStringLiteral("CusCode, productCode, Price, StdPrice, Result")),
                 QStringLiteral("0010 S06 92.50 100.00 7.50"));
        QCOMPARE(gridText(w->grid()), QStringLiteral("S06 น้ำดื่มขวดใหญ่ ขวด 92.50"));
        QVERIFY(w->text(1)->text().isEmpty());
        // After a save the product box is empty and has the focus, while the customer stays, so
        // the next product can be typed straight away.
        QCOMPARE(w->boxes()->indexOf(qobject_cast<QLineEdit*>(focused())), 1);

        // The stored quote wins over the normal price; "1,250" reads whole.
        enter(w->boxes(), 1, QStringLiteral("S06"));
        // The product's normal price is still 100; 92.5 can only come from the row saved above.
        QCOMPARE(w->text(2)->text(), QStringLiteral("92.5"));
        enter(w->boxes(), 2, QStringLiteral("1,250"), false);
        key(Qt::Key_F2);
        // No answer was queued, yet the row below changes, so an unscripted question counts as a
        // yes. The list holds this one text because the first save showed nothing.
        QCOMPARE(h_.messenger.texts(), QStringList{QStringLiteral("ต้องการปรับปรุงข้อมูลนี้หรือไม่")});
        // Still one row: the pair was updated, not added again. The difference may go negative:
        // 100 - 1250 = -1150.
        QCOMPARE(h_.rows(QStringLiteral("cuscosthistory"), QStringLiteral("Price, StdPrice, Result")),
                 QStringLiteral("1250.00 100.00 -1150.00"));

        // The customer box still holds 0010. This second quote gives the print two products to
        // show.
        enter(w->boxes(), 1, QStringLiteral("S10"));
        enter(w->boxes(), 2, QStringLiteral("140"), false);
        key(Qt::Key_F2);
        key(Qt::Key_F12);
        QCOMPARE(h_.pdfs.size(), 1);
        const QString page = pdfText(h_.pdfs.front());
        // The date is the harness clock's, not today's, and 1,250.00 shows that the changed price
        // is printed instead of the first 92.50.
        for (const QString& e : {QStringLiteral("ร้านสุขใจมินิมาร์ท"), QStringLiteral("ร้านวงเงินหมื่น"),
                                 QStringLiteral("05/03/2024"), QStringLiteral("น้ำดื่มขวดใหญ่"),
                                 QStringLiteral("1,250.00"), QStringLiteral("ข้าวสารถุง 5 กก."), QStringLiteral("140.00")})
            QVERIFY2(containsThai(page, e), qPrintable(e + QStringLiteral("\n---\n") + page));

        // Drops the earlier question, so that the next comparison sees the delete question alone.
        h_.messenger.shown.clear();
        enter(w->boxes(), 1, QStringLiteral("S06"));
        key(Qt::Key_F6);
        QCOMPARE(h_.messenger.texts(), QStringList{QStringLiteral("ต้องการลบข้อมูลนี้หรือไม่")});
        QCOMPARE(h_.rows(QStringLiteral("cuscosthistory"), QStringLiteral("productCode")), QStringLiteral("S10"));
        // One quote is left, yet 2 is expected: gridRows() gives one more than the single model
        // row gridText showed for one quote.
        QCOMPARE(w->gridRows(), 2);
        key(Qt::Key_F8);
        QVERIFY(w->text(0)->text().isEmpty());
        QVERIFY(w->label(0)->text().isEmpty());
        delete w.data();
    }

    // The quoted price reads as every number box does: the stored quote, or
    // a message naming the box with nothing stored.
    void typedQuotes_data()
    {
        // h is the price in hundredths and 10000 is the normal price of S06, 100.00. For h = 9250
        // the expected row is "92.50 7.50". The first message asks for a price, the second says
        // the value is too large to store.
        test::addTypedNumberRows([](qint64 h) { return test::decimalText(h) + QLatin1Char(' ') + test::decimalText(10000 - h); },
                                 QStringLiteral("กรุณาใส่ราคา/หน่วยที่เสนอให้ลูกค้ารายนี้"), QStringLiteral("ราคาเสนอ มีค่ามากเกินกว่าที่ระบบบันทึกได้ ยังไม่ได้บันทึกข้อมูล"));
    }
    void typedQuotes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QPointer<QuotationWindow> w = h_.open<QuotationWindow>();
        QVERIFY(w);
        enter(w->boxes(), 0, QStringLiteral("0010"));
        enter(w->boxes(), 1, QStringLiteral("S06"));
        enter(w->boxes(), 2, typed, false);
        key(Qt::Key_F2);
        QCOMPARE(h_.messenger.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // For a refused value the table must stay empty, which rows() returns as an empty string.
        QCOMPARE(h_.rows(QStringLiteral("cuscosthistory"), QStringLiteral("Price, Result")), stored);
        // A refusal puts the cursor back in the price box, ready for retyping.
        if (!message.isEmpty())
            QCOMPARE(w->boxes()->indexOf(qobject_cast<QLineEdit*>(focused())), 2);
        delete w.data();
    }

    // Refusals, and F2 pressed with a product code just typed: its look-up
    // runs first, so the normal price saved is that product's.
    void refusalsAndTypedCode()
    {
        QPointer<QuotationWindow> w = h_.open<QuotationWindow>();
        QVERIFY(w);
        // A code that belongs to no customer ends in the same message as a missing one.
        enter(w->boxes(), 0, QStringLiteral("9999"));
        key(Qt::Key_F2);
        QCOMPARE(h_.messenger.texts(), QStringList{QStringLiteral("กรุณาใส่ข้อมูลรหัสลูกค้า")});
        QCOMPARE(h_.messenger.shown.back().title, QStringLiteral("ข้อมูลไม่ครบ"));
        enter(w->boxes(), 0, QStringLiteral("0010"));
        enter(w->boxes(), 1, QStringLiteral("S06"));
        // Zero, a negative and a non-number share one message. It is cleared on each pass, so
        // every value has to raise it by itself.
        for (const QString& bad : {QStringLiteral("0"), QStringLiteral("-3"), QStringLiteral("abc")}) {
            h_.messenger.shown.clear();
            enter(w->boxes(), 2, bad, false);
            key(Qt::Key_F2);
            QCOMPARE(h_.messenger.texts(), QStringList{QStringLiteral("กรุณาใส่ราคา/หน่วยที่เสนอให้ลูกค้ารายนี้")});
        }
        QCOMPARE(h_.rows(QStringLiteral("cuscosthistory"), QStringLiteral("id")), QString());
        h_.messenger.shown.clear();
        // The code is not left with Enter, and the price box last took "abc". If F2 saved before
        // the look-up, it would meet that text; instead the row gets 150.00 for both prices and a
        // difference of 0.00.
        enter(w->boxes(), 1, QStringLiteral("S10"), false);
        key(Qt::Key_F2);
        QCOMPARE(h_.messenger.texts(), QStringList());
        QCOMPARE(h_.rows(QStringLiteral("cuscosthistory"), QStringLiteral("productCode, Price, StdPrice, Result")),
                 QStringLiteral("S10 150.00 150.00 0.00"));
        delete w.data();
    }

    // The enquiry by keys on the fixture: one customer, then every customer
    // for a code nobody has; F1 right after typing a code follows that code;
    // a date box without a date is refused; F8 clears.
    void enquiryByKeys()
    {
        // Loaded after init() has reset the shop, so the figures below come from the fixture's
        // sales on top of the basic data.
        loadEnquiryFixture(*h_.db);
        QPointer<CustomerEnquiryWindow> w = h_.open<CustomerEnquiryWindow>();
        QVERIFY(w);
        // Both date boxes start at the harness clock's day; this one is overtyped below to cover
        // the whole of March.
        QCOMPARE(w->text(1)->text(), QStringLiteral("05/03/2024"));
        enter(w->boxes(), 0, QStringLiteral("0010"));
        QCOMPARE(w->customerName()->text(), QStringLiteral("ร้านวงเงินหมื่น"));
        enter(w->boxes(), 1, QStringLiteral("01/03/2024"));
        enter(w->boxes(), 2, QStringLiteral("31/03/2024"), false);
        key(Qt::Key_F1);
        // Columns 3 to 5 are quantity, unit price and amount. The unit price of S10 is a rounded
        // average, 1,234,569.50 / 3 = 411,523.17, so multiplying it back would be 0.01 off.
        // Products whose quantity is zero are listed too.
        QCOMPARE(gridText(w->grid()),
                 QStringLiteral("C01 ถุงพลาสติก ใบ -2.00 1.00 -2.00 | N01 ค่าขนส่ง ครั้ง 0.00 0.00 0.00 | "
                                "S06 น้ำดื่มขวดใหญ่ ขวด 0.00 40.00 0.00 | "
                                "S10 ข้าวสารถุง 5 กก. ถุง 3.00 411,523.17 1,234,569.50"));
        // The total adds up the amounts, -2.00 + 1,234,569.50; the discount is taken off
        // afterwards, giving a net of 1,233,567.50.
        QCOMPARE(w->totalLabel()->text(), QStringLiteral("1,234,567.50"));
        QCOMPARE(w->discountLabel()->text(), QStringLiteral("1,000.00"));
        QCOMPARE(w->netLabel()->text(), QStringLiteral("1,233,567.50"));
        // Blue marks the heading of the column the list is ordered by: the code at first, the
        // quantity once order(1) is chosen.
        QCOMPARE(headingColour(w->grid(), 0), QColor(0, 0, 255));
        // Names on the left, figures on the right.
        const QAbstractItemModel* m = w->grid()->model();
        // Masked with &, so a vertical alignment flag in the same value does not matter.
        QVERIFY(m->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
        for (int c : {3, 4, 5})
            QVERIFY(m->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);

        // "ตามจำนวน", F1 in the customer box right after typing 0011.
        w->order(1)->click();
        enter(w->boxes(), 0, QStringLiteral("0011"), false);
        key(Qt::Key_F1);
        QCOMPARE(w->customerName()->text(), QStringLiteral("ลูกค้าไม่มีวงเงิน"));
        QCOMPARE(gridText(w->grid()), QStringLiteral("S06 น้ำดื่มขวดใหญ่ ขวด 6.00 40.00 240.00"));
        // The net may be negative: sales of 240.00 less a discount of 500.00.
        QCOMPARE(w->netLabel()->text(), QStringLiteral("-260.00"));
        QCOMPARE(headingColour(w->grid(), 3), QColor(0, 0, 255));

        // A code no customer has: every customer.
        enter(w->boxes(), 0, QStringLiteral("9999"), false);
        key(Qt::Key_F1);
        QVERIFY(w->customerName()->text().isEmpty());
        // The sums of both customers above: 1,234,567.50 + 240.00, and for the discount 1,000.00 +
        // 500.00.
        QCOMPARE(w->totalLabel()->text(), QStringLiteral("1,234,807.50"));
        QCOMPARE(w->discountLabel()->text(), QStringLiteral("1,500.00"));

        // No date: refused, the list stays.
        const QString before = gridText(w->grid());
        // Has the shape of a date but month 13, so it must be refused as a date and not merely for
        // its form.
        enter(w->boxes(), 2, QStringLiteral("31/13/2024"), false);
        key(Qt::Key_F1);
        QCOMPARE(h_.messenger.texts(), QStringList{QStringLiteral("วันที่ไม่ถูกต้อง กรุณาใส่วันที่ให้ถูกต้อง")});
        QCOMPARE(gridText(w->grid()), before);

        // Page Down: the customer pick-list, and the month view under a date box.
        h_.messenger.shown.clear();
        QLineEdit* calendarBox = nullptr;
        // Replaces the month view with a recorder. It captures a local by reference, so it must
        // not be called after this test returns.
        w->showCalendar = [&](QLineEdit* box) { calendarBox = box; };
        w->boxes()->focusBox(1);
        key(Qt::Key_PageDown);
        QCOMPARE(calendarBox, w->text(1));
        QCOMPARE(h_.state.lookupKind.toInt(), 1);
        // Queued before Page Down, because the hook takes its answer the moment the pick-list is
        // asked for.
        h_.picks << QStringLiteral("0010");
        w->boxes()->focusBox(0);
        key(Qt::Key_PageDown);
        QCOMPARE(w->text(0)->text(), QStringLiteral("0010"));
        QCOMPARE(w->customerName()->text(), QStringLiteral("ร้านวงเงินหมื่น"));

        // Clearing also undoes the bad date and the changed order: the date box returns to the
        // clock's day and order(0) is checked again.
        key(Qt::Key_F8);
        QVERIFY(w->text(0)->text().isEmpty());
        QCOMPARE(w->text(2)->text(), QStringLiteral("05/03/2024"));
        QVERIFY(w->order(0)->isChecked());
        QCOMPARE(w->gridRows(), 2);
        delete w.data();
    }
};

// Creates a QApplication, which widgets and keyboard focus need. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestQuotationWindow)
#include "tst_quotationwindow.moc"
