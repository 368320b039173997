/*
 * Posts bills into a scratch shop database and prints them through PosPrints with a callback in
 * place of the report engine, then checks the captured requests and the tables left behind. A bill
 * goes from ringUp() through posted(), which stores it and wraps it as a BillPrint, to slip() or
 * note(). The shop, the connection, the state and the folder are shared by the tests. init()
 * resets the database and removes the two marker files before each one, but not state_, so a test
 * that changes state_ has to put it back.
 */
#include "PostingShop.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/db/Db.h"
#include "core/report/ReportError.h"
#include "pos/BillPosting.h"
#include "support/LoggedInState.h"
#include "pos/PosPrints.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using qv::test::PostingShop;
using qv::test::ringUp;

namespace {

// The fixed time shows up in the expected formulas: 05/03/2024 (14:07:09) on the slip, 14:07 on
// the note.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));
using Lines = std::vector<std::pair<QString, qint64>>;

// A QVERIFY that fails here returns from this helper only; the calling test is marked failed but
// runs on. The file is opened without the Text flag, so "\r\n" is written as given, and it is
// closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Gives one string per row, the columns joined by a space; CONCAT_WS skips NULL values, so a NULL
// column leaves no gap to notice. Only the table name is quoted. The columns and the order go in
// as raw SQL, which lets a caller pass "id LIMIT 1" as the order.
QStringList column(Db& db, const QString& table, const QString& columns, const QString& order = QStringLiteral("id"))
{
    QStringList out;
    for (const Row& r : db.query(QStringLiteral("SELECT CONCAT_WS(' ', %1) AS t FROM %2 ORDER BY %3")
                                     .arg(columns, quoteIdentifier(table), order)))
        out << r.text(QStringLiteral("t"));
    return out;
}

} // namespace

// The scratch tables, formulas and queries the slip and delivery note hand
// the report engine.
class TestPosPrints : public QObject {
    Q_OBJECT

    std::unique_ptr<PostingShop> shop_;
    // Declared after shop_, so it is destroyed first and the connection closes before the shop
    // goes.
    std::unique_ptr<Db> db_;
    FixedClock clock_{kNow};
    AppState state_;
    // Stands in for the folder where PosPrints looks for the report files, "printform.ini" and
    // "qvn.txt".
    QTemporaryDir folder_;

    // Without a cash argument the bill is printed with no tender. A bill that is not posted ends
    // the run through qFatal, since QVERIFY returns no value and cannot be used in a function that
    // must return one.
    BillPrint posted(const BillSnapshot& bill, std::optional<TenderResult> cash = std::nullopt)
    {
        const auto p = BillPosting(*db_, clock_, state_.dateText, QStringLiteral("U01")).post(bill);
        if (!p)
            qFatal("not posted");
        return BillPrint{*p, bill.header, bill.total, bill.vatGoods, bill.noVatGoods, cash, kNow};
    }

    // The scratch tables are still there after the call, so a test can read them with column()
    // once the requests are back.
    std::vector<report::ReportRequest> slip(const BillPrint& b)
    {
        std::vector<report::ReportRequest> runs;
        PosPrints(*db_, state_, folder_.path()).printCashSlip(b, [&](const report::ReportRequest& r) { runs.push_back(r); });
        return runs;
    }
    // Each page's rows as its run sees them, with its requests.
    std::vector<std::pair<report::ReportRequest, QStringList>> note(const BillPrint& b)
    {
        std::vector<std::pair<report::ReportRequest, QStringList>> runs;
        PosPrints prints(*db_, state_, folder_.path());
        // The rows must be read inside the callback: the page table holds a different page at each
        // run, and after the call the earlier pages could no longer be read. The query text tells
        // which of the two tables the run uses.
        prints.printDeliveryNote(b, [&](const report::ReportRequest& r) {
            const QString table = r.sqlQuery.contains(prints.pageTable()) ? prints.pageTable() : prints.noteTable();
            runs.emplace_back(r, column(*db_, table, QStringLiteral("id, productCode")));
        });
        return runs;
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<PostingShop>();
        db_ = shop_->open();
        state_ = test::loggedInState(shop_->database());
        // The quotes in the name are there to test escaping: the slip formula must double them.
        state_.shopDisplayName = QStringLiteral("ร้าน 'สุขใจ' มินิมาร์ท");
        state_.shopSettings.receiptName = QStringLiteral("ร้านสุขใจ");
        state_.shopSettings.receiptAddress = QStringLiteral("88/8 หมู่ 3");
    }
    void cleanupTestCase()
    {
        db_.reset();
        shop_.reset();
    }
    void init()
    {
        shop_->reset(*db_);
        // A marker left by an earlier test would change the report or its destination. Removing a
        // file that does not exist just returns false.
        QFile::remove(folder_.filePath(QStringLiteral("printform.ini")));
        QFile::remove(folder_.filePath(QStringLiteral("qvn.txt")));
    }

