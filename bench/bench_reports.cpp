// The report dialogs' prints, measured as ratios in one run:
//   - daily sales by bill, a month of 5,000 lines staged and rendered to
//     PDF, with 10,000 against 1,000,000 rows in `sales`: at most 3x (the
//     staging reads the month through the date index, not the whole table);
//   - the customer balance to PDF, 500 against 5,000 open lines: at most 12x;
//   - a year of a busy shop (20,000 products, 2,000 customers, 300,000
//     cashier lines in 60,000 bills, 20,000 invoice lines, 15,000 purchase
//     lines, 357,000 stock-card rows), every report that reads sales lines,
//     from the print to its first page shown in the preview: the year at most
//     2x the server's own copy of the year's sales lines (one CREATE TABLE
//     ... SELECT through the mariadb client, the least staging any report
//     needs), a month at most 0.25x the year; and the walk-in customer's
//     sales enquiry over the year (300,000 lines), from F1 to its grid shown,
//     at most 1.5x the server's own sums of the same lines per product
//     through the mariadb client.
//
// Run from anywhere: build/bin/bench_reports [folder to keep the PDFs in].
// Without QV_TEST_DB_INI it starts a private server of its own
// (scripts/testdb.sh) in a temporary folder and stops it at the end.

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/db/Db.h"
#include "core/report/ScratchLock.h"
#include "core/ui/report/ReportEngine.h"
#include "core/ui/report/ReportPreview.h"
#include "reports/ReportDescription.h"
#include "sales/ui/CustomerEnquiryWindow.h"
#include "support/BenchServer.h"
#include "support/LoggedInState.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QApplication>
#include <QTemporaryDir>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace qv;
using qv::test::TestDatabase;
using qv::test::median;

