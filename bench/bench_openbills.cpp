// The customers' open-bill list, measured as a ratio: filling one customer's
// list of 50 open bills (two line rows each) from a `sales` table of
// 1,000,000 rows against one of 10,000, in the same run, must take no more
// than 3 times as long. The other rows belong to 2,000 other customers,
// mostly settled or cash bills, as in a shop's table after some years. The
// list is filled as the receipt voucher fills it and as the billing note does.
//
// Run from anywhere: build/bin/bench_openbills. Without QV_TEST_DB_INI it
// starts a private server of its own (scripts/testdb.sh) in a temporary
// folder and stops it at the end.

#include "accounts/OpenBills.h"
#include "core/DateText.h"
#include "core/db/Db.h"
#include "support/BenchServer.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>
#include <vector>

using namespace qv;
using qv::test::TestDatabase;
using qv::test::median;

namespace {

constexpr int kSmall = 10000;
constexpr int kLarge = 1000000;
constexpr int kOpenBills = 50;
constexpr int kRounds = 15;

// `rows` sales rows: the customer "C0001" has kOpenBills open credit bills of
// two lines; the rest spread over 2,000 customers, one in ten rows an open
// credit line, the others settled or cash.
std::unique_ptr<TestDatabase> shop(int rows)
{
    auto tdb = std::make_unique<TestDatabase>();
    auto db = tdb->open();
    qv::test::upgradeSchema(*db);
    const int others = rows - 2 * kOpenBills;
    tdb->loadSql(QStringLiteral(
        "INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty, NetAmount, CreditFlg,"
        " PaidFlg, PaidDocNo, DuePaid)"
        " SELECT '01/02/2024', '20240201', CONCAT('B', LPAD(seq DIV 2, 8, '0')), CONCAT('K', LPAD(seq MOD 2000, 4, '0')),"
        " '000001', 10, 1, 10, IF(seq MOD 3 = 0, 0, -1), IF(seq MOD 10 = 1, '-', '1'), 'R0000001', '02/03/2024'"
        " FROM seq_1_to_%1;"
        "INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty, NetAmount, CreditFlg,"
        " DuePaid)"
        " SELECT '01/02/2024', '20240201', CONCAT('S', LPAD(seq DIV 2, 6, '0')), 'C0001', '000001', 10, 1, 10, -1,"
        " '02/03/2024' FROM seq_0_to_%2;"
        "ANALYZE TABLE sales;")
                     .arg(others)
                     .arg(2 * kOpenBills - 1));
    return tdb;
}

// Median nanoseconds of one filling of the list.
double perList(const TestDatabase& tdb, bool receiptMode)
{
    auto db = tdb.open();
    const DateText dates;
    const QDate today(2024, 2, 20);
    for (int i = 0; i < 3; ++i) // warm the connection and caches
        fillOpenReceivables(*db, QStringLiteral("C0001"), receiptMode, today, dates);
    std::vector<double> times;
    for (int r = 0; r < kRounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        const auto items = fillOpenReceivables(*db, QStringLiteral("C0001"), receiptMode, today, dates);
        times.push_back(double(timer.nsecsElapsed()));
        if (int(items.size()) != kOpenBills)
            throw std::runtime_error(QStringLiteral("listed %1 bills of %2").arg(items.size()).arg(kOpenBills).toStdString());
    }
    return median(times);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qv::test::BenchServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "bench_openbills: could not start a private database server\n");
        return 2;
    }
    int status = 0;
    try {
        auto small = shop(kSmall);
        const double smallReceipt = perList(*small, true);
        const double smallNote = perList(*small, false);
        small.reset();
        auto large = shop(kLarge);
        const double largeReceipt = perList(*large, true);
        const double largeNote = perList(*large, false);
        std::printf("one customer's 50 open bills: %.2f ms beside %d rows, %.2f ms beside %d rows\n",
                    smallReceipt / 1e6, kSmall, largeReceipt / 1e6, kLarge);
        bool ok = qv::test::reportRatio("open-bill list (receipt), sales 1,000,000 rows vs 10,000",
                                        largeReceipt / smallReceipt, 3);
        ok = qv::test::reportRatio("open-bill list (billing note), sales 1,000,000 rows vs 10,000",
                                   largeNote / smallNote, 3)
             && ok;
        status = ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_openbills: %s\n", e.what());
        status = 2;
    }
    return status;
}
