// Several tills posting at once, measured as gains in throughput:
//  - 1, 2, 4 and 8 tills, each a process of its own with its own terminal
//    (P01..P08, each with its terminal row and counter), each posting 200
//    cash bills of 5 lines through the bill posting, all started together;
//  - two cases: every till sells products of its own, or every till sells
//    the same five products (listed in another order at each till);
//  - bills per second of all tills together, the median of five runs;
//    8 tills against 1: at least 4 times on products of their own, at least
//    2 times on the same five products.
// After every run each till's bills are checked: every bill stored once
// under its own number with its five lines, the counter at the last one,
// no till that gave up on a lock, and each product's quantity equal to its
// newest stock-card balance and to its opening stock less what was sold. A
// failed check fails the benchmark.
//
// The server commits as the program's own does (every commit on disk when it
// is answered). Run from anywhere: build/bin/bench_tills. Without
// QV_TEST_DB_INI it starts a private server of its own in a temporary folder
// and stops it at the end; a server named there runs with its own settings.

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/db/Db.h"
#include "core/db/LockRetry.h"
#include "pos/BillPosting.h"
#include "pos/PostingShop.h"
#include "support/BenchServer.h"
#include "support/HelperProcess.h"
#include "support/TableSnapshot.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace qv;
using qv::test::TestDatabase;
using qv::test::median;

namespace {

constexpr int kBills = 200;
constexpr int kLines = 5;
constexpr int kMostTills = 8;
constexpr int kRounds = 5;
constexpr int kOpeningStock = 1000000;
const QStringList kKept = {QStringLiteral("product"), QStringLiteral("stockcard"), QStringLiteral("digitset")};

QString productCode(int n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

QString terminal(int till)
{
    return QStringLiteral("P%1").arg(till, 2, 10, QLatin1Char('0'));
}

// One till in a process of its own: `bench_tills --till P01 code...`, the
// connection string in QV_HELPER_CONNECTION. It rings up a bill of one of
// each code, says "ready", waits for a line on its input, posts kBills cash
// bills and prints "posted <n> retries <r> gaveup <g>": the deadlocks run
// again, and the bills given up on a lock (after the posting's retries, or
// past the server's lock wait).
int till(const QStringList& args)
{
    try {
        auto db = Db::open(qEnvironmentVariable("QV_HELPER_CONNECTION"));
        std::vector<std::pair<QString, qint64>> lines;
        for (const QString& code : args.mid(1))
            lines.emplace_back(code, 100);
        BillSnapshot bill = qv::test::ringUp(*db, lines);
        bill.header.terminalCode = args.at(0);
        bill.header.billNumber.clear();
        DateText dates;
        BillPosting posting(*db, Clock::system(), dates, QStringLiteral("U01"));
        std::printf("ready\n");
        std::fflush(stdout);
        char go[16];
        if (!std::fgets(go, sizeof go, stdin))
            return 2;
        int posted = 0;
        int gaveUp = 0;
        for (int i = 0; i < kBills; ++i) {
            try {
                if (!posting.post(bill))
                    return 3;
                ++posted;
            } catch (const DbError& e) {
                if (!isLockConflict(e) && e.nativeCode() != 1205)
                    throw;
                ++gaveUp;
            }
        }
        std::printf("posted %d retries %d gaveup %d\n", posted, posting.lockRetries(), gaveUp);
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "till %s: %s\n", qPrintable(args.value(0)), qPrintable(e.userMessage()));
        return 1;
    }
}

// A shop of kMostTills x kLines products, each with its opening stock-card
// row, the terminals P01..P08 and the walk-in customer; its starting rows
// kept so every run starts from them.
std::unique_ptr<TestDatabase> shop()
{
    auto tdb = std::make_unique<TestDatabase>();
    tdb->loadSql(QStringLiteral(
        "INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Qty)"
        " SELECT '001', LPAD(seq, 6, '0'), CONCAT('สินค้า ', seq), 'ชิ้น', 5, 10, %2 FROM seq_1_to_%1;"
        "INSERT INTO digitset (ClientPos, ClientIP) VALUES ('-', 'localhost');"
        "INSERT INTO digitset (ClientPos, ClientIP, BillNumber)"
        " SELECT CONCAT('P', LPAD(seq, 2, '0')), CONCAT('10.0.0.', seq), '0000000' FROM seq_1_to_%3;"
        "INSERT INTO customer (Code, Name) VALUES ('0000', 'ลูกค้าทั่วไป');")
                     .arg(kMostTills * kLines)
                     .arg(kOpeningStock)
                     .arg(kMostTills));
    auto db = tdb->open();
    qv::test::upgradeSchema(*db);
    qv::test::keepTables(*db, kKept);
    return tdb;
}

// The codes till `t` (from 1) sells: five of its own, or the same five as
// every till, starting at another one at each till.
QStringList codesOf(int t, bool sameFive)
{
    QStringList codes;
    for (int i = 0; i < kLines; ++i)
        codes << (sameFive ? productCode(1 + (t - 1 + i) % kLines) : productCode((t - 1) * kLines + 1 + i));
    return codes;
}

QString lineOf(QProcess* p, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!p->canReadLine()) {
        if (t.elapsed() > ms || !p->waitForReadyRead(int(std::max<qint64>(1, ms - t.elapsed()))))
            return p->canReadLine() ? QString::fromLatin1(p->readLine()).trimmed() : QString();
    }
    return QString::fromLatin1(p->readLine()).trimmed();
}