namespace {

constexpr int kRounds = 3;
constexpr int kMonthLines = 5000;

// A shop of 200 products and 50 customers; bills of five lines.
void seedShop(const TestDatabase& tdb)
{
    auto db = tdb.open();
    test::upgradeSchema(*db);
    tdb.loadSql(QStringLiteral(
        "INSERT INTO productgroup (Code, Name) VALUES ('G01', 'สินค้าทั่วไป');"
        "INSERT INTO product (Code, GCode, Name, Unit, UCost, Price) SELECT CONCAT('P', LPAD(seq, 4, '0')), 'G01', "
        "CONCAT('สินค้าตัวอย่าง ', seq), 'ชิ้น', 7.25, 10.50 FROM seq_0_to_199;"
        "INSERT INTO customer (Code, Name, Address, Telephone) SELECT CONCAT('C', LPAD(seq, 3, '0')), "
        "CONCAT('ลูกค้าตัวอย่าง ', seq), CONCAT(seq, ' ถนนพหลโยธิน จังหวัดปทุมธานี'), '02-111-2222' FROM seq_0_to_49;"));
}

// `total` sales lines: the first kMonthLines in February 2024, the others
// spread over 2019 to 2023; open on credit when `open`; one summary per bill.
void addSales(const TestDatabase& tdb, int total, bool open)
{
    tdb.loadSql(QStringLiteral(
        "INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty, NetAmount, CashFlg, "
        "CreditFlg, PaidFlg, uCost) SELECT DATE_FORMAT(d, '%d/%m/%Y'), DATE_FORMAT(d, '%Y%m%d'), "
        "CONCAT('P01', LPAD(seq DIV 5, 7, '0')), CONCAT('C', LPAD((seq DIV 5) MOD 50, 3, '0')), "
        "CONCAT('P', LPAD(seq MOD 200, 4, '0')), 10.50, 2, 21.00, %2, %3, '-', 7.25 FROM (SELECT seq, "
        "IF(seq < %4, DATE('2024-02-01') + INTERVAL ((seq DIV 5) MOD 29) DAY, "
        "DATE('2019-01-01') + INTERVAL ((seq DIV 5) MOD 1800) DAY) AS d FROM seq_0_to_%1) x;"
        "INSERT INTO salesummary (TDate, TDateFormat, DocNo, customerCode, Discount, Remark, firstprint, lastprint) "
        "SELECT MIN(TDate), MIN(TDateFormat), DocNo, MIN(customerCode), 1.25, 'ส่งของ', '-', MIN(TDate) FROM sales "
        "GROUP BY DocNo;"
        // A shop's server keeps its statistics current; a bulk load leaves
        // them stale until the server's own recount, and the plan with them.
        "ANALYZE TABLE sales, salesummary, product, customer;")
                    .arg(total - 1)
                    .arg(open ? 0 : -1)
                    .arg(open ? -1 : 0)
                    .arg(kMonthLines));
}

// Median time of one print of the report: the staging, the engine reading
// the rows, then to a PDF (`pdf` given) the whole layout and the file, or to
// the preview (`pdf` empty) until its first page is shown.
double printTimes(const TestDatabase& tdb, const QString& report, const ReportInputs& in, const QString& pdf)
{
    AppState s = qv::test::loggedInState(tdb);
    s.isAdmin = true;
    s.shopSettings.receiptName = QStringLiteral("ร้านทดสอบ");
    auto db = tdb.open();
    DescribedReport job(*findReport(report));
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    report::ReportEngine::Options o;
    o.clock = &clock;
    const report::ReportEngine engine(o);
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer t;
        t.start();
        QPointer<report::ReportPreview> preview;
        {
            const auto lock = job.lockScratch(*db, s);
            report::ReportRequest r = job.prepare(*db, s, in, QStringLiteral(QV_PROGRAM_DIR));
            r.destination = pdf.isEmpty() ? report::Destination::Preview : report::Destination::PdfFile;
            r.pdfPath = pdf;
            preview = engine.run(r);
        }
        times.push_back(double(t.nsecsElapsed()));
        if (pdf.isEmpty()) {
            if (!preview || preview->pageCount() < 1)
                throw std::runtime_error("the preview did not show a first page");
            preview->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    return median(times);
}

double dailyByBill(int salesRows, const QString& outDir)
{
    TestDatabase tdb;
    seedShop(tdb);
    addSales(tdb, salesRows, false);
    ReportInputs in;
    in.dateBeg = QStringLiteral("01/02/2024");
    in.dateEnd = QStringLiteral("29/02/2024");
    in.beginBound = QStringLiteral("20240201");
    in.endBound = QStringLiteral("20240229");
    in.checked = true;
    return printTimes(tdb, QStringLiteral("FrmDailySales"), in,
                      QDir(outDir).filePath(QStringLiteral("dailybill_%1.pdf").arg(salesRows)));
}

double customerBalance(int openLines, const QString& outDir)
{
    TestDatabase tdb;
    seedShop(tdb);
    addSales(tdb, openLines, true);
    return printTimes(tdb, QStringLiteral("FrmCusBalance"), ReportInputs(),
                      QDir(outDir).filePath(QStringLiteral("cusbalance_%1.pdf").arg(openLines)));
}

// The year shop, loaded by INSERT ... SELECT and analysed. The cashier's
// bills of five lines are the walk-in customer's (C0000) and have no
// summary; the back office's invoices of four lines go to the other
// customers, each with its summary row.
void seedYear(const TestDatabase& tdb)
{
    auto db = tdb.open();
    test::upgradeSchema(*db);
    tdb.loadSql(QStringLiteral(
        "INSERT INTO productgroup (Code, Name) SELECT CONCAT('G', LPAD(seq, 2, '0')), CONCAT('กลุ่ม ', seq) FROM seq_1_to_20;"
        "INSERT INTO product (Code, GCode, Name, Unit, UCost, Price) SELECT CONCAT('P', LPAD(seq, 5, '0')), "
        "CONCAT('G', LPAD(1 + seq MOD 20, 2, '0')), CONCAT('สินค้าตัวอย่าง ', seq), 'ชิ้น', 7.25, 10.50 FROM seq_1_to_20000;"
        "INSERT INTO customer (Code, Name, Address, Telephone, price) SELECT CONCAT('C', LPAD(seq, 4, '0')), "
        "IF(seq = 0, 'ลูกค้าทั่วไป', CONCAT('ลูกค้าตัวอย่าง ', seq)), '1 ถนนพหลโยธิน', '02-111-2222', "
        "ELT(1 + seq MOD 4, 'A', 'B', 'C', 'D') FROM seq_0_to_1999;"
        "INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty, NetAmount, CashFlg, "
        "CreditFlg, PaidFlg, uCost, pa, pb, delivery) SELECT DATE_FORMAT(d, '%d/%m/%Y'), DATE_FORMAT(d, '%Y%m%d'), "
        "CONCAT('P01', LPAD(seq DIV 5, 7, '0')), 'C0000', CONCAT('P', LPAD(1 + (seq * 7919) MOD 20000, 5, '0')), "
        "10.50, 2, 21.00, -1, 0, '-', 7.25, 10.50, 10.00, 0 FROM (SELECT seq, DATE('2024-01-01') + INTERVAL "
        "((seq DIV 5) * 366 DIV 60000) DAY AS d FROM seq_0_to_299999) x;"
        "INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty, NetAmount, CashFlg, "
        "CreditFlg, PaidFlg, TermDay, uCost, pa, pb, delivery) SELECT DATE_FORMAT(d, '%d/%m/%Y'), "
        "DATE_FORMAT(d, '%Y%m%d'), CONCAT('S01', LPAD(seq DIV 4, 7, '0')), CONCAT('C', LPAD(1 + (seq DIV 4) MOD 1999, 4, "
        "'0')), CONCAT('P', LPAD(1 + (seq * 104729) MOD 20000, 5, '0')), 10.50, 3, 31.50, 0, -1, '-', 30, 7.25, 10.50, "
        "10.00, seq MOD 2 FROM (SELECT seq, DATE('2024-01-01') + INTERVAL ((seq DIV 4) * 366 DIV 5000) DAY AS d "
        "FROM seq_0_to_19999) x;"
        "INSERT INTO salesummary (TDate, TDateFormat, DocNo, customerCode, Amount, Discount, NetAmount, Remark, "
        "firstprint, lastprint) SELECT MIN(TDate), MIN(TDateFormat), DocNo, MIN(customerCode), SUM(NetAmount), 1.25, "
        "SUM(NetAmount) - 1.25, 'ส่งของ', MIN(TDate), MIN(TDate) FROM sales WHERE DocNo LIKE 'S01%' GROUP BY DocNo;"
        "INSERT INTO vender (Code, Name) SELECT CONCAT('V', LPAD(seq, 3, '0')), CONCAT('ผู้จำหน่าย ', seq) "
        "FROM seq_1_to_100;"
        "INSERT INTO purchase (TDate, TDateFormat, DocNo, venderCode, productCode, Price, Qty, NetAmount, CashFlg, "
        "CreditFlg, PaidFlg) SELECT DATE_FORMAT(d, '%d/%m/%Y'), DATE_FORMAT(d, '%Y%m%d'), CONCAT('INV', "
        "LPAD(seq DIV 10, 6, '0')), CONCAT('V', LPAD(1 + (seq DIV 10) MOD 100, 3, '0')), CONCAT('P', LPAD(1 + seq "
        "MOD 20000, 5, '0')), 7.25, 20, 145.00, 0, -1, '-' FROM (SELECT seq, DATE('2024-01-01') + INTERVAL "
        "((seq DIV 10) * 366 DIV 1500) DAY AS d FROM seq_0_to_14999) x;"
        "INSERT INTO stockcard (code, tdate, tdateformat, docno, docdesc, amountbeg, amountin, amountout, amountnext) "
        "SELECT CONCAT('P', LPAD(1 + seq MOD 20000, 5, '0')), '-', DATE_FORMAT(DATE('2024-01-01') + INTERVAL "
        "(seq * 366 DIV 357000) DAY, '%Y%m%d'), CONCAT('D', seq), 'ขาย', 100, 0, 2, 98 FROM seq_0_to_356999;"
        "ANALYZE TABLE sales, salesummary, product, productgroup, customer, vender, purchase, stockcard;"));
}

// The range, with the first template choice or the second.
ReportInputs rangeOf(const QDate& from, const QDate& to, int choice)
{
    ReportInputs in;
    in.option = choice + 1;
    in.checked = choice == 1;
    in.dateBeg = from.toString(QStringLiteral("dd/MM/yyyy"));
    in.dateEnd = to.toString(QStringLiteral("dd/MM/yyyy"));
    in.beginBound = from.toString(QStringLiteral("yyyyMMdd"));
    in.endBound = to.toString(QStringLiteral("yyyyMMdd"));
    in.today = to;
    return in;
}

// Median time of the walk-in customer's enquiry over the year in its
// window: from F1 to the grid painted with its first rows.
double enquiryTimes(const TestDatabase& tdb, int rounds)
{
    AppState s = qv::test::loggedInState(tdb);
    qv::test::ScriptedMessenger messenger;
    CustomerEnquiryWindow w(s, messenger, tdb.open(), SalesHooks{});
    w.show();
    w.text(0)->setText(QStringLiteral("C0000"));
    w.Text_LostFocus(0);
    w.text(1)->setText(s.dateText.date(QDate(2024, 1, 1)));
    w.text(2)->setText(s.dateText.date(QDate(2024, 12, 31)));
    std::vector<double> times;
    for (int i = 0; i < rounds + 1; ++i) {
        QElapsedTimer t;
        t.start();
        w.RunSalesEnquiry();
        w.grid()->viewport()->repaint();
        if (i > 0)
            times.push_back(double(t.nsecsElapsed()));
        if (w.customerName()->text().isEmpty() || w.grid()->model()->rowCount() == 0 || !messenger.shown.isEmpty())
            throw std::runtime_error("the walk-in customer's enquiry showed no sales");
    }
    return median(times);
}

// The year shop's reports; false when a ratio is over its limit.
bool yearShop()
{
    TestDatabase tdb;
    QElapsedTimer load;
    load.start();
    seedYear(tdb);
    std::printf("year shop loaded in %.1f s\n", double(load.elapsed()) / 1000);
    const QByteArray copy = QStringLiteral("USE `%1`; DROP TABLE IF EXISTS zz_bench_copy; CREATE TABLE zz_bench_copy "
                                           "SELECT * FROM sales WHERE TDateFormat BETWEEN '20240101' AND '20241231' "
                                           "AND DocNo NOT LIKE '*%'; DROP TABLE zz_bench_copy;")
                                .arg(tdb.name())
                                .toUtf8();
    const double server = qv::test::clientMedian(copy, kRounds);
    std::printf("the server's copy of the year's sales lines through the mariadb client: %.0f ms\n", server / 1e6);
    struct Choice {
        const char* report;
        int choice;
        const char* what;
    };
    const Choice choices[] = {
        {"FrmSpecialRep3", 0, "special 3, detail"},   {"FrmSpecialRep3", 1, "special 3, summary"},
        {"FrmSpecialRep1", 0, "special 1"},           {"FrmSpecialRep2", 0, "special 2, detail"},
        {"FrmSpecialRep2", 1, "special 2, summary"},  {"FrmProfitBill", 0, "profit by bill"},
        {"FrmProfitProduct", 0, "profit by product"}, {"FrmDailySales", 0, "daily sales"},
        {"FrmDailySales", 1, "daily sales by bill"},  {"FrmCustomerSales", 0, "sales by customer"},
        {"FrmSaleStat", 0, "ranking"},                {"FrmSaleStat", 1, "ranking by group"},
    };
    bool ok = true;
    for (const Choice& c : choices) {
        const QString report = QLatin1String(c.report);
        const double y = printTimes(tdb, report, rangeOf(QDate(2024, 1, 1), QDate(2024, 12, 31), c.choice), QString());
        const double m = printTimes(tdb, report, rangeOf(QDate(2024, 2, 1), QDate(2024, 2, 29), c.choice), QString());
        std::printf("%s: first page of the year %.0f ms, of February %.0f ms\n", c.what, y / 1e6, m / 1e6);
        ok &= qv::test::reportRatio(qPrintable(QStringLiteral("%1, year's first page vs the server's copy").arg(c.what)),
                                    y / server, 2);
        ok &= qv::test::reportRatio(qPrintable(QStringLiteral("%1, month's first page vs the year's").arg(c.what)),
                                    m / y, 0.25);
    }
    const double walkIn = enquiryTimes(tdb, 5);
    const QByteArray sums = QStringLiteral("USE `%1`; SELECT productCode, SUM(Qty), SUM(NetAmount) FROM sales WHERE "
                                           "customerCode = 'C0000' AND TDateFormat BETWEEN '20240101' AND '20241231' "
                                           "GROUP BY productCode;")
                                .arg(tdb.name())
                                .toUtf8();
    const double serverSums = qv::test::clientMedian(sums, 5);
    std::printf("sales enquiry of the year, walk-in customer (300000 lines): %.0f ms to its grid shown, the server's "
                "sums per product through the mariadb client %.0f ms\n",
                walkIn / 1e6, serverSums / 1e6);
    ok &= qv::test::reportRatio("sales enquiry of the year, walk-in customer's grid shown vs the server's sums",
                                walkIn / serverSums, 1.5);
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    const qv::test::BenchServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "bench_reports: could not start a private database server\n");
        return 2;
    }
    int status = 0;
    try {
        const double small = dailyByBill(10000, outDir);
        const double large = dailyByBill(1000000, outDir);
        std::printf("daily sales by bill to PDF, 5000 lines of 10000 %.0f ms, of 1000000 %.0f ms\n", small / 1e6,
                    large / 1e6);
        const bool daily = qv::test::reportRatio("daily sales by bill, sales 1000000 rows vs 10000", large / small, 3);
        const double few = customerBalance(500, outDir);
        const double many = customerBalance(5000, outDir);
        std::printf("customer balance to PDF, 500 open lines %.0f ms, 5000 %.0f ms\n", few / 1e6, many / 1e6);
        const bool balance = qv::test::reportRatio("customer balance to PDF, 5000 open lines vs 500", many / few, 12);
        const bool year = yearShop();
        status = daily && balance && year ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_reports: %s\n", e.what());
        status = 2;
    }
    return status;
}
