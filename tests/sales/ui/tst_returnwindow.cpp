#include "../ReturnShop.h"
#include "SalesHarness.h"

#include "core/Settings.h"
#include "core/ui/MainWindow.h"
#include "core/ui/WindowRegistry.h"
#include "sales/ui/CustomerEnquiryWindow.h"
#include "sales/ui/QuotationWindow.h"
#include "sales/ui/ReturnWindow.h"
#include "support/PrintedText.h"
#include "support/TypedDateRows.h"
#include "support/TypedNumberRows.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;

// The customer return window offscreen, driven by keys, with its print.
class TestReturnWindow : public QObject {
    Q_OBJECT

    SalesHarness h_;
    QPointer<ReturnWindow> w_;

    void enterBox(int i, const QString& s, bool leave = true) { enter(w_->boxes(), i, s, leave); }
    int focusedBox() const { return w_->boxes()->indexOf(qobject_cast<QLineEdit*>(focused())); }
    QString returns(const QString& columns) { return h_.rows(QStringLiteral("salesreturn"), columns); }
    // Product, price and quantity typed, then F2 in the quantity box.
    void typeLine(const QString& product, const QString& price, const QString& qty)
    {
        enterBox(3, product);
        enterBox(4, price);
        enterBox(5, qty, false);
        key(Qt::Key_F2);
    }

private slots:
    void initTestCase() { h_.start({QStringLiteral("_DisccustomerRep.Rpt")}); }
    void cleanupTestCase() { h_.stop(); }
    void init()
    {
        h_.reset();
        prepareReturns(*h_.db);
        w_ = h_.open<ReturnWindow>();
        QVERIFY(w_);
    }
    void cleanup() { delete w_.data(); }

    // A debt reduction by keys: the proposed number, a PLU becoming the
    // code, no proposed price, the amount of a typed "1,250", the list and
    // the locked header; the same product again is a change, asked first; a
    // deletion of the last line opens the header again.
    void returnByKeys()
    {
        QCOMPARE(w_->text(0)->text(), QStringLiteral("05/03/2024"));
        QCOMPARE(w_->text(1)->text(), QStringLiteral("P010000041"));
        QVERIFY(w_->option1()->isChecked());
        enterBox(2, QStringLiteral("0010"));
        QCOMPARE(w_->label(0)->text(), QStringLiteral("ร้านวงเงินหมื่น"));
        w_->option2()->click(); // a click on the option
        QCOMPARE(focusedBox(), 3);
        enterBox(3, QStringLiteral("8850006"));
        QCOMPARE(w_->text(3)->text(), QStringLiteral("S06"));
        QCOMPARE(w_->label(1)->text(), QStringLiteral("น้ำดื่มขวดใหญ่"));
        QCOMPARE(w_->label(2)->text(), QStringLiteral("ขวด"));
        QCOMPARE(w_->cost().toText(), QStringLiteral("8.00"));
        QVERIFY(w_->text(4)->text().isEmpty());
        enterBox(4, QStringLiteral("1,250"));
        enterBox(5, QStringLiteral("2"), false);
        QCOMPARE(w_->label(3)->text(), QStringLiteral("2,500.00"));
        key(Qt::Key_F2);
        QCOMPARE(h_.messenger.texts(), QStringList());
        QCOMPARE(returns(QStringLiteral("DocNo, customerCode, productCode, Price, Qty, NetAmount, uCost, CashFlg,"
                                        " CreditFlg, CashRegister")),
                 QStringLiteral("P010000041 0010 S06 1250.00 2.00 2500.00 8.00 0 -1 N"));
        QCOMPARE(h_.db->scalar(QStringLiteral("SELECT DiscCustomer FROM digitset WHERE ClientPos = 'P01'")).toString(),
                 QStringLiteral("0000041"));
        QCOMPARE(w_->grid()->item(0, 1)->text(), QStringLiteral("น้ำดื่มขวดใหญ่"));
        QCOMPARE(w_->grid()->item(0, 4)->text(), QStringLiteral("1,250.00"));
        QCOMPARE(w_->total()->text(), QStringLiteral("2,500.00"));
        QVERIFY(!w_->headerFrame()->isEnabled());
        QVERIFY(!w_->kindFrame()->isEnabled());
        QCOMPARE(focusedBox(), 3);
        // Up stops at the product box while the header is locked.
        key(Qt::Key_Up);
        QCOMPARE(focusedBox(), 3);

        // The same product: its stored line fills the boxes, a save asks.
        enterBox(3, QStringLiteral("S06"));
        QCOMPARE(w_->text(4)->text(), QStringLiteral("1250"));
        QCOMPARE(w_->text(5)->text(), QStringLiteral("2"));
        enterBox(5, QStringLiteral("3"), false);
        key(Qt::Key_F2);
        QCOMPARE(h_.messenger.texts(), QStringList{QStringLiteral("คุณแน่ใจที่จะปรับปรุงข้อมูลนี้")});
        QCOMPARE(returns(QStringLiteral("Qty, NetAmount")), QStringLiteral("3.00 3750.00"));
        QCOMPARE(qtyOf(*h_.db, QStringLiteral("S06")), QStringLiteral("33.00"));

        // The grid's line back into the boxes, then F6.
        w_->GridDoubleClick(0);
        QCOMPARE(w_->text(3)->text(), QStringLiteral("S06"));
        h_.messenger.shown.clear();
        key(Qt::Key_F6);
        QCOMPARE(h_.messenger.texts(), QStringList{QStringLiteral("คุณแน่ใจที่จะลบข้อมูลนี้")});
        QCOMPARE(returns(QStringLiteral("id")), QString());
        QCOMPARE(qtyOf(*h_.db, QStringLiteral("S06")), QStringLiteral("30.00"));
        QVERIFY(w_->headerFrame()->isEnabled());

        // F8: a new document proposes the next number again.
        key(Qt::Key_F8);
        QCOMPARE(w_->text(1)->text(), QStringLiteral("P010000042"));
        QVERIFY(w_->text(2)->text().isEmpty());
        QCOMPARE(focusedBox(), 0);
    }

