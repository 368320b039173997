// The login's schema upgrade, measured as ratios:
//  - on an up-to-date database it only probes: 100,000 products take no more
//    than twice what 100 products take;
//  - the seeding of new stock-card and cost-history tables is set-based: for
//    100,000 products within three times a plain INSERT ... SELECT of the same
//    rows, measured in the same run.
//
// Run from anywhere: build/bin/bench_upgrade. Without QV_TEST_DB_INI it starts
// a private server of its own (scripts/testdb.sh) in a temporary folder and
// stops it at the end.

#include "core/SchemaUpgrade.h"
#include "support/BenchServer.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

using namespace qv;
using qv::test::ScriptedMessenger;
using qv::test::TestDatabase;
using qv::test::median;

namespace {

constexpr int kSmall = 100;
constexpr int kLarge = 100000;
constexpr int kRounds = 5;

void addProducts(const TestDatabase& tdb, int count)
{
    tdb.loadSql(QStringLiteral(
        "INSERT INTO product (GCode, Code, Name, UCost, Price, Qty) "
        "SELECT '001', LPAD(seq, 7, '0'), CONCAT('สินค้า ', seq), 1.25, 2.50, seq MOD 50 "
        "FROM seq_1_to_%1;").arg(count));
}

double runUpgrade(Db& db)
{
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    DateText dates;
    ScriptedMessenger messenger;
    SchemaUpgrade upgrade(db, messenger, QStringLiteral("QuorvaneDemo"), QStringLiteral("QEMBR"), clock, dates);
    QElapsedTimer t;
    t.start();
    upgrade.run();
    return double(t.nsecsElapsed());
}

// Median time of the upgrade on an up-to-date database of `count` products.
double upToDate(int count)
{
    TestDatabase tdb;
    addProducts(tdb, count);
    auto db = tdb.open();
    runUpgrade(*db);
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i)
        times.push_back(runUpgrade(*db));
    return median(times);
}

// Median ratio of the upgrade's seeding of both tables to a plain INSERT ...
// SELECT of the same rows into tables of the same definition.
double seedingRatio()
{
    TestDatabase tdb;
    addProducts(tdb, kLarge);
    auto db = tdb.open();
    runUpgrade(*db);
    const QString plainStock = QStringLiteral(
        "INSERT INTO plain_stockcard (code,tdate,tdateformat,tdatetime,docno,docdesc,amountbeg,amountin,amountout,"
        "amountnext,usercode) SELECT Code, '05/03/2024', '20240305', '05/03/2024 14:07:09', '*', 'เริ่มต้นใช้งาน', "
        "0, Qty, 0, Qty, 'QEMBR' FROM product");
    const QString plainCost = QStringLiteral(
        "INSERT INTO plain_costhistory (code,tdate,tdateformat,tdatetime,docno,docdesc,qty_new,cost_new,price,"
        "price2,price3,price4,usercode) SELECT Code, '05/03/2024', '20240305', '05/03/2024 14:07:09', '*', "
        "'เริ่มต้นใช้งาน', Qty, UCost, Price, Price2, Price3, Price4, 'QEMBR' FROM product");
    std::vector<double> ratios;
    for (int i = 0; i < kRounds; ++i) {
        db->exec(QStringLiteral("DROP TABLE IF EXISTS plain_stockcard, plain_costhistory"));
        db->exec(QStringLiteral("CREATE TABLE plain_stockcard LIKE stockcard"));
        db->exec(QStringLiteral("CREATE TABLE plain_costhistory LIKE costhistory"));
        QElapsedTimer t;
        t.start();
        db->exec(plainStock);
        db->exec(plainCost);
        const double plain = double(t.nsecsElapsed());

        db->exec(QStringLiteral("DROP TABLE stockcard, costhistory"));
        const double seeded = runUpgrade(*db);
        if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM stockcard")).toInt() != kLarge
            || db->scalar(QStringLiteral("SELECT COUNT(*) FROM costhistory")).toInt() != kLarge)
            throw std::runtime_error("the seeding did not write one row per product");
        ratios.push_back(seeded / plain);
    }
    return median(ratios);
}


} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qv::test::BenchServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "bench_upgrade: could not start a private database server\n");
        return 2;
    }
    int status = 0;
    try {
        const double small = upToDate(kSmall);
        const double large = upToDate(kLarge);
        bool ok = qv::test::reportRatio("up-to-date upgrade, 100000 products vs 100", large / small, 2);
        ok = qv::test::reportRatio("seeding 100000 products vs plain INSERT ... SELECT", seedingRatio(), 3) && ok;
        status = ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_upgrade: %s\n", e.what());
        status = 2;
    }
    return status;
}
