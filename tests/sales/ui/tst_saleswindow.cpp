#include "../SalesShop.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "core/db/Db.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/MainWindow.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/ReportEngine.h"
#include "masterdata/ui/CustomerCard.h"
#include "sales/ui/Sales.h"
#include "support/LoggedInState.h"
#include "support/OtherWindow.h"
#include "support/PrintedText.h"
#include "support/ScriptedMessenger.h"
#include "support/TypeText.h"
#include "support/TypedDateRows.h"
#include "support/TypedNumberRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using qv::test::SalesShop;
using qv::test::ScriptedMessenger;

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// The sales window offscreen, driven by keys, against the test shop.
class TestSalesWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<SalesShop> shop_;
    std::unique_ptr<Db> db_;
    FixedClock clock_{kNow};
    AppState state_;
    ScriptedMessenger messenger_;
    QTemporaryDir folder_;
    QStringList picks_;
    QStringList pdfs_;
    QString drawerLog_;
    QPointer<SalesWindow> w_;

    SalesHooks hooks()
    {
        SalesHooks h = defaultSalesHooks(state_, messenger_, folder_.path());
        h.pickCustomer = [this](QWidget*) { return picks_.isEmpty() ? QString() : picks_.takeFirst(); };
        h.findProduct = h.pickCustomer;
        h.browseBills = h.pickCustomer;
        h.runReport = [this](const report::ReportRequest& r) {
            report::ReportRequest pdf = r;
            pdf.destination = report::Destination::PdfFile;
            pdf.pdfPath = folder_.filePath(QStringLiteral("print%1.pdf").arg(pdfs_.size() + 1));
            report::ReportEngine::Options o;
            o.clock = &clock_;
            report::ReportEngine(o).run(pdf);
            pdfs_ << pdf.pdfPath;
        };
        return h;
    }
    SalesWindow* open()
    {
        w_ = createSalesWindow(state_, messenger_, hooks(), SalesWindowSetup{folder_.path(), &clock_});
        if (!w_)
            return nullptr;
        w_->show();
        w_->activateWindow();
        if (!QTest::qWaitForWindowActive(w_))
            return nullptr;
        return w_;
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    int focused() const { return w_->boxes()->indexOf(qobject_cast<QLineEdit*>(focus())); }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focus(), Qt::Key(k), m); }
    void type(const QString& s) { test::typeText(focus(), s); }
    // Types into box i (given the focus first) and leaves it with Enter.
    void enter(int i, const QString& s)
    {
        w_->boxes()->focusBox(i);
        w_->text(i)->selectAll();
        type(s);
        key(Qt::Key_Return);
    }
    // A line typed as a user does: product, price as proposed, quantity, F2.
    void typeLine(const QString& product, const QString& qty)
    {
        enter(3, product);
        key(Qt::Key_Return);
        w_->text(5)->selectAll();
        type(qty);
        key(Qt::Key_F2);
    }
    QString sales(const QString& columns)
    {
        return db_->scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', %1) ORDER BY id SEPARATOR ' | ') FROM sales")
                               .arg(columns))
            .toString();
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<SalesShop>();
        db_ = shop_->open();
        QFile::link(QStringLiteral(USBCR_TEST_DIR "/libusbcr.so"), folder_.filePath(QStringLiteral("libusbcr.so")));
        for (const char* t : {"_Receipt.Rpt", "_ReceiptSlip.Rpt"})
            QFile::link(QStringLiteral(QV_SOURCE_DIR "/assets/") + QLatin1String(t), folder_.filePath(QLatin1String(t)));
        drawerLog_ = folder_.filePath(QStringLiteral("usbcr.log"));
        qputenv("USBCR_LOG", QFile::encodeName(drawerLog_));
    }
    void cleanupTestCase()
    {
        db_.reset();
        shop_.reset();
    }
    void init()
    {
        shop_->reset(*db_);
        state_ = test::loggedInState(shop_->database());
        state_.appTitle = QStringLiteral("Quorvane");
        state_.currentUserCode = QStringLiteral("admin");
        state_.currentUserName = QStringLiteral("ผู้ดูแลระบบ");
        state_.isAdmin = true;
        state_.cashDrawerSetting = 7;
        state_.shopSettings.stockControl = true;
        state_.shopSettings.billCash = QStringLiteral("ใบเสร็จรับเงิน");
        state_.shopSettings.billCredit = QStringLiteral("ใบส่งของชั่วคราว");
        messenger_.shown.clear();
        messenger_.answers.clear();
        picks_.clear();
        pdfs_.clear();
        QFile::remove(drawerLog_);
    }
    void cleanup() { delete w_.data(); }

    // A cash bill by keys: the customer's labels, the product at the
    // customer's level, F2 saving the line under the proposed number, the
    // list, the locked header; Enter past the quantity then goes to the save
    // button; F8 starts the next bill.
    void invoiceByKeys()
    {
        QVERIFY(open());
        QCOMPARE(w_->text(0)->text(), QStringLiteral("05/03/2024"));
        QCOMPARE(w_->text(1)->text(), QStringLiteral("P010000125"));
        QCOMPARE(w_->numberSourceColour(), SalesWindow::kGreen);
        QCOMPARE(readAll(drawerLog_), QStringLiteral("OpenUSBcr\n"));
        // The framed values of the product line are one line high, whatever
        // room their row has.
        for (const QLabel* l : {w_->productName(), w_->classPrice(), w_->lineAmount()})
            QVERIFY2(l->height() <= 2 * l->fontMetrics().height(), qPrintable(QString::number(l->height())));
        enter(2, QStringLiteral("0011"));
        QCOMPARE(w_->customerName()->text(), QStringLiteral("ลูกค้าไม่มีวงเงิน"));
        QCOMPARE(w_->customerType()->text(), QStringLiteral("ค้าช่วง"));
        QCOMPARE(w_->creditLimit()->text(), QStringLiteral("0"));
        QCOMPARE(w_->creditUsed()->text(), QStringLiteral("0"));
        // Level "c" in small letters: Price3, which is 0, gives way to level A.
        enter(3, QStringLiteral("S10"));
        QCOMPARE(w_->productName()->text(), QStringLiteral("ข้าวสารถุง 5 กก."));
        QCOMPARE(w_->classPrice()->text(), QStringLiteral("0"));
        QCOMPARE(w_->text(4)->text(), QStringLiteral("150"));
        QCOMPARE(focused(), 4);
        key(Qt::Key_Return);
        type(QStringLiteral("3"));
        QCOMPARE(w_->lineAmount()->text(), QStringLiteral("450.00"));
        key(Qt::Key_F2);
        QCOMPARE(messenger_.texts(), QStringList());
        QCOMPARE(sales(QStringLiteral("DocNo, customerCode, productCode, Qty, NetAmount, CashRegister, Retail, WholeSale")),
                 QStringLiteral("P010000125 0011 S10 3.00 450.00 Y 0 1"));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = 'P01'")).toString(),
                 QStringLiteral("0000125"));
        QCOMPARE(w_->grid()->item(0, 1)->text(), QStringLiteral("ข้าวสารถุง 5 กก."));
        QCOMPARE(w_->total()->text(), QStringLiteral("450.00"));
        QCOMPARE(w_->text(7)->text(), QStringLiteral("-"));
        QVERIFY(!w_->headerFrame()->isEnabled());
        QVERIFY(w_->imageSave()->isVisible());
        QCOMPARE(focused(), 3);
        QVERIFY(w_->text(3)->text().isEmpty());

        // Saving the product again asks and changes the line.
        enter(3, QStringLiteral("S10"));
        QCOMPARE(w_->text(5)->text(), QStringLiteral("3"));
        key(Qt::Key_Return);
        w_->text(5)->selectAll();
        type(QStringLiteral("4"));
        // Down shares Enter's row: past the quantity it goes to the save
        // button, and Enter on the button saves once.
        key(Qt::Key_Down);
        QCOMPARE(focus(), w_->button(1));
        messenger_.shown.clear();
        key(Qt::Key_Return);
        QCOMPARE(messenger_.texts(), QStringList{QStringLiteral("คุณแน่ใจที่จะปรับปรุงข้อมูลนี้")});
        QCOMPARE(sales(QStringLiteral("Qty, NetAmount")), QStringLiteral("4.00 600.00"));
        // The change ends with the boxes emptied and the list loaded again.
        QVERIFY(w_->text(3)->text().isEmpty());
        QCOMPARE(w_->grid()->item(0, 2)->text(), QStringLiteral("4"));
        QCOMPARE(w_->total()->text(), QStringLiteral("600.00"));
        QCOMPARE(focused(), 3);

        // F8 on the keyboard always starts a new bill.
        enter(3, QStringLiteral("S06"));
        key(Qt::Key_F8);
        QCOMPARE(w_->text(1)->text(), QStringLiteral("P010000126"));
        QCOMPARE(w_->text(2)->text(), QString());
        QVERIFY(w_->headerFrame()->isEnabled());
        QCOMPARE(w_->total()->text(), QStringLiteral("0.00"));
        QCOMPARE(focused(), 0);
    }

    // A question answered, a message shown or a pick-list closed, each in a
    // window of its own, leaves one yellow box: the one with the focus.
    void oneYellowBoxAfterAnotherWindow_data()
    {
        test::addOtherWindowSteps();
    }
    void oneYellowBoxAfterAnotherWindow()
    {
        QFETCH(QString, step);
        QFETCH(bool, answer);
        test::ActivatingMessenger messenger;
        SalesHooks h = hooks();
        h.findProduct = [](QWidget*) {
            test::visitOtherWindow();
            return QStringLiteral("S10");
        };
        w_ = createSalesWindow(state_, messenger, h, SalesWindowSetup{folder_.path(), &clock_});
        QVERIFY(w_ && test::showActive(w_));
        enter(2, QStringLiteral("0011"));
        typeLine(QStringLiteral("S10"), QStringLiteral("3"));
        QVERIFY2(messenger.shown.isEmpty(), qPrintable(messenger.texts().join('\n')));
        QVERIFY(test::showActive(w_));
        messenger.answers = {answer};
        if (step == "change") {
            typeLine(QStringLiteral("S10"), QStringLiteral("4"));
        } else if (step == "delete") {
            enter(3, QStringLiteral("S10"));
            key(Qt::Key_F6);
        } else if (step == "message") {
            typeLine(QStringLiteral("S06"), QStringLiteral("7"));
        } else {
            w_->boxes()->focusBox(3);
            key(Qt::Key_PageDown);
        }
        QCOMPARE(messenger.shown.size(), step == "pick" ? 0 : 1);
        QVERIFY(test::showActive(w_));
        QWidget* focused = focus();
        QVERIFY(qobject_cast<QLineEdit*>(focused));
        QCOMPARE(test::boxesInColour(w_, QColor(255, 255, 0)), QList<QWidget*>{focused});
    }

    // Refusals keep the boxes and write nothing; a product out of stock is
    // refused at its look-up.
    void refusalsByKeys()
    {
        QVERIFY(open());
        enter(2, QStringLiteral("0010"));
        enter(3, QStringLiteral("S00"));
        QCOMPARE(messenger_.texts(), QStringList{QStringLiteral("สินค้านี้มีจำนวนไม่พอจำหน่าย")});
        QVERIFY(w_->text(3)->text().isEmpty());
        typeLine(QStringLiteral("S06"), QStringLiteral("7"));
        QCOMPARE(messenger_.shown.last().text, QStringLiteral("สินค้าไม่พอจำหน่าย"));
        QCOMPARE(focused(), 5);
        // The date box read as a date: a text that is none is refused.
        w_->text(0)->setText(QStringLiteral("5 มีนา"));
        w_->text(5)->selectAll();
        type(QStringLiteral("1"));
        key(Qt::Key_F2);
        QCOMPARE(messenger_.shown.last().text,
                 QStringLiteral("วันที่ ไม่ใช่วันที่ที่ถูกต้อง กรุณาใส่วันที่แบบ dd/MM/yyyy ยังไม่ได้บันทึกข้อมูล"));
        QCOMPARE(focused(), 0);
        QCOMPARE(sales(QStringLiteral("id")), QString());
    }

    // The price box reads as every number box does: the stored price, or a
    // message naming the box with nothing stored and the focus kept.
    void typedPrices_data()
    {
        test::addTypedNumberRows([](qint64 h) { return test::decimalText(h) + QLatin1Char(' ') + test::decimalText(h); },
                                 QStringLiteral("กรุณาใส่ราคาขาย/หน่วย"), QStringLiteral("ราคา มีค่ามากเกินกว่าที่ระบบบันทึกได้ ยังไม่ได้บันทึกข้อมูล"));
    }
    void typedPrices()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QVERIFY(open());
        enter(2, QStringLiteral("0011"));
        enter(3, QStringLiteral("S10"));
        w_->text(4)->setText(typed);
        w_->text(5)->setText(QStringLiteral("1"));
        w_->boxes()->focusBox(5);
        key(Qt::Key_F2);
        QCOMPARE(messenger_.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(sales(QStringLiteral("Price, NetAmount")), stored);
        if (!message.isEmpty())
            QCOMPARE(focused(), 4);
    }

    // The document date of a credit bill by keys: a text that is no date is
    // refused when the focus leaves the box and again by the save, with the
    // focus back in the box and nothing stored.
    void typedDocumentDates_data()
    {
        test::addTypedDateRows(
            QStringLiteral("วันที่"), [](const QString& date) { return date + QStringLiteral(" 20/03/2024"); }, QString(),
            QStringLiteral("กรุณาใส่วันที่ในเอกสาร"));
    }
    void typedDocumentDates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        QVERIFY(open());
        enter(2, QStringLiteral("0010"));
        QTest::mouseClick(w_->creditOption(), Qt::LeftButton);
        enter(3, QStringLiteral("S10"));
        key(Qt::Key_Return);
        type(QStringLiteral("2"));
        w_->boxes()->focusBox(0);
        w_->text(0)->selectAll();
        typed.isEmpty() ? key(Qt::Key_Delete) : type(typed);
        key(Qt::Key_Return);
        QCOMPARE(focused(), stored.isEmpty() && !typed.isEmpty() ? 0 : 1);
        key(Qt::Key_F2);
        QCOMPARE(messenger_.texts(), messages);
        QCOMPARE(sales(QStringLiteral("TDate, DuePaid")), stored);
        if (stored.isEmpty())
            QCOMPARE(focused(), 0);
    }

    // The due date of a credit bill's first line, reached as a keyboard
    // clerk reaches it: Enter after the quantity walks through the days into
    // the due date; a product code typed there is refused on the way out and
    // by the save, never stored as the due date.
    void typedDueDates_data()
    {
        test::addTypedDateRows(
            QStringLiteral("วันที่ต้องชำระ"), [](const QString& date) { return QStringLiteral("05/03/2024 ") + date; },
            QStringLiteral("05/03/2024 -"));
    }
    void typedDueDates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        QVERIFY(open());
        enter(2, QStringLiteral("0010"));
        QTest::mouseClick(w_->creditOption(), Qt::LeftButton);
        enter(3, QStringLiteral("S10"));
        key(Qt::Key_Return);
        type(QStringLiteral("2"));
        key(Qt::Key_Return);
        QCOMPARE(focused(), 6);
        key(Qt::Key_Return);
        QCOMPARE(focused(), 7);
        w_->text(7)->selectAll();
        typed.isEmpty() ? key(Qt::Key_Delete) : type(typed);
        key(Qt::Key_Return);
        QCOMPARE(focused(), stored.isEmpty() ? 7 : 8);
        key(Qt::Key_F2);
        QCOMPARE(messenger_.texts(), messages);
        QCOMPARE(sales(QStringLiteral("TDate, DuePaid")), stored);
        if (stored.isEmpty())
            QCOMPARE(focused(), 7);
    }

    // Credit: the customer's term fills the days and the due date; the
    // payment change of a stored bill turns its lines to credit.
    void creditAndTermsChange()
    {
        QVERIFY(open());
        enter(2, QStringLiteral("0010"));
        typeLine(QStringLiteral("S10"), QStringLiteral("2"));
        QTest::mouseClick(w_->creditOption(), Qt::LeftButton);
        QCOMPARE(w_->text(6)->text(), QStringLiteral("15"));
        QCOMPARE(w_->text(7)->text(), QStringLiteral("20/03/2024"));
        QVERIFY(!w_->boxes()->isLocked(w_->text(6)));
        QTest::mouseClick(w_->imageSave(), Qt::LeftButton);
        QCOMPARE(messenger_.shown.last().text, QStringLiteral("ต้องการปรับประเภทบิลหรือไม่ ?"));
        QCOMPARE(sales(QStringLiteral("CashFlg, CreditFlg, TermDay, DuePaid, CashRegister")),
                 QStringLiteral("0 -1 15 20/03/2024 N"));
        QCOMPARE(w_->creditUsed()->text(), QStringLiteral("300"));
    }

    // Ten lines fill the grid with the wide name column; the eleventh
    // narrows it for the scroll bar and moves the total clear of it. A line
    // whose product is gone is listed and counted.
    void tenAndElevenLines()
    {
        for (int i = 1; i <= 11; ++i)
            db_->exec(QStringLiteral("INSERT INTO sales (DocNo, customerCode, productCode, Price, Qty, NetAmount, CashFlg,"
                                     " PA, PB) VALUES (?, '0010', ?, 10, 1, 10, -1, 100, 40)"),
                      {i <= 10 ? QStringLiteral("P010000100") : QStringLiteral("P010000101"),
                       QStringLiteral("X%1").arg(i, 2, 10, QLatin1Char('0'))});
        QVERIFY(open());
        const int wide = w_->grid()->columnWidth(1);
        w_->text(1)->setText(QStringLiteral("P010000100"));
        w_->Text_LostFocus(1);
        QCOMPARE(w_->gridRows(), 11);
        QCOMPARE(w_->grid()->columnWidth(1), wide);
        QCOMPARE(w_->grid()->item(0, 1)->text(), QStringLiteral("? -------- ไม่พบชื่อสินค้า -------- ?"));
        QCOMPARE(w_->total()->text(), QStringLiteral("100.00"));
        QCOMPARE(w_->margin()->text(), QStringLiteral("600.00"));
        QCOMPARE(w_->numberSourceColour(), SalesWindow::kYellow);
        QVERIFY(!w_->paymentFrame()->isEnabled());
        QVERIFY(!w_->imageSave()->isVisible());
        const int margin = w_->totalFrame()->contentsMargins().right();
        db_->exec(QStringLiteral("UPDATE sales SET DocNo = 'P010000100' WHERE DocNo = 'P010000101'"));
        w_->Text_LostFocus(1);
        QCOMPARE(w_->gridRows(), 12);
        QVERIFY(w_->grid()->columnWidth(1) < wide);
        QVERIFY(w_->totalFrame()->contentsMargins().right() > margin);
        // The arrows step through this terminal's bills, and say when there are no more.
        QTest::mouseClick(w_->button(7), Qt::LeftButton);
        QCOMPARE(messenger_.shown.last().text, QStringLiteral("ไม่มีบิลที่ถูกสร้างจากเครื่องนี้ หลังจากนี้อีกแล้ว"));
        QTest::mouseClick(w_->button(6), Qt::LeftButton);
        QCOMPARE(messenger_.shown.last().text, QStringLiteral("ไม่มีบิลที่ถูกสร้างจากเครื่องนี้ ก่อนหน้านี้อีกแล้ว"));
    }

    // The customer card opened from the window disables it until the card closes.
    void customerCard()
    {
        QVERIFY(open());
        QTest::mouseClick(w_->customerCardButton(), Qt::LeftButton);
        QVERIFY(state_.salesFormOpen);
        QVERIFY(!w_->isEnabled());
        auto* card = qobject_cast<CustomerCard*>(QApplication::activeWindow());
        if (!card)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* c = qobject_cast<CustomerCard*>(top); c && c->isVisible())
                    card = c;
        QVERIFY(card);
        card->close();
        QVERIFY(w_->isEnabled());
        w_->close();
        QVERIFY(!state_.salesFormOpen);
        QCOMPARE(readAll(drawerLog_), QStringLiteral("OpenUSBcr\nCloseUSBcr\n"));
    }

    // From the main window's menu to the print: the drawer opens on the
    // print of a cash bill; Ctrl+Shift+F12 on a credit bill kicks it once.
    void fromMenuToPrint()
    {
        ProgramSettings settings;
        WindowRegistry registry;
        registry.addWindow(QStringLiteral("sales_press"), [this](const WindowContext& c) -> QWidget* {
            return createSalesWindow(c.state, c.messenger, hooks(), SalesWindowSetup{folder_.path(), &clock_});
        });
        state_.machineId = QStringLiteral("DEMO-MACHINE-01");
        MainWindow::Options options;
        options.programDir = folder_.path();
        options.placeShortcuts = false;
        options.clock = &clock_;
        MainWindow main(state_, settings, messenger_, std::move(registry), options);
        QVERIFY(main.load());
        main.show();
        main.openItem(QStringLiteral("sales_press"));
        w_ = qobject_cast<SalesWindow*>(main.workingWindow());
        QVERIFY(w_);
        QVERIFY(!main.isEnabled());
        w_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w_));
        enter(2, QStringLiteral("0010"));
        typeLine(QStringLiteral("S10"), QStringLiteral("2"));
        QCOMPARE(sales(QStringLiteral("DocNo, Qty")), QStringLiteral("P010000125 2.00"));
        key(Qt::Key_F12);
        QCOMPARE(messenger_.texts(), QStringList());
        QCOMPARE(readAll(drawerLog_), QStringLiteral("OpenUSBcr\nDrawerOpen 7\n"));
        QCOMPARE(pdfs_.size(), 1);
        const QString page = test::pdfText(pdfs_.front());
        for (const QString& e : {QStringLiteral("ใบเสร็จรับเงิน"), QStringLiteral("P010000125"),
                                 QStringLiteral("ข้าวสารถุง 5 กก."), QStringLiteral("300.00")})
            QVERIFY2(test::containsThai(page, e), qPrintable(e + QStringLiteral("\n---\n") + page));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM salesummary")).toInt(), 1);

        // A credit bill: the print does not open the drawer, the key does once.
        key(Qt::Key_F8);
        enter(2, QStringLiteral("0010"));
        QTest::mouseClick(w_->creditOption(), Qt::LeftButton);
        typeLine(QStringLiteral("S06"), QStringLiteral("1"));
        QFile::remove(drawerLog_);
        key(Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(readAll(drawerLog_), QStringLiteral("DrawerOpen 7\n"));
        QCOMPARE(pdfs_.size(), 2);
        QVERIFY(test::containsThai(test::pdfText(pdfs_.back()), QStringLiteral("ใบส่งของชั่วคราว")));

        key(Qt::Key_Escape);
        QTRY_VERIFY(main.isEnabled());
    }
};

QTEST_MAIN(TestSalesWindow)
#include "tst_saleswindow.moc"
