/*
 * Drives the return-to-vendor window by key presses and clicks against a real database, then reads
 * the tables back over a separate connection. The database is set up once, while its rows and the
 * recorded messages are reset before each test function and each data row. Most tests open a
 * window, type a line with typeLine, save it with F2 and compare three things: the messages shown,
 * the purchaseback rows and the document counter. The price picker and the report run are replaced
 * through hooks on the window, so the test sees the arguments and can send the printout to a PDF
 * file.
 */
#include "WindowShop.h"

#include "core/BahtText.h"
#include "core/ui/MainWindow.h"
#include "core/ui/report/ReportEngine.h"
#include "purchasing/ui/PurchasingWindows.h"
#include "support/PrintedText.h"
#include "support/ScriptedMessenger.h"
#include "support/TypedDateRows.h"
#include "support/TypedNumberRows.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace qv;
using qv::test::PurchasingShop;
using qv::test::cell;
using qv::test::enterBox;
using qv::test::typeBox;

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));

} // namespace

// The return-to-vendor window offscreen: its number, its lines, its price
// check and its credit note.
class TestVendorReturnWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<PurchasingShop> shop_;
    // The test's own connection, used to seed and read back; the window is given state_ instead.
    // Declared after shop_, so it is destroyed before the shop it came from.
    std::unique_ptr<Db> db_;
    AppState state_;
    test::ScriptedMessenger messenger_;
    // open() hands this to the window and the credit note test hands it to the report engine, so
    // neither depends on the day of the run.
    FixedClock clock_{kNow};

    // The caller owns the window. Tests check the pointer with QVERIFY before they use it.
    std::unique_ptr<VendorReturnWindow> open() { return test::openWindow<VendorReturnWindow>(state_, messenger_, clock_); }

    // Types a whole line but does not save it. The quantity goes in with typeBox, unlike the other
    // boxes, because the caller sends the next key to that box itself: F2 to save, or Enter to
    // move on.
    static void typeLine(VendorReturnWindow& w, const QString& vendor, const QString& product, const QString& price,
                         const QString& qty)
    {
        // A stored line locks the header, vendor included, so a further line of the same document
        // goes straight to the product.
        if (!w.headerLocked())
            enterBox(w.box(VendorDocumentWindow::VendorBox), vendor);
        enterBox(w.box(VendorDocumentWindow::ProductBox), product);
        enterBox(w.box(VendorDocumentWindow::PriceBox), price);
        typeBox(w.box(VendorDocumentWindow::QtyBox), qty);
    }

    // The last number used up, without its prefix. A window opened at 0000000 proposes P010000001,
    // and the counter becomes 0000001 only when a line is saved.
    QString counter()
    {
        return PurchasingShop::text(*db_, "SELECT DiscVender FROM digitset WHERE ClientPos = 'P01'");
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<PurchasingShop>();
        db_ = shop_->open();
        // Needs the shop's database, so it comes after shop_ is built. The same state then serves
        // all the tests.
        state_ = test::windowState(shop_->database());
    }

    // Qt Test runs this before every data row as well, so each row starts with an empty
    // purchaseback and full stock.
    void init()
    {
        PurchasingShop::clear(*db_);
        PurchasingShop::product(*db_, "T01", "10", "40", "40");
        PurchasingShop::product(*db_, "T02", "5", "40", "40");
        // Unlike T01 and T02 this product has price 0 in its checks row, where the quantity
        // message is expected and not the price one.
        PurchasingShop::product(*db_, "F01", "0", "40", "40", 0, 1);
        // The messenger outlives each test, and tests compare its whole list, so a message left
        // from the previous one would fail the next.
        messenger_.shown.clear();
        messenger_.answers.clear();
    }

    void fromTheMenuToTheDatabase()
    {
        // The factory passes on only the state and the messenger, not clock_, so this test
        // compares no date.
        test::MenuWindow menu(state_, messenger_, QStringLiteral("return_press"),
                              [](const WindowContext& c) { return createVendorReturnWindow(c.state, c.messenger); });
        MainWindow& main = *menu.main;
        const AppState& state = menu.state;
        QVERIFY(main.load());
        main.show();
        main.itemAction("return_press")->trigger();
        auto* w = qobject_cast<VendorReturnWindow*>(main.workingWindow());
        QVERIFY(w);
        w->activateWindow();
        // A widget has the keyboard focus only in an active window, so the hasFocus checks below
        // depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->box(VendorDocumentWindow::NumberBox)->text(), QString("P010000001"));
        QVERIFY(w->option(1)->isChecked());
        w->option(2)->click(); // debt reduction
        typeLine(*w, "0001", "T01", "12.5", "2");
        // 12.5 x 2, worked out while typing, before anything is stored.
        QCOMPARE(w->label(VendorDocumentWindow::LineAmount)->text(), QString("25.00"));
        // Enter in the quantity box does not save: it goes to the save
        // button, and Enter there saves, once.
        QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_Return);
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM purchaseback"), QString("0"));
        QVERIFY(w->button(1)->hasFocus());
        QTest::keyClick(w->button(1), Qt::Key_Return);
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM purchaseback"), QString("1"));
        QVERIFY2(messenger_.shown.isEmpty(), qPrintable(messenger_.texts().join('\n')));
        // One string compares the whole row: 12.50 x 2.00 = 25.00, and the debt reduction option
        // is stored as CashFlg 0 and CreditFlg -1.
        QCOMPARE(PurchasingShop::text(*db_, "SELECT CONCAT(DocNo, '/', venderCode, '/', Price, '/', Qty, '/',"
                                            " NetAmount, '/', CashFlg, '/', CreditFlg) FROM purchaseback"),
                 QString("P010000001/0001/12.50/2.00/25.00/0/-1"));
        QCOMPARE(counter(), QString("0000001"));
        // The return takes 2 from the 40 seeded; the second figure stays at 10.
        QCOMPARE(PurchasingShop::stock(*db_, "T01"), QString("38.00/10.00"));
        // The grid shows price and amount as stored; the total is formatted.
        QCOMPARE(cell(w->grid(), 0, 4), QString("12.5"));
        QCOMPARE(cell(w->grid(), 0, 5), QString("25"));
        QCOMPARE(w->totalLabel()->text(), QString("25.00"));
        QVERIFY(w->headerLocked());
        // The refund choice is fixed with the header, so later lines of the document cannot differ
        // from the first.
        QVERIFY(!w->optionFrame()->isEnabled());
        // Up stops at the product box while the header is locked.
        QTest::keyClick(w->box(VendorDocumentWindow::ProductBox), Qt::Key_Up);
        QVERIFY(w->box(VendorDocumentWindow::ProductBox)->hasFocus());

        // F8 proposes the next number and chooses the cash refund again.
        QTest::keyClick(w->box(VendorDocumentWindow::ProductBox), Qt::Key_F8);
        QCOMPARE(w->box(VendorDocumentWindow::NumberBox)->text(), QString("P010000002"));
        QVERIFY(w->option(1)->isChecked());
        QVERIFY(!w->headerLocked());
        QTest::keyClick(w->box(VendorDocumentWindow::DateBox), Qt::Key_Escape);
        // A deleteLater waits for the event loop, which a test body does not return to, so pending
        // deletions are carried out here before the main window is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(main.isEnabled());
    }

    void checks_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("message");
        // The number passed to box() for the box that must hold the focus after the refusal: 3
        // when the product is wrong, 4 for the price, 5 for the quantity.
        QTest::addColumn<int>("focus");
        QTest::newRow("price 0") << "T01" << "0" << "1" << "กรุณาใส่ราคาสินค้าที่ส่งคืน" << 4;
        QTest::newRow("price -5") << "T01" << "-5" << "1" << "กรุณาใส่ราคาสินค้าที่ส่งคืน" << 4;
        QTest::newRow("quantity 0") << "T01" << "5" << "0" << "กรุณาใส่จำนวนสินค้าคืน" << 5;
        QTest::newRow("quantity -1") << "F01" << "0" << "-1" << "กรุณาใส่จำนวนสินค้าคืน" << 5;
        QTest::newRow("unknown product") << "ZZ" << "5" << "1" << "กรุณาใส่รหัสสินค้า" << 3;
    }
    void checks()
    {
        QFETCH(QString, product);
        QFETCH(QString, price);
        QFETCH(QString, qty);
        QFETCH(QString, message);
        QFETCH(int, focus);
        auto w = open();
        QVERIFY(w);
        typeLine(*w, "0001", product, price, qty);
        QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_F2);
        // Compares the full list, so a second message, or one shown earlier while the boxes were
        // being filled, fails the row too.
        QCOMPARE(messenger_.texts(), QStringList{message});
        QVERIFY(w->box(focus)->hasFocus());
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM purchaseback"), QString("0"));
        // A refused save must not use up a document number.
        QCOMPARE(counter(), QString("0000000"));
    }

    // The price box reads as every number box does: the stored line, or a
    // message naming the box with nothing stored.
    void typedPrices_data()
    {
        // The quantity is always 1, so price and net amount are equal and the expected text
        // repeats one figure: 12.50 gives "12.50 12.50". The two messages are for a price that is
        // missing or not above zero, and for one too large to store.
        test::addTypedNumberRows([](qint64 h) { return test::decimalText(h) + QLatin1Char(' ') + test::decimalText(h); },
                                 QStringLiteral("กรุณาใส่ราคาสินค้าที่ส่งคืน"), QStringLiteral("ราคา มีค่ามากเกินกว่าที่ระบบบันทึกได้ ยังไม่ได้บันทึกข้อมูล"));
    }
    void typedPrices()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        auto w = open();
        QVERIFY(w);
        typeLine(*w, "0001", "T01", typed, "1");
        QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_F2);
        QCOMPARE(messenger_.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(PurchasingShop::text(*db_, "SELECT CONCAT(Price, ' ', NetAmount) FROM purchaseback"), stored);
        if (!message.isEmpty())
            QVERIFY(w->box(VendorDocumentWindow::PriceBox)->hasFocus());
    }

    // The document date by keys: a text that is no date is refused when the
    // focus leaves the box and again by the save, nothing stored.
    void typedDates_data()
    {
        test::addTypedDateRows(
            "วันที่", [](const QString& date) { return date; }, QString(), "กรุณาใส่วันที่ในเอกสาร");
    }
    void typedDates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        auto w = open();
        QVERIFY(w);
        // Every other value is valid, so a message can only come from the date.
        typeLine(*w, "0001", "T01", "3", "1");
        enterBox(w->box(VendorDocumentWindow::DateBox), typed);
        // The key goes to whichever widget has the focus, as it would for a user, because a
        // refused date may have pulled the focus back to its box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QCOMPARE(messenger_.texts(), messages);
        QCOMPARE(PurchasingShop::text(*db_, "SELECT TDate FROM purchaseback"), stored);
        if (stored.isEmpty())
            QVERIFY(w->box(VendorDocumentWindow::DateBox)->hasFocus());
    }

    void anotherVendorsNumberGivesAFreshOne()
    {
        // Inserted directly, so the counter stays at 0000000 and the window still proposes
        // P010000001, a number vendor 0002 already holds.
        db_->exec(QStringLiteral("INSERT INTO purchaseback (TDate, DocNo, venderCode, productCode, Price, Qty, NetAmount,"
                                 " CashFlg) VALUES ('01/03/2024', 'P010000001', '0002', 'T02', 1, 1, 1, -1)"));
        auto w = open();
        QVERIFY(w);
        QCOMPARE(w->box(VendorDocumentWindow::NumberBox)->text(), QString("P010000001"));
        // Leaving the number box shows the other vendor's document.
        enterBox(w->box(VendorDocumentWindow::NumberBox), "P010000001");
        QCOMPARE(w->box(VendorDocumentWindow::VendorBox)->text(), QString("0002"));
        QVERIFY(w->headerLocked());
        // F8, the same number for vendor 0001: saved under a fresh number, shown.
        QTest::keyClick(w->box(VendorDocumentWindow::ProductBox), Qt::Key_F8);
        // F8 has unlocked the header; otherwise typeLine would skip the vendor and the line would
        // not be for 0001.
        typeLine(*w, "0001", "T01", "3", "1");
        QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_F2);
        QCOMPARE(w->box(VendorDocumentWindow::NumberBox)->text(), QString("P010000002"));
        QCOMPARE(messenger_.shown.size(), 1);
        QVERIFY(messenger_.shown.first().text.contains("P010000002"));
        QCOMPARE(PurchasingShop::text(*db_, "SELECT DocNo FROM purchaseback WHERE venderCode = '0001'"),
                 QString("P010000002"));
        // Both numbers are used up: 1 was taken by the other vendor, 2 went to this document.
        QCOMPARE(counter(), QString("0000002"));
        QCOMPARE(w->grid()->rowCount(), 1);
    }

    void priceCheckTakesTheShownPrice()
    {
        auto w = open();
        QVERIFY(w);
        QStringList asked;
        // Stands in for the price list dialog: it records the kind and arguments asked for and
        // returns one chosen row. Only the fourth text, 1,250.00, must reach the price box, not
        // the quantity 5.00 or the amount 6,250.00.
        w->picker = [&](int kind, const QStringList& args) -> std::optional<QStringList> {
            asked << QString::number(kind) + ':' + args.join(',');
            return QStringList{"01/03/2024", "INV-1", "5.00", "1,250.00", "6,250.00"};
        };
        enterBox(w->box(VendorDocumentWindow::VendorBox), "0001");
        enterBox(w->box(VendorDocumentWindow::ProductBox), "T01");
        w->button(6)->click();
        QCOMPARE(asked, QStringList{"13:0001,T01"});
        QCOMPARE(w->box(VendorDocumentWindow::PriceBox)->text(), QString("1,250.00"));
        typeBox(w->box(VendorDocumentWindow::QtyBox), "2");
        QCOMPARE(w->label(VendorDocumentWindow::LineAmount)->text(), QString("2,500.00"));
        QTest::keyClick(w->box(VendorDocumentWindow::QtyBox), Qt::Key_F2);
        // The thousands comma put in by the picker must be read back correctly: 1,250.00 x 2 is
        // stored as 2500.00.
        QCOMPARE(PurchasingShop::text(*db_, "SELECT CONCAT(Price, '/', NetAmount) FROM purchaseback"),
                 QString("1250.00/2500.00"));
    }

    // The note prints the stored lines whose vendor and product exist and
    // spells their sum.
    void creditNotePrintsItsLines()
    {
        // Only the first two lines belong on the note: 1000 + 500 = 1500. The third names a
        // product that does not exist, and the fourth has the same number but another vendor.
        db_->exec(QStringLiteral(
            "INSERT INTO purchaseback (TDate, TDateFormat, DocNo, venderCode, productCode, Price, Qty, NetAmount,"
            " CashFlg, CreditFlg, PaidFlg) VALUES"
            " ('01/03/2024', '20240301', 'R-9', '0001', 'T01', 500, 2, 1000, 0, -1, '1'),"
            " ('01/03/2024', '20240301', 'R-9', '0001', 'T02', 250, 2, 500, 0, -1, '1'),"
            " ('01/03/2024', '20240301', 'R-9', '0001', 'GONE', 7, 1, 7, 0, -1, '1'),"
            " ('01/03/2024', '20240301', 'R-9', '0002', 'T01', 9, 1, 9, 0, -1, '1')"));
        auto w = open();
        QVERIFY(w);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("note.pdf"));
        QStringList titles;
        w->programFolder = QStringLiteral(QV_PROGRAM_DIR);
        // Works on a copy of the request, keeps its title and sends the output to a file. The
        // report runs inside the call, so the PDF can be read as soon as the key press returns.
        w->runReport = [&](const report::ReportRequest& request) {
            report::ReportRequest r = request;
            titles << r.windowTitle;
            r.destination = report::Destination::PdfFile;
            r.pdfPath = pdf;
            report::ReportEngine::Options o;
            o.clock = &clock_;
            report::ReportEngine(o).run(r);
        };
        // The vendor goes in before the number, since R-9 exists for two vendors. The total of
        // 1,500.00 below leaves out the 9 of vendor 0002 and the 7 of the missing product.
        enterBox(w->box(VendorDocumentWindow::VendorBox), "0001");
        enterBox(w->box(VendorDocumentWindow::NumberBox), "R-9");
        QVERIFY(w->paidMark()->isVisible()); // a settled note prints all the same
        QCOMPARE(w->totalLabel()->text(), QString("1,500.00"));
        QTest::keyClick(w->box(VendorDocumentWindow::ProductBox), Qt::Key_F12);
        QVERIFY2(messenger_.shown.isEmpty(), qPrintable(messenger_.texts().join('\n')));
        QCOMPARE(titles, QStringList{"พิมพ์ใบส่งคืนสินค้า (ใบลดหนี้)"});
        const QString text = test::pdfText(pdf);
        for (const QString& e : {QStringLiteral("ร้าน 'ป้าแดง' ของชำ"), QStringLiteral("บริษัท น้ำดื่มใสสะอาด จำกัด"),
                                 QStringLiteral("R-9"), QStringLiteral("สินค้า T01"), QStringLiteral("สินค้า T02"),
                                 QStringLiteral("1,500.00"), bahtText(Money::fromSatang(150000))})
            QVERIFY2(test::containsThai(text, e), qPrintable(e + QStringLiteral("\n---\n") + text));
        QVERIFY(!text.contains("GONE"));
        // The work table holds just the two printed lines.
        QCOMPARE(PurchasingShop::text(*db_, "SELECT COUNT(*) FROM zz_billtemp_p01"), QString("2"));

        // A line whose product goes is left out, and the words follow the lines printed.
        db_->exec(QStringLiteral("DELETE FROM product WHERE Code = 'T02'"));
        QTest::keyClick(w->box(VendorDocumentWindow::ProductBox), Qt::Key_F12);
        const QString second = test::pdfText(pdf);
        // Only T01 is left, so the words must spell 1,000.00, which is 100000 satang. The print
        // overwrites the same PDF, so this reads the second note.
        QVERIFY2(test::containsThai(second, bahtText(Money::fromSatang(100000))), qPrintable(second));
        QVERIFY(!test::containsThai(second, QStringLiteral("สินค้า T02")));
    }

    void missingTemplateIsReported()
    {
        auto w = open();
        QVERIFY(w);
        QTemporaryDir empty;
        // An empty folder has no report template, so printing must fail with a message to the
        // user.
        w->programFolder = empty.path();
        w->printVendorReturn();
        QCOMPARE(messenger_.shown.size(), 1);
        QVERIFY(messenger_.shown.first().text.startsWith("Err : "));
        // The error text is shown on screen, so it must not carry the database password.
        QVERIFY(!messenger_.shown.first().text.contains(state_.dbPassword));
    }
};

// Supplies main() with the application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestVendorReturnWindow)
#include "tst_vendorreturnwindow.moc"
