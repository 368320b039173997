// The report engine, measured as a ratio: rendering the customer list of
// 5,000 customers to PDF (rows read through the report data source, laid
// out, painted) takes no more than 12 times what 500 customers take,
// measured in the same run.
//
// Run from anywhere: build/bin/bench_report [folder to keep the PDFs in].
// Without QV_TEST_DB_INI it starts a private server of its own
// (scripts/testdb.sh) in a temporary folder and stops it at the end.

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/db/Db.h"
#include "core/report/ReportRun.h"
#include "core/ui/report/ReportEngine.h"
#include "support/BenchServer.h"
#include "support/LoggedInState.h"
#include "support/TestDatabase.h"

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

constexpr int kSmall = 500;
constexpr int kLarge = 5000;
constexpr int kRounds = 3;
constexpr double kLimit = 12;

// Median time of printing the customer list of `count` customers to PDF.
double printList(int count, const QString& outDir)
{
    TestDatabase tdb;
    tdb.loadSql(QStringLiteral(
        "ALTER TABLE customer ADD COLUMN IF NOT EXISTS price VARCHAR(1) DEFAULT 'A', "
        "ADD COLUMN IF NOT EXISTS creditlimit DOUBLE(10,2) DEFAULT '0';"
        "INSERT INTO customer (Code, Name, Address, Telephone, price, creditlimit) "
        "SELECT LPAD(seq, 6, '0'), CONCAT('ร้านค้าตัวอย่าง หมายเลข ', seq), "
        "CONCAT(seq, ' หมู่ 5 ตำบลบางพูด อำเภอปากเกร็ด จังหวัดนนทบุรี 11120'), '02-583-1122', "
        "ELT(1 + seq MOD 4, 'A', 'B', 'C', 'D'), seq * 10.25 FROM seq_1_to_%1;").arg(count));
    AppState s = qv::test::loggedInState(tdb);
    s.shopSettings.receiptName = QStringLiteral("ร้านทดสอบ");
    auto db = tdb.open();
    report::Staging st(*db);
    st.drop(QStringLiteral("zz_reptemp_p01"));
    st.create(QStringLiteral("zz_reptemp_p01"), QStringLiteral("* FROM customer ORDER BY Code"));

    report::ReportRequest r;
    r.destination = report::Destination::PdfFile;
    r.connect = report::reportConnectText(s);
    r.setFormula(0, report::orgNameFormula(s));
    r.reportFileName = QStringLiteral(QV_PROGRAM_DIR) + QStringLiteral("/_customer.rpt");
    r.sqlQuery = report::stagedQuery(s.dbName, QStringLiteral("zz_reptemp_p01"), QStringLiteral("zz_reptemp1"),
                                     {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("address"),
                                      QStringLiteral("telephone"), QStringLiteral("price"), QStringLiteral("creditlimit")});
    QTemporaryDir tmp;
    r.pdfPath = QDir(outDir.isEmpty() ? tmp.path() : outDir).filePath(QStringLiteral("customers_%1.pdf").arg(count));
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    report::ReportEngine::Options o;
    o.clock = &clock;
    const report::ReportEngine engine(o);
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer t;
        t.start();
        engine.run(r);
        times.push_back(double(t.nsecsElapsed()));
    }
    return median(times);
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const qv::test::BenchServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "bench_report: could not start a private database server\n");
        return 2;
    }
    int status = 0;
    try {
        const double small = printList(kSmall, outDir);
        const double large = printList(kLarge, outDir);
        const double ratio = large / small;
        std::printf("customer list to PDF, %d rows %.0f ms, %d rows %.0f ms\n", kSmall, small / 1e6, kLarge,
                    large / 1e6);
        const bool ok = qv::test::reportRatio("customer list to PDF, 5000 rows vs 500", ratio, kLimit);
        status = ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_report: %s\n", e.what());
        status = 2;
    }
    return status;
}