    // F2 pressed while a code just typed is still in the product box: the
    // box's look-up runs first, so the line is saved with that product's
    // name, cost and no-stock mark, never the previous product's.
    void keyActsOnTheTypedCode()
    {
        enterBox(2, QStringLiteral("0010"));
        enterBox(3, QStringLiteral("N01")); // no stock kept
        QVERIFY(w_->noCutCheck()->isChecked());
        w_->boxes()->focusBox(3);
        w_->text(3)->selectAll();
        type(QStringLiteral("S10"));
        enterBox(4, QStringLiteral("150"));
        enterBox(5, QStringLiteral("4"), false);
        w_->boxes()->focusBox(3);
        w_->text(3)->selectAll();
        type(QStringLiteral("S06"));
        key(Qt::Key_F2);
        QCOMPARE(h_.messenger.texts(), QStringList());
        QCOMPARE(returns(QStringLiteral("productCode, Qty, uCost")), QStringLiteral("S06 4.00 8.00"));
        QCOMPARE(qtyOf(*h_.db, QStringLiteral("S06")), QStringLiteral("34.00"));
    }

    // The quantity box reads as every number box does: the stored quantity
    // and amount, or a message naming the box with nothing stored.
    void typedQuantities_data()
    {
        test::addTypedNumberRows([](qint64 h) { return test::decimalText(h) + QLatin1Char(' ') + test::decimalText(h * 10); },
                                 QStringLiteral("กรุณาใส่จำนวนรับคืน"), QStringLiteral("จำนวน มีค่ามากเกินกว่าที่ระบบบันทึกได้ ยังไม่ได้บันทึกข้อมูล"));
    }
    void typedQuantities()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        enterBox(2, QStringLiteral("0010"));
        typeLine(QStringLiteral("S06"), QStringLiteral("10"), typed);
        QCOMPARE(h_.messenger.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(returns(QStringLiteral("Qty, NetAmount")), stored);
        if (!message.isEmpty())
            QCOMPARE(focusedBox(), 5);
    }

