// The report dialogs of the report menu, offscreen: their boxes, the code
// boxes' filters, the pick-only group box, the special reports' choices, and
// the print's failures and concurrency.

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/db/Db.h"
#include "core/report/ReportData.h"
#include "core/report/ReportRun.h"
#include "masterdata/PickList.h"
#include "reports/ReportDescription.h"
#include "reports/ui/ReportDialog.h"
#include "reports/ui/ReportWindows.h"
#include "core/report/ScratchLock.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <atomic>
#include <thread>

using namespace qv;
using qv::test::ScriptedMessenger;
using qv::test::TestDatabase;

namespace {

// The default terminal P01 decides which scratch tables a print uses: the tests look for their
// rows in zz_repraw_p01 and zz_reptemp_p01. Passing an empty code gives the bare-prefix names that
// the concurrency test needs. The receipt name set here comes back in the OrgName formula, so
// changing it breaks that comparison.
AppState stateFor(const TestDatabase& tdb, const QString& terminal = QStringLiteral("P01"))
{
    AppState s;
    const ConnectionSettings c = tdb.settings();
    s.dbName = c.name;
    s.dbUser = c.user;
    s.dbPassword = c.password;
    s.connectionString = tdb.connectionString();
    s.terminalCode = terminal;
    s.appTitle = QStringLiteral("Quorvane");
    s.isAdmin = true;
    s.shopSettings.receiptName = QStringLiteral("ร้านทดสอบ");
    return s;
}

// The schema is brought up first, then the fixture's shop is loaded into it. The row counts and
// sums expected by the tests below are those of this fixture, so a row added to it can change
// several of them at once.
void seed(const TestDatabase& tdb)
{
    auto db = tdb.open();
    test::upgradeSchema(*db);
    tdb.loadFile(QStringLiteral("tests/reports/fixtures/reportshop.sql"));
}

// The caller owns the returned dialog; the tests put it straight into a unique_ptr. The name must
// be one that findReport knows, because its result is dereferenced without a check. Tests pass the
// class's fixed clock, which outlives every dialog made here.
ReportDialog* open(AppState& s, Messenger& m, const QString& name, const Clock& clock)
{
    auto* w = new ReportDialog(s, m, findReport(name)->dialog, std::make_unique<DescribedReport>(*findReport(name)), clock);
    w->setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
    return w;
}

// findChildren searches the whole tree below the widget, so texts inside frames are found too.
// QAbstractButton covers push buttons, check boxes and radio buttons alike. The order of the list
// carries no meaning; callers only ask whether a text is present.
QStringList captions(QWidget* w)
{
    QStringList out;
    for (auto* l : w->findChildren<QLabel*>())
        out << l->text();
    for (auto* b : w->findChildren<QAbstractButton*>())
        out << b->text();
    for (auto* g : w->findChildren<QGroupBox*>())
        out << g->title();
    return out;
}

} // namespace

// Dialogs made through open() take today's date from the fixed clock, 29 February 2024, which is
// why an untouched end date prints as 29/02/2024. Dialogs made through createReportDialog get no
// clock from the test and are compared with the real current date.
class TestReportWindows : public QObject {
    Q_OBJECT

