// Saving purchase lines, measured as ratios:
//  - a purchase of 50 lines saved one line at a time (each save one unit of
//    work: the line, the document's terms, the average cost with its history
//    row, the stock and the stock-card row) against inserting the same 50
//    purchase, cost-history and stock-card rows with one batched statement
//    each through the mariadb client, in the same run: at most 25 times
//    slower;
//  - saving stays flat as the purchase table grows: one line saved beside
//    1,000,000 purchase rows against one beside 1,000: at most 2 times.
//
// Run from anywhere: build/bin/bench_purchase. Without QV_TEST_DB_INI it
// starts a private server of its own (scripts/testdb.sh) in a temporary
// folder and stops it at the end.

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/db/Db.h"
#include "purchasing/VendorDocuments.h"
#include "support/BenchServer.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace qv;
using qv::test::TestDatabase;
using qv::test::median;

namespace {

constexpr int kLines = 50;
constexpr int kCatalogue = 10000;
constexpr int kRounds = 11;
constexpr int kSingleRounds = 41;
constexpr int kSmallPurchases = 1000;
constexpr int kLargePurchases = 1000000;

// A shop of kCatalogue products with their opening stock-card and
// cost-history rows, one vendor, and `purchases` lines of earlier invoices.
std::unique_ptr<TestDatabase> shop(int purchases)
{
    auto tdb = std::make_unique<TestDatabase>();
    tdb->loadSql(QStringLiteral(
        "INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Qty)"
        " SELECT '001', LPAD(seq, 6, '0'), CONCAT('สินค้า ', seq), 'ชิ้น', 5, 10, 1000 FROM seq_1_to_%1;"
        "INSERT INTO digitset (ClientPos, ClientIP) VALUES ('-', 'localhost');"
        "INSERT INTO vender (Code, Name) VALUES ('0001', 'ผู้จำหน่าย');")
                     .arg(kCatalogue));
    auto db = tdb->open();
    qv::test::upgradeSchema(*db);
    tdb->loadSql(QStringLiteral(
        "INSERT INTO purchase (TDate, TDateFormat, DocNo, venderCode, productCode, Price, Qty, NetAmount, CashFlg)"
        " SELECT '01/02/2024', '20240201', CONCAT('OLD-', seq DIV 20), '0001', LPAD(1 + seq MOD %2, 6, '0'),"
        " 5, 1, 5, -1 FROM seq_1_to_%1;"
        "ANALYZE TABLE purchase, product, stockcard, costhistory;")
                     .arg(purchases)
                     .arg(kCatalogue));
    return tdb;
}

LineValues line(const QString& docNo, int product)
{
    LineValues v;
    v.date = QDate(2024, 3, 5);
    v.dateText = QStringLiteral("05/03/2024");
    v.docNo = docNo;
    v.vendorCode = QStringLiteral("0001");
    v.productCode = QStringLiteral("%1").arg(product, 6, 10, QLatin1Char('0'));
    v.price = Money::fromSatang(650);
    v.qty = Quantity::fromHundredths(1000);
    v.cash = true;
    return v;
}

// Median time of saving a purchase of `lines` lines, one save per line, each
// round a new invoice on other products.
double saving(const TestDatabase& tdb, int lines, int rounds, int offset)
{
    auto db = tdb.open();
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    DateText dates;
    VendorDocumentPosting posting(*db, VendorDocument::Purchase, clock, dates, QStringLiteral("U01"));
    std::vector<double> times;
    for (int round = 0; round < rounds + 2; ++round) {
        const QString docNo = QStringLiteral("NEW-%1-%2").arg(offset).arg(round);
        const int first = 1 + (offset + round * lines) % (kCatalogue - lines);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < lines; ++i)
            if (posting.save(line(docNo, first + i)).outcome != PostOutcome::Saved)
                throw std::runtime_error("a line was not saved");
        if (round >= 2)
            times.push_back(double(t.nsecsElapsed()));
    }
    return median(times);
}

// Median time of the same rows inserted by the mariadb client: one batched
// INSERT into purchase, one into costhistory and one into stockcard.
double plainClient(const TestDatabase& tdb)
{
    QStringList purchases;
    QStringList history;
    QStringList cards;
    for (int i = 1; i <= kLines; ++i) {
        const QString code = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        purchases << QStringLiteral("('05/03/2024','20240305','CLIENT-1','0001','%1',6.5,10,65,-1,0,0,'-')").arg(code);
        history << QStringLiteral("('%1','05/03/2024','20240305','05/03/2024 14:07:09','CLIENT-1','ซื้อสินค้าเข้า',"
                                  "1000,5,10,6.5,1010,5.01,10,0,0,0,'U01')")
                       .arg(code);
        cards << QStringLiteral("('%1','05/03/2024','20240305','05/03/2024 14:07:09','CLIENT-1','ซื้อสินค้าเข้า',"
                                "1000,10,0,1010,'U01')")
                     .arg(code);
    }
    const QByteArray sql =
        (QStringLiteral("USE `%1`;\n").arg(tdb.name())
         + QStringLiteral("INSERT INTO purchase (TDate, TDateFormat, DocNo, venderCode, productCode, Price, Qty,"
                          " NetAmount, CashFlg, CreditFlg, TermDay, DuePaid) VALUES ")
         + purchases.join(QLatin1Char(',')) + QStringLiteral(";\n")
         + QStringLiteral("INSERT INTO costhistory (code, tdate, tdateformat, tdatetime, docno, docdesc, qty_old,"
                          " cost_old, qty_purc, cost_purc, qty_new, cost_new, price, price2, price3, price4, usercode)"
                          " VALUES ")
         + history.join(QLatin1Char(',')) + QStringLiteral(";\n")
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
        std::fprintf(stderr, "bench_purchase: could not start a private database server\n");
        return 2;
    }
    int status = 0;
    try {
        auto small = shop(kSmallPurchases);
        const double purchase = saving(*small, kLines, kRounds, 0);
        const double client = plainClient(*small);
        std::printf("saving a purchase of %d lines, one save per line: %.1f ms; the mariadb client's three inserts:"
                    " %.1f ms\n",
                    kLines, purchase / 1e6, client / 1e6);
        bool ok = qv::test::reportRatio("a 50-line purchase vs the client's batched inserts", purchase / client, 25);
        const double oneSmall = saving(*small, 1, kSingleRounds, 5000);
        small.reset();
        auto large = shop(kLargePurchases);
        const double oneLarge = saving(*large, 1, kSingleRounds, 5000);
        std::printf("one line beside %d purchase rows: %.2f ms; beside %d: %.2f ms\n", kLargePurchases,
                    oneLarge / 1e6, kSmallPurchases, oneSmall / 1e6);
        ok = qv::test::reportRatio("one line beside 1,000,000 purchase rows vs beside 1,000", oneLarge / oneSmall, 2)
            && ok;
        status = ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_purchase: %s\n", e.what());
        status = 2;
    }
    return status;
}
