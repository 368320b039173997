// Saving sales invoice lines, measured as ratios:
//  - a 50-line invoice saved line by line (each line one unit of work: the
//    document's rows, the product and the terminal row locked, the row, the
//    terms of the document, the stock and its stock-card row) against
//    inserting the same 50 sales rows and 50 stock-card rows with one
//    batched statement each through the mariadb client: at most 50 times;
//  - a credit line saved and the previous-bill step beside 1,000,000 other
//    customers' sales rows of the same terminal against beside 1,000: at
//    most 2 times.
//
// Run from anywhere: build/bin/bench_sales. Without QV_TEST_DB_INI it starts
// a private server of its own (scripts/testdb.sh) in a temporary folder and
// stops it at the end.

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/DocumentNumbers.h"
#include "core/db/Db.h"
#include "sales/SalesPosting.h"
#include "sales/SalesStore.h"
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
constexpr int kInvoiceRounds = 9;
constexpr int kLineRounds = 31;
constexpr int kSmallSales = 1000;
constexpr int kLargeSales = 1000000;

// A shop of kCatalogue products with their opening stock-card rows, one
// terminal whose counter lies past the earlier bills, the customer of the
// measured bills, and `sales` rows of other customers' earlier bills of the
// same terminal (five lines a bill).
std::unique_ptr<TestDatabase> shop(int sales)
{
    auto tdb = std::make_unique<TestDatabase>();
    tdb->loadSql(QStringLiteral(
        "INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Qty)"
        " SELECT '001', LPAD(seq, 6, '0'), CONCAT('สินค้า ', seq), 'ชิ้น', 5, 10, 1000000 FROM seq_1_to_%1;"
        "INSERT INTO digitset (ClientPos, ClientIP) VALUES ('-', 'localhost');"
        "INSERT INTO digitset (ClientPos, ClientIP, BillNumber) VALUES ('P01', '10.0.0.1', '0300000');")
                     .arg(kCatalogue));
    auto db = tdb->open();
    qv::test::upgradeSchema(*db);
    tdb->loadSql(QStringLiteral(
        "INSERT INTO customer (Code, Name, CreditLimit, Days) VALUES ('0010', 'ร้านค้าประจำ', 10000000, 30);"
        "INSERT INTO customer (Code, Name) SELECT CONCAT('9', LPAD(seq, 4, '0')), CONCAT('ลูกค้า ', seq)"
        " FROM seq_1_to_500;"
        "INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty, NetAmount, CashFlg,"
        " CreditFlg, CashRegister)"
        " SELECT '01/02/2024', '20240201', CONCAT('P01', LPAD(seq DIV 5, 7, '0')), CONCAT('9', LPAD(1 + seq MOD 500, 4, '0')),"
        " LPAD(1 + seq MOD %2, 6, '0'), 10, 1, 10, IF(seq MOD 2, -1, 0), IF(seq MOD 2, 0, -1), 'Y' FROM seq_1_to_%1;"
        "ANALYZE TABLE sales, product, stockcard, customer;")
                     .arg(sales)
                     .arg(kCatalogue));
    return tdb;
}

SalesLineEntry entry(const QString& docNo, int product, bool proposed, bool credit)
{
    SalesLineEntry e;
    e.date = QStringLiteral("05/03/2024");
    e.docNo = docNo;
    e.numberAsProposed = proposed;
    e.customerCode = QStringLiteral("0010");
    e.customerName = QStringLiteral("ร้านค้าประจำ");
    e.productCode = QStringLiteral("%1").arg(product, 6, 10, QLatin1Char('0'));
    e.productName = QStringLiteral("สินค้า");
    e.price = QStringLiteral("10");
    e.quantity = QStringLiteral("1");
    e.amount = Money::fromSatang(1000);
    e.customerType = QStringLiteral("ทั่วไป");
    e.cost = Money::fromSatang(500);
    if (credit) {
        e.terms.cash = false;
        e.terms.credit = true;
        e.terms.termDays = QStringLiteral("30");
        e.terms.dueDate = QStringLiteral("04/04/2024");
    }
    return e;
}

const SalesPosting::Confirm kYes = [](const QString&, const QString&) { return true; };