    // Three lines: the slip tables hold them in posting order; the formulas
    // carry the shop, the words, the member, the cash and the exact totals.
    void cashSlip()
    {
        // Quantities are in hundredths, so 150 is 1.50. The lines come to 18.00 + 39.00 + 10.00 =
        // 67.00.
        BillSnapshot bill = ringUp(*db_, {{"U10", 150}, {"W01", 150}, {"U09", 100}});
        const TenderResult cash = tenderResult(bill.total, QStringLiteral("100"));
        const auto runs = slip(posted(bill, cash));
        QCOMPARE(int(runs.size()), 1);
        const report::ReportRequest& r = runs.front();
        QCOMPARE(column(*db_, QStringLiteral("zz_rawP01"), QStringLiteral("productcode, qty")),
                 (QStringList{"U10 1.50", "W01 1.50", "U09 1.00"}));
        QCOMPARE(column(*db_, QStringLiteral("zz_slipP01"), QStringLiteral("docno, name, unit, netamount")),
                 (QStringList{"P010000001 สบู่ก้อน ก้อน 18.00", "P010000001 น้ำตาลทรายชั่งขาย กก. 39.00",
                              "P010000001 ถ่านไฟฉาย ก้อน 10.00"}));
        QCOMPARE(r.windowTitle, QStringLiteral("พิมพ์ใบเสร็จรับเงิน"));
        QCOMPARE(r.windowState, 0);
        QCOMPARE(int(r.destination), int(report::Destination::Printer));
        QCOMPARE(r.reportFileName, folder_.filePath(QStringLiteral("_SlipBill.rpt")));
        // The three strings fill %1 to %3 in one call; each later arg() then takes the lowest
        // marker left, so the order port, connect, read, write timeout matters.
        QCOMPARE(r.connect, QStringLiteral("DSN=QVNRep;UID=%1;PWD=%2;DATABASE=%3;SERVER=127.0.0.1;PORT=%4;CONN_TIMEOUT=%5;READ_TIMEOUT=%6;WRITE_TIMEOUT=%7;")
                                .arg(state_.dbUser, state_.dbPassword, state_.dbName)
                                .arg(state_.serverPort)
                                .arg(state_.connectTimeout)
                                .arg(state_.readTimeout)
                                .arg(state_.writeTimeout));
        // The table name ends in the terminal code, while the alias zz_slip1 stays the same.
        QCOMPARE(r.sqlQuery, QStringLiteral("SELECT zz_slip1.`id`, zz_slip1.`docno`, zz_slip1.`name`, zz_slip1.`qty`,"
                                            " zz_slip1.`netamount` FROM `%1`.`zz_slipP01` zz_slip1")
                                 .arg(state_.dbName));
        // Formulas are matched by position, and the unused places at the end must be present as
        // empty strings. The change is the bill less the cash, so 67 - 100 gives -33.
        const QStringList expected = {"xShopName='ร้าน ''สุขใจ'' มินิมาร์ท';",
                                      "xBaht='=หกสิบเจ็ดบาทถ้วน=';",
                                      "xMember='0000 - ลูกค้าทั่วไป';",
                                      "xDate='05/03/2024 (14:07:09)';",
                                      "CashReceive=100;",
                                      "CashChange=-33;",
                                      "xCount=3;",
                                      // 1.5 + 1.5 + 1 exactly, not 2 + 2 + 1 rounded line by line
                                      "xQty=4;",
                                      "xBillAmount=67;",
                                      "",
                                      "",
                                      ""};
        QCOMPARE(r.formulas, expected);
    }

    void slipTotalPastAThousand()
    {
        // 100 pieces at 12.00 and 5 at 10.00 make 1250, which must appear without a thousands
        // separator; 1250 - 2000 gives the change of -750.
        BillSnapshot bill = ringUp(*db_, {{"U10", 10000}, {"U09", 500}});
        const auto runs = slip(posted(bill, tenderResult(bill.total, QStringLiteral("2000"))));
        QCOMPARE(runs.front().formulas[8], QStringLiteral("xBillAmount=1250;"));
        QCOMPARE(runs.front().formulas[1], QStringLiteral("xBaht='=หนึ่งพันสองร้อยห้าสิบบาทถ้วน=';"));
        QCOMPARE(runs.front().formulas[5], QStringLiteral("CashChange=-750;"));
    }

