#include "support/BenchServer.h"

#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace qv::test {

namespace {

// Runs `scripts/testdb.sh command dir`; true when it exits with 0.
bool testdb(const QString& command, const QString& dir, bool durable = false)
{
    QProcess p;
    if (durable) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QV_DB_FAST"), QStringLiteral("0"));
        p.setProcessEnvironment(env);
    }
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("bash"), {QStringLiteral(QV_SOURCE_DIR "/scripts/testdb.sh"), command, dir});
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

BenchServer::BenchServer(Commits commits)
{
    if (!qEnvironmentVariableIsEmpty("QV_TEST_DB_INI"))
        return;
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid() || !testdb(QStringLiteral("start"), dir->path(), commits == Commits::Durable)) {
        // A half-started server is stopped; the folder goes with `dir`.
        if (dir->isValid())
            testdb(QStringLiteral("stop"), dir->path());
        ok_ = false;
        return;
    }
    const QString path = dir->path();
    qputenv("QV_TEST_DB_INI", (path + QStringLiteral("/test.ini")).toLocal8Bit());
    qputenv("ODBCSYSINI", path.toLocal8Bit());
    qputenv("ODBCINI", (path + QStringLiteral("/odbc.ini")).toLocal8Bit());
    dir_ = std::move(dir);
}

BenchServer::~BenchServer()
{
    if (dir_)
        testdb(QStringLiteral("stop"), dir_->path());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double clientMedian(const QByteArray& sql, int rounds)
{
    const auto& s = TestServer::get();
    std::vector<double> times;
    for (int round = 0; round < rounds + 2; ++round) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + s.socket,
                                            QStringLiteral("-u"), s.admin,
                                            QStringLiteral("--default-character-set=utf8mb4")});
        p.write(sql);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            throw std::runtime_error("the mariadb client failed");
        if (round >= 2)
            times.push_back(double(t.nsecsElapsed()));
    }
    return median(times);
}

bool reportRatio(const char* what, double ratio, double limit)
{
    const bool ok = ratio <= limit;
    std::printf("%-66s %6.2f  (limit %g) %s\n", what, ratio, limit, ok ? "ok" : "OVER");
    return ok;
}

bool reportGain(const char* what, double ratio, double limit)
{
    const bool ok = ratio >= limit;
    std::printf("%-66s %6.2f  (at least %g) %s\n", what, ratio, limit, ok ? "ok" : "UNDER");
    return ok;
}

} // namespace qv::test
