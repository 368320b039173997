// Several tills posting at once, measured as gains in throughput:
//  - 1, 2, 4 and 8 tills, each a process of its own with its own terminal
//    (P01..P08, each with its terminal row and counter), each posting 200
//    cash bills through the bill posting, all started together;
//  - three cases: every till sells five products of its own on every bill;
//    every till sells the same five products (listed in another order at
//    each till); and a shop's day: bills of 1 to 15 lines of the till's own
//    products (sizes and products drawn from a seeded generator, the same
//    for every number of tills), about half of them with one product that
//    every till sells (a carrier bag), which falls at a random place among
//    the bill's codes; the tills' products are neighbours in code order,
//    each with its one opening stock-card row;
//  - for each case and number of tills: bills per second of all tills
//    together (the median of five runs, with the slowest and fastest),
//    deadlocks run again, and lock waits that lasted over 1 s (the server's
//    waiting transactions, looked at every 0.2 s);
//  - limits: no deadlock run again in any case; 8 tills against 1 at least
//    4 times on products of their own, 2 times on the same five products,
//    3 times in the shop's day.
// After every run each till's bills are checked: every bill stored once
// under its own number with its lines, the counter at the last one, no till
// that gave up on a lock, and each product's quantity equal to its newest
// stock-card balance and to its opening stock less what was sold. A failed
// check fails the benchmark.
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
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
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
// The shop's day: each till's own products, the most lines on a bill, the seed.
constexpr int kOwnProducts = 30;
constexpr int kMostLines = 15;
constexpr unsigned kSeed = 20240315;
const QStringList kKept = {QStringLiteral("product"), QStringLiteral("stockcard"), QStringLiteral("digitset")};

enum class Case { Own, SameFive, Day };