    // A line whose product row is gone does not reach the slip.
    void slipLeavesOutLinesWithoutProduct()
    {
        BillSnapshot bill = ringUp(*db_, {{"U10", 100}, {"U09", 100}});
        const BillPrint p = posted(bill);
        // Deleted after the posting, so the bill itself holds both lines. The raw table keeps
        // both, and the slip table, which also carries the product's name and unit, loses U09.
        db_->exec(QStringLiteral("DELETE FROM product WHERE Code = 'U09'"));
        slip(p);
        QCOMPARE(column(*db_, QStringLiteral("zz_slipP01"), QStringLiteral("productcode")), QStringList{"U10"});
        QCOMPARE(column(*db_, QStringLiteral("zz_rawP01"), QStringLiteral("productcode")), (QStringList{"U10", "U09"}));
    }

    void previewMarker()
    {
        // The file is empty: its presence alone turns the printer into a preview.
        writeFile(folder_.filePath(QStringLiteral("qvn.txt")), "");
        const auto runs = slip(posted(ringUp(*db_, {{"U10", 100}})));
        QCOMPARE(int(runs.front().destination), int(report::Destination::Preview));
    }

    // Without "printform.ini": the whole note once, numbered 1 to n.
    void singleNote()
    {
        // The last argument makes this a credit bill, seen below in CreditFlg -1 and a due date 15
        // days after kNow. U10 appears twice and must stay two lines; the total is 12 + 20 + 12 =
        // 44.
        BillSnapshot bill = ringUp(*db_, {{"U10", 100}, {"U09", 200}, {"U10", 100}}, true);
        const auto runs = note(posted(bill));
        QCOMPARE(int(runs.size()), 1);
        const report::ReportRequest& r = runs.front().first;
        QCOMPARE(runs.front().second, (QStringList{"1 U10", "2 U09", "3 U10"}));
        QCOMPARE(r.windowTitle, QStringLiteral("พิมพ์ใบส่งของชั่วคราว"));
        QCOMPARE(r.windowState, 2);
        QCOMPARE(r.reportFileName, folder_.filePath(QStringLiteral("_Receipt.Rpt")));
        QVERIFY(r.sqlQuery.startsWith(QStringLiteral("SELECT zz_billtemp1.`TDate`, zz_billtemp1.`DocNo`,")));
        // The note's tables carry the terminal code in lower case, the slip's in upper case; this
        // matters on a server whose table names are case-sensitive.
        QVERIFY(r.sqlQuery.endsWith(QStringLiteral("`zz_billtemp_p01` zz_billtemp1")));
        const QStringList expected = {"xTime='14:07'",
                                      "xBaht='('+'สี่สิบสี่บาทถ้วน'+')'",
                                      "OrgName='ร้านสุขใจ';",
                                      "OrgAddress='88/8 หมู่ 3';",
                                      "",
                                      "xCash='ครบกำหนด : ' + '20/03/2024';",
                                      "xBillName='ใบส่งของชั่วคราว';",
                                      "xRemark='รับสินค้าเอง';",
                                      "",
                                      "",
                                      "",
                                      ""};
        QCOMPARE(r.formulas, expected);
        // The note's rows carry the customer and product as joined.
        QCOMPARE(column(*db_, QStringLiteral("zz_billtemp_p01"), QStringLiteral("CusName, Name, CreditFlg"),
                        QStringLiteral("id LIMIT 1")),
                 QStringList{"คุณสมชาย รักดี สบู่ก้อน -1"});
    }

