/*
 * Drives the sticker, price enquiry and stock card windows by key and mouse against a temporary
 * database and checks what they show, store and print. A test builds its own Shop, so database,
 * login state and recorded messages start fresh and no test depends on another's order. Windows
 * get the shop's state and messenger; prints that are read back go through a runner that writes a
 * PDF, whose text or bars are then compared. Messages do not stop a test: they pile up in the
 * messenger, so tests check that it is empty, or holds exactly one.
 */
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/db/Db.h"
#include "core/ui/MainWindow.h"
#include "core/ui/Twips.h"
#include "core/ui/report/ReportEngine.h"
#include "masterdata/PagedTableModel.h"
#include "masterdata/ui/ProductCard.h"
#include "reports/StickerStore.h"
#include "reports/ui/BarCodeWindow.h"
#include "reports/ui/PriceListWindow.h"
#include "reports/ui/ShelfWindows.h"
#include "reports/ui/StockCardWindow.h"
#include "support/LoggedInState.h"
#include "support/MenuWindow.h"
#include "support/PreviewClicks.h"
#include "support/PrintedText.h"
#include "support/ScriptedMessenger.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"
#include "support/TypeText.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace qv;
using qv::test::ScriptedMessenger;
using qv::test::TestDatabase;

namespace {

// The world of one test. Windows and print runners keep working with its members, so a Shop is
// declared before them and outlives them. The db member follows tdb and is therefore closed before
// the test database goes away.
struct Shop {
    TestDatabase tdb;
    std::unique_ptr<Db> db;
    AppState state;
    ScriptedMessenger messenger;
    // Fixed at 31 March 2024 so that the stock card's default range is known: 30 days back is
    // 01/03/2024.
    FixedClock clock{QDateTime(QDate(2024, 3, 31), QTime(9, 0))};

    // The schema has to be in place before the products go in. P1 has 3 on hand and P2 has 7; the
    // stock card warning tests set their newest balances against these two numbers, so changing a
    // Qty here changes which shows warn.
    Shop()
    {
        db = tdb.open();
        test::upgradeSchema(*db);
        state = test::loggedInState(tdb);
        state.appTitle = QStringLiteral("Quorvane");
        state.isAdmin = true;
        db->exec(QStringLiteral(
            "INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Qty, MinQty) VALUES "
            "('-', 'P1', 'น้ำปลา', 'ขวด', 1234.5, 1250, 3, 2), ('-', 'P2', 'ขนม', 'ห่อ', 5, 35.5, 7, 0), "
            "('-', 'ab-1', 'สบู่', 'ก้อน', 1, 10, 1, 0), ('-', 'ส1', 'ไทย', 'ชิ้น', 1, 1, 1, 0)"));
    }
    // Writes one stock card line. The day is yyyyMMdd, fills both date columns and makes the
    // document number, so 20240310 becomes D20240310. The balance is stored as given and not
    // worked out from the amounts, which are always 0 before, 1 in and 0 out; that lets a test set
    // any balance, negative ones too.
    void move(const QString& code, const QString& day, double next)
    {
        db->exec(QStringLiteral("INSERT INTO stockcard (code, tdateformat, tdatetime, docno, docdesc, amountbeg, "
                                "amountin, amountout, amountnext) VALUES (?, ?, ?, ?, 'ขาย', 0, 1, 0, ?)"),
                 {code, day, day, QStringLiteral("D") + day, next});
    }
    // Prints go to a PDF file instead of the preview.
    EngineRunner pdfRunner(const QString& pdf)
    {
        // The path is captured by value but the shop by pointer, because the report engine takes
        // its clock from there: the runner must not be called once the Shop is gone. The request
        // comes in const, so the destination is changed on a copy and everything else in it stays
        // as the window made it.
        return [this, pdf](const report::ReportRequest& request) {
            report::ReportRequest r = request;
            r.destination = report::Destination::PdfFile;
            r.pdfPath = pdf;
            report::ReportEngine::Options o;
            o.clock = &clock;
            report::ReportEngine(o).run(r);
        };
    }
};

// Read anew at each call, since most keys in these tests move the focus.
QWidget* focused()
{
    return QApplication::focusWidget();
}

void showActive(QWidget* w)
{
    // A failed QVERIFY marks the test as failed but returns only from this helper; the calling
    // test goes on with its next line.
    QVERIFY(test::showActive(w));
}

// Reads the display text through the model, so it serves the sticker list and the stock card grid
// alike. A cell without data gives an empty string and still counts as a row.
QStringList gridColumn(const QTableView* g, int column)
{
    const QAbstractItemModel* m = g->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, column).data().toString();
    return out;
}