    FixedClock clock_{QDateTime(QDate(2024, 2, 29), QTime(9, 30))};

private slots:
    // Qt Test calls this after each test function and each data row, also when a check failed and
    // returned early, so no window leaks into the next one.
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        // A delete-on-close widget is only marked for deletion by close(). No event loop runs
        // between tests, so the pending deletions have to be delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One row per menu item. The boxes and captions are those a row wants to see, not a full list:
    // a row with empty lists still has its name, heading and the two common buttons checked.
    void everyDialogOpensFromItsMenuItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("boxes");    // object names of the boxes
        QTest::addColumn<QStringList>("captions"); // texts on labels, buttons and frames
        // Listing Text2 also tells the test that Text1 is a start date. The row for the on-hand
        // stock of a group names Text1 without Text2, because there Text1 is not a date.
        const QStringList dates{"Text1", "Text2"};
        QTest::newRow("daily sales") << "dailysales_report" << "FrmDailySales" << "รายงานสรุปการขายประจำวัน"
                                     << (dates + QStringList{"Text3", "Check1"})
                                     << QStringList{"จุดขาย : ", "สรุปแยกเป็นบิล", "ระหว่างวันที่ : ", "ถึงวันที่ : "};
        QTest::newRow("customer sales") << "customer_summary_sales" << "FrmCustomerSales" << "รายงานสรุปการขาย-แยกลูกค้า"
                                        << (dates + QStringList{"Text3", "LabelCusName"}) << QStringList{"ระบุลูกค้า : "};
        QTest::newRow("ranking") << "ProductSaleStatRep" << "FrmSaleStat" << "รายงานสรุปการขาย-จัดอันดับ"
                                 << (dates + QStringList{"Check1"}) << QStringList{"แยกกลุ่มสินค้า"};
        QTest::newRow("returns") << "ReturnSale_rep" << "FrmReturnSaleRep" << "รายงานสรุปการรับคืนสินค้า"
                                 << (dates + QStringList{"Check1"}) << QStringList{"สรุปแยกเป็นบิล"};
        QTest::newRow("profit by product") << "profit_byproduct_summary" << "FrmProfitProduct"
                                           << "รายงานสรุปกำไรขาดทุนแยกสินค้า" << dates << QStringList{};
        QTest::newRow("profit by bill") << "profit_bybill_section" << "FrmProfitBill" << "รายงานสรุปกำไรขาดทุนแยกบิล"
                                        << dates << QStringList{};
        QTest::newRow("purchases") << "product_purchase_report" << "FrmProductPurchase" << "รายงานสรุปการซื้อประจำวัน"
                                   << (dates + QStringList{"Check1"}) << QStringList{"สรุปแยกเป็นบิล"};
        QTest::newRow("purchases by vendor") << "vender_purchase_report" << "FrmVenderPurchase"
                                             << "รายงานการซื้อประจำวันแยกร้านค้า" << dates << QStringList{};
        QTest::newRow("payments") << "vender_paid_summary" << "FrmVenPaidRep" << "รายงานสรุปการชำระหนี้" << dates
                                  << QStringList{};
        QTest::newRow("receipts") << "customer_receive_summary" << "FrmCusPaidRep" << "รายงานสรุปการรับชำระหนี้" << dates
                                  << QStringList{};
        QTest::newRow("on hand by code") << "stock_onhand_bycode" << "FrmOnHandCode" << "รายงานยอดคงเหลือสินค้า(รหัส)"
                                         << QStringList{} << QStringList{};
        QTest::newRow("on hand by name") << "onhand_stock_byname" << "FrmOnHandName" << "รายงานยอดคงเหลือสินค้า(ชื่อ)"
                                         << QStringList{"Text(0)", "LabelText(0)"} << QStringList{"กลุ่ม : "};
        QTest::newRow("on hand of a group") << "stock_onhand_bytype" << "FrmOnhandType" << "รายงานยอดคงเหลือสินค้า(กลุ่ม)"
                                            << QStringList{"Text1", "LabelText(0)"} << QStringList{};
        QTest::newRow("catalogue") << "Catalog_Print_Item" << "FrmCatalog" << "แค๊ตตาล็อกสินค้า"
                                   << QStringList{"Text(0)", "LabelText(0)", "Check1"} << QStringList{"กลุ่ม : ", "เรียงตามชื่อ"};
        QTest::newRow("reorder") << "ReOrderStockRep_Item" << "FrmReOrderStock" << "รายงานสินค้าถึงจุดสั่งซื้อ"
                                 << QStringList{"Text(0)", "LabelText(0)"} << QStringList{"กลุ่ม : "};
        QTest::newRow("no movement") << "NoMoveProductSale_Rep" << "FrmNoMovement" << "สินค้าไม่เคลื่อนไหว"
                                     << QStringList{"Text(0)"} << QStringList{"จำนวนวันที่ไม่เคลื่อนไหว : "};
        QTest::newRow("vendor balance") << "vender_balance" << "FrmVndBalance" << "รายงานสรุปหนี้ค้างชำระ"
                                        << QStringList{"Text(0)", "LabelText(0)"} << QStringList{"เจ้าหนี้ : "};
        QTest::newRow("customer balance") << "customer_balance" << "FrmCusBalance" << "รายงานสรุปลูกหนี้ค้างชำระ"
                                          << QStringList{"Text(0)", "LabelText(0)"} << QStringList{"ลูกหนี้ : "};
        QTest::newRow("special 1") << "SpecialRep1_Item" << "FrmSpecialRep1" << "รายงานยอดขายลูกค้า (พิเศษ)"
                                   << (dates + QStringList{"Text3", "LabelCusName"}) << QStringList{"ระบุลูกค้า : "};
        QTest::newRow("special 2") << "SpecialRep2_Item" << "FrmSpecialRep2" << "รายงานยอดขายกลุ่มสินค้า (พิเศษ)"
                                   << (dates + QStringList{"Text3", "LabelCusName", "Option1", "Option2"})
                                   << QStringList{"ระบุกลุ่มสินค้า : ", "พิมพ์แบบละเอียด", "พิมพ์แบบสรุปจัดอันดับ"};
        QTest::newRow("special 3") << "SpecialRep3_Item" << "FrmSpecialRep3" << "รายงานกำไรขาดทุน (พิเศษ)"
                                   << (dates + QStringList{"Option1", "Option2", "Frame1", "Frame2", "Check1", "Check2",
                                                           "Check3", "Check4", "Check5", "Check6"})
                                   << QStringList{"พิมพ์แบบสรุป", "ประเภท", "รับของเอง", "ส่งของ", "ราคา A", "ราคา D"};
    }
    // Opens each dialog the way the menu does, checks its first appearance, then checks how it may
    // be closed. The shop fixture is not loaded, so opening a dialog must not depend on its rows.
    void everyDialogOpensFromItsMenuItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, name);
        QFETCH(QString, heading);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, captions);
        TestDatabase tdb;
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        const ReportDescription* d = nullptr;
        // The description is looked up by menu item while the window's name is compared later, so
        // a row proves that the item leads to the right dialog.
        for (const ReportDescription& r : reportDescriptions())
            if (r.menuItem == item)
                d = &r;
        QVERIFY(d);
        // QPointer turns null when the widget is destroyed, which lets the last check of this test
        // see the deletion without touching freed memory.
        QPointer<QWidget> w = createReportDialog(s, m, *d);
        QVERIFY(w);
        w->show();
        QCOMPARE(w->objectName(), name);
        QCOMPARE(w->windowTitle(), heading);
        auto* strip = w->findChild<QLabel*>(QStringLiteral("Label10"));
        // The special reports show their heading as the caption only.
        QCOMPARE(strip == nullptr, name.startsWith(QLatin1String("FrmSpecialRep")));
        if (strip)
            QCOMPARE(strip->text(), heading);
        for (const QString& box : boxes)
            QVERIFY2(w->findChild<QWidget*>(box), qPrintable(box));
        // The leading :: is needed: the fetched column named captions hides the helper function of
        // the same name.
        const QStringList shown = ::captions(w);
        for (const QString& c : captions + QStringList{"พิมพ์รายงาน", "จบ"})
            QVERIFY2(shown.contains(c), qPrintable(c));
        // Text1 is compared with today only where Text2 exists as well; elsewhere the same object
        // name belongs to a code box.
        if (auto* d1 = w->findChild<QLineEdit*>(QStringLiteral("Text1")); d1 && boxes.contains("Text2"))
            QCOMPARE(d1->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // The boxes of the third special report choose what to include and start ticked; those of
        // the other dialogs start clear. A dialog without check boxes passes through the loop
        // untested.
        for (auto* c : w->findChildren<QCheckBox*>())
            QCOMPARE(c->isChecked(), name == QLatin1String("FrmSpecialRep3"));
        if (auto* o1 = w->findChild<QAbstractButton*>(QStringLiteral("Option1")))
            QVERIFY(o1->isChecked());
        // Escape must leave the dialog open, while a click on Command1 must close and destroy it.
        // The deletion is posted, so it has to be delivered before the pointer is examined.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }

    // Empty box, a code no group has, a group's code: the last alone filters.
    void groupFilterHasThreeStates()
    {
        TestDatabase tdb;
        seed(tdb);
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        // Declared after the state and the messenger the dialog was given, so it is destroyed
        // before them.
        std::unique_ptr<ReportDialog> w(open(s, m, QStringLiteral("FrmOnHandName"), clock_));
        int printed = 0;
        // The runner takes the place of the report engine: the staging still happens in the
        // database, but nothing is printed. Here it only counts the calls.
        w->setRunner([&](const report::ReportRequest&) { ++printed; });
        auto db = tdb.open();
        // Reads the staged rows over a second connection. This works because the scratch table is
        // still there after printReport returns.
        auto staged = [&] { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(); };
        w->printReport();
        QCOMPARE(staged(), 4);
        // No group has the code G0, so the name stays empty and the print stages all 4 products
        // again, as with the empty box.
        QTest::keyClicks(w->codeBox(), QStringLiteral("G0"));
        QCOMPARE(w->codeNameLabel()->text(), QString());
        w->printReport();
        QCOMPARE(staged(), 4);
        // The keystroke is added to the text already there, making G01. Now the name appears and
        // only that group's 2 products are staged.
        QTest::keyClicks(w->codeBox(), QStringLiteral("1"));
        QCOMPARE(w->codeNameLabel()->text(), QStringLiteral("เครื่องดื่ม"));
        w->printReport();
        QCOMPARE(staged(), 2);
        QCOMPARE(printed, 3);
        QVERIFY(m.shown.isEmpty());
    }

    // The group box of the group stock report takes a code only from the
    // pick-list; closing the list without a choice clears the group.
    void pickOnlyGroupBox()
    {
        TestDatabase tdb;
        seed(tdb);
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        std::unique_ptr<ReportDialog> w(open(s, m, QStringLiteral("FrmOnhandType"), clock_));
        report::ReportRequest last;
        w->setRunner([&](const report::ReportRequest& r) { last = r; });
        w->show();
        QVERIFY(w->codeBox()->isReadOnly());
        // Typed keys must leave the read-only box empty; only the pick-list may fill it.
        QTest::keyClicks(w->codeBox(), QStringLiteral("G01"));
        QCOMPARE(w->codeBox()->text(), QString());
        // The opener stands in for the pick-list window: it leaves the chosen code in the shared
        // state, where the dialog collects it once the opener returns. PageDown in the code box is
        // what calls it.
        w->setPickListOpener([&](QWidget*) { storePick(s, QStringLiteral("G02")); });
        QTest::keyClick(w->codeBox(), Qt::Key_PageDown);
        QCOMPARE(w->codeBox()->text(), QStringLiteral("G02"));
        QCOMPARE(w->codeNameLabel()->text(), QStringLiteral("ขนม"));
        w->printReport();
        QCOMPARE(last.formulas.value(0), QStringLiteral("xHead='(G02-ขนม)'"));
        QCOMPARE(last.windowTitle, QStringLiteral("รายงานสินค้าคงเหลือแยกกลุ่ม"));
        // This opener stores nothing, like a list closed without a choice. The earlier G02 must
        // not be picked up again: both code and name go blank, and the heading shrinks to a lone
        // hyphen.
        w->setPickListOpener([](QWidget*) {});
        QTest::keyClick(w->codeBox(), Qt::Key_PageDown);
        QCOMPARE(w->codeBox()->text(), QString());
        QCOMPARE(w->codeNameLabel()->text(), QString());
        w->printReport();
        QCOMPARE(last.formulas.value(0), QStringLiteral("xHead='(-)'"));
        auto db = tdb.open();
        // An empty code here matches no product, so nothing is staged. In FrmOnHandName the empty
        // box means all products; the two dialogs must not share that rule.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(), 0);
    }

    // The dialogs run one after another on the same terminal, so each print replaces the scratch
    // table of the one before. The later checks on zz_reptemp_p01 rely on this order.
    void formulasOfTheDialogs()
    {
        TestDatabase tdb;
        seed(tdb);
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        report::ReportRequest last;
        auto runner = [&](const report::ReportRequest& r) { last = r; };

        std::unique_ptr<ReportDialog> daily(open(s, m, QStringLiteral("FrmDailySales"), clock_));
        daily->setRunner(runner);
        // Only the start is set; the end date in the expected formulas comes from the fixed clock.
        daily->dateBegBox()->setText(QStringLiteral("01/02/2024"));
        QTest::keyClicks(daily->stationBox(), QStringLiteral("P02"));
        daily->printReport();
        // The whole list is compared, so the order of the formulas and the semicolons inside the
        // last two count as well.
        QCOMPARE(last.formulas, (QStringList{"xDateBeg='01/02/2024'", "xDateEnd='29/02/2024'", "xStation='P02'",
                                             "OrgName='ร้านทดสอบ';", "xDiscount=2.00;"}));
        QVERIFY(last.reportFileName.endsWith(QLatin1String("/_Dailysales.Rpt")));
        // Ticking the box switches to the per-bill report file and to another query; the dates and
        // station stay as they were.
        daily->checkBoxes().first()->setChecked(true);
        daily->printReport();
        QVERIFY(last.reportFileName.endsWith(QLatin1String("/_DailyBill.rpt")));
        QVERIFY(last.sqlQuery.contains(QLatin1String("zz_reptemp1.`LastPrint` FROM")));

        std::unique_ptr<ReportDialog> special(open(s, m, QStringLiteral("FrmSpecialRep3"), clock_));
        special->setRunner(runner);
        special->dateBegBox()->setText(QStringLiteral("01/02/2024"));
        // The positions count from zero: 0 and 1 are collected and delivered goods, 2 to 5 the
        // price levels A to D. Clearing 1 and 3 removes deliveries and level B, which leaves
        // collected goods with A, C and D in the Selection text.
        special->checkBoxes().at(1)->setChecked(false);
        special->checkBoxes().at(3)->setChecked(false);
        special->printReport();
        QCOMPARE(last.formulas.value(4),
                 QStringLiteral("Selection='ประเภท -->  รับสินค้าเอง  ระดับราคา -->  A  C  D ';"));
        // The whole range's discount, whatever the boxes remove.
        QCOMPARE(last.formulas.value(3), QStringLiteral("xDiscount=9.75;"));
        auto db = tdb.open();
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01 WHERE delivery = 1 OR class = 'B'")).toInt(), 0);
        // Two rows must remain; otherwise the check before it would also pass on an empty table.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(), 2);

        std::unique_ptr<ReportDialog> days(open(s, m, QStringLiteral("FrmNoMovement"), clock_));
        days->setRunner(runner);
        QCOMPARE(days->daysBox()->text(), QStringLiteral("30"));
        QVERIFY(m.shown.isEmpty());
        // A number of days beyond what the box can hold is refused before any drop.
        days->daysBox()->setText(QStringLiteral("99999999999"));
        // Clearing the captured request makes the later check meaningful: an empty file name then
        // proves that the runner was not called for this print.
        last = {};
        days->printReport();
        QCOMPARE(m.shown.size(), 1);
        QVERIFY(m.shown.first().text.startsWith(QLatin1String("Err : 20006 Desc : ")));
        QVERIFY(last.reportFileName.isEmpty());
        // The 2 rows are still those of the special report, which shows that the refusal came
        // before the scratch table was touched.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(), 2);
    }

    // A refused staging statement shows the frame's message and runs no
    // engine; the tables already made stay; the next print rebuilds them all.
    void failedStagingThenAFullRebuild()
    {
        TestDatabase tdb;
        seed(tdb);
        AppState s = stateFor(tdb);
        ScriptedMessenger m;
        std::unique_ptr<ReportDialog> w(open(s, m, QStringLiteral("FrmDailySales"), clock_));
        int ran = 0;
        w->setRunner([&](const report::ReportRequest&) { ++ran; });
        w->dateBegBox()->setText(QStringLiteral("01/02/2024"));
        auto db = tdb.open();
        // Taking away a table that the staging reads makes a statement fail partway, with the
        // server's error 1146 for a missing table.
        db->exec(QStringLiteral("RENAME TABLE salesummary TO salesummary_away"));
        w->printReport();
        QCOMPARE(ran, 0);
        QCOMPARE(m.shown.size(), 1);
        QVERIFY2(m.shown.first().text.startsWith(QLatin1String("Err : 1146 Desc : ")), qPrintable(m.shown.first().text));
        // DATABASE() limits the search to the test's own schema, so a table of the same name in
        // another database on the server does not count.
        auto exists = [&](const char* t) {
            return db->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                             "DATABASE() AND TABLE_NAME = ?"), {QString::fromLatin1(t)}).toInt() == 1;
        };
        // The raw table is made before the failing statement and stays; the second table is never
        // reached.
        QVERIFY(exists("zz_repraw_p01"));
        QVERIFY(!exists("zz_reptemp_p01"));
        db->exec(QStringLiteral("RENAME TABLE salesummary_away TO salesummary"));
        // Removing a document between the prints exposes a reused table: the raw table left by the
        // first print would still hold its lines, while a rebuilt one has 6 rows.
        db->exec(QStringLiteral("DELETE FROM sales WHERE DocNo = 'P01000005'"));
        w->printReport();
        QCOMPARE(ran, 1);
        // Still the one message from the first print, so the second print reported nothing.
        QCOMPARE(m.shown.size(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_repraw_p01")).toInt(), 6);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(), 6);
    }

    // Two machines without a terminal row share the bare-prefix tables: each
    // print holds the table's server lock until its rows are read, so each
    // reads its own range.
    void twoConnectionsWithoutTerminalEachGetTheirRows()
    {
        TestDatabase tdb;
        seed(tdb);
        const ReportDescription& d = *findReport(QStringLiteral("FrmDailySales"));
        // The threads only count; the comparisons wait for the main thread. QCOMPARE reports a
        // failure by returning from the enclosing function, which inside the lambda would not end
        // the test.
        std::atomic<int> wrong{0};
        std::atomic<int> failed{0};
        auto printer = [&](const QString& beg, const QString& end, int lines) {
            // An exception leaving a std::thread's function would terminate the whole program, so
            // it is turned into a count.
            try {
                // The empty terminal code makes both threads use the same scratch tables. Each
                // thread has its own state and its own connection.
                AppState s = stateFor(tdb, QString());
                auto db = Db::open(s.connectionString);
                DescribedReport job(d);
                ReportInputs in;
                in.beginBound = beg;
                in.endBound = end;
                for (int i = 0; i < 12; ++i) {
                    // The lock lives until the end of the loop body, so it covers both the staging
                    // and the reading. Released after prepare, it would let the other thread
                    // rebuild the table before these rows are read.
                    const auto lock = job.lockScratch(*db, s);
                    const report::ReportRequest r = job.prepare(*db, s, in, QString());
                    if (report::readReportData(r.connect, r.sqlQuery).rows.size() != lines)
                        ++wrong;
                }
            } catch (const std::exception&) {
                ++failed;
            }
        };
        // The two ranges hold different numbers of lines, 2 and 5, so a thread that reads the
        // other's rows is noticed by the count alone. Twelve rounds each give the prints many
        // chances to overlap.
        std::thread a(printer, QStringLiteral("20240210"), QStringLiteral("20240210"), 2);
        std::thread b(printer, QStringLiteral("20240215"), QStringLiteral("20240225"), 5);
        // Both threads use this function's locals by reference, so they must be finished before
        // the counters are read and the locals go away.
        a.join();
        b.join();
        // Checked first because a thread that threw stops its rounds early, and zero wrong reads
        // would then prove little.
        QCOMPARE(failed.load(), 0);
        QCOMPARE(wrong.load(), 0);
    }
};

// Creates the QApplication that widgets need and runs the slots. The .moc include after it is
// required because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
