// The report dialogs' prints, measured as ratios in one run:
//   - daily sales by bill, a month of 5,000 lines staged and rendered to
//     PDF, with 10,000 against 1,000,000 rows in `sales`: at most 3x (the
//     staging reads the month through the date index, not the whole table);
//   - the customer balance to PDF, 500 against 5,000 open lines: at most 12x.
//
// Run from anywhere: build/bin/bench_reports [folder to keep the PDFs in].
// Without QV_TEST_DB_INI it starts a private server of its own
// (scripts/testdb.sh) in a temporary folder and stops it at the end.

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/db/Db.h"
#include "core/report/ScratchLock.h"
#include "core/ui/report/ReportEngine.h"
#include "reports/ReportDescription.h"
#include "support/BenchServer.h"
#include "support/LoggedInState.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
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

// Median time of one print of the report to PDF: the staging, the engine
// reading the rows, the layout and the PDF.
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
        const auto lock = job.lockScratch(*db, s);
        report::ReportRequest r = job.prepare(*db, s, in, QStringLiteral(QV_PROGRAM_DIR));
        r.destination = report::Destination::PdfFile;
        r.pdfPath = pdf;
        engine.run(r);
        times.push_back(double(t.nsecsElapsed()));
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

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
        status = daily && balance ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_reports: %s\n", e.what());
        status = 2;
    }
    return status;
}