    // The document date by keys: a text that is no date is refused when the
    // focus leaves the box and again by the save, nothing stored.
    void typedDates_data()
    {
        test::addTypedDateRows(
            QStringLiteral("วันที่"), [](const QString& date) { return date; }, QString(),
            QStringLiteral("กรุณาใส่วันที่ในเอกสาร"));
    }
    void typedDates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        enterBox(2, QStringLiteral("0010"));
        enterBox(3, QStringLiteral("S06"));
        enterBox(4, QStringLiteral("10"));
        enterBox(5, QStringLiteral("1"), false);
        enterBox(0, typed);
        QCOMPARE(focusedBox(), stored.isEmpty() && !typed.isEmpty() ? 0 : 1);
        key(Qt::Key_F2);
        QCOMPARE(h_.messenger.texts(), messages);
        QCOMPARE(returns(QStringLiteral("TDate")), stored);
        if (stored.isEmpty())
            QCOMPARE(focusedBox(), 0);
    }

    // A number of customer A typed while the box holds B shows A's document;
    // a stamp made after the window loaded it refuses the save; 12 lines
    // make the grid scroll.
    void loadedDocumentAndLaterStamp()
    {
        for (int i = 0; i < 12; ++i)
            h_.db->exec(QStringLiteral("INSERT INTO salesreturn (TDate, TDateFormat, DocNo, customerCode, productCode,"
                                       " Price, Qty, NetAmount, CashFlg, CreditFlg, CashRegister) VALUES"
                                       " ('01/03/2024', '20240301', 'P010000030', '0011', ?, 1, 1, 1, -1, 0, 'Y')"),
                        {i == 0 ? QStringLiteral("S06") : QStringLiteral("C01")});
        enterBox(2, QStringLiteral("0010"));
        enterBox(1, QStringLiteral("P010000030"));
        QCOMPARE(w_->text(2)->text(), QStringLiteral("0011"));
        QCOMPARE(w_->text(0)->text(), QStringLiteral("01/03/2024"));
        QCOMPARE(w_->label(0)->text(), QStringLiteral("ลูกค้าไม่มีวงเงิน"));
        QVERIFY(w_->option1()->isChecked());
        QCOMPARE(w_->gridRows(), 13);
        QCOMPARE(w_->total()->text(), QStringLiteral("12.00"));
        QVERIFY(!w_->collectedMark()->isVisible());
        h_.db->exec(QStringLiteral("UPDATE salesreturn SET RegDate = '05/03/2024 14:00', RegUser = 'C1'"));
        const QString before = returns(QStringLiteral("productCode, Qty"));
        typeLine(QStringLiteral("S10"), QStringLiteral("150"), QStringLiteral("1"));
        QCOMPARE(h_.messenger.shown.size(), 1);
        QCOMPARE(h_.messenger.shown.front().title, QStringLiteral("Transaction Close"));
        QCOMPARE(h_.messenger.shown.front().text, QStringLiteral("เอกสารนี้ได้รับเงินผ่านจุดเก็บเงินแล้ว ไม่สามารถเพิ่มเติมข้อมูลได้"));
        QCOMPARE(returns(QStringLiteral("productCode, Qty")), before);
        // Loaded again, the picture shows.
        enterBox(3, QString());
        w_->text(1)->setText(QStringLiteral("P010000030"));
        w_->Text_LostFocus(1);
        QVERIFY(w_->collectedMark()->isVisibleTo(w_));
    }

    // F12: the credit note of the document's stored lines, with the shop,
    // the customer and the amount in words of their sum.
    void printsTheCreditNote()
    {
        enterBox(2, QStringLiteral("0010"));
        typeLine(QStringLiteral("S10"), QStringLiteral("1,250"), QStringLiteral("1"));
        typeLine(QStringLiteral("S06"), QStringLiteral("40"), QStringLiteral("2.5"));
        key(Qt::Key_F12);
        QCOMPARE(h_.messenger.texts(), QStringList());
        QCOMPARE(h_.pdfs.size(), 1);
        const QString page = pdfText(h_.pdfs.front());
        for (const QString& e : {QStringLiteral("ร้านสุขใจมินิมาร์ท"), QStringLiteral("P010000041"),
                                 QStringLiteral("ร้านวงเงินหมื่น"), QStringLiteral("ข้าวสารถุง 5 กก."),
                                 QStringLiteral("น้ำดื่มขวดใหญ่"), QStringLiteral("1,350.00"),
                                 QStringLiteral("หนึ่งพันสามร้อยห้าสิบบาทถ้วน")})
            QVERIFY2(containsThai(page, e), qPrintable(e + QStringLiteral("\n---\n") + page));
        // A document without lines prints empty brackets.
        key(Qt::Key_F8);
        key(Qt::Key_F12);
        QCOMPARE(h_.pdfs.size(), 2);
        QVERIFY(!containsThai(pdfText(h_.pdfs.back()), QStringLiteral("บาท")));
    }

    // The three windows open from the main window's menu for an
    // administrator; Esc closes each and enables the main window again.
    void fromTheMenu()
    {
        delete w_.data();
        ProgramSettings settings;
        WindowRegistry registry;
        registry.addWindow(QStringLiteral("receive_press"),
                           [](const WindowContext& c) { return createReturnWindow(c.state, c.messenger); });
        registry.addWindow(QStringLiteral("quotation_section"),
                           [](const WindowContext& c) { return createQuotationWindow(c.state, c.messenger); });
        registry.addWindow(QStringLiteral("customer_request"),
                           [](const WindowContext& c) { return createCustomerEnquiryWindow(c.state, c.messenger); });
        h_.state.machineId = QStringLiteral("DEMO-MACHINE-01");
        MainWindow::Options options;
        options.programDir = h_.folder.path();
        options.placeShortcuts = false;
        options.clock = &h_.clock;
        MainWindow main(h_.state, settings, h_.messenger, std::move(registry), options);
        QVERIFY(main.load());
        main.show();
        for (const char* item : {"receive_press", "quotation_section", "customer_request"}) {
            main.openItem(QLatin1String(item));
            QWidget* w = main.workingWindow();
            QVERIFY2(w, item);
            QVERIFY(!main.isEnabled());
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QVERIFY(qobject_cast<ReturnWindow*>(w) || qobject_cast<QuotationWindow*>(w)
                    || qobject_cast<CustomerEnquiryWindow*>(w));
            key(Qt::Key_Escape);
            QTRY_VERIFY(main.isEnabled());
        }
        QCOMPARE(h_.messenger.texts(), QStringList());
    }
};

QTEST_MAIN(TestReturnWindow)
#include "tst_returnwindow.moc"