struct Run {
    double billsPerSecond = 0;
    int retries = 0;
};

// Every bill of the run stored once, each till's numbers 1 to kBills under
// its terminal with its counter at the last, and the stock whole. Throws
// with what is wrong.
void checkRun(Db& db, int tills)
{
    auto fail = [](const QString& what) { throw std::runtime_error(what.toStdString()); };
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt() != tills * kBills * kLines)
        fail(QStringLiteral("the sales rows are not %1 bills of %2 lines").arg(tills * kBills).arg(kLines));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DocNo FROM sales GROUP BY DocNo HAVING COUNT(*) <> ?) b"),
                  {kLines})
            .toInt()
        != 0)
        fail(QStringLiteral("a bill has not %1 lines").arg(kLines));
    for (int t = 1; t <= tills; ++t) {
        const QString code = terminal(t);
        const auto r = db.queryOne(QStringLiteral("SELECT COUNT(DISTINCT DocNo) n, MIN(DocNo) first, MAX(DocNo) last"
                                                  " FROM sales WHERE DocNo LIKE ?"),
                                   {code + QStringLiteral("%")});
        const QString counter = db.scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = ?"), {code})
                                    .toString();
        if (r->number(QStringLiteral("n")) != kBills
            || r->text(QStringLiteral("first")) != code + QStringLiteral("0000001")
            || r->text(QStringLiteral("last")) != code + QStringLiteral("%1").arg(kBills, 7, 10, QLatin1Char('0'))
            || counter != QStringLiteral("%1").arg(kBills, 7, 10, QLatin1Char('0')))
            fail(QStringLiteral("terminal %1's bills are not numbered 1 to %2 once each").arg(code).arg(kBills));
    }
    const int offBalance =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM product p WHERE NOT (p.Qty <=> (SELECT ROUND(s.amountnext, 2)"
                                 " FROM stockcard s WHERE s.code = p.Code ORDER BY s.id DESC LIMIT 1))"))
            .toInt();
    if (offBalance != 0)
        fail(QStringLiteral("%1 products' quantity is not their newest stock-card balance").arg(offBalance));
    const int offSales = db.scalar(QStringLiteral("SELECT COUNT(*) FROM product p WHERE p.Qty <> ? - COALESCE("
                                                  "(SELECT SUM(s.Qty) FROM sales s WHERE s.productCode = p.Code), 0)"),
                                   {kOpeningStock})
                             .toInt();
    if (offSales != 0)
        fail(QStringLiteral("%1 products' quantity is not their opening stock less the sales").arg(offSales));
}