// Median time of a 50-line invoice saved line by line, each round a new
// invoice on other products.
double invoice(const TestDatabase& tdb)
{
    auto db = tdb.open();
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    DateText dates;
    SalesPosting posting(*db, clock, dates, QStringLiteral("U01"), QStringLiteral("P01"), true);
    std::vector<double> times;
    for (int round = 0; round < kInvoiceRounds + 2; ++round) {
        const int first = 1 + (round * kLines) % (kCatalogue - kLines);
        QString number = proposeNextSalesDocNo(*db, QStringLiteral("P01")).value_or(QString());
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kLines; ++i) {
            const auto r = posting.save(entry(number, first + i, i == 0, false), kYes);
            if (r.kind != SalesPostingResult::Kind::Saved)
                throw std::runtime_error("a line was not saved");
            number = r.docNo;
        }
        if (round >= 2)
            times.push_back(double(t.nsecsElapsed()));
    }
    return median(times);
}

// Median time of a credit line saved on a new bill and the step back to the
// bill before it.
double lineAndStep(const TestDatabase& tdb)
{
    auto db = tdb.open();
    FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    DateText dates;
    SalesPosting posting(*db, clock, dates, QStringLiteral("U01"), QStringLiteral("P01"), true);
    SalesStore store(*db);
    std::vector<double> times;
    for (int round = 0; round < kLineRounds + 2; ++round) {
        const QString proposed = proposeNextSalesDocNo(*db, QStringLiteral("P01")).value_or(QString());
        QElapsedTimer t;
        t.start();
        const auto r = posting.save(entry(proposed, 1 + round, true, true), kYes);
        if (r.kind != SalesPostingResult::Kind::Saved)
            throw std::runtime_error("the line was not saved");
        if (!store.previousBill(QStringLiteral("P01"), r.docNo))
            throw std::runtime_error("no previous bill");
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
        sales << QStringLiteral("('05/03/2024','20240305','P019999999','0010','%1',10,1,10,-1,0,0,'-',5,'Y',1,0,10,0,0,0)")
                     .arg(code);
        cards << QStringLiteral("('%1','05/03/2024','20240305','05/03/2024 14:07:09','P019999999','ขายสินค้า',"
                                "1000000,0,1,999999,'U01')")
                     .arg(code);
    }
    const QByteArray sql =
        (QStringLiteral("USE `%1`;\n").arg(tdb.name())
         + QStringLiteral("INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty,"
                          " NetAmount, CashFlg, CreditFlg, TermDay, DuePaid, uCost, CashRegister, Retail, WholeSale,"
                          " PA, PB, PC, PD) VALUES ")
         + sales.join(QLatin1Char(',')) + QStringLiteral(";\n")
         + QStringLiteral("INSERT INTO stockcard (code, tdate, tdateformat, tdatetime, docno, docdesc, amountbeg,"
                          " amountin, amountout, amountnext, usercode) VALUES ")
         + cards.join(QLatin1Char(',')) + QStringLiteral(";\n"))
            .toUtf8();
    return qv::test::clientMedian(sql, kInvoiceRounds);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qv::test::BenchServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "bench_sales: could not start a private database server\n");
        return 2;
    }
    int status = 0;
    try {
        auto small = shop(kSmallSales);
        const double lines = invoice(*small);
        const double client = plainClient(*small);
        std::printf("a %d-line invoice saved line by line: %.1f ms; the mariadb client's two inserts: %.1f ms\n", kLines,
                    lines / 1e6, client / 1e6);
        bool ok = qv::test::reportRatio("a 50-line invoice saved line by line vs the client's batched inserts",
                                        lines / client, 50);
        const double stepSmall = lineAndStep(*small);
        small.reset();
        auto large = shop(kLargeSales);
        const double stepLarge = lineAndStep(*large);
        std::printf("a line save and a previous-bill step: %.2f ms beside %d sales rows, %.2f ms beside %d\n",
                    stepSmall / 1e6, kSmallSales, stepLarge / 1e6, kLargeSales);
        ok = qv::test::reportRatio("a line save and a previous-bill step beside 1,000,000 sales rows vs beside 1,000",
                                   stepLarge / stepSmall, 2) && ok;
        status = ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_sales: %s\n", e.what());
        status = 2;
    }
    return status;
}
