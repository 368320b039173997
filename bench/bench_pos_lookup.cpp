// The cashier screen's product look-up (by code or PLU), measured as a ratio:
// the time per look-up in a catalogue of 100,000 products against one of
// 1,000 products, in the same run, must grow by no more than 2 times. Codes,
// PLUs and unknown codes are looked up in equal shares, spread over the
// catalogue.
//
// The catalogue is built as the program builds it: base schema, then the
// login's schema upgrade, which indexes product.plu. For information the
// benchmark also prints the ratio with that index dropped.
//
// Run from anywhere: build/bin/bench_pos_lookup. Without QV_TEST_DB_INI it
// starts a private server of its own (scripts/testdb.sh) in a temporary
// folder and stops it at the end.

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/SchemaUpgrade.h"
#include "core/db/Db.h"
#include "pos/PosStore.h"
#include "support/BenchServer.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <vector>

using namespace qv;
using qv::test::ScriptedMessenger;
using qv::test::TestDatabase;
using qv::test::median;

namespace {

constexpr int kSmall = 1000;
constexpr int kLarge = 100000;
constexpr int kRounds = 5;
constexpr int kLookups = 1500;

// A catalogue of `count` products, brought up to date by the login's schema
// upgrade, each product but every fourth with a PLU.
void fill(const TestDatabase& tdb, int count, bool pluIndex)
{
    tdb.loadSql(QStringLiteral(
        "INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Qty)"
        " SELECT '001', LPAD(seq, 7, '0'), CONCAT('สินค้า ', seq), 'ชิ้น', 5, 10, 100 FROM seq_1_to_%1;")
                    .arg(count));
    {
        auto db = tdb.open();
        ScriptedMessenger messenger;
        FixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        DateText dates;
        SchemaUpgrade(*db, messenger, QStringLiteral("Quorvane"), QStringLiteral("QEMBR"), clock, dates).run();
    }
    tdb.loadSql(QStringLiteral(
        "UPDATE product SET Plu = IF(CAST(Code AS UNSIGNED) MOD 4 = 0, '-', CONCAT('885', LPAD(Code, 10, '0')));"
        "%1 ANALYZE TABLE product;")
                    .arg(pluIndex ? QString() : QStringLiteral("ALTER TABLE product DROP KEY ix_product_plu;")));
}

// Codes, PLUs and unknown codes in turn, spread evenly over the catalogue.
QStringList texts(int count, int n)
{
    QStringList t;
    for (int i = 0; i < n; ++i) {
        int seq = 1 + int((qint64(i) * 7919) % count);
        if (i % 3 == 1 && seq % 4 == 0)
            seq = seq == count ? seq - 1 : seq + 1; // products with a PLU
        switch (i % 3) {
        case 0: t << QStringLiteral("%1").arg(seq, 7, 10, QLatin1Char('0')); break;
        case 1: t << QStringLiteral("885%1").arg(seq, 10, 10, QLatin1Char('0')); break;
        default: t << QStringLiteral("X%1").arg(seq); break;
        }
    }
    return t;
}

// Median nanoseconds per look-up.
double perLookup(int count, bool pluIndex, int lookups)
{
    TestDatabase tdb;
    fill(tdb, count, pluIndex);
    auto db = tdb.open();
    PosStore store(*db);
    const QStringList list = texts(count, lookups);
    int found = 0;
    for (const QString& t : list.mid(0, 50)) // warm the connection and caches
        found += store.findProduct(t).has_value();
    std::vector<double> times;
    for (int r = 0; r < kRounds; ++r) {
        found = 0;
        QElapsedTimer timer;
        timer.start();
        for (const QString& t : list)
            found += store.findProduct(t).has_value();
        times.push_back(double(timer.nsecsElapsed()) / list.size());
    }
    const int expected = lookups - lookups / 3;
    if (found != expected)
        throw std::runtime_error(QStringLiteral("found %1 products of %2").arg(found).arg(expected).toStdString());
    return median(times);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qv::test::BenchServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "bench_pos_lookup: could not start a private database server\n");
        return 2;
    }
    int status = 0;
    try {
        const double small = perLookup(kSmall, true, kLookups);
        const double large = perLookup(kLarge, true, kLookups);
        const double ratio = large / small;
        const bool ok = ratio <= 2.0;
        std::printf("look-up by code or PLU, 100000 vs 1000 products    %6.2f  (limit 2) %s   [%.0f us vs %.0f us]\n",
                    ratio, ok ? "ok" : "OVER", large / 1000.0, small / 1000.0);
        const double smallNoIndex = perLookup(kSmall, false, 150);
        const double largeNoIndex = perLookup(kLarge, false, 150);
        std::printf("for information, without an index on product.plu   %6.2f            [%.0f us vs %.0f us]\n",
                    largeNoIndex / smallNoIndex, largeNoIndex / 1000.0, smallNoIndex / 1000.0);
        status = ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pos_lookup: %s\n", e.what());
        status = 2;
    }
    return status;
}
