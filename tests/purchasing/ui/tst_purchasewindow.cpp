/*
 * Works a PurchaseWindow with simulated keys and clicks, then compares its boxes, grid, focus and
 * messages with the rows found in the database. The shop, the connection, the program state and
 * the scripted messenger live as long as the test class; init() resets the data and the recorded
 * messages, and each test opens a window of its own. Most tests fill the boxes through typeLine(),
 * choose cash or credit and save with F2. Focus is checked throughout, because it decides where a
 * clerk's next key goes, so the window has to be active before keys are sent.
 */
#include "WindowShop.h"

#include "core/ui/MainWindow.h"
#include "core/ui/Twips.h"
#include "purchasing/ui/PurchasingWindows.h"
#include "support/OtherWindow.h"
#include "support/ScriptedMessenger.h"
#include "support/TypedDateRows.h"
#include "support/TypedNumberRows.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace qv;
using qv::test::PurchasingShop;
using qv::test::cell;
using qv::test::enterBox;
using qv::test::typeBox;

namespace {

// Windows made by open() take today from here, which is why tests that type no document date still
// expect 05/03/2024 in the stored row.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

} // namespace

// The purchase window offscreen, from its menu item to the database.
class TestPurchaseWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<PurchasingShop> shop_;
    std::unique_ptr<Db> db_;
    AppState state_;
    // Records each message shown instead of opening a dialog that would block the test. With no
    // answer queued, questions count as confirmed: the change and the deletion in
    // fromTheMenuToTheDatabase() go through that way.
    test::ScriptedMessenger messenger_;
    FixedClock clock_{kNow};

    std::unique_ptr<PurchaseWindow> open() { return test::openWindow<PurchaseWindow>(state_, messenger_, clock_); }

    // Header and product line typed as a user does; the focus ends in the quantity box.
    static void typeLine(PurchaseWindow& w, const QString& number, const QString& vendor, const QString& product,
                         const QString& price, const QString& qty)
    {
        // Once the header is locked, number and vendor belong to the open document and are
        // skipped; callers then pass empty strings for them.
        if (!w.headerLocked()) {
            enterBox(w.box(VendorDocumentWindow::NumberBox), number);
            enterBox(w.box(VendorDocumentWindow::VendorBox), vendor);
        }
        // Enter looks the product up and may fill in a price or a stored line, so price and
        // quantity have to be typed after it.
        enterBox(w.box(VendorDocumentWindow::ProductBox), product);
        enterBox(w.box(VendorDocumentWindow::PriceBox), price);
        // Typed without Enter, so the caller decides which key leaves the box: F2, Enter or Down.
        typeBox(w.box(VendorDocumentWindow::QtyBox), qty);
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<PurchasingShop>();
        db_ = shop_->open();
        state_ = test::windowState(shop_->database());
    }

    void init()
    {
        PurchasingShop::clear(*db_);
        // T01 starts with 20 pieces at a cost of 10 and has 8850001 as a second code. The stock
        // and cost figures expected below build on these numbers.
        PurchasingShop::product(*db_, "T01", "10", "20", "20", 0, 0, "8850001");
        PurchasingShop::product(*db_, "T02", "5", "0", "0");
        // Leaves one price for vendor 0001 and T01, so the window proposes 12.5 whatever earlier
        // tests stored.
        db_->exec(QStringLiteral("DELETE FROM vndcosthistory"));
        db_->exec(QStringLiteral("INSERT INTO vndcosthistory (venderCode, productCode, Price) VALUES ('0001', 'T01', 12.5)"));
        // The messenger is shared by the tests, and they compare its whole list, so leftovers
        // would fail the next one.
        messenger_.shown.clear();
        messenger_.answers.clear();
    }

    void fromTheMenuToTheDatabase()
    {
        // The factory hands over state and messenger but no clock, so this window does not run on
        // kNow; the date box is compared with the real current date below.
        test::MenuWindow menu(state_, messenger_, QStringLiteral("purchase_press"),
                              [](const WindowContext& c) { return createPurchaseWindow(c.state, c.messenger); });
        MainWindow& main = *menu.main;
        const AppState& state = menu.state;
        QVERIFY(main.load());
        main.show();
        QVERIFY(main.itemAction("purchase_press")->isEnabled());
        main.itemAction("purchase_press")->trigger();
        auto* w = qobject_cast<PurchaseWindow*>(main.workingWindow());
        QVERIFY(w);
        // The main window stays disabled while the purchase window is open, and must be enabled
        // again once that is closed and deleted.
        QVERIFY(!main.isEnabled());
        w->activateWindow();
        // Focus checks mean nothing until the window is active, so wait for it first.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(w->box(VendorDocumentWindow::DateBox)->hasFocus());
        QCOMPARE(w->box(VendorDocumentWindow::DateBox)->text(), state.dateText.date(QDate::currentDate()));

        QTest::keyClick(w->box(0), Qt::Key_Return);
        enterBox(w->box(VendorDocumentWindow::NumberBox), "INV-100");
        enterBox(w->box(VendorDocumentWindow::VendorBox), "0001");
        QCOMPARE(w->label(VendorDocumentWindow::VendorName)->text(), QString("บริษัท น้ำดื่มใสสะอาด จำกัด"));
        // A second code finds the product; the vendor's price is proposed.
        enterBox(w->box(VendorDocumentWindow::ProductBox), "8850001");
        QCOMPARE(w->box(VendorDocumentWindow::ProductBox)->text(), QString("T01"));
        QCOMPARE(w->label(VendorDocumentWindow::ProductUnit)->text(), QString("ชิ้น"));
        QCOMPARE(w->box(VendorDocumentWindow::PriceBox)->text(), QString("12.5"));
        QVERIFY(w->box(VendorDocumentWindow::PriceBox)->hasFocus());
        enterBox(w->box(VendorDocumentWindow::PriceBox), "13");
        typeBox(w->box(VendorDocumentWindow::QtyBox), "10");
        // 10 times 13 is shown while the focus is still in the quantity box, before Enter or a
        // save.
        QCOMPARE(w->label(VendorDocumentWindow::LineAmount)->text(), QString("130.00"));
        // Enter runs on through the locked terms to the save button; Enter
        // on the button saves, once.
        QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_Return);
        QVERIFY(w->box(VendorDocumentWindow::DaysBox)->hasFocus());
        QTest::keyClick(w->box(VendorDocumentWindow::DaysBox), Qt::Key_Return);
        QTest::keyClick(w->box(VendorDocumentWindow::DueBox), Qt::Key_Return);
        // Enter has passed all the boxes by now and the table is still empty: arriving at the save
        // button must not save.
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM purchase"), QString("0"));
        QVERIFY(w->button(1)->hasFocus());
        QTest::keyClick(w->button(1), Qt::Key_Return);
        QVERIFY2(messenger_.shown.isEmpty(), qPrintable(messenger_.texts().join('\n')));
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM purchase"), QString("1"));
        // The cost is the weighted average of old stock and purchase: (20 × 10 + 10 × 13) / 30 =
        // 11.00.
        QCOMPARE(PurchasingShop::stock(*db_, "T01"), QString("30.00/11.00"));
        // The test chose no terms, so the -1 in CashFlg shows that a new document starts as cash,
        // with "-" for its due date.
        QCOMPARE(PurchasingShop::text(*db_, "SELECT CONCAT(DocNo, '/', venderCode, '/', NetAmount, '/', CashFlg, '/',"
                                            " DuePaid) FROM purchase"),
                 QString("INV-100/0001/130.00/-1/-"));
        QCOMPARE(w->grid()->rowCount(), 1);
        QCOMPARE(cell(w->grid(), 0, 4), QString("13.00"));
        QCOMPARE(w->totalLabel()->text(), QString("130.00"));
        // After the first line the header is locked, so further lines join the same number and
        // vendor, and the emptied product box is ready for the next one.
        QVERIFY(w->headerLocked());
        QVERIFY(!w->headerFrame()->isEnabled());
        QVERIFY(w->box(VendorDocumentWindow::ProductBox)->hasFocus());
        QVERIFY(w->box(VendorDocumentWindow::ProductBox)->text().isEmpty());

        // The product again: its stored line, changed after the confirmation.
        enterBox(w->box(VendorDocumentWindow::ProductBox), "T01");
        QCOMPARE(w->box(VendorDocumentWindow::QtyBox)->text(), QString("10"));
        typeBox(w->box(VendorDocumentWindow::QtyBox), "12");
        // With the header locked, Down (Enter's twin) in the quantity box goes
        // to the save button without saving; Enter there saves.
        QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_Down);
        QVERIFY(w->button(1)->hasFocus());
        QVERIFY(messenger_.shown.isEmpty());
        QCOMPARE(PurchasingShop::stock(*db_, "T01"), QString("30.00/11.00"));
        // The keypad's Enter is a different key code from Return, and the button has to accept
        // both.
        QTest::keyClick(w->button(1), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(messenger_.texts(), QStringList{"คุณแน่ใจที่จะปรับปรุงข้อมูลนี้"});
        // The change replaces 10 pieces by 12, so 30 becomes 32. The cost stays at the 11.00 the
        // first save gave it.
        QCOMPARE(PurchasingShop::stock(*db_, "T01"), QString("32.00/11.00"));
        QCOMPARE(cell(w->grid(), 0, 2), QString("12"));

        // F6 deletes the line the boxes name; the header opens again.
        messenger_.shown.clear();
        enterBox(w->box(VendorDocumentWindow::ProductBox), "T01");
        // F6 works from the price box too; the line is found by what the boxes hold, not by a row
        // picked in the grid.
        QTest::keyClick(w->box(VendorDocumentWindow::PriceBox), Qt::Key_F6);
        QCOMPARE(messenger_.texts(), QStringList{"คุณแน่ใจที่จะลบข้อมูลนี้"});
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM purchase"), QString("0"));
        // Deleting takes the 12 pieces out again, 32 to 20, but does not bring back the earlier
        // cost of 10.
        QCOMPARE(PurchasingShop::stock(*db_, "T01"), QString("20.00/11.00"));
        QVERIFY(!w->headerLocked());
        QCOMPARE(w->totalLabel()->text(), QString("0.00"));

        QTest::keyClick(w->box(VendorDocumentWindow::ProductBox), Qt::Key_Escape);
        // A deferred delete waits for the event loop, which does not run here. Sending it by hand
        // destroys the closed window, so the main window's state can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(main.isEnabled());
        QVERIFY(main.workingWindow() == nullptr);
    }

    // Each row spoils one part of an otherwise good line and names the message, its title and the
    // box that must get the focus. Boxes are numbered 0 date, 1 number, 2 vendor, 3 product, 4
    // price, 5 quantity.
    void checks_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<int>("option"); // 0 none, 1 cash, 2 credit
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("no date") << "" << "I1" << "0001" << "T01" << "13" << "1" << 1 << "ข้อมูลไม่ครบ"
                                 << "กรุณาใส่วันที่ในเอกสาร" << 0;
        QTest::newRow("no number") << "05/03/2024" << "" << "0001" << "T01" << "13" << "1" << 1 << "ข้อมูลไม่ครบ"
                                   << "กรุณาใส่เลขที่เอกสาร" << 1;
        QTest::newRow("unknown vendor") << "05/03/2024" << "I1" << "9999" << "T01" << "13" << "1" << 1
                                        << "ข้อมูลไม่ครบ" << "กรุณาใส่รหัสร้านค้า" << 2;
        QTest::newRow("unknown product") << "05/03/2024" << "I1" << "0001" << "ZZ" << "13" << "1" << 1
                                         << "ข้อมูลไม่ครบ" << "กรุณาใส่รหัสสินค้า" << 3;
        QTest::newRow("price 0") << "05/03/2024" << "I1" << "0001" << "T01" << "0.00" << "1" << 1 << "ข้อมูลไม่ครบ"
                                 << "กรุณาใส่ราคา" << 4;
        QTest::newRow("price too large for its cost history") << "05/03/2024" << "I1" << "0001" << "T01" << "100,000,000"
                                                              << "1" << 1 << "บันทึกไม่ได้"
                                                              << "ราคา มีค่ามากเกินกว่าที่ระบบบันทึกได้ ยังไม่ได้บันทึกข้อมูล" << 4;
        QTest::newRow("price too large") << "05/03/2024" << "I1" << "0001" << "T01" << "999,999,999,999,999" << "2"
                                         << 1 << "บันทึกไม่ได้"
                                         << "ราคา มีค่ามากเกินกว่าที่ระบบบันทึกได้ ยังไม่ได้บันทึกข้อมูล" << 4;
        // This price passes by itself, as 100,000,000 is the one refused above. Multiplied by the
        // quantity it comes to nearly 10^16, and that is refused with the message about a missing
        // price and the focus on the price.
        QTest::newRow("amount too large") << "05/03/2024" << "I1" << "0001" << "T01" << "99,999,999" << "99999999"
                                          << 1 << "ข้อมูลไม่ครบ" << "กรุณาใส่ราคา" << 4;
        // Text that is no number counts as no quantity, so it gets the message for an empty box
        // and not one about size.
        QTest::newRow("quantity 0") << "05/03/2024" << "I1" << "0001" << "T01" << "13" << "abc" << 1
                                    << "ข้อมูลไม่ครบ" << "กรุณาใส่จำนวน" << 5;
        QTest::newRow("no terms") << "05/03/2024" << "I1" << "0001" << "T01" << "13" << "1" << 0 << "เลือกประเภท"
                                  << "กรุณาเลือกเงินสด หรือเงินเชื่อ" << 5;
    }
    void checks()
    {
        QFETCH(QString, date);
        QFETCH(QString, number);
        QFETCH(QString, vendor);
        QFETCH(QString, product);
        QFETCH(QString, price);
        QFETCH(QString, qty);
        QFETCH(int, option);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(int, focus);
        auto w = open();
        QVERIFY(w);
        // A new window fills in the date itself, so it is overwritten in every row, with nothing
        // in the row without a date.
        enterBox(w->box(0), date);
        typeLine(*w, number, vendor, product, price, qty);
        w->option(1)->setChecked(option == 1);
        w->option(2)->setChecked(option == 2);
        QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_F2);
        // Exactly one message: leaving the boxes with Enter reported nothing, and the save stopped
        // at the first thing it found wrong.
        QCOMPARE(messenger_.texts(), QStringList{message});
        QCOMPARE(messenger_.shown.first().title, title);
        QVERIFY(w->box(focus)->hasFocus());
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM purchase"), QString("0"));
    }

    // The quantity box reads as every number box does: the stored line, or
    // a message naming the box with nothing stored.
    void typedQuantities_data()
    {
        // Builds the expected row from a quantity in hundredths at the price of 13 typed below:
        // 250 hundredths stand for 2.5 pieces and an amount of 32.5.
        test::addTypedNumberRows([](qint64 h) { return test::decimalText(h) + QLatin1Char(' ') + test::decimalText(h * 13); },
                                 QStringLiteral("กรุณาใส่จำนวน"), QStringLiteral("จำนวน มีค่ามากเกินกว่าที่ระบบบันทึกได้ ยังไม่ได้บันทึกข้อมูล"));
    }
    void typedQuantities()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        auto w = open();
        QVERIFY(w);
        typeLine(*w, "I1", "0001", "T01", "13", typed);
        w->option(1)->setChecked(true);
        QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_F2);
        // An empty message in the row means the text is accepted and the window must stay silent.
        QCOMPARE(messenger_.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(PurchasingShop::text(*db_, "SELECT CONCAT(Qty, ' ', NetAmount) FROM purchase"), stored);
        if (!message.isEmpty())
            QVERIFY(w->box(VendorDocumentWindow::QtyBox)->hasFocus());
    }

    // The document date by keys: a text that is no date is refused when the
    // focus leaves the box and again by the save, nothing stored.
    void typedDocumentDates_data()
    {
        // These are cash purchases, which store "-" as the due date, so an accepted date is
        // expected with " -" behind it. An empty document date stores nothing.
        test::addTypedDateRows(
            "วันที่", [](const QString& date) { return date + " -"; }, QString(), "กรุณาใส่วันที่ในเอกสาร");
    }
    void typedDocumentDates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        auto w = open();
        QVERIFY(w);
        typeLine(*w, "I1", "0001", "T01", "13", "2");
        // The date is entered after the line, so nothing typed later can move the focus between
        // its refusal and the save.
        enterBox(w->box(VendorDocumentWindow::DateBox), typed);
        // An accepted date lets the focus move on and a refused one keeps it, so F2 goes to
        // whichever widget has it, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QCOMPARE(messenger_.texts(), messages);
        QCOMPARE(PurchasingShop::text(*db_, "SELECT CONCAT(TDate, ' ', DuePaid) FROM purchase"), stored);
        if (stored.isEmpty())
            QVERIFY(w->box(VendorDocumentWindow::DateBox)->hasFocus());
    }

    // The due date of a credit purchase, reached by Enter from the days as
    // a keyboard clerk reaches it: what is no date is refused on the way out
    // and by the save; an empty one is stored as "-".
    void typedDueDates_data()
    {
        // The leading 05/03/2024 is the document date from the fixed clock, since the test types
        // only the due date.
        test::addTypedDateRows(
            "วันที่ต้องชำระ", [](const QString& date) { return "05/03/2024 " + date; }, "05/03/2024 -");
    }
    void typedDueDates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        auto w = open();
        QVERIFY(w);
        typeLine(*w, "I1", "0001", "T01", "13", "2");
        w->option(2)->click();
        typeBox(w->box(VendorDocumentWindow::DaysBox), "30");
        QTest::keyClick(w->box(VendorDocumentWindow::DaysBox), Qt::Key_Return);
        QLineEdit* due = w->box(VendorDocumentWindow::DueBox);
        QVERIFY(due->hasFocus());
        // Thirty days from 5 March: 26 days reach the end of March and 4 more give 4 April.
        QCOMPARE(due->text(), QString("04/04/2024"));
        due->selectAll();
        // Typing an empty text would leave the proposed date standing, so the empty case clears
        // the selected text with Delete.
        typed.isEmpty() ? QTest::keyClick(due, Qt::Key_Delete) : test::typeText(due, typed);
        QTest::keyClick(due, Qt::Key_Return);
        // An empty stored text marks a refused date, and only then may Enter leave the focus in
        // the box.
        QCOMPARE(due->hasFocus(), stored.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QCOMPARE(messenger_.texts(), messages);
        QCOMPARE(PurchasingShop::text(*db_, "SELECT CONCAT(TDate, ' ', DuePaid) FROM purchase"), stored);
        if (stored.isEmpty())
            QVERIFY(due->hasFocus());
    }

    // A question answered, a message shown or a pick-list closed leaves one
    // yellow box: the one with the focus.
    void oneYellowBoxAfterAnotherWindow_data()
    {
        test::addOtherWindowSteps();
    }
    void oneYellowBoxAfterAnotherWindow()
    {
        QFETCH(QString, step);
        QFETCH(bool, answer);
        // Declared before the window, so it is destroyed after it; the window works with this
        // messenger until its own end.
        test::ActivatingMessenger messenger;
        auto w = test::openWindow<PurchaseWindow>(state_, messenger, clock_);
        QVERIFY(w);
        // Stands in for the pick-list: it visits another window and comes back with T02, as if the
        // clerk had chosen it there.
        w->picker = [](int, const QStringList&) -> std::optional<QStringList> {
            test::visitOtherWindow();
            return QStringList{"T02"};
        };
        // A stored line is needed first: the change and delete steps work on it, and it locks the
        // header, so the message step may leave number and vendor empty.
        typeLine(*w, "INV-1", "0001", "T01", "13", "10");
        w->option(1)->setChecked(true);
        QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_F2);
        QVERIFY2(messenger.shown.isEmpty(), qPrintable(messenger.texts().join('\n')));
        QVERIFY(test::showActive(w.get()));
        // Queued only after the first save, so the row's answer goes to the question raised by its
        // own step.
        messenger.answers = {answer};
        if (step == "change") {
            enterBox(w->box(VendorDocumentWindow::ProductBox), "T01");
            typeBox(w->box(VendorDocumentWindow::QtyBox), "12");
            // Enter past the quantity goes to the save button; Enter there saves.
            QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (step == "delete") {
            enterBox(w->box(VendorDocumentWindow::ProductBox), "T01");
            QTest::keyClick(w->box(VendorDocumentWindow::PriceBox), Qt::Key_F6);
        } else if (step == "message") {
            // A price of zero is refused, which makes the save show its one message.
            typeLine(*w, "", "", "T02", "0.00", "1");
            QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_F2);
        } else {
            w->box(VendorDocumentWindow::ProductBox)->setFocus();
            QTest::keyClick(w->box(VendorDocumentWindow::ProductBox), Qt::Key_PageDown);
        }
        // Only the pick-list step runs without a message; the other steps must show exactly one,
        // or they did not reach the situation they are meant to test.
        QCOMPARE(messenger.shown.size(), step == "pick" ? 0 : 1);
        QVERIFY(test::showActive(w.get()));
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit*>(focused));
        // Compared with the whole list of yellow boxes, so a box left yellow after losing the
        // focus fails as much as a focused one that is not yellow.
        QCOMPARE(test::boxesInColour(w.get(), QColor(255, 255, 0)), QList<QWidget*>{focused});
    }

    void loadsTheVendorsDocument()
    {
        PurchasingShop::product(*db_, "T03", "5", "0", "0");
        // Two vendors share the number INV-7, so number and vendor together identify a document.
        // The first is unpaid cash, the second is paid and on 30 days' credit.
        db_->exec(QStringLiteral(
            "INSERT INTO purchase (TDate, TDateFormat, DocNo, venderCode, productCode, Price, Qty, NetAmount, CashFlg,"
            " CreditFlg, TermDay, DuePaid, PaidFlg) VALUES"
            " ('01/03/2024', '20240301', 'INV-7', '0001', 'T01', 2, 3, 6, -1, 0, 0, '-', '-'),"
            " ('02/03/2024', '20240302', 'INV-7', '0002', 'T02', 12.5, 2, 25, 0, -1, 30, '01/04/2024', '1')"));
        // Eleven lines of 1.00 join the second vendor's line of 25, which gives the 12 rows and
        // the total of 36.00 expected below.
        for (int i = 0; i < 11; ++i)
            db_->exec(QStringLiteral("INSERT INTO purchase (DocNo, venderCode, productCode, Qty, NetAmount, CashFlg)"
                                     " SELECT 'INV-7', '0002', 'T03', 1, 1, 0"));
        auto w = open();
        QVERIFY(w);
        // The number box prefers the vendor in the vendor box.
        enterBox(w->box(VendorDocumentWindow::VendorBox), "0002");
        enterBox(w->box(VendorDocumentWindow::NumberBox), "INV-7");
        QCOMPARE(w->box(VendorDocumentWindow::DateBox)->text(), QString("02/03/2024"));
        QVERIFY(w->option(2)->isChecked());
        QCOMPARE(w->box(VendorDocumentWindow::DaysBox)->text(), QString("30"));
        QCOMPARE(w->box(VendorDocumentWindow::DueBox)->text(), QString("01/04/2024"));
        QVERIFY(w->paidMark()->isVisible());
        QCOMPARE(w->grid()->rowCount(), 12);
        QCOMPARE(w->totalLabel()->text(), QString("36.00"));
        // Twelve lines leave room for the scroll bar.
        QCOMPARE(w->grid()->columnWidth(1), twips(int(14835 * 0.45) - 300));
        // The columns fit the grid, and both money columns are right-aligned.
        QCoreApplication::processEvents();
        QVERIFY(!w->grid()->horizontalScrollBar()->isVisible());
        for (int column : {4, 5})
            QVERIFY(w->grid()->item(0, column)->textAlignment() & Qt::AlignRight);
        // The total lies clear of the keys under it.
        for (int key = 0; key < 5; ++key)
            QVERIFY(!w->totalLabel()->geometry().intersects(w->button(key)->geometry()));
        QVERIFY(w->box(VendorDocumentWindow::ProductBox)->hasFocus());
        // The paid document refuses a save and a delete.
        typeLine(*w, "", "", "T02", "1", "1");
        QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_F2);
        QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_F6);
        // Both keys are refused outright: the list holds no question before the delete's refusal,
        // so a paid document is turned down without asking for confirmation.
        QCOMPARE(messenger_.texts(), (QStringList{"เอกสารนี้ไม่สามารถเพิ่มเติมข้อมูลได้ !!", "เอกสารนี้ไม่สามารถลบข้อมูลได้ !!"}));

        // F8, then F1 on the other vendor's entry: that vendor's document.
        QTest::keyClick(w->box(VendorDocumentWindow::ProductBox), Qt::Key_F8);
        QVERIFY(!w->paidMark()->isVisible());
        QVERIFY(w->option(1)->isChecked());
        QVERIFY(w->box(VendorDocumentWindow::DateBox)->hasFocus());
        // Answers for kind 10 only, so the document loads only if F1 in the date box asks for that
        // list. The entry carries the vendor beside the number, because INV-7 alone would fit two
        // documents.
        w->picker = [](int kind, const QStringList&) -> std::optional<QStringList> {
            if (kind != 10)
                return std::nullopt;
            return QStringList{"01/03/2024", "INV-7", "0001", "x", "6.00"};
        };
        QTest::keyClick(w->box(VendorDocumentWindow::DateBox), Qt::Key_F1);
        QCOMPARE(w->box(VendorDocumentWindow::VendorBox)->text(), QString("0001"));
        // The picked entry has just "x" where a name could stand, so the name shown here must come
        // from the vendor code.
        QCOMPARE(w->label(VendorDocumentWindow::VendorName)->text(), QString("บริษัท น้ำดื่มใสสะอาด จำกัด"));
        QVERIFY(w->option(1)->isChecked());
        QCOMPARE(w->box(VendorDocumentWindow::DaysBox)->text(), QString("0"));
        QCOMPARE(w->box(VendorDocumentWindow::DueBox)->text(), QString("-"));
        QVERIFY(!w->paidMark()->isVisible());
        // The twelve lines of the other vendor under the same number must not appear here.
        QCOMPARE(w->grid()->rowCount(), 1);
        // The designed width, less what the grid's frame takes so the columns fit.
        QCOMPARE(w->grid()->columnWidth(1), twips(int(14835 * 0.45)) - 2 * w->grid()->frameWidth());
        QVERIFY(w->box(VendorDocumentWindow::ProductBox)->hasFocus());
        // A line of this vendor's document is saved beside the other vendor's.
        typeLine(*w, "", "", "T02", "4", "1");
        QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_F2);
        // The new line went to vendor 0001, although the paid INV-7 of vendor 0002 refuses
        // additions: the paid check goes by vendor as well as number.
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM purchase WHERE venderCode = '0001'"), QString("2"));
        QCOMPARE(w->grid()->rowCount(), 2);
    }

    void creditTermsGiveTheDueDate()
    {
        auto w = open();
        QVERIFY(w);
        enterBox(w->box(0), "05/03/2024");
        w->option(2)->click();
        QVERIFY(w->box(VendorDocumentWindow::DaysBox)->hasFocus());
        typeBox(w->box(VendorDocumentWindow::DaysBox), "30");
        // The due date follows the days while they are typed, with the focus still in the days
        // box.
        QCOMPARE(w->box(VendorDocumentWindow::DueBox)->text(), QString("04/04/2024"));
        // A date box that holds no date is refused, and gives no due date.
        enterBox(w->box(0), "xx");
        QCOMPARE(messenger_.texts(), QStringList{"วันที่ ไม่ใช่วันที่ที่ถูกต้อง กรุณาใส่วันที่แบบ dd/MM/yyyy"});
        QVERIFY(w->box(0)->hasFocus());
        // The document date still reads "xx", so there is nothing to count the ten days from, and
        // the due date must end up empty instead of keeping 04/04/2024.
        w->box(VendorDocumentWindow::DaysBox)->setText("10");
        QVERIFY(w->box(VendorDocumentWindow::DueBox)->text().isEmpty());
        // Going back to cash clears the days, so no credit term stays behind on a cash purchase.
        w->option(1)->click();
        QVERIFY(w->box(VendorDocumentWindow::DaysBox)->text().isEmpty());
    }
};

// The widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestPurchaseWindow)
#include "tst_purchasewindow.moc"
