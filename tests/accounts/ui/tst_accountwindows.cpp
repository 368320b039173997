/*
 * Drives the voucher window, the billing-note window and the open-bill list by keys and clicks,
 * and checks boxes, grid, messages and stored rows. Windows and list share one AppState: the
 * party's code and name reach the list through scratchValue 1 and 2, and receiptBillMode tells it
 * whether a voucher or a billing note is asking. Where a window would let the user choose a bill,
 * the tests hand it a picker that loads the real list and takes a row by number. A new shop with
 * the same open documents of one customer and one vendor is set up before each test.
 */
#include "../AccountsShop.h"

#include "accounts/ui/AccountWindows.h"
#include "accounts/ui/BillingNoteWindow.h"
#include "accounts/ui/OpenBillsDialog.h"
#include "accounts/ui/VoucherWindow.h"
#include "core/Clock.h"
#include "core/ui/Twips.h"
#include "masterdata/PagedTableModel.h"
#include "support/MenuWindow.h"
#include "support/ScriptedMessenger.h"
#include "support/TypeText.h"
#include "support/TypedDateRows.h"
#include "support/ShownWindow.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

using namespace qv;
using qv::test::AccountsShop;
using qv::test::ScriptedMessenger;

namespace {

// The date box of a new document starts with this day. It is two days after the due date of S01,
// so that bill counts as overdue.
const QDateTime kNow(QDate(2024, 2, 4), QTime(9, 0));

QString cellText(const QTableView* g, int row, int column)
{
    // Reads the text as displayed. Going through the model lets the same helpers serve the
    // window's table widget and the list's table view.
    return g->model()->index(row, column).data().toString();
}

QStringList gridRows(const QTableView* g)
{
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            cells << cellText(g, r, c);
        out << cells.join('|');
    }
    return out;
}

// An empty type matches any row with the number. Column 4 is the kind of document in the open-bill
// list, but the sign in a window's grid, so a type makes sense for the list alone. Gives -1 when
// nothing matches.
int rowOf(const QTableView* g, const QString& number, const QString& type = QString())
{
    for (int r = 0; r < g->model()->rowCount(); ++r)
        if (cellText(g, r, 0) == number && (type.isEmpty() || cellText(g, r, 4) == type))
            return r;
    return -1;
}

// The amount column has its designed width less at most what the grid's
// frame takes, and the columns fit the grid.
void checkAmountColumn(QTableView* grid, int widthTwips)
{
    // The designed width is in twips and the column's in pixels, so it is converted first. A
    // failed check here leaves this helper, not the test that called it, though the test still
    // counts as failed.
    QVERIFY(grid->columnWidth(2) <= twips(widthTwips));
    QVERIFY(twips(widthTwips) - grid->columnWidth(2) <= 2 * grid->frameWidth());
    // The length of the header is the sum of the column widths. It has to fit between the frame's
    // two sides, or the columns would need scrolling sideways.
    QVERIFY(grid->horizontalHeader()->length() <= grid->width() - 2 * grid->frameWidth());
}

} // namespace

// The vouchers, the billing note and the open-bill lists, offscreen.
class TestAccountWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountsShop> shop_;
    // Windows and lists are built on this one object, so what a window leaves in it is what the
    // next list reads. It is replaced with the shop's fresh state before each test.
    AppState state_;
    ScriptedMessenger messenger_;
    FixedClock clock_{kNow};

    template <typename W>
    bool show(W& w)
    {
        // A window that fails to load is not shown, and the false result stops the test at its
        // QVERIFY.
        return w.load() && test::showActive(&w);
    }

    // The window's open-bill list, filled for real and picked from by number.
    std::function<std::optional<PickedBill>()> pickByNumber(BillRowWindow& w, OpenBillsDialog::Party party,
                                                            QString* number, QString* type)
    {
        // The picker keeps the pointers, not the values, so a test can change number and type
        // between two clicks. Both strings and the window must outlive the picker.
        return [this, &w, party, number, type]() -> std::optional<PickedBill> {
            // The list takes its party from here, the code in 1 and the name in 2, so they are set
            // before it loads.
            state_.scratchValue[1] = w.box(2)->text();
            state_.scratchValue[2] = w.nameLabel()->text();
            OpenBillsDialog list(state_, messenger_, party, &w, clock_);
            if (!list.load())
                return std::nullopt;
            // With an empty number the first row is taken, for tests that need some bill but do
            // not care which.
            list.pick(number->isEmpty() ? 0 : rowOf(list.grid(), *number, *type));
            return list.picked();
        };
    }

    void typeCode(BillRowWindow& w, const QString& code)
    {
        // Real keys and a Return, because the code is looked up when the box is left. A caller can
        // count on the name being filled in afterwards.
        w.box(2)->setFocus();
        w.box(2)->clear();
        QTest::keyClicks(w.box(2), code);
        QTest::keyClick(w.box(2), Qt::Key_Return);
    }