// One run: `tills` tills posting together from the shop's starting rows.
Run runTills(const TestDatabase& tdb, Db& db, int tills, bool sameFive)
{
    // Emptied whole, so no run reads past the rows of the one before.
    for (const QString& t : kKept + QStringList{QStringLiteral("sales")})
        db.exec(QStringLiteral("TRUNCATE TABLE %1").arg(t));
    for (const QString& t : kKept)
        db.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM start_%1").arg(t));

    QObject owner;
    std::vector<QProcess*> procs;
    for (int t = 1; t <= tills; ++t)
        procs.push_back(qv::test::startHelper(&owner, QCoreApplication::applicationFilePath(), tdb.connectionString(),
                                              QStringList{QStringLiteral("--till"), terminal(t)} + codesOf(t, sameFive)));
    for (QProcess* p : procs)
        if (lineOf(p, 60000) != QLatin1String("ready"))
            throw std::runtime_error("a till did not start: " + p->readAllStandardError().toStdString());

    QElapsedTimer timer;
    timer.start();
    for (QProcess* p : procs) {
        p->write("go\n");
        p->waitForBytesWritten();
    }
    Run run;
    int gaveUp = 0;
    for (QProcess* p : procs) {
        if (!p->waitForFinished(600000) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            throw std::runtime_error("a till failed: " + p->readAllStandardError().toStdString());
        const QStringList out = lineOf(p, 1000).split(QLatin1Char(' '));
        if (out.size() != 6 || out.at(0) != QLatin1String("posted"))
            throw std::runtime_error("a till did not report its bills");
        run.retries += out.at(3).toInt();
        gaveUp += out.at(5).toInt();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (gaveUp != 0)
        throw std::runtime_error(QStringLiteral("%1 bills were given up on a lock").arg(gaveUp).toStdString());
    checkRun(db, tills);
    run.billsPerSecond = tills * kBills / seconds;
    return run;
}

// The median bills per second of kRounds runs of each number of tills; each
// round runs every number once, so a busy spell of the machine falls on all.
std::map<int, double> measure(const TestDatabase& tdb, bool sameFive)
{
    auto db = tdb.open();
    const std::vector<int> counts = {1, 2, 4, kMostTills};
    std::map<int, std::vector<double>> rates;
    std::map<int, int> retries;
    for (int round = 0; round < kRounds; ++round) {
        for (int tills : counts) {
            const Run run = runTills(tdb, *db, tills, sameFive);
            rates[tills].push_back(run.billsPerSecond);
            retries[tills] += run.retries;
        }
    }
    std::map<int, double> perSecond;
    for (int tills : counts) {
        perSecond[tills] = median(rates[tills]);
        std::printf("  %d till%s: %7.1f bills/s (deadlocks run again: %d in %d bills)\n", tills, tills == 1 ? " " : "s",
                    perSecond[tills], retries[tills], kRounds * tills * kBills);
    }
    std::fflush(stdout);
    return perSecond;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--till"))
        return till(args.mid(1));

    const bool ownServer = qEnvironmentVariableIsEmpty("QV_TEST_DB_INI");
    const qv::test::BenchServer server(qv::test::BenchServer::Commits::Durable);
    if (!server.ok()) {
        std::fprintf(stderr, "bench_tills: could not start a private database server\n");
        return 2;
    }
    if (!ownServer)
        std::printf("(the server named by QV_TEST_DB_INI, with its own commit settings)\n");
    int status = 0;
    try {
        const auto tdb = shop();
        std::printf("%d cash bills of %d lines per till, every till selling products of its own:\n", kBills, kLines);
        const auto own = measure(*tdb, false);
        std::printf("%d cash bills of %d lines per till, every till selling the same %d products:\n", kBills, kLines,
                    kLines);
        const auto same = measure(*tdb, true);
        bool ok = qv::test::reportGain("8 tills vs 1, bills per second, each selling its own products",
                                       own.at(kMostTills) / own.at(1), 4);
        ok = qv::test::reportGain("8 tills vs 1, bills per second, all selling the same five products",
                                  same.at(kMostTills) / same.at(1), 2)
            && ok;
        status = ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_tills: %s\n", e.what());
        status = 2;
    }
    return status;
}