// The Code 39 and Code 128 symbols of a PDF, page by page, as zbarimg reads
// them from the rasterised pages.
QStringList barcodesOf(const QString& pdf, const QString& dir)
{
    QProcess raster;
    // The pages land in dir as page-1.png and so on, with the number padded to equal width in
    // longer documents, so sorting by name below keeps the page order. Pages left from an earlier
    // call would be read again, so each PDF needs a directory of its own.
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"),
                                             QStringLiteral("-png"), pdf, QDir(dir).filePath(QStringLiteral("page"))});
    // Also taken when the program cannot be started. The returned text equals no expected code, so
    // the comparison in the caller fails and names the cause.
    if (!raster.waitForFinished(60000) || raster.exitCode() != 0)
        return {QStringLiteral("pdftoppm failed")};
    QStringList out;
    const QStringList pages = QDir(dir).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    for (const QString& page : pages) {
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                               QStringLiteral("-Sdisable"), QStringLiteral("-Scode39.enable"),
                                               QStringLiteral("-Scode128.enable"), QDir(dir).filePath(page)});
        zbar.waitForFinished(30000);
        // One entry per page, even when no symbol was found: such a page gives an empty string,
        // which is what codes without bars are compared with. Two symbols on one page would stay
        // in one entry, parted by a line break.
        out << QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself;