QString productCode(int n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// The shop's day products: D00010, D00020, ... in code order, the n-th
// belonging to till (n - 1) % 8 + 1, so each till's neighbours are other
// tills' products; the product every till sells sits in the middle.
QString dayCode(int n)
{
    return QStringLiteral("D%1").arg(n * 10, 5, 10, QLatin1Char('0'));
}
const QString kShared = QStringLiteral("D%1").arg(kMostTills * kOwnProducts / 2 * 10 + 5, 5, 10, QLatin1Char('0'));

QString terminal(int till)
{
    return QStringLiteral("P%1").arg(till, 2, 10, QLatin1Char('0'));
}

// The codes of each bill till `t` (from 1) posts, in entry order.
std::vector<QStringList> billsOf(int t, Case c)
{
    if (c != Case::Day) {
        QStringList codes;
        for (int i = 0; i < kLines; ++i)
            codes << (c == Case::SameFive ? productCode(1 + (t - 1 + i) % kLines)
                                          : productCode((t - 1) * kLines + 1 + i));
        return std::vector<QStringList>(kBills, codes);
    }
    std::mt19937 rng(kSeed + unsigned(t));
    std::vector<QString> own;
    for (int k = 0; k < kOwnProducts; ++k)
        own.push_back(dayCode(t + k * kMostTills));
    std::vector<QStringList> bills;
    for (int i = 0; i < kBills; ++i) {
        const int size = std::uniform_int_distribution<int>(1, kMostLines)(rng);
        const bool shared = std::bernoulli_distribution(0.5)(rng);
        std::shuffle(own.begin(), own.end(), rng);
        QStringList codes;
        for (int k = 0; k < size - (shared ? 1 : 0); ++k)
            codes << own[k];
        if (shared)
            codes.insert(std::uniform_int_distribution<int>(0, int(codes.size()))(rng), kShared);
        bills.push_back(codes);
    }
    return bills;
}

// One till in a process of its own: `bench_tills --till P01 <case>`, the
// connection string in QV_HELPER_CONNECTION. It rings up its bills, says
// "ready", waits for a line on its input, posts them as cash bills and
// prints "posted <n> retries <r> gaveup <g>": the deadlocks run again, and
// the bills given up on a lock (after the posting's retries, or past the
// server's lock wait).
int till(const QStringList& args)
{
    try {
        auto db = Db::open(qEnvironmentVariable("QV_HELPER_CONNECTION"));
        const int t = args.at(0).mid(1).toInt();
        std::vector<BillSnapshot> bills;
        for (const QStringList& codes : billsOf(t, Case(args.value(1).toInt()))) {
            std::vector<std::pair<QString, qint64>> lines;
            for (const QString& code : codes)
                lines.emplace_back(code, 100);
            BillSnapshot bill = qv::test::ringUp(*db, lines);
            bill.header.terminalCode = args.at(0);
            bill.header.billNumber.clear();
            bills.push_back(std::move(bill));
        }
        DateText dates;
        BillPosting posting(*db, Clock::system(), dates, QStringLiteral("U01"));
        std::printf("ready\n");
        std::fflush(stdout);
        char go[16];
        if (!std::fgets(go, sizeof go, stdin))
            return 2;
        int posted = 0;
        int gaveUp = 0;
        for (const BillSnapshot& bill : bills) {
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

// A shop of kMostTills x kLines products for the first two cases and
// kMostTills x kOwnProducts neighbours and the shared one for the shop's
// day, each with its opening stock-card row, the terminals P01..P08 and the
// walk-in customer; its starting rows kept so every run starts from them.
std::unique_ptr<TestDatabase> shop()
{
    auto tdb = std::make_unique<TestDatabase>();
    tdb->loadSql(QStringLiteral(
        "INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Qty)"
        " SELECT '001', LPAD(seq, 6, '0'), CONCAT('สินค้า ', seq), 'ชิ้น', 5, 10, %2 FROM seq_1_to_%1;"
        "INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Qty)"
        " SELECT '001', CONCAT('D', LPAD(seq * 10, 5, '0')), CONCAT('สินค้า D', seq), 'ชิ้น', 5, 10, %2"
        " FROM seq_1_to_%4;"
        "INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Qty) VALUES ('001', '%5', 'ถุงหิ้ว', 'ใบ', 0, 1, %2);"
        "INSERT INTO digitset (ClientPos, ClientIP) VALUES ('-', 'localhost');"
        "INSERT INTO digitset (ClientPos, ClientIP, BillNumber)"
        " SELECT CONCAT('P', LPAD(seq, 2, '0')), CONCAT('10.0.0.', seq), '0000000' FROM seq_1_to_%3;"
        "INSERT INTO customer (Code, Name) VALUES ('0000', 'ลูกค้าทั่วไป');")
                     .arg(kMostTills * kLines)
                     .arg(kOpeningStock)
                     .arg(kMostTills)
                     .arg(kMostTills * kOwnProducts)
                     .arg(kShared));
    auto db = tdb->open();
    qv::test::upgradeSchema(*db);
    qv::test::keepTables(*db, kKept);
    return tdb;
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

// Counts the lock waits that last over a second while it lives: it looks at
// the server's waiting transactions every 0.2 s on a connection of its own.
// A wait counts when it is seen for over a second, or the server says it
// began two seconds ago or more (its start is kept to the second).
class LockWaitWatch {
public:
    explicit LockWaitWatch(const QString& connection)
        : thread_([this, connection] {
              try {
                  auto db = Db::open(connection);
                  while (!stop_) {
                      const auto now = std::chrono::steady_clock::now();
                      for (const Row& r : db->query(QStringLiteral(
                               "SELECT CONCAT(trx_id, '@', trx_wait_started) AS k,"
                               " TIMESTAMPDIFF(SECOND, trx_wait_started, NOW()) AS age"
                               " FROM information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT'"))) {
                          const auto [it, fresh] = firstSeen_.try_emplace(r.text(QStringLiteral("k")), now);
                          if (now - it->second > std::chrono::seconds(1) || r.number(QStringLiteral("age")) >= 2)
                              long_.insert(it->first);
                      }
                      // The server renews the list only when it was not read for 0.1 s.
                      std::this_thread::sleep_for(std::chrono::milliseconds(200));
                  }
              } catch (const DbError& e) {
                  failure_ = e.userMessage().toStdString();
              }
          })
    {
    }
    // The waits over a second; throws when the watch could not look.
    int stop()
    {
        stop_ = true;
        thread_.join();
        if (!failure_.empty())
            throw std::runtime_error("the lock-wait watch failed: " + failure_);
        return int(long_.size());
    }

private:
    std::atomic<bool> stop_{false};
    std::map<QString, std::chrono::steady_clock::time_point> firstSeen_;
    std::set<QString> long_;
    std::string failure_;
    std::thread thread_; // last: it starts once the rest is there
};

struct Run {
    double billsPerSecond = 0;
    int retries = 0;
    int longWaits = 0;
};

// Every bill of the run stored once with its lines, each till's numbers 1
// to kBills under its terminal with its counter at the last, and the stock
// whole. Throws with what is wrong.
void checkRun(Db& db, int tills, Case c)
{
    auto fail = [](const QString& what) { throw std::runtime_error(what.toStdString()); };
    for (int t = 1; t <= tills; ++t) {
        const QString code = terminal(t);
        const auto bills = billsOf(t, c);
        const auto rows = db.query(QStringLiteral("SELECT DocNo, COUNT(*) AS n FROM sales WHERE DocNo LIKE ?"
                                                  " GROUP BY DocNo ORDER BY DocNo"),
                                   {code + QStringLiteral("%")});
        bool whole = rows.size() == bills.size();
        for (std::size_t i = 0; whole && i < rows.size(); ++i)
            whole = rows[i].text(QStringLiteral("DocNo")) == code + QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0'))
                && rows[i].integer(QStringLiteral("n")) == bills[i].size();
        const QString counter = db.scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = ?"), {code})
                                    .toString();
        if (!whole || counter != QStringLiteral("%1").arg(kBills, 7, 10, QLatin1Char('0')))
            fail(QStringLiteral("terminal %1's bills are not numbered 1 to %2 once each with their lines")
                     .arg(code)
                     .arg(kBills));
    }
    if (db.scalar(QStringLiteral("SELECT COUNT(DISTINCT DocNo) FROM sales")).toInt() != tills * kBills)
        fail(QStringLiteral("the sales rows are not %1 bills").arg(tills * kBills));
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
Run runTills(const TestDatabase& tdb, Db& db, int tills, Case c)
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
                                              {QStringLiteral("--till"), terminal(t), QString::number(int(c))}));
    for (QProcess* p : procs)
        if (lineOf(p, 60000) != QLatin1String("ready"))
            throw std::runtime_error("a till did not start: " + p->readAllStandardError().toStdString());

    LockWaitWatch watch(tdb.connectionString());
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
    run.longWaits = watch.stop();
    if (gaveUp != 0)
        throw std::runtime_error(QStringLiteral("%1 bills were given up on a lock").arg(gaveUp).toStdString());
    checkRun(db, tills, c);
    run.billsPerSecond = tills * kBills / seconds;
    return run;
}

const std::vector<int> kCounts = {1, 2, 4, kMostTills};

// What kRounds runs of one number of tills gave.
struct Measured {
    std::vector<double> rates;
    Run total; // retries and waits summed
    double median() const { return qv::test::median(rates); }
};
using Measures = std::map<int, Measured>;

void add(Measured& m, const Run& run)
{
    m.rates.push_back(run.billsPerSecond);
    m.total.retries += run.retries;
    m.total.longWaits += run.longWaits;
}

void print(const char* title, const Measures& measures)
{
    std::printf("%s\n", title);
    for (const auto& [tills, m] : measures) {
        const auto [lo, hi] = std::minmax_element(m.rates.begin(), m.rates.end());
        std::printf("  %d till%s: %7.1f bills/s (runs %.1f to %.1f); deadlocks run again %d, lock waits over 1 s %d"
                    " in %d bills\n",
                    tills, tills == 1 ? " " : "s", m.median(), *lo, *hi, m.total.retries, m.total.longWaits,
                    kRounds * tills * kBills);
    }
    std::fflush(stdout);
}

// kRounds runs of each number of tills; each round runs every number once,
// so a busy spell of the machine falls on all.
Measures measure(const TestDatabase& tdb, Case c)
{
    auto db = tdb.open();
    Measures measures;
    for (int round = 0; round < kRounds; ++round)
        for (int tills : kCounts)
            add(measures[tills], runTills(tdb, *db, tills, c));
    return measures;
}

int retriesOf(const Measures& m)
{
    int n = 0;
    for (const auto& [tills, measured] : m)
        n += measured.total.retries;
    return n;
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
        const auto own = measure(*tdb, Case::Own);
        print("200 cash bills of 5 lines per till, every till selling products of its own:", own);
        const auto same = measure(*tdb, Case::SameFive);
        print("200 cash bills of 5 lines per till, every till selling the same 5 products:", same);
        const auto day = measure(*tdb, Case::Day);
        print("a shop's day, 200 cash bills of 1 to 15 lines per till, half with the carrier bag:", day);

        bool ok = qv::test::reportRatio("deadlocks run again, in all cases",
                                        retriesOf(own) + retriesOf(same) + retriesOf(day), 0);
        ok = qv::test::reportGain("8 tills vs 1, bills per second, each selling its own products",
                                  own.at(kMostTills).median() / own.at(1).median(), 4)
            && ok;
        ok = qv::test::reportGain("8 tills vs 1, bills per second, all selling the same five products",
                                  same.at(kMostTills).median() / same.at(1).median(), 2)
            && ok;
        ok = qv::test::reportGain("8 tills vs 1, bills per second, a shop's day",
                                  day.at(kMostTills).median() / day.at(1).median(), 3)
            && ok;
        status = ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_tills: %s\n", e.what());
        status = 2;
    }
    return status;
}
