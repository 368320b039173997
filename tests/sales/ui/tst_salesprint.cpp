/*
 * Saves a small sales bill in a test database, prints it through SalesPrint and checks what that
 * leaves behind: drawer openings, the salesummary row, the scratch table and the request meant for
 * the report engine. The drawer and the engine are replaced by callbacks that count and record, so
 * most tests compare the recorded request and produce no page. Where a test asks for a page, a
 * copy of the request goes to the real engine as a PDF and its text is searched. Database, clock
 * and recordings are shared by the tests, and init() puts them back before each one.
 */
#include "../SalesShop.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/db/Db.h"
#include "core/ui/report/ReportEngine.h"
#include "sales/SalesPrint.h"
#include "support/LoggedInState.h"
#include "support/PrintedText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using qv::test::SalesShop;
using qv::test::creditLine;
using qv::test::line;

namespace {

// kFirst is the time of the bill and its first print, kLater a reprint on the next day. Date,
// hour, minute and second all differ, so a mix-up of first and last print times shows in the
// compared texts.
const QDateTime kFirst(QDate(2024, 3, 5), QTime(14, 7, 9));
const QDateTime kLater(QDate(2024, 3, 6), QTime(9, 15, 0));

} // namespace

// The print of a sales invoice: the drawer, the summary row, the scratch
// table, the request handed to the engine and the page it prints.
class TestSalesPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<SalesShop> shop_;
    // Opened from shop_, so cleanupTestCase() releases it before the shop.
    std::unique_ptr<Db> db_;
    // Used by the posting, the print and the engine alike, so every printed time can be compared
    // exactly.
    FixedClock clock_{kFirst};
    AppState state_;
    QTemporaryDir folder_;
    int kicks_ = 0;
    // The requests as SalesPrint built them, in print order: front() is a test's first print,
    // back() its latest.
    std::vector<report::ReportRequest> runs_;

    // Answers yes to every question the posting asks. A refused line ends the whole run with
    // qFatal, because a failed QVERIFY in a helper would only leave the helper and the test would
    // go on with an incomplete bill.
    void saved(const SalesLineEntry& e)
    {
        const auto r = SalesPosting(*db_, clock_, state_.dateText, QStringLiteral("U01"), QStringLiteral("P01"), false)
                           .save(e, [](const QString&, const QString&) { return true; });
        if (!r.ok())
            qFatal("not saved: %s", qPrintable(r.text));
    }
    // The print input for the bill that init() stores. The total is given here and not read from
    // the lines: 40000 satang is 400.00, matching 2 x 150 + 1 x 100. Payment and due date are
    // given too, so a test can print the stored cash lines as a credit bill.
    SalesPrintInput input(bool cash = true)
    {
        SalesPrintInput in;
        in.doc = {QStringLiteral("P010000125"), QStringLiteral("0010")};
        in.date = QStringLiteral("05/03/2024");
        in.cash = cash;
        in.dueDate = cash ? QStringLiteral("-") : QStringLiteral("20/03/2024");
        in.remark = QStringLiteral("ส่งก่อนเที่ยง");
        in.total = Money::fromSatang(40000);
        in.hasLines = true;
        return in;
    }
    std::optional<report::ReportError> print(const SalesPrintInput& in, bool toPdf = false)
    {
        // A new SalesPrint for each call: no object lives from one print to the next, so a reprint
        // cannot lean on a member kept from the first one. An empty result means success.
        return SalesPrint(*db_, state_, clock_, folder_.path())
            .print(in, [this] { ++kicks_; },
                   [&](const report::ReportRequest& r) {
                       // Recorded before the PDF is made and before the destination is changed on
                       // a copy, so runs_ keeps the request's own destination, which cashReceipt()
                       // expects to be Preview.
                       runs_.push_back(r);
                       if (!toPdf)
                           return;
                       report::ReportRequest pdf = r;
                       pdf.destination = report::Destination::PdfFile;
                       pdf.pdfPath = folder_.filePath(QStringLiteral("print.pdf"));
                       report::ReportEngine::Options o;
                       o.clock = &clock_;
                       report::ReportEngine(o).run(pdf);
                   });
    }
    QString summary()
    {
        // All rows come back as one text, so a second summary row would show up after a " | ".
        // With no row GROUP_CONCAT gives NULL, which reads as an empty string. CONCAT_WS leaves
        // out NULL columns; the "/" marks where FirstPrint ends and LastPrint begins.
        return db_
            ->scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', TDate, TDateFormat, DocNo, customerCode, Amount,"
                                    " Discount, NetAmount, Remark, FirstPrint, '/', LastPrint) SEPARATOR ' | ') FROM salesummary"))
            .toString();
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<SalesShop>();
        db_ = shop_->open();
        state_ = test::loggedInState(shop_->database());
        state_.appTitle = QStringLiteral("Quorvane");
        state_.currentUserName = QStringLiteral("สมศรี ใจดี");
        // The quotes in the name are deliberate test data: inside a formula each must be doubled,
        // while the printed page must show them single.
        state_.shopSettings.receiptName = QStringLiteral("ร้าน 'สุขใจ'");
        state_.shopSettings.receiptAddress = QStringLiteral("88/8 หมู่ 3");
        state_.shopSettings.billCash = QStringLiteral("ใบเสร็จรับเงิน");
        state_.shopSettings.billCredit = QStringLiteral("ใบส่งของชั่วคราว");
        // The print looks for its templates in folder_, so the real ones are linked there once for
        // all tests.
        for (const char* t : {"_Receipt.Rpt", "_ReceiptSlip.Rpt"})
            QFile::link(QStringLiteral(QV_SOURCE_DIR "/assets/") + QLatin1String(t), folder_.filePath(QLatin1String(t)));
    }
    void cleanupTestCase()
    {
        db_.reset();
        shop_.reset();
    }
    void init()
    {
        shop_->reset(*db_);
        // Set back before the lines are saved, since reprint() leaves the clock at kLater.
        clock_.set(kFirst);
        kicks_ = 0;
        runs_.clear();
        // S10 is saved before S06, so the staged order S06, S10 in cashReceipt() cannot be
        // mistaken for the order of saving.
        saved(line(QStringLiteral("S10"), QStringLiteral("2"), QStringLiteral("150")));
        saved(line(QStringLiteral("S06"), QStringLiteral("1"), QStringLiteral("100")));
    }

    // A cash receipt of a saved bill: the drawer once, the summary row, the
    // lines staged by product code, the ten formulas and the query's eleven fields.
    void cashReceipt()
    {
        QVERIFY(!print(input()));
        QCOMPARE(kicks_, 1);
        QCOMPARE(summary(), QStringLiteral("05/03/2024 20240305 P010000125 0010 400.00 0.00 400.00 ส่งก่อนเที่ยง"
                                           " 05/03/2024 14:07:09 / 05/03/2024 14:07:09"));
        QCOMPARE(int(runs_.size()), 1);
        const report::ReportRequest& r = runs_.front();
        QCOMPARE(int(r.destination), int(report::Destination::Preview));
        QCOMPARE(r.windowState, 2);
        QCOMPARE(r.windowTitle, QStringLiteral("พิมพ์ใบเสร็จ/ใบส่งของ"));
        QCOMPARE(r.connect, QStringLiteral("DSN=QVNRep;UID=%1;PWD=%2;DATABASE=;SERVER=127.0.0.1;PORT=%3;CONN_TIMEOUT=%4;READ_TIMEOUT=%5;WRITE_TIMEOUT=%6;")
                                .arg(state_.dbUser, state_.dbPassword)
                                .arg(state_.serverPort)
                                .arg(state_.connectTimeout)
                                .arg(state_.readTimeout)
                                .arg(state_.writeTimeout));
        QCOMPARE(r.reportFileName, folder_.filePath(QStringLiteral("_Receipt.Rpt")));
        // The order matters to the other tests, which pick formulas by index: 4 is the remark, 5
        // the due date, 6 the title, 7 and 8 the first and last print time.
        QCOMPARE(r.formulas, (QStringList{"xTime='14:07'", "xBaht='('+'สี่ร้อยบาทถ้วน'+')'", "OrgName='ร้าน ''สุขใจ''';",
                                          "OrgAddress='88/8 หมู่ 3';", "xRemark='ส่งก่อนเที่ยง';", "xCash=;",
                                          "xBillName='ใบเสร็จรับเงิน';", "FirstPrint='05/03/2024 14:07:09';",
                                          "LastPrint='05/03/2024 14:07:09';", "UserName='สมศรี ใจดี';"}));
        QCOMPARE(r.sqlQuery,
                 QStringLiteral("SELECT zz_billtemp1.`TDate`, zz_billtemp1.`DocNo`, zz_billtemp1.`CusName`,"
                                " zz_billtemp1.`Address`, zz_billtemp1.`Telephone`, zz_billtemp1.`productCode`,"
                                " zz_billtemp1.`Name`, zz_billtemp1.`Unit`, zz_billtemp1.`Price`, zz_billtemp1.`Qty`,"
                                " zz_billtemp1.`NetAmount` FROM `%1`.`zz_billtemp_p01` zz_billtemp1")
                     .arg(state_.dbName));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', productCode, CusName, Qty, CashFlg,"
                                            " TermDay, DuePaid) SEPARATOR ' | ') FROM zz_billtemp_p01"))
                     .toString(),
                 QStringLiteral("S06 ร้านวงเงินหมื่น 1.00 -1 0 - | S10 ร้านวงเงินหมื่น 2.00 -1 0 -"));
    }

    // The title and the due-date line by the payment and the printed form;
    // the drawer opens for a cash bill only.
    void titles_data()
    {
        QTest::addColumn<bool>("cash");
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("due");
        QTest::addColumn<int>("kicks");
        // The title follows the payment and the receipt flag together: only a cash bill with the
        // flag set gets the receipt title, and the credit row has the flag set yet gets the
        // delivery note's. The drawer follows the payment alone.
        QTest::newRow("cash receipt") << true << true << "xBillName='ใบเสร็จรับเงิน';" << "xCash=;" << 1;
        QTest::newRow("cash delivery note") << true << false << "xBillName='ใบส่งของชั่วคราว';" << "xCash=;" << 1;
        QTest::newRow("credit") << false << true << "xBillName='ใบส่งของชั่วคราว';"
                                << "xCash='ครบกำหนด : ' + '20/03/2024';" << 0;
    }
    void titles()
    {
        QFETCH(bool, cash);
        QFETCH(bool, receipt);
        QFETCH(QString, title);
        QFETCH(QString, due);
        QFETCH(int, kicks);
        SalesPrintInput in = input(cash);
        in.receipt = receipt;
        QVERIFY(!print(in));
        QCOMPARE(runs_.front().formulas.at(6), title);
        QCOMPARE(runs_.front().formulas.at(5), due);
        QCOMPARE(kicks_, kicks);
    }

    // A second print keeps one summary row: its first print time stays, the
    // rest follows the bill as it is now.
    void reprint()
    {
        QVERIFY(!print(input()));
        clock_.set(kLater);
        SalesPrintInput in = input();
        // 550.00 no longer matches the stored lines, which still make 400.00, so the summary and
        // the amount in words are seen to come from the input. The cleared remark is stored and
        // printed as "-".
        in.total = Money::fromSatang(55000);
        in.remark.clear();
        QVERIFY(!print(in, true));
        QCOMPARE(summary(), QStringLiteral("05/03/2024 20240305 P010000125 0010 550.00 0.00 550.00 -"
                                           " 05/03/2024 14:07:09 / 06/03/2024 09:15:00"));
        QCOMPARE(runs_.back().formulas.at(7), QStringLiteral("FirstPrint='05/03/2024 14:07:09';"));
        QCOMPARE(runs_.back().formulas.at(8), QStringLiteral("LastPrint='06/03/2024 09:15:00';"));
        QCOMPARE(runs_.back().formulas.at(4), QStringLiteral("xRemark='-';"));
        const QString page = test::pdfText(folder_.filePath(QStringLiteral("print.pdf")));
        for (const QString& e : {QStringLiteral("พิมพ์ครั้งแรก 05/03/2024 14:07:09"),
                                 QStringLiteral("พิมพ์ล่าสุด 06/03/2024 09:15:00"), QStringLiteral("(ห้าร้อยห้าสิบบาทถ้วน)")})
            QVERIFY2(test::containsThai(page, e), qPrintable(e + QStringLiteral("\n---\n") + page));
    }

    // A bill without stored lines: the drawer, no summary row, empty print times.
    void withoutLines()
    {
        SalesPrintInput in = input();
        in.doc.docNo = QStringLiteral("P010000999");
        in.hasLines = false;
        // This is still a cash bill, but with an empty due date in place of "-". The formula then
        // keeps its label with nothing after it, where the "-" of the other cash bills gives the
        // bare "xCash=;".
        in.dueDate.clear();
        QVERIFY(!print(in));
        QCOMPARE(kicks_, 1);
        QCOMPARE(summary(), QString());
        QCOMPARE(runs_.front().formulas.at(5), QStringLiteral("xCash='ครบกำหนด : ' + '';"));
        QCOMPARE(runs_.front().formulas.at(7), QStringLiteral("FirstPrint='';"));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_billtemp_p01")).toInt(), 0);
    }

    // The printed page in both layouts; a line whose product is gone still
    // prints, so the lines add up to the total.
    void printedPage_data()
    {
        QTest::addColumn<bool>("slip");
        QTest::addColumn<bool>("productGone");
        QTest::newRow("DOT") << false << false;
        QTest::newRow("SLIP") << true << false;
        QTest::newRow("DOT, product gone") << false << true;
        QTest::newRow("SLIP, product gone") << true << true;
    }
    void printedPage()
    {
        QFETCH(bool, slip);
        QFETCH(bool, productGone);
        // The product goes after init() has saved the lines, so the sales line stays and only its
        // name can no longer be found; the page then shows a fixed text in place of the name.
        if (productGone)
            db_->exec(QStringLiteral("DELETE FROM product WHERE Code = 'S06'"));
        SalesPrintInput in = input(false);
        in.slip = slip;
        const auto failure = print(in, true);
        // The message argument may be built even when the check passes, so the empty optional must
        // not be dereferenced there.
        QVERIFY2(!failure, qPrintable(failure ? failure->message() : QString()));
        QCOMPARE(runs_.front().reportFileName,
                 folder_.filePath(QLatin1String(slip ? "_ReceiptSlip.Rpt" : "_Receipt.Rpt")));
        const QString text = test::pdfText(folder_.filePath(QStringLiteral("print.pdf")));
        for (const QString& e : {QStringLiteral("ร้าน 'สุขใจ'"), QStringLiteral("ใบส่งของชั่วคราว"),
                                 QStringLiteral("P010000125"), QStringLiteral("ร้านวงเงินหมื่น"),
                                 QStringLiteral("ข้าวสารถุง 5 กก."), QStringLiteral("400.00"),
                                 QStringLiteral("(สี่ร้อยบาทถ้วน)"), QStringLiteral("ครบกำหนด : 20/03/2024"),
                                 QStringLiteral("สมศรี ใจดี"), QStringLiteral("พิมพ์ครั้งแรก 05/03/2024 14:07:09"),
                                 productGone ? QStringLiteral("ไม่พบชื่อสินค้า") : QStringLiteral("น้ำดื่มขวดใหญ่")})
            QVERIFY2(test::containsThai(text, e), qPrintable(e + QStringLiteral("\n---\n") + text));
    }

    // A template that is not there ends the print with the engine's message;
    // what ran before stays done.
    void missingTemplate()
    {
        // Removes only the link in folder_; the asset it points to stays.
        QFile::remove(folder_.filePath(QStringLiteral("_ReceiptSlip.Rpt")));
        SalesPrintInput in = input();
        in.slip = true;
        // Printed with toPdf, as otherwise the callback would only record the request and never
        // start the engine.
        const auto failure = print(in, true);
        // Linked again before the first check: a failing check leaves the test at once, and
        // initTestCase() does not run again to restore the template for later tests.
        QFile::link(QStringLiteral(QV_SOURCE_DIR "/assets/_ReceiptSlip.Rpt"), folder_.filePath(QStringLiteral("_ReceiptSlip.Rpt")));
        QVERIFY(failure);
        QVERIFY2(failure->message().startsWith(QStringLiteral("Err : ")), qPrintable(failure->message()));
        // The drawer has opened and the summary row is written although no page came out, so both
        // steps come before the engine's failure.
        QCOMPARE(kicks_, 1);
        QVERIFY(!summary().isEmpty());
    }
};

QTEST_MAIN(TestSalesPrint)
#include "tst_salesprint.moc"