    // An empty pageRows stands for the note printed whole. The first file ends in a line break,
    // which must not spoil the number, and 20 lines by 10 must not add an empty third page.
    void pagedNote_data()
    {
        QTest::addColumn<QByteArray>("pageFile");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("pageRows");
        QTest::newRow("25 lines by 10") << QByteArray("10\r\n") << 25 << QList<int>{10, 10, 5};
        QTest::newRow("exactly 20 lines by 10") << QByteArray("10") << 20 << QList<int>{10, 10};
        QTest::newRow("one page") << QByteArray("10") << 3 << QList<int>{3};
        // A page length of 0 or no number prints the note whole.
        QTest::newRow("zero lines a page") << QByteArray("0") << 3 << QList<int>{};
        QTest::newRow("no number") << QByteArray("lines") << 3 << QList<int>{};
    }
    void pagedNote()
    {
        QFETCH(QByteArray, pageFile);
        QFETCH(int, lines);
        QFETCH(QList<int>, pageRows);
        writeFile(folder_.filePath(QStringLiteral("printform.ini")), pageFile);
        Lines l;
        for (int i = 0; i < lines; ++i)
            l.emplace_back(i % 2 ? QStringLiteral("U10") : QStringLiteral("U09"), 100);
        const auto runs = note(posted(ringUp(*db_, l, true)));
        if (pageRows.isEmpty()) {
            QCOMPARE(int(runs.size()), 1);
            QCOMPARE(runs.front().first.reportFileName, folder_.filePath(QStringLiteral("_Receipt.Rpt")));
            return;
        }
        QCOMPARE(int(runs.size()), pageRows.size());
        // Line numbers run on across pages: for 25 lines by 10 the pages start at 1, 11 and 21.
        int first = 1;
        for (int p = 0; p < pageRows.size(); ++p) {
            const auto& [r, rows] = runs[size_t(p)];
            QCOMPARE(int(rows.size()), pageRows[p]);
            QCOMPARE(rows.first().section(QLatin1Char(' '), 0, 0).toInt(), first);
            first += pageRows[p];
            QCOMPARE(r.windowTitle, QStringLiteral("พิมพ์ใบส่งของ (PRINT FORM)"));
            QCOMPARE(r.reportFileName, folder_.filePath(QStringLiteral("_Receipt_Form.Rpt")));
            QVERIFY(r.sqlQuery.endsWith(QStringLiteral("`zz_billrep_p01` zz_billtemp1")));
            QCOMPARE(r.formulas[2], QStringLiteral("xPageNo=%1;").arg(p + 1));
            QCOMPARE(r.formulas[3], QStringLiteral("xPageAll=%1;").arg(pageRows.size()));
            QCOMPARE(r.formulas[1], QStringLiteral("xCusAddress='';"));
            // The totals belong to the last page alone. The places shift with it: place 4 holds
            // xBaht on the last page but OrgName on the others, where place 8 is empty.
            const bool last = p == pageRows.size() - 1;
            QCOMPARE(r.formulas[4].startsWith(QStringLiteral("xBaht=")), last);
            QCOMPARE(r.formulas[8].startsWith(QStringLiteral("NetAmount=")), last);
            if (last) {
                QCOMPARE(r.formulas[5], QStringLiteral("ValueNoVat=0;"));
                QCOMPARE(r.formulas[7], QStringLiteral("Vat=0;"));
                QCOMPARE(r.formulas[11], QStringLiteral("xBillName='ใบส่งของชั่วคราว';"));
            } else {
                QCOMPARE(r.formulas[4], QStringLiteral("OrgName='ร้านสุขใจ';"));
                QCOMPARE(r.formulas[8], QString());
            }
        }
    }

    // A note without rows (its customer has no row) prints no page.
    void pagedNoteWithoutRowsPrintsNothing()
    {
        writeFile(folder_.filePath(QStringLiteral("printform.ini")), "10");
        BillSnapshot bill = ringUp(*db_, {{"U10", 100}}, true);
        // Changed between ringing up and posting. The posting still takes the bill, or posted()
        // would end the run, so the empty result comes from the printing.
        bill.header.customerCode = QStringLiteral("9999");
        QVERIFY(note(posted(bill)).empty());
    }

    // A terminal code that is no plain name never reaches a statement.
    void oddTerminalCodeIsRefused()
    {
        const BillPrint p = posted(ringUp(*db_, {{"U10", 100}}));
        // The backtick would end a quoted table name early. The bill is posted before the change,
        // so only the printing meets the odd code.
        state_.terminalCode = QStringLiteral("P0`1");
        bool refused = false;
        try {
            slip(p);
        } catch (const report::ReportError& e) {
            // Another error number leaves refused false, so the test passes only for the
            // identifier error.
            refused = e.number() == report::kErrIdentifier;
        }
        // Put back before the check, because a failing QVERIFY returns at once and later tests
        // share state_.
        state_.terminalCode = QStringLiteral("P01");
        QVERIFY(refused);
    }
};

QTEST_GUILESS_MAIN(TestPosPrints)
#include "tst_posprints.moc"
