// Closing a point-of-sale bill, measured as ratios:
//  - posting a bill of 50 lines (the number, 50 sales rows, the counter and
//    the stock of 50 products with their stock-card rows, in one
//    transaction) against inserting the same 50 sales rows and 50 stock-card
//    rows with one batched statement each through the mariadb client, in the
//    same run: at most 10 times slower;
//  - posting stays flat as the sales table grows: a bill posted beside
//    1,000,000 sales rows against one beside 1,000: at most 2 times.
//
// Run from anywhere: build/bin/bench_pos_close. Without QV_TEST_DB_INI it
// starts a private server of its own (scripts/testdb.sh) in a temporary
// folder and stops it at the end.

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/db/Db.h"
#include "pos/Bill.h"
#include "pos/BillPosting.h"
#include "pos/PosStore.h"
#include "support/BenchServer.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <vector>

using namespace qv;
using qv::test::TestDatabase;
using qv::test::median;

namespace {

constexpr int kLines = 50;
constexpr int kCatalogue = 10000;
constexpr int kRounds = 15;
constexpr int kSmallSales = 1000;
constexpr int kLargeSales = 1000000;

// A shop of kCatalogue products, each with its opening stock-card row, one
// terminal and the walk-in customer; `sales` rows of earlier bills.
std::unique_ptr<TestDatabase> shop(int sales)
{
    auto tdb = std::make_unique<TestDatabase>();
    tdb->loadSql(QStringLiteral(
        "INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Qty)"
        " SELECT '001', LPAD(seq, 6, '0'), CONCAT('สินค้า ', seq), 'ชิ้น', 5, 10, 1000000 FROM seq_1_to_%1;"
        "INSERT INTO digitset (ClientPos, ClientIP) VALUES ('-', 'localhost');"
        "INSERT INTO digitset (ClientPos, ClientIP, BillNumber) VALUES ('P01', '10.0.0.1', '0000000');"
        "INSERT INTO customer (Code, Name) VALUES ('0000', 'ลูกค้าทั่วไป');")
                     .arg(kCatalogue));
    auto db = tdb->open();
    qv::test::upgradeSchema(*db);
    tdb->loadSql(QStringLiteral(
        "INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty, NetAmount, CashFlg,"
        " CashRegister)"
        " SELECT '01/02/2024', '20240201', CONCAT('X0', LPAD(seq DIV 5, 7, '0')), '0000',"
        " LPAD(1 + seq MOD %2, 6, '0'), 10, 1, 10, -1, 'Y' FROM seq_1_to_%1;"
        "ANALYZE TABLE sales, product, stockcard;")
                     .arg(sales)
                     .arg(kCatalogue));
    return tdb;
}

// A cash bill of kLines products, from `first` on.
BillSnapshot bill(Db& db, int first)
{
    PosStore store(db);
    Bill b;
    for (int i = 0; i < kLines; ++i) {
        const auto p = store.findProduct(QStringLiteral("%1").arg(first + i, 6, 10, QLatin1Char('0')));
        if (!p || b.add(*p, Quantity::one(), QStringLiteral("A")) != Bill::AddResult::Added)
            throw std::runtime_error("cannot ring up the bill");
    }
    BillSnapshot s;
    s.header.terminalCode = QStringLiteral("P01");
    s.header.customerCode = QStringLiteral("0000");
    s.header.customerName = QStringLiteral("ลูกค้าทั่วไป");
    s.header.retail = true;
    s.lines = b.lines();
    s.total = b.total();
    s.vatGoods = b.vatGoods();
    return s;
}

// Median time of posting a bill of kLines lines, each round on other products.
double posting(const TestDatabase& tdb)
{
    auto db = tdb.open();
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    DateText dates;
    BillPosting p(*db, clock, dates, QStringLiteral("U01"));
    std::vector<double> times;
    for (int round = 0; round < kRounds + 2; ++round) {
        const BillSnapshot b = bill(*db, 1 + (round * kLines) % (kCatalogue - kLines));
        QElapsedTimer t;
        t.start();
        if (!p.post(b))
            throw std::runtime_error("the bill was not posted");
        if (round >= 2)
            times.push_back(double(t.nsecsElapsed()));
    }
    return median(times);
}

// Median time of the same rows inserted by the mariadb client: one batched
// INSERT into sales and one into stockcard.
double plainClient(const TestDatabase& tdb)
{
    QStringList sales;
    QStringList cards;
    for (int i = 1; i <= kLines; ++i) {
        const QString code = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        sales << QStringLiteral("('05/03/2024','20240305','P010009999','0000','%1',5,10,1,10,-1,'-','Y',1,0)").arg(code);
        cards << QStringLiteral("('%1','05/03/2024','20240305','05/03/2024 14:07:09','P010009999','ขายสินค้า Pos',"
                                "1000000,0,1,999999,'U01')")
                     .arg(code);
    }
    const QByteArray sql =
        (QStringLiteral("USE `%1`;\n").arg(tdb.name())
         + QStringLiteral("INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, uCost, Price, Qty,"
                          " NetAmount, CashFlg, Binlocation, CashRegister, Retail, WholeSale) VALUES ")
         + sales.join(QLatin1Char(',')) + QStringLiteral(";\n")
         + QStringLiteral("INSERT INTO stockcard (code, tdate, tdateformat, tdatetime, docno, docdesc, amountbeg,"
                          " amountin, amountout, amountnext, usercode) VALUES ")
         + cards.join(QLatin1Char(',')) + QStringLiteral(";\n"))
            .toUtf8();
    return qv::test::clientMedian(sql, kRounds);
}


} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qv::test::BenchServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "bench_pos_close: could not start a private database server\n");
        return 2;
    }
    int status = 0;
    try {
        auto small = shop(kSmallSales);
        const double closeSmall = posting(*small);
        const double client = plainClient(*small);
        std::printf("posting a bill of %d lines: %.1f ms; the mariadb client's two inserts: %.1f ms\n", kLines,
                    closeSmall / 1e6, client / 1e6);
        bool ok = qv::test::reportRatio("posting a 50-line bill vs the client's batched inserts", closeSmall / client, 2);
        small.reset();
        auto large = shop(kLargeSales);
        const double closeLarge = posting(*large);
        std::printf("posting beside %d sales rows: %.1f ms\n", kLargeSales, closeLarge / 1e6);
        ok = qv::test::reportRatio("posting beside 1,000,000 sales rows vs beside 1,000", closeLarge / closeSmall, 2) && ok;
        status = ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pos_close: %s\n", e.what());
        status = 2;
    }
    return status;
}
