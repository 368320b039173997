// The backup, measured as a ratio: at 200,000 sales rows, the program's
// backup (its logon file, the dump to a part file, the check of the closing
// line, the rename) takes at most 1.5 times a plain mariadb-dump of the same
// database to a file, measured in the same run.
//
// Run from anywhere: build/bin/bench_backup. Without QV_TEST_DB_INI it starts
// a private server of its own (scripts/testdb.sh) in a temporary folder and
// stops it at the end.

#include "admin/Backup.h"
#include "support/BenchServer.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace qv;
using qv::test::TestDatabase;
using qv::test::median;

namespace {

constexpr int kSalesRows = 200000;
constexpr int kRounds = 5;

void addSales(const TestDatabase& tdb)
{
    tdb.loadSql(QStringLiteral(
        "INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty, NetAmount, CashFlg,"
        " CreditFlg, uCost) SELECT '05/03/2024', '20240305', CONCAT('P01', LPAD(seq DIV 4, 7, '0')), '0000',"
        " LPAD(seq MOD 500, 7, '0'), 12.50, 2, 25.00, -1, 0, 8.00 FROM seq_1_to_%1;").arg(kSalesRows));
}

// A plain dump of the same database, the logon given the same way.
double plainDump(const ServerLogon& logon, const QString& file)
{
    const ClientLogonFile logonFile(logon);
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("mariadb-dump"), logonFile.arguments()
                                              + QStringList{QStringLiteral("--single-transaction"),
                                                            QStringLiteral("--result-file=") + file, logon.database});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        throw std::runtime_error("the plain dump failed: " + p.readAllStandardError().toStdString());
    return double(t.nsecsElapsed());
}

double programBackup(const ServerLogon& logon, const QString& folder)
{
    QElapsedTimer t;
    t.start();
    const BackupResult r = DatabaseBackup(logon, QString()).run(folder);
    if (!r.ok)
        throw std::runtime_error(r.message().toStdString());
    return double(t.nsecsElapsed());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qv::test::BenchServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "bench_backup: could not start a private database server\n");
        return 2;
    }
    int status = 0;
    try {
        TestDatabase tdb;
        tdb.loadDemo();
        addSales(tdb);
        const ServerLogon logon = serverLogon(tdb.settings());
        QTemporaryDir folder;
        std::vector<double> ratios;
        for (int i = 0; i < kRounds; ++i) {
            const double plain = plainDump(logon, folder.filePath(QStringLiteral("plain.sql")));
            const double ours = programBackup(logon, folder.path());
            ratios.push_back(ours / plain);
        }
        status = qv::test::reportRatio("backup at 200000 sales rows vs plain mariadb-dump", median(ratios), 1.5) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_backup: %s\n", e.what());
        status = 2;
    }
    return status;
}