// it fills the table from which the slot of the same name is run once per row.
class TestShelfWindows : public QObject {
    Q_OBJECT

private slots:
    // The stickers and the price enquiry open from their menu items over the
    // disabled main window, and Esc gives the main window back.
    void windowsOpenFromTheMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::newRow("stickers") << "BarcodeRepPrint" << "FrmBarCode";
        QTest::newRow("price enquiry") << "PriceList_Request_Item" << "FrmPriceList";
    }
    void windowsOpenFromTheMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        Shop shop;
        // The menu window calls this factory when the item is triggered, so the row's item name
        // decides both which action fires and which window is made.
        test::MenuWindow menu(shop.state, shop.messenger, item, [item](const WindowContext& c) {
            return item == QStringLiteral("BarcodeRepPrint") ? createBarCodeWindow(c.state, c.messenger)
                                                              : createPriceListWindow(c.state, c.messenger);
        });
        MainWindow& main = *menu.main;
        QVERIFY(main.load());
        main.show();
        QVERIFY(main.itemAction(item)->isEnabled());
        main.itemAction(item)->trigger();
        // A QPointer, because the window is destroyed after Esc: it turns null then, which the
        // wait below relies on, where a plain pointer would dangle.
        QPointer<QWidget> w = main.workingWindow();
        QVERIFY(w);
        QCOMPARE(w->objectName(), window);
        QVERIFY(!main.isEnabled());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The key goes to the widget with the focus and not to the window itself, as a real key
        // press would, so the window must be active first. Destruction may come only with later
        // events, hence the retrying check that follows.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(w.isNull());
        QVERIFY(main.isEnabled());
        QVERIFY2(shop.messenger.shown.isEmpty(), qPrintable(shop.messenger.texts().join('\n')));
    }

    void stockCardOpensFromTheProductCard()
    {
        Shop shop;
        ProductCard card(shop.state, shop.messenger);
        card.setStockCardOpener(stockCardOpener(shop.state, shop.messenger));
        showActive(&card);
        card.openOnCode(QStringLiteral("P1"));
        QVERIFY(card.stockCardButton()->isVisible());
        QStringList seen;
        // Queued before the click, because the click does not return while the modal stock card is
        // open; the lambda runs inside that window's event loop. It only collects texts, and the
        // comparison waits until the click has returned, since a failing check in here would leave
        // just the lambda.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<StockCardWindow*>(QApplication::activeModalWidget());
            if (!w) {
                seen << QStringLiteral("no window");
                return;
            }
            seen << w->windowTitle();
            for (int i = 0; i < 10; ++i)
                seen << w->box(i)->text();
            seen << QString::number(w->gridModel()->rowCount()) << QString::number(w->warning()->isVisible());
            // Esc ends the modal loop and lets the click on the product card return; without it
            // the test would hang.
            QTest::keyClick(w->box(2), Qt::Key_Escape);
        });
        QTest::mouseClick(card.stockCardButton(), Qt::LeftButton);
        // The opener is given no clock, so the range ends on the real current day and not on the
        // shop's 31 March.
        const QDate today = QDate::currentDate();
        // In order: the title, boxes 0 to 9, the row count and the warning. The product's boxes
        // are filled on opening, with cost 1234.5 shown as 1,234.50, 3 on hand and minimum 2.
        // Boxes 7 and 8 stay empty and the grid has no rows until a show is asked for.
        QCOMPARE(seen, (QStringList{"สต๊อกการ์ดสินค้า (STOCK CARD)", shop.state.dateText.date(today.addDays(-30)),
                                    shop.state.dateText.date(today), "P1", "น้ำปลา", "ขวด", "1,234.50", "3", "", "",
                                    "2", "0", "0"}));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The stock card is modal over the product card; its preview still
    // takes its clicks, closes by its button, and F6's box has the keys
    // again. A second preview goes with the stock card.
    void stockCardPreviewOverTheModalCard()
    {
        Shop shop;
        const QDate today = QDate::currentDate();
        for (int i = 0; i < 60; ++i)
            shop.move(QStringLiteral("P1"), today.addDays(-(i % 25)).toString(QStringLiteral("yyyyMMdd")), i);
        ProductCard card(shop.state, shop.messenger);
        card.setStockCardOpener(stockCardOpener(shop.state, shop.messenger));
        showActive(&card);
        card.openOnCode(QStringLiteral("P1"));
        // Holds the message for the case that the lambda leaves early; clickThroughPreview
        // replaces it with its own result, which is empty when all went well.
        QString failure = QStringLiteral("the stock card did not open");
        QWidget* box = nullptr;
        bool focusBack = false;
        bool secondShown = false;
        // Runs inside the modal loop that the click below starts. The results are kept in the
        // outer variables and checked after the card has closed.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<StockCardWindow*>(QApplication::activeModalWidget());
            if (!w)
                return;
            w->setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
            // As the window manager makes it when it opens.
            w->activateWindow();
            if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }))
                return;
            box = w->box(2);
            QTest::keyClick(box, Qt::Key_F6);
            failure = test::clickThroughPreview(test::shownPreview(), true);
            if (failure.isEmpty())
                focusBack = QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }, 5000);
            // The second preview is left open on purpose when Esc closes the card, so that the
            // last check can tell whether it went along.
            QTest::keyClick(box, Qt::Key_F6);
            secondShown = test::shownPreview() != nullptr;
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QTest::mouseClick(card.stockCardButton(), Qt::LeftButton);
        QVERIFY2(shop.messenger.shown.isEmpty(), qPrintable(shop.messenger.texts().join('\n')));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(focusBack);
        QVERIFY(secondShown);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!test::shownPreview());
    }

    void stockCardShowsAndPrints()
    {
        Shop shop;
        // P1's balances run 10, -2.5 and 4 by date, giving one plain, one negative and one newest
        // line that differs from the 3 on hand. The P2 line on the same day as P1's last must not
        // appear in P1's list.
        shop.move(QStringLiteral("P1"), QStringLiteral("20240301"), 10);
        shop.move(QStringLiteral("P1"), QStringLiteral("20240310"), -2.5);
        shop.move(QStringLiteral("P1"), QStringLiteral("20240320"), 4);
        shop.move(QStringLiteral("P2"), QStringLiteral("20240320"), 7);
        StockCardWindow w(shop.state, shop.messenger, nullptr, shop.clock);
        QVERIFY(w.load());
        showActive(&w);
        QCOMPARE(w.box(0)->text(), QStringLiteral("01/03/2024"));
        QCOMPARE(w.box(1)->text(), QStringLiteral("31/03/2024"));
        w.box(2)->setFocus();
        // Typing the code alone fills the name box; no Enter is needed.
        QTest::keyClicks(w.box(2), QStringLiteral("P1"));
        QCOMPARE(w.box(3)->text(), QStringLiteral("น้ำปลา"));
        QTest::keyClick(focused(), Qt::Key_F1);
        // Newest first: 20 March with 4, 10 March with -2.5, 1 March with 10. The row numbers in
        // the cell checks below rest on this order.
        QCOMPARE(gridColumn(w.grid(), 6), (QStringList{"4", "-2.5", "10"}));
        QCOMPARE(w.gridModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("เอกสารเลขที่"));
        QCOMPARE(w.grid()->columnWidth(2), twips(3800));
        // Quantities on the right.
        for (int c : {3, 6})
            QVERIFY(w.gridModel()->index(1, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
        // The newest balance 4 against 3 on hand: warned, cell marked.
        QVERIFY(w.warning()->isVisible());
        // Row 0 is the newest balance and carries the mismatch mark, a background and bold type.
        // Row 1 is negative, so red and bold. Row 2 is an ordinary balance and has no font of its
        // own at all.
        const auto cell = [&](int row, int role) { return w.gridModel()->index(row, 6).data(role); };
        QCOMPARE(cell(0, Qt::BackgroundRole).value<QBrush>().color(), bgrColour(0xC0C0FF));
        QVERIFY(cell(0, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(cell(1, Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
        QVERIFY(cell(1, Qt::FontRole).value<QFont>().bold());
        QVERIFY(!cell(2, Qt::FontRole).isValid());
        // The three P1 lines have 1 in and 0 out each, which add up to 3 and 0.
        QCOMPARE(w.box(7)->text(), QStringLiteral("3"));
        QCOMPARE(w.box(8)->text(), QStringLiteral("0"));
        QCOMPARE(focused(), w.box(2));

        // Another product without movement in the range: nothing to check,
        // the warning stays.
        w.box(2)->setText(QStringLiteral("ab-1"));
        // The button does the same show as F1. It also has to clear what the last show left: the
        // rows and box 7 go, although the warning does not.
        w.button(0)->click();
        QVERIFY(w.warning()->isVisible());
        QCOMPARE(w.gridModel()->rowCount(), 0);
        QCOMPARE(w.box(7)->text(), QString());

        // F6 prints what the boxes hold.
        w.box(2)->setText(QStringLiteral("P1"));
        // No show is run for P1 here, so the grid is still empty from ab-1. Finding D20240310 in
        // the PDF therefore proves that the print fetches its lines by the boxes and not from the
        // grid. The balance -2.5 of the grid is printed as -2.50.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
        w.setRunner(shop.pdfRunner(pdf));
        w.setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
        QTest::keyClick(focused(), Qt::Key_F6);
        QVERIFY2(shop.messenger.shown.isEmpty(), qPrintable(shop.messenger.texts().join('\n')));
        const QString text = test::pdfText(pdf);
        for (const char* e : {"รายงานสต๊อกการ์ดสินค้า", "น้ำปลา", "D20240310", "-2.50", "01/03/2024"})
            QVERIFY2(test::containsThai(text, QString::fromUtf8(e)), qPrintable(QString::fromUtf8(e) + "\n" + text));

        // A date box without a date: a message, nothing shown.
        w.box(0)->setText(QStringLiteral("32/13/2024"));
        // Neither day 32 nor month 13 exists. The message count of 1 holds because the messenger
        // was found empty after the print, and the focus goes to the box at fault.
        w.button(0)->click();
        QCOMPARE(shop.messenger.shown.size(), 1);
        QCOMPARE(focused(), w.box(0));
    }

    // The warning across shows: a range with movements sets it, an empty
    // range leaves it as the show before left it (hidden after opening).
    // On hand: P1 3 (newest balance 4 in March), P2 7 (7 in March).
    void stockCardWarningAcrossShows_data()
    {
        QTest::addColumn<QStringList>("shows"); // "code from to"
        QTest::addColumn<QList<bool>>("warned");
        // The leading blank parts the code from the dates when the two are joined, so a show
        // splits into code, from and to. February 2024 has 29 days and no movements in these
        // tests.
        const QString march = QStringLiteral(" 01/03/2024 31/03/2024");
        const QString feb = QStringLiteral(" 01/02/2024 29/02/2024");
        QTest::newRow("mismatch, then an empty range") << QStringList{"P1" + march, "P1" + feb} << QList<bool>{true, true};
        QTest::newRow("mismatch, then a product without movements")
            << QStringList{"P1" + march, "ab-1" + march} << QList<bool>{true, true};
        QTest::newRow("opened fresh, an empty range") << QStringList{"P1" + feb} << QList<bool>{false};
        QTest::newRow("match, then an empty range") << QStringList{"P2" + march, "P2" + feb} << QList<bool>{false, false};
        QTest::newRow("mismatch, empty, then a match")
            << QStringList{"P1" + march, "P1" + feb, "P2" + march} << QList<bool>{true, true, false};
        QTest::newRow("match, then a mismatch") << QStringList{"P2" + march, "P1" + march} << QList<bool>{false, true};
    }
    void stockCardWarningAcrossShows()
    {
        QFETCH(QStringList, shows);
        QFETCH(QList<bool>, warned);
        Shop shop;
        // P1's balance 4 against 3 on hand is the mismatch, P2's 7 against 7 the match.
        shop.move(QStringLiteral("P1"), QStringLiteral("20240310"), 4);
        shop.move(QStringLiteral("P2"), QStringLiteral("20240320"), 7);
        // One window serves all shows of a row, because the warning carried from one show to the
        // next is the thing tested.
        StockCardWindow w(shop.state, shop.messenger, nullptr, shop.clock);
        QVERIFY(w.load());
        showActive(&w);
        QList<bool> seen;
        for (const QString& show : shows) {
            const QStringList parts = show.split(QLatin1Char(' '));
            w.box(0)->setText(parts.at(1));
            w.box(1)->setText(parts.at(2));
            w.box(2)->setText(parts.at(0));
            QTest::keyClick(w.box(2), Qt::Key_F1);
            seen << w.warning()->isVisible();
        }
        QCOMPARE(seen, warned);
        QVERIFY2(shop.messenger.shown.isEmpty(), qPrintable(shop.messenger.texts().join('\n')));
    }

    void priceEnquiryLists()
    {
        Shop shop;
        // One customer with two prices, one vendor with one price and two purchases of P1. P2's
        // customer price is inserted before P1's, so P1 on the first row later shows that the list
        // is not in order of insertion.
        shop.db->exec(QStringLiteral("INSERT INTO customer (Code, Name) VALUES ('C1', 'ร้านป้า')"));
        shop.db->exec(QStringLiteral("INSERT INTO vender (Code, Name, Telephone) VALUES ('V1', 'ผู้ขาย', '02')"));
        shop.db->exec(QStringLiteral("INSERT INTO cuscosthistory (CusCode, productCode, Price) VALUES ('C1', 'P2', 30), ('C1', 'P1', 1200)"));
        shop.db->exec(QStringLiteral("INSERT INTO vndcosthistory (venderCode, productCode, Price) VALUES ('V1', 'P1', 1000)"));
        shop.db->exec(QStringLiteral("INSERT INTO purchase (TDate, TDateFormat, venderCode, productCode, Price, Qty) VALUES "
                                     "('01/03/2024', '20240301', 'V1', 'P1', 1000, 2), ('05/03/2024', '20240305', 'V1', 'P1', 1100, 1)"));
        PriceListWindow w(shop.state, shop.messenger);
        QVERIFY(w.load());
        QList<int> asked;
        QStringList answers{"V1", "C1", "", "P1"};
        // Stands in for the pick-list and hands out the answers in order; an empty one means
        // closed without a choice. Each request uses up one answer, so a further PageDown in this
        // test needs a further entry in the list.
        w.picker = [&](int kind) -> std::optional<QString> {
            asked << kind;
            const QString a = answers.takeFirst();
            return a.isEmpty() ? std::nullopt : std::optional<QString>(a);
        };
        showActive(&w);
        QCOMPARE(w.limitBox()->text(), QStringLiteral("50"));
        QCOMPARE(w.gridModel()->rowCount(), 0); // nothing at load

        QTest::keyClick(w.box(0), Qt::Key_F1);
        QCOMPARE(w.titleLabel()->text(), QStringLiteral("ข้อมูลทั้งหมด"));
        QCOMPARE(w.gridModel()->rowCount(), 4);
        // The limit reads as every number box does: "1,000" is a thousand.
        w.limitBox()->setText(QStringLiteral("1,000"));
        QTest::keyClick(w.box(0), Qt::Key_F1);
        QCOMPARE(w.gridModel()->rowCount(), 4);
        // Blanks are ignored and the fraction is cut off: 1.9 gives 1 row, where rounding would
        // give 2 of the 4 products.
        w.limitBox()->setText(QStringLiteral(" 1.9 "));
        QTest::keyClick(w.box(0), Qt::Key_F1);
        QCOMPARE(w.gridModel()->rowCount(), 1);

        QTest::keyClick(w.box(0), Qt::Key_Down);
        QCOMPARE(focused(), w.box(1));
        QTest::keyClick(w.box(1), Qt::Key_Down);
        QTest::keyClick(w.box(2), Qt::Key_PageDown); // vendor V1
        QCOMPARE(w.nameLabel(2)->text(), QStringLiteral("ผู้ขาย"));
        // Customer and vendor exclude each other: choosing C1 empties the vendor box and its name,
        // filled just before.
        QTest::keyClick(w.box(2), Qt::Key_Up);
        QTest::keyClick(w.box(1), Qt::Key_PageDown); // then customer C1
        QCOMPARE(w.box(1)->text(), QStringLiteral("C1"));
        QCOMPARE(w.nameLabel(1)->text(), QStringLiteral("ร้านป้า"));
        QCOMPARE(w.box(2)->text(), QString());
        QCOMPARE(w.nameLabel(2)->text(), QString());
        // An empty limit box is no error; both of the customer's prices are listed.
        w.limitBox()->setText(QString());
        QTest::keyClick(w.box(1), Qt::Key_F1);
        QCOMPARE(w.titleLabel()->text(), QStringLiteral("ประวัติราคาขายลูกค้า (ร้านป้า)"));
        QCOMPARE(w.gridModel()->rowCount(), 2);
        QCOMPARE(w.gridModel()->cell(0, 0), QStringLiteral("P1"));
        QCOMPARE(w.gridModel()->cell(0, 4), QStringLiteral("1200"));
        QCOMPARE(w.grid()->columnWidth(1), twips(6600));
        // Leaving the pick-list without a choice empties the box and its name.
        QTest::keyClick(w.box(1), Qt::Key_PageDown);
        QCOMPARE(w.box(1)->text(), QString());
        QCOMPARE(w.nameLabel(1)->text(), QString());

        QTest::keyClick(w.box(1), Qt::Key_Down);
        QTest::keyClick(w.box(2), Qt::Key_Down);
        QTest::keyClick(w.box(3), Qt::Key_PageDown); // product P1
        QCOMPARE(w.nameLabel(3)->text(), QStringLiteral("น้ำปลา"));
        // The product's purchases, newest first: 05/03/2024 at 1100, then 01/03/2024 at 1000.
        // Prices are formatted here, as 1,000.00, while the customer's price list above gives the
        // plain 1200.
        w.button(3)->click();
        QCOMPARE(w.gridModel()->rowCount(), 2);
        QCOMPARE(w.gridModel()->cell(0, 0), QStringLiteral("05/03/2024"));
        QCOMPARE(w.gridModel()->cell(1, 4), QStringLiteral("1,000.00"));
        // The kinds asked for, in order: vendor 3, customer 4 twice (C1, then no choice) and
        // product 2.
        QCOMPARE(asked, (QList<int>{3, 4, 4, 2}));

        // Twenty digits are more than a 64-bit integer holds, so the limit is refused with one
        // warning.
        w.limitBox()->setText(QStringLiteral("99999999999999999999"));
        QTest::keyClick(w.box(3), Qt::Key_F1);
        QCOMPARE(shop.messenger.shown.size(), 1);
        QVERIFY(shop.messenger.shown.first().kind == QStringLiteral("warn"));
        QTest::keyClick(w.box(0), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void stickerLinesAndMessages()
    {
        Shop shop;
        BarCodeWindow w(shop.state, shop.messenger, shop.clock);
        QVERIFY(w.load());
        showActive(&w);
        // The list opens with one blank row. The first sticker line fills that row and is not put
        // below it, which is why the column read after adding P1 has a single entry.
        QCOMPARE(w.grid()->rowCount(), 1);
        QCOMPARE(w.grid()->horizontalHeaderItem(2)->text(), QStringLiteral("ราคา@"));
        QCOMPARE(focused(), w.box(0));
        QTest::keyClicks(w.box(0), QStringLiteral("P1"));
        QTest::keyClick(w.box(0), Qt::Key_Return);
        QCOMPARE(w.nameLabel()->text(), QStringLiteral("น้ำปลา"));
        QCOMPARE(w.priceLabel()->text(), QStringLiteral("1,250.00"));
        QCOMPARE(focused(), w.box(1));
        QTest::keyClicks(w.box(1), QStringLiteral("3"));
        // Down in the count box adds the line just as Return does, then empties the boxes and goes
        // back to the code. The list keeps the plain price 1250, though the label showed 1,250.00.
        QTest::keyClick(w.box(1), Qt::Key_Down);
        QCOMPARE(gridColumn(w.grid(), 2), QStringList{"1250"});
        QCOMPARE(focused(), w.box(0));
        QCOMPARE(w.nameLabel()->text(), QString());

        // The code changed after its name was shown: the line takes what the new code names.
        QTest::keyClicks(w.box(0), QStringLiteral("P1"));
        QTest::keyClick(w.box(0), Qt::Key_Return);
        // Set without Return, so the labels still belong to P1 when the count is entered. The
        // added line must have P2's name and its price 35.5.
        w.box(0)->setText(QStringLiteral("P2"));
        QTest::keyClicks(w.box(1), QStringLiteral("2.5"));
        QTest::keyClick(w.box(1), Qt::Key_Return);
        QCOMPARE(gridColumn(w.grid(), 0), (QStringList{"P1", "P2"}));
        QCOMPARE(gridColumn(w.grid(), 1), (QStringList{"น้ำปลา", "ขนม"}));
        QCOMPARE(gridColumn(w.grid(), 2), (QStringList{"1250", "35.5"}));
        QCOMPARE(gridColumn(w.grid(), 3), (QStringList{"3", "2.5"}));

        struct Refusal {
            const char* code;
            const char* count;
            const char* title;
            int focusBox;
        };
        // A missing or unknown code sends the focus to the code box, a count that is zero, not a
        // number or too large to the count box. All are refused without adding a line.
        const Refusal refusals[] = {{"", "1", "ห้ามเป็นช่องว่าง", 0},     {"NOPE", "1", "ห้ามเป็นช่องว่าง", 0},
                                    {"P1", "0", "กำหนดจำนวน", 1},       {"P1", "abc", "กำหนดจำนวน", 1},
                                    {"P1", "40000", "กำหนดจำนวน", 1}};
        for (const Refusal& r : refusals) {
            // Cleared per case so that exactly one message can be asked for each time. The focus
            // is put on the count box below for a like reason: a case that expects the code box
            // then shows that the refusal moved it.
            shop.messenger.shown.clear();
            w.box(0)->setText(QString::fromUtf8(r.code));
            w.box(1)->setText(QString::fromUtf8(r.count));
            w.box(1)->setFocus();
            QTest::keyClick(w.box(1), Qt::Key_Return);
            QCOMPARE(shop.messenger.shown.size(), 1);
            QCOMPARE(shop.messenger.shown.first().title, QString::fromUtf8(r.title));
            QCOMPARE(focused(), w.box(r.focusBox));
            QCOMPARE(w.grid()->rowCount(), 2);
        }
        QTest::keyClick(w.box(0), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // The sticker count reads as every number box does: the line and the
    // number of stickers it prints, or the count's message.
    void typedCounts_data()
    {
        QTest::addColumn<QString>("typed");
        // A count can be accepted and still print nothing: 0.005 is above zero but rounds to 0
        // stickers, while -0 is refused. 12.5 gives 12 and not 13, as halves go to the even
        // number.
        QTest::addColumn<int>("stickers"); // -1: refused
        QTest::newRow("thousands") << "1,000" << 1000;
        QTest::newRow("separators anywhere") << "1,2,3" << 123;
        QTest::newRow("blanks, half to even") << " 12.5 " << 12;
        QTest::newRow("minus zero") << "-0" << -1;
        QTest::newRow("half a hundredth") << "0.005" << 0;
        QTest::newRow("exponent") << "1e308" << 1;
        QTest::newRow("too large") << "99999999999999" << -1;
        QTest::newRow("letters") << "abc" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void typedCounts()
    {
        QFETCH(QString, typed);
        QFETCH(int, stickers);
        Shop shop;
        BarCodeWindow w(shop.state, shop.messenger, shop.clock);
        QVERIFY(w.load());
        showActive(&w);
        w.box(0)->setText(QStringLiteral("P1"));
        w.box(1)->setText(typed);
        w.box(1)->setFocus();
        QTest::keyClick(w.box(1), Qt::Key_Return);
        if (stickers < 0) {
            QCOMPARE(shop.messenger.shown.size(), 1);
            QCOMPARE(shop.messenger.shown.first().title, QStringLiteral("กำหนดจำนวน"));
            QCOMPARE(focused(), w.box(1));
            QCOMPARE(w.grid()->rowCount(), 1);
            // A refused count leaves the blank starting row as it was, whose cell may have no item
            // or an empty one.
            QVERIFY(w.grid()->item(0, 0) == nullptr || w.grid()->item(0, 0)->text().isEmpty());
            return;
        }
        QVERIFY2(shop.messenger.shown.isEmpty(), qPrintable(shop.messenger.texts().join('\n')));
        QCOMPARE(gridColumn(w.grid(), 0), QStringList{"P1"});
        // The list keeps the count as text; the number of stickers comes from rounding it, so the
        // typed text and the stickers printed may differ.
        QCOMPARE(StickerStore::roundedCount(gridColumn(w.grid(), 3).value(0)), double(stickers));
    }

    // Every product code goes on the list and into `barcode` unchanged and
    // is printed as text; its bars, where there are any, read back as the
    // code. A code without bars is said so when it is added.
    void stickerForEveryCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("bars");
        QTest::addColumn<QString>("note"); // part of the message on adding, or empty
        QTest::newRow("digits") << "0123456789" << true << "";
        QTest::newRow("capitals") << "AB-12.5" << true << "";
        QTest::newRow("lower-case letters") << "xy-7" << true << "";
        QTest::newRow("apostrophe") << "O'NEIL-1" << true << "";
        QTest::newRow("space") << "AB 12" << true << "";
        QTest::newRow("space and lower case") << "ab 12" << true << "";
        QTest::newRow("thai") << "สบู่ 1" << false << "มีตัวอักษรที่แท่งบาร์โค๊ดพิมพ์ไม่ได้";
        // Length depends on the kind of character: Code 128 packs digits in pairs, so 20 digits
        // need 10 symbols where 20 letters need 20. That is how the one has bars and the other has
        // none.
        QTest::newRow("20 digits") << "12345678901234567890" << true << "";
        QTest::newRow("20 letters") << "ABCDEFGHIJKLMNOPQRST" << false << "ยาวเกินกว่าแท่งบาร์โค๊ด";
    }
    void stickerForEveryCode()
    {
        QFETCH(QString, code);
        QFETCH(bool, bars);
        QFETCH(QString, note);
        Shop shop;
        // The code is bound as a parameter, so the apostrophe in O'NEIL-1 reaches the table
        // unchanged.
        shop.db->exec(QStringLiteral("INSERT INTO product (GCode, Code, Name, Unit, Price) VALUES ('-', ?, 'ของ', 'ชิ้น', 5)"),
                      {code});
        BarCodeWindow w(shop.state, shop.messenger, shop.clock);
        w.setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
        QVERIFY(w.load());
        showActive(&w);
        // QTest::keyClicks sends characters as Latin-1, which cannot carry the Thai code; the
        // plain ASCII count below can go through it.
        test::typeText(w.box(0), code);
        QTest::keyClick(w.box(0), Qt::Key_Return);
        QCOMPARE(w.nameLabel()->text(), QStringLiteral("ของ"));
        QTest::keyClicks(w.box(1), QStringLiteral("2"));
        QTest::keyClick(w.box(1), Qt::Key_Return);
        QCOMPARE(gridColumn(w.grid(), 0), QStringList{code});
        if (note.isEmpty()) {
            QVERIFY2(shop.messenger.shown.isEmpty(), qPrintable(shop.messenger.texts().join('\n')));
        } else {
            QCOMPARE(shop.messenger.shown.size(), 1);
            QCOMPARE(shop.messenger.shown.first().kind, QStringLiteral("inform"));
            QVERIFY2(shop.messenger.shown.first().text.contains(note), qPrintable(shop.messenger.shown.first().text));
            QVERIFY(shop.messenger.shown.first().text.contains(code));
            QVERIFY(!shop.messenger.shown.first().text.contains(QLatin1Char('\n')));
        }
        QCOMPARE(focused(), w.box(0));

        // Drops the note given on adding, so that the check after printing sees only messages of
        // the print.
        shop.messenger.shown.clear();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("stickers.pdf"));
        w.setRunner(shop.pdfRunner(pdf));
        w.printButton()->click();
        QVERIFY2(shop.messenger.shown.isEmpty(), qPrintable(shop.messenger.texts().join('\n')));
        QStringList rows;
        for (const Row& r : shop.db->query(QStringLiteral("SELECT code, barcode FROM barcode ORDER BY id")))
            rows << r.text(QStringLiteral("code")) + QLatin1Char('|') + r.text(QStringLiteral("barcode"));
        // The table holds one row per sticker, two for a count of 2, with the code between
        // asterisks whether it has bars or not: AB-12.5 gives AB-12.5|*AB-12.5*.
        const QString row = code + QLatin1Char('|') + QLatin1Char('*') + code + QLatin1Char('*');
        QCOMPARE(rows, (QStringList{row, row}));
        const QString text = test::pdfText(pdf);
        // Pages end in a form feed, so the split leaves an empty piece after the last one; blank
        // pieces are dropped before counting one page per sticker.
        QStringList pages = text.split(QLatin1Char('\f'));
        pages.removeAll(QStringLiteral("\n"));
        pages.removeAll(QString());
        QCOMPARE(pages.size(), 2);
        for (const QString& page : pages)
            QVERIFY2(test::containsThai(page, code), qPrintable(page));
        // A code without bars must read as nothing on both pages, so a wrong or partial symbol
        // fails the test too.
        const QString read = bars ? code : QString();
        QCOMPARE(barcodesOf(pdf, dir.path()), (QStringList{read, read}));
    }

    // The stickers printed to PDF and read back from their bars.
    void stickerPdfReadsBack()
    {
        Shop shop;
        BarCodeWindow w(shop.state, shop.messenger, shop.clock);
        QVERIFY(w.load());
        // Lines are added by direct call, without showing the window. P1 at 0.4 stays on the list
        // as its own line but rounds to 0 stickers, so four lines print 2 + 1 + 0 + 1 = 4 pages,
        // in list order.
        for (const auto& [code, count] : {std::pair{"ab-1", "2"}, std::pair{"P2", "1"}, std::pair{"P1", "0.4"},
                                          std::pair{"P1", "1"}}) {
            w.box(0)->setText(QString::fromLatin1(code));
            w.box(1)->setText(QString::fromLatin1(count));
            w.addStickerLine();
        }
        QCOMPARE(w.grid()->rowCount(), 4);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("stickers.pdf"));
        w.setRunner(shop.pdfRunner(pdf));
        w.setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
        w.printButton()->click();
        QVERIFY2(shop.messenger.shown.isEmpty(), qPrintable(shop.messenger.texts().join('\n')));
        QCOMPARE(barcodesOf(pdf, dir.path()), (QStringList{"ab-1", "ab-1", "P2", "P1"}));
    }
};

// Supplies main with the QApplication that the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestShelfWindows)
#include "tst_shelfwindows.moc"
