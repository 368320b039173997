// The customer sales enquiry, measured as a ratio: one customer's month
// (2,000 sales lines over 500 products and 200 return lines) enquired
// beside 1,000,000 other customers' sales rows of the same two years
// against beside 10,000, in the same run: at most 3 times (the returns are
// read in one grouped query, not one query per product).
//
// Run from anywhere: build/bin/bench_enquiry. Without QV_TEST_DB_INI it
// starts a private server of its own (scripts/testdb.sh) in a temporary
// folder and stops it at the end.

#include "core/db/Db.h"
#include "sales/SalesEnquiry.h"
#include "support/BenchServer.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace qv;
using qv::test::TestDatabase;
using qv::test::median;

namespace {

constexpr int kProducts = 500;
constexpr int kMonthSales = 2000;
constexpr int kMonthReturns = 200;
constexpr int kSmallOthers = 10000;
constexpr int kLargeOthers = 1000000;
constexpr int kRounds = 21;

// The shop: products, customer 0010 with its March lines, and `others`
// sales rows of 500 other customers spread over 2023 and 2024.
std::unique_ptr<TestDatabase> shop(int others)
{
    auto tdb = std::make_unique<TestDatabase>();
    tdb->loadSql(QStringLiteral(
        "INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Qty)"
        " SELECT '001', LPAD(seq, 6, '0'), CONCAT('สินค้า ', seq), 'ชิ้น', 5, 10, 1000 FROM seq_1_to_%1;"
        "INSERT INTO digitset (ClientPos, ClientIP) VALUES ('-', 'localhost');")
                     .arg(kProducts));
    auto db = tdb->open();
    qv::test::upgradeSchema(*db);
    tdb->loadSql(QStringLiteral(
        "INSERT INTO customer (Code, Name) VALUES ('0010', 'ร้านค้าประจำ');"
        "INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty, NetAmount)"
        " SELECT '-', CONCAT('202403', LPAD(1 + seq MOD 31, 2, '0')), CONCAT('P01', LPAD(seq, 7, '0')), '0010',"
        " LPAD(1 + seq MOD %1, 6, '0'), 12.5, 1 + seq MOD 3, 12.5 * (1 + seq MOD 3) FROM seq_1_to_%2;"
        "INSERT INTO salesreturn (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty, NetAmount)"
        " SELECT '-', CONCAT('202403', LPAD(1 + seq MOD 31, 2, '0')), CONCAT('R01', LPAD(seq, 7, '0')), '0010',"
        " LPAD(1 + seq MOD %1, 6, '0'), 12.5, 1, 12.5 FROM seq_1_to_%3;"
        "INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty, NetAmount)"
        " SELECT '-', DATE_FORMAT('2023-01-01' + INTERVAL (seq MOD 730) DAY, '%Y%m%d'), CONCAT('P02', LPAD(seq, 7, '0')),"
        " CONCAT('9', LPAD(1 + seq MOD 500, 4, '0')), LPAD(1 + seq MOD %1, 6, '0'), 10, 1, 10 FROM seq_1_to_%4;"
        "ANALYZE TABLE sales, salesreturn, salesummary, product;")
                     .arg(kProducts)
                     .arg(kMonthSales)
                     .arg(kMonthReturns)
                     .arg(others));
    return tdb;
}

// Median time of the one customer's March enquiry; checks its total.
double enquiry(const TestDatabase& tdb)
{
    auto db = tdb.open();
    std::vector<double> times;
    for (int round = 0; round < kRounds + 2; ++round) {
        QElapsedTimer t;
        t.start();
        const EnquiryResult r = runSalesEnquiry(*db, QStringLiteral("20240301"), QStringLiteral("20240331"),
                                                QStringLiteral("0010"), EnquiryOrder::ByAmount);
        if (round >= 2)
            times.push_back(double(t.nsecsElapsed()));
        if (int(r.rows.size()) != kProducts)
            throw std::runtime_error("the enquiry did not list every product");
    }
    return median(times);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qv::test::BenchServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "bench_enquiry: could not start a private database server\n");
        return 2;
    }
    try {
        auto small = shop(kSmallOthers);
        const double beside = enquiry(*small);
        small.reset();
        auto large = shop(kLargeOthers);
        const double besideLarge = enquiry(*large);
        std::printf("a one-month enquiry of %d sales and %d returns: %.2f ms beside %d other sales rows,"
                    " %.2f ms beside %d\n",
                    kMonthSales, kMonthReturns, beside / 1e6, kSmallOthers, besideLarge / 1e6, kLargeOthers);
        const bool ok = qv::test::reportRatio("a one-month enquiry beside 1,000,000 other sales rows vs beside 10,000",
                                              besideLarge / beside, 3);
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_enquiry: %s\n", e.what());
        return 2;
    }
}