private slots:
    void init()
    {
        shop_ = std::make_unique<AccountsShop>();
        AccountsShop& s = *shop_;
        // S01 has two lines, 1000.00 and 500.50, which the list and the grids show as one document
        // of 1500.50. Both lines have to be marked when it is settled.
        s.line("sales", "S01", "C001", "1000.00", -1, "-", "03/01/2024", "02/02/2024");
        s.line("sales", "S01", "C001", "500.50", -1, "-", "03/01/2024", "02/02/2024");
        s.line("salesreturn", "R01", "C001", "250.00");
        // A null stands here where the other documents have "-", and the payment test needs the
        // bill to be offered as open all the same.
        s.line("purchase", "INV1", "V001", "700.00", -1, QVariant());
        s.line("purchaseback", "RB1", "V001", "100.00");
        state_ = s.state();
        messenger_.shown.clear();
        messenger_.answers.clear();
    }
    void cleanup() { shop_.reset(); }

    // Each window opens from its menu item for an administrator, as the
    // program registers it, with the main window disabled behind it, and Esc
    // gives the main window back.
    void fromTheMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("receiptMode");
        // Each kind of document counts for itself, so the three windows open with three different
        // next numbers. The two voucher windows turn receipt mode on and the billing note leaves
        // it off.
        QTest::newRow("receipt") << "custompaid_section" << "FrmCustomerPaid" << "P10000005" << true;
        QTest::newRow("payment") << "venderpaid_section" << "FrmVenderPaid" << "P10000011" << true;
        QTest::newRow("billing note") << "debit_note_section" << "FrmDebitNote" << "P10000021" << false;
    }
    void fromTheMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, number);
        QFETCH(bool, receiptMode);
        // P1 is tied to a machine and the terminal code is cleared below, so the main window has
        // to find the code itself while loading. The check after show() reads it back as P1.
        shop_->db().exec("UPDATE digitset SET ClientMac = 'DEMO-MACHINE-01' WHERE ClientPos = 'P1'");
        state_.isAdmin = true;
        state_.terminalCode.clear();
        WindowRegistry registry;
        addAccountWindows(registry); // as the program registers them
        test::MenuWindow menu(state_, messenger_, std::move(registry));
        MainWindow& main = *menu.main;
        QVERIFY(main.load());
        main.show();
        QCOMPARE(menu.state.terminalCode, QStringLiteral("P1"));
        QVERIFY(main.itemAction(item)->isEnabled());
        main.itemAction(item)->trigger();
        // Triggering the item returns with the window open, so the test can go on driving it. A
        // null here means that nothing opened, or a window of another kind.
        auto* w = qobject_cast<BillRowWindow*>(main.workingWindow());
        QVERIFY(w);
        QCOMPARE(w->objectName(), form);
        QVERIFY(!main.isEnabled());
        QCOMPARE(w->box(1)->text(), number);
        QCOMPARE(menu.state.receiptBillMode, receiptMode);
        w->activateWindow();
        // Key handling depends on the active window, so Esc is sent only after the window has
        // become active.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w->box(0), Qt::Key_Escape);
        // Carries out a pending deleteLater() at once, which would otherwise wait for the event
        // loop. The window pointer must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(main.isEnabled());
        QVERIFY(main.workingWindow() == nullptr);
        // Closing has to switch the mode off again, or a list opened later would still take itself
        // to be asked by a voucher.
        QVERIFY(!menu.state.receiptBillMode);
        QVERIFY2(messenger_.shown.isEmpty(), qPrintable(messenger_.texts().join('\n')));
    }

    // The receipt's main road: customer, a bill and a credit note from the
    // list, the grid and total, a removal and a new voucher.
    void receiptRoad()
    {
        VoucherWindow w(state_, messenger_, receiptSide(), clock_);
        // Read by the picker at each click, so setting them anew is enough to choose the next
        // document.
        QString number, type;
        w.billPicker = pickByNumber(w, OpenBillsDialog::Party::Customers, &number, &type);
        QVERIFY(show(w));
        QCOMPARE(w.objectName(), QStringLiteral("FrmCustomerPaid"));
        QCOMPARE(w.box(0)->text(), QStringLiteral("04/02/2024"));
        QCOMPARE(w.box(1)->text(), QStringLiteral("P10000005"));
        // Loading the voucher window sets the mode. The billing-note test checks that its window
        // leaves it off.
        QVERIFY(state_.receiptBillMode);
        QVERIFY(w.cashOption()->isChecked());
        typeCode(w, "C001");
        QCOMPARE(w.nameLabel()->text(), QStringLiteral("ร้านสมใจ"));

        number = "S01";
        type = "บิลเงินเชื่อ";
        w.showBillsButton()->click();
        QCOMPARE(w.box(3)->text(), QStringLiteral("S01"));
        // The box holds the plain figure, while the total label below has separators and two
        // decimals.
        QCOMPARE(w.box(5)->text(), QStringLiteral("1500.5"));
        QCOMPARE(w.signLabel()->text(), QStringLiteral("+"));
        QTest::keyClick(w.box(3), Qt::Key_F2);
        QVERIFY2(messenger_.shown.isEmpty(), qPrintable(messenger_.texts().join('\n')));
        QCOMPARE(gridRows(w.grid()), QStringList{"S01|03/01/2024|1500.5|02/02/2024|+"});
        QCOMPARE(w.grid()->item(0, 0)->foreground().color(), QColor(0, 0, 255));
        QCOMPARE(w.totalLabel()->text(), QStringLiteral("1,500.50"));
        QVERIFY(w.box(3)->text().isEmpty());
        // From the first saved row on, the head is locked, so later rows cannot end up under
        // another number or customer.
        QVERIFY(w.headerLocked());
        QVERIFY(!w.headFrame()->isEnabled());
        QVERIFY(w.box(3)->hasFocus());
        // Settling marks each line of the bill with the voucher's number, and S01 has two lines.
        QCOMPARE(shop_->marks("sales", "S01"), QStringList(2, "1/P10000005"));
        // The number was a mere proposal until now. The save moves the counter, which holds the
        // last number used.
        QCOMPARE(shop_->counter("ReceiveDocNo"), QStringLiteral("0000005"));
        QCOMPARE(shop_->db().scalar("SELECT CashRegister FROM paidcustomer").toString(), QStringLiteral("Y"));

        number = "R01";
        type = "ใบลดหนี้";
        w.showBillsButton()->click();
        QCOMPARE(w.signLabel()->text(), QStringLiteral("-"));
        // The command line's entry does the same as F2 did for the bill, so both ways of saving
        // are covered.
        w.commandLine(1)->click();
        QCOMPARE(w.grid()->rowCount(), 2);
        QCOMPARE(w.grid()->item(1, 0)->foreground().color(), QColor(255, 0, 0));
        // The credit note is taken off: 1500.50 - 250.00 = 1250.50.
        QCOMPARE(w.totalLabel()->text(), QStringLiteral("1,250.50"));

        // Double-click the bill's grid row, then F6 takes it off.
        emit w.grid()->cellDoubleClicked(0, 0);
        QCOMPARE(w.box(3)->text(), QStringLiteral("S01"));
        QTest::keyClick(w.box(3), Qt::Key_F6);
        // No answer was scripted, and the removal goes ahead after the question, as the grid below
        // shows.
        QCOMPARE(messenger_.shown.last().text, QStringLiteral("คุณแน่ใจที่จะลบข้อมูลนี้"));
        QCOMPARE(gridRows(w.grid()), QStringList{"R01|05/01/2024|250|-|-"});
        // With the bill gone the credit note stands alone, so the total turns negative.
        QCOMPARE(w.totalLabel()->text(), QStringLiteral("-250.00"));
        // Both lines are open again, so another voucher can settle the bill.
        QCOMPARE(shop_->marks("sales", "S01"), QStringList(2, "-/-"));

        QTest::keyClick(w.box(3), Qt::Key_F8);
        // P10000005 still has the credit note and stays used, so the new voucher takes the next
        // number and the head is free to edit.
        QCOMPARE(w.box(1)->text(), QStringLiteral("P10000006"));
        QVERIFY(w.box(2)->text().isEmpty());
        QVERIFY(w.headFrame()->isEnabled());
        QVERIFY(w.box(0)->hasFocus());

        // Leaving the number box loads the saved voucher again.
        w.box(1)->setFocus();
        w.box(1)->setText("P10000005");
        // Setting the text alone loads nothing; Return leaves the box and so brings the voucher
        // back. The focus then goes straight to the bill box, since the party is already known.
        QTest::keyClick(w.box(1), Qt::Key_Return);
        QCOMPARE(w.box(2)->text(), QStringLiteral("C001"));
        QCOMPARE(w.nameLabel()->text(), QStringLiteral("ร้านสมใจ"));
        QCOMPARE(w.grid()->rowCount(), 1);
        QVERIFY(w.box(3)->hasFocus());
        w.closeForm();
        QVERIFY(!state_.receiptBillMode);
    }

    // A customer code typed and not yet left is looked up before the list
    // opens: the list is that customer's.
    void showBillsAfterTypingACode()
    {
        VoucherWindow w(state_, messenger_, receiptSide(), clock_);
        QString number = "S01", type = "บิลเงินเชื่อ";
        const auto pick = pickByNumber(w, OpenBillsDialog::Party::Customers, &number, &type);
        QString listedName;
        w.billPicker = [&] {
            // Takes down the name at the moment the list is about to open. Reading it after the
            // click could not tell whether the lookup came before the list or after it.
            listedName = w.nameLabel()->text();
            return pick();
        };
        QVERIFY(show(w));
        w.box(2)->setFocus();
        // No Return follows, and click() does not move the focus, so the lookup has to be started
        // by the button's own action.
        QTest::keyClicks(w.box(2), "C001");
        w.showBillsButton()->click();
        QCOMPARE(listedName, QStringLiteral("ร้านสมใจ"));
        QCOMPARE(w.box(3)->text(), QStringLiteral("S01"));
        QVERIFY(messenger_.shown.isEmpty());
    }

    // What a save refuses, with its message and focus.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        // The last column is the box that must have the focus after the refusal. The fields in
        // front of the refused one are good in each row, so the message belongs to that field.
        QTest::newRow("empty date") << "" << "P10000005" << "C001" << true << "กรุณาใส่วันที่" << 0;
        QTest::newRow("no number") << "04/02/2024" << "" << "C001" << true << "กรุณาใส่หมายเลขใบสำคัญรับ" << 1;
        QTest::newRow("unknown customer") << "04/02/2024" << "P10000005" << "C999" << false << "กรุณาใส่รหัสลูกค้า" << 2;
        QTest::newRow("no bill") << "04/02/2024" << "P10000005" << "C001" << false << "กรุณาใส่หมายเลขบิลที่รับชำระ" << 3;
    }
    void saveRefusals()
    {
        QFETCH(QString, date);
        QFETCH(QString, number);
        QFETCH(QString, customer);
        QFETCH(bool, pick);
        QFETCH(QString, message);
        QFETCH(int, focus);
        VoucherWindow w(state_, messenger_, receiptSide(), clock_);
        // Left empty, so the picker takes the first open document.
        QString n, t;
        w.billPicker = pickByNumber(w, OpenBillsDialog::Party::Customers, &n, &t);
        QVERIFY(show(w));
        typeCode(w, customer);
        if (pick)
            w.showBills();
        // Date and number are put in last and from code, so the values reach the save without
        // having been typed.
        w.box(0)->setText(date);
        w.box(1)->setText(number);
        // F2 is sent from box 4, which is none of the boxes expected to have the focus afterwards,
        // so the focus check proves that the refusal moved it.
        w.box(4)->setFocus();
        QTest::keyClick(w.box(4), Qt::Key_F2);
        QCOMPARE(messenger_.texts(), QStringList{message});
        QCOMPARE(messenger_.shown[0].title, QStringLiteral("ข้อมูลไม่ครบ"));
        QVERIFY(w.box(focus)->hasFocus());
        // A refusal must come before anything is written.
        QCOMPARE(shop_->count("SELECT COUNT(*) FROM paidcustomer"), 0);
    }

    // A date box of a voucher or billing note by keys, with a bill in the
    // bill row: a text that is no date is refused when the focus leaves the
    // box (with `leaveKey`) and again by F2; what is stored, else nothing.
    QString typeDateAndSave(BillRowWindow& w, int box, const QString& typed, int leaveKey, const char* storedSql)
    {
        QString number = "S01", type = "บิลเงินเชื่อ";
        w.billPicker = pickByNumber(w, OpenBillsDialog::Party::Customers, &number, &type);
        // No stored date reads like this, so the caller's comparison fails and shows the reason.
        if (!show(w))
            return "not shown";
        typeCode(w, "C001");
        w.showBills();
        // Box 10 is the cheque date and belongs to payment by cheque, so that option is chosen
        // first. The cast holds because box 10 is asked for with a voucher window alone.
        if (box == 10)
            static_cast<VoucherWindow&>(w).chequeOption()->click();
        QLineEdit* b = w.box(box);
        b->setFocus();
        b->selectAll();
        // Typing an empty text would press no key, so the selected content is deleted instead.
        typed.isEmpty() ? QTest::keyClick(b, Qt::Key_Delete) : test::typeText(b, typed);
        QTest::keyClick(b, Qt::Key(leaveKey));
        // Sent to whichever box has the focus, because a refused date keeps it while a good one
        // lets it go on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        // With no row stored the query has no value and this gives an empty string, which the
        // callers take as "nothing saved".
        return shop_->db().scalar(storedSql).toString();
    }
    void receiptDates_data()
    {
        // The shared rows bring the typed text, the stored text and the messages. The function
        // passes a date through unchanged, so it is expected in the table as it stands.
        test::addTypedDateRows("วันที่", [](const QString& date) { return date; }, QString(), "กรุณาใส่วันที่");
    }
    void receiptDates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        VoucherWindow w(state_, messenger_, receiptSide(), clock_);
        QCOMPARE(typeDateAndSave(w, 0, typed, Qt::Key_Return, "SELECT TDate FROM paidcustomer"), stored);
        QCOMPARE(messenger_.texts(), messages);
        // After a refused date the user must be back in the box to correct it.
        if (stored.isEmpty())
            QVERIFY(w.box(0)->hasFocus());
    }
    void chequeDates_data()
    {
        test::addTypedDateRows("วันที่ในเช็ค", [](const QString& date) { return date; }, "-");
    }
    void chequeDates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        VoucherWindow w(state_, messenger_, receiptSide(), clock_);
        // The cheque date is the last box: Up leaves it.
        QCOMPARE(typeDateAndSave(w, 10, typed, Qt::Key_Up, "SELECT ChqDate FROM paidcustomer"), stored);
        QCOMPARE(messenger_.texts(), messages);
        if (stored.isEmpty())
            QVERIFY(w.box(10)->hasFocus());
    }
    void billingNoteDates_data()
    {
        test::addTypedDateRows("วันที่", [](const QString& date) { return date; }, QString(), "กรุณาใส่วันที่");
    }
    void billingNoteDates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        BillingNoteWindow w(state_, messenger_, clock_);
        // The same steps as for a receipt, but the date is read from the billing note's own table,
        // so both windows are held to one set of date rows.
        QCOMPARE(typeDateAndSave(w, 0, typed, Qt::Key_Return, "SELECT TDate FROM debitnote"), stored);
        QCOMPARE(messenger_.texts(), messages);
        if (stored.isEmpty())
            QVERIFY(w.box(0)->hasFocus());
    }

    // A voucher stamped by the cash-collection station: shown, and F2 and F6
    // refused; a loaded voucher of neither manner refuses F2 too.
    void stampedAndMannerless()
    {
        // Both rows are written straight into the table. This one has a RegDate; the next has both
        // payment flags at 0, and the two cases below rest on that.
        shop_->db().exec("INSERT INTO paidcustomer (DocNo, customerCode, BillNumber, BillAmount, CashFlg, CashRegister, RegDate)"
                         " VALUES ('P10000003', 'C001', 'OLD', 10, -1, 'Y', '01/02/2024')");
        shop_->db().exec("INSERT INTO paidcustomer (TDate, DocNo, customerCode, BillNumber, BillAmount, CashFlg, ChqFlg)"
                         " VALUES ('01/02/2024', 'P10000002', 'C001', 'OLD2', 10, 0, 0)");
        VoucherWindow w(state_, messenger_, receiptSide(), clock_);
        QVERIFY(show(w));
        w.box(1)->setFocus();
        w.box(1)->setText("P10000003");
        QTest::keyClick(w.box(1), Qt::Key_Return);
        QVERIFY(!w.stampPicture()->isHidden());
        // Both keys are pressed before the messages are read. The exact list of two also shows
        // that F6 did not go on to ask whether to delete.
        QTest::keyClick(w.box(3), Qt::Key_F2);
        QTest::keyClick(w.box(3), Qt::Key_F6);
        QCOMPARE(messenger_.texts(), (QStringList{"เอกสารนี้ได้รับเงินผ่านจุดเก็บเงินแล้ว ไม่สามารถเพิ่มเติมข้อมูลได้",
                                                  "เอกสารนี้ได้รับเงินผ่านจุดเก็บเงินแล้ว ไม่สามารถลบข้อมูลได้"}));
        QCOMPARE(messenger_.shown[0].title, QStringLiteral("Transaction Close"));
        // The stamp belongs to the loaded voucher, so a new one must not keep showing it.
        QTest::keyClick(w.box(3), Qt::Key_F8);
        QVERIFY(w.stampPicture()->isHidden());

        messenger_.shown.clear();
        w.box(1)->setFocus();
        w.box(1)->setText("P10000002");
        QTest::keyClick(w.box(1), Qt::Key_Return);
        // A new voucher starts with cash chosen, but a loaded one shows what was stored, here
        // neither kind.
        QVERIFY(!w.cashOption()->isChecked() && !w.chequeOption()->isChecked());
        // A bill number is filled in, so that the missing payment kind is what the save refuses
        // and not an empty bill row.
        w.box(3)->setText("S01");
        QTest::keyClick(w.box(3), Qt::Key_F2);
        QCOMPARE(messenger_.texts(), QStringList{"กรุณาเลือกรับชำระ เงินสด หรือ เช็ค"});
        QCOMPARE(messenger_.shown[0].title, QStringLiteral("เลือกประเภท"));
    }

    // The payment voucher: a vendor credit note is red, a bill keeps the
    // normal colour; F6 with an empty bill row asks nothing.
    void payment()
    {
        VoucherWindow w(state_, messenger_, paymentSide(), clock_);
        QString number, type;
        w.billPicker = pickByNumber(w, OpenBillsDialog::Party::Vendors, &number, &type);
        QVERIFY(show(w));
        QCOMPARE(w.objectName(), QStringLiteral("FrmVenderPaid"));
        QCOMPARE(w.box(1)->text(), QStringLiteral("P10000011"));
        QCOMPARE(w.printButton()->text(), QStringLiteral("พิมพ์ใบสำคัญจ่าย"));
        // Page Down in the vendor box: the vendors' pick-list.
        int asked = 0;
        // Stands in for the pick-list and takes down which one was asked for. The vendor box asks
        // for kind 3.
        w.picker = [&](int kind) -> std::optional<QString> {
            asked = kind;
            return QStringLiteral("V001");
        };
        w.box(2)->setFocus();
        QTest::keyClick(w.box(2), Qt::Key_PageDown);
        QCOMPARE(asked, 3);
        QCOMPARE(w.box(2)->text(), QStringLiteral("V001"));
        // The picked code is looked up at once, without leaving the box, and the focus stays
        // there.
        QCOMPARE(w.nameLabel()->text(), QStringLiteral("บริษัท ค้าส่ง จำกัด"));
        QVERIFY(w.box(2)->hasFocus());
        // The bill row is still empty, so there is nothing to remove and no question may appear.
        QTest::keyClick(w.box(3), Qt::Key_F6);
        QVERIFY(messenger_.shown.isEmpty());
        number = "INV1";
        type = "บิลเงินเชื่อ";
        w.showBills();
        w.chequeOption()->click();
        // Choosing the cheque leads straight to the bank's name, the first thing then needed.
        QVERIFY(w.box(7)->hasFocus());
        w.box(7)->setText("กสิกรไทย");
        // F2 saves from the bank box too, not just from the bill row.
        QTest::keyClick(w.box(7), Qt::Key_F2);
        number = "RB1";
        type = "ใบลดหนี้";
        w.showBills();
        // The bank is not typed again for the second document. The check at the end finds the name
        // on both rows, so the box must keep it between saves.
        QTest::keyClick(w.box(3), Qt::Key_F2);
        QVERIFY2(messenger_.shown.isEmpty(), qPrintable(messenger_.texts().join('\n')));
        QCOMPARE(gridRows(w.grid()), (QStringList{"INV1|05/01/2024|700|04/02/2024|+", "RB1|05/01/2024|100|-|-"}));
        QCOMPARE(w.grid()->item(1, 2)->foreground().color(), QColor(255, 0, 0));
        // No brush means no colour was set and the grid's own is used, unlike on the receipt,
        // where a bill is blue.
        QVERIFY(w.grid()->item(0, 2)->foreground().style() == Qt::NoBrush);
        // 700.00 - 100.00, the credit note taken off the bill.
        QCOMPARE(w.totalLabel()->text(), QStringLiteral("600.00"));
        QCOMPARE(shop_->marks("purchase", "INV1"), QStringList{"1/P10000011"});
        QCOMPARE(shop_->marks("purchaseback", "RB1"), QStringList{"1/P10000011"});
        QCOMPARE(shop_->db().scalar("SELECT GROUP_CONCAT(BankName) FROM paidvender").toString(),
                 QStringLiteral("กสิกรไทย,กสิกรไทย"));
    }

    // The billing note: a save, the count and total, the list no longer
    // offering the bill, F8 twice, the search box.
    void billingNote()
    {
        BillingNoteWindow w(state_, messenger_, clock_);
        QString number, type;
        w.billPicker = pickByNumber(w, OpenBillsDialog::Party::Customers, &number, &type);
        QVERIFY(show(w));
        // This is what makes the list go by the billing notes and not by the settlements.
        QVERIFY(!state_.receiptBillMode);
        QCOMPARE(w.box(1)->text(), QStringLiteral("P10000021"));
        typeCode(w, "C001");
        w.box(3)->setFocus();
        // The customer is filled in but no bill is, so the save is refused for the bill alone.
        QTest::keyClick(w.box(3), Qt::Key_F2);
        QCOMPARE(messenger_.texts(), QStringList{"กรุณาใส่หมายเลขบิลที่วางบิล"});
        QCOMPARE(messenger_.shown[0].title, QStringLiteral("ข้อมูลไม่ครบถ้วน"));
        messenger_.shown.clear();
        number = "S01";
        type = "บิลเงินเชื่อ";
        w.showBills();
        QTest::keyClick(w.box(3), Qt::Key_F2);
        QVERIFY2(messenger_.shown.isEmpty(), qPrintable(messenger_.texts().join('\n')));
        QCOMPARE(w.countLabel()->text(), QStringLiteral("1"));
        QCOMPARE(w.totalLabel()->text(), QStringLiteral("1,500.50"));
        // Both lines of S01 must have the note's number. DISTINCT folds them into one value, and a
        // second, different code would show up after a comma.
        QCOMPARE(shop_->db().scalar("SELECT GROUP_CONCAT(DISTINCT DebitNoteCode) FROM sales").toString(),
                 QStringLiteral("P10000021"));
        // In billing-note mode the list offers only the return now.
        state_.scratchValue[1] = "C001";
        {
            // The list lives in a block of its own, so it is gone before the window gets its next
            // keys.
            OpenBillsDialog list(state_, messenger_, OpenBillsDialog::Party::Customers, &w, clock_);
            QVERIFY(list.load());
            QCOMPARE(gridRows(list.grid()), QStringList{"R01|05/01/2024|250.00|-|ใบลดหนี้"});
        }

        // Puts the saved bill back into the bill row, which gives the first F8 something to clear.
        emit w.grid()->cellDoubleClicked(0, 0);
        QCOMPARE(w.box(3)->text(), QStringLiteral("S01"));
        QTest::keyClick(w.box(3), Qt::Key_F8); // first F8: the bill row only
        QVERIFY(w.box(3)->text().isEmpty());
        QCOMPARE(w.box(1)->text(), QStringLiteral("P10000021"));
        QTest::keyClick(w.box(3), Qt::Key_F8); // second: a new note
        // P10000021 is used by now, so the new note takes the next number.
        QCOMPARE(w.box(1)->text(), QStringLiteral("P10000022"));
        QVERIFY(w.headFrame()->isEnabled());

        // The search box holds a whole bill number, beside the grid rather than over it.
        QVERIFY(w.box(7)->width() >= w.box(7)->fontMetrics().horizontalAdvance(QStringLiteral("P010000001")));
        QVERIFY(w.searchButton()->mapTo(&w, QPoint(0, 0)).x() > w.grid()->geometry().right());
        // A bill number finds the note that lists it. The search then fills in number and customer
        // and empties its own box.
        w.box(7)->setText("S01");
        w.searchButton()->click();
        QCOMPARE(w.box(1)->text(), QStringLiteral("P10000021"));
        QCOMPARE(w.box(2)->text(), QStringLiteral("C001"));
        QVERIFY(w.box(7)->text().isEmpty());
        QCOMPARE(w.grid()->rowCount(), 1);
    }

    // The amount column makes room for the scroll bar once the list holds
    // more than 24 documents, or the voucher grid more than 15.
    void amountColumnNarrows_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<int>("documents");
        QTest::addColumn<int>("width"); // twips
        // The pairs stand on both sides of each limit. The list's column is 14700 / 4 = 3675 twips
        // with 24 documents and 3375 with 25; the voucher's is 2750 with 15 and 2450 with 16.
        QTest::newRow("list of 24") << true << 24 << 14700 / 4;
        QTest::newRow("list of 25") << true << 25 << 14700 / 4 - 300;
        QTest::newRow("voucher of 15") << false << 15 << 11000 / 4;
        QTest::newRow("voucher of 16") << false << 16 << 11000 / 4 - 300;
    }
    void amountColumnNarrows()
    {
        QFETCH(bool, list);
        QFETCH(int, documents);
        QFETCH(int, width);
        VoucherStore store(shop_->db(), receiptSide(), QStringLiteral("P1"));
        for (int i = 0; i < documents; ++i) {
            // Padded to two digits, N00 to N24, so the numbers have one length and sort in the
            // order they were made.
            const QString bill = QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'));
            shop_->line("sales", bill, "C002", "10.00");
            if (!list)
                QCOMPARE(store.save(qv::test::voucherEntry("P10000005", "C002", bill, "+", true, i > 0)).result,
                         VoucherSave::Result::Saved);
        }
        if (list) {
            state_.scratchValue[1] = "C002";
            state_.scratchValue[2] = "ร้านมีสุข";
            // No voucher window is open to set the mode, so it is set here before the list loads.
            state_.receiptBillMode = true;
            OpenBillsDialog bills(state_, messenger_, OpenBillsDialog::Party::Customers, nullptr, clock_);
            QVERIFY(bills.load());
            QCOMPARE(bills.gridModel()->rowCount(), documents);
            checkAmountColumn(bills.grid(), width);
            return;
        }
        VoucherWindow w(state_, messenger_, receiptSide(), clock_);
        QVERIFY(show(w));
        w.box(1)->setFocus();
        w.box(1)->setText("P10000005");
        // The voucher is loaded as a whole, so the width has to be right after a load and not just
        // after rows added one at a time.
        QTest::keyClick(w.box(1), Qt::Key_Return);
        QCOMPARE(w.grid()->rowCount(), documents);
        checkAmountColumn(w.grid(), width);
        // Each bill is 10.00, or 1000 satang, so 15 of them come to 150.00.
        QCOMPARE(w.totalLabel()->text(), Money::fromSatang(1000 * documents).toText());
    }

    // The open-bill list itself: title, overdue cell, the empty row, Esc.
    void openBillList()
    {
        state_.scratchValue[1] = "C001";
        state_.scratchValue[2] = "ร้านสมใจ";
        state_.receiptBillMode = true;
        OpenBillsDialog list(state_, messenger_, OpenBillsDialog::Party::Customers, nullptr, clock_);
        QVERIFY(list.load());
        QCOMPARE(list.titleLabel()->text(), QStringLiteral("ข้อมูลบิลค้างชำระทั้งหมด (C001 ร้านสมใจ)"));
        // The two lines of S01 stand as one row of 1,500.50. A credit note has no due date and
        // shows "-".
        QCOMPARE(gridRows(list.grid()), (QStringList{"S01|03/01/2024|1,500.50|02/02/2024|บิลเงินเชื่อ",
                                                     "R01|05/01/2024|250.00|-|ใบลดหนี้"}));
        // Asks the model by role, so colours, fonts and alignment can be checked without drawing
        // the list.
        const auto cell = [&](int row, int column, int role) { return list.gridModel()->index(row, column).data(role); };
        QCOMPARE(cell(0, 3, Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0)); // due 02/02, today 04/02
        QCOMPARE(cell(0, 3, Qt::FontRole).value<QFont>().pointSize(), 13);
        // The amount has no colour of its own, so being overdue marks the due date and not the
        // whole row.
        QVERIFY(!cell(0, 2, Qt::ForegroundRole).isValid());
        QVERIFY(cell(0, 2, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
        // The credit note in red.
        QCOMPARE(cell(1, 0, Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));

        // C002 has no open documents in this shop.
        state_.scratchValue[1] = "C002";
        OpenBillsDialog empty(state_, messenger_, OpenBillsDialog::Party::Customers, nullptr, clock_);
        QVERIFY(empty.load());
        // An empty list still has one row, which stands for "nothing open".
        QCOMPARE(empty.gridModel()->rowCount(), 1);
        empty.show();
        QVERIFY(QTest::qWaitForWindowExposed(&empty));
        QTest::keyClick(empty.grid(), Qt::Key_Escape);
        QVERIFY(!empty.isVisible());
        // Esc closes the list without a choice, and the picker must then hand the window nothing.
        QVERIFY(!empty.picked());
        // Choosing the empty row does give a result, with amount 0 and the sign "-", so a window
        // must be ready to receive it.
        empty.pick(0);
        QCOMPARE(empty.picked()->amount, QStringLiteral("0"));
        QCOMPARE(empty.picked()->sign, QStringLiteral("-"));
    }
};

QTEST_MAIN(TestAccountWindows)
#include "tst_accountwindows.moc"
