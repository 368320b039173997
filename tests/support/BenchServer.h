#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace qv::test {

// The database server a benchmark runs against. When QV_TEST_DB_INI names a
// running server (as ctest sets it, or after `scripts/testdb.sh start DIR`
// with QV_TEST_DB_INI=DIR/test.ini ODBCSYSINI=DIR), that one is used.
// Otherwise a private server is started with scripts/testdb.sh in a
// temporary folder, QV_TEST_DB_INI, ODBCSYSINI and ODBCINI are pointed at
// its files, and it is stopped when the object goes.
//
// The private server flushes its log once a second, as the tests' does;
// Commits::Durable starts it with the program's own setting instead (every
// commit on disk when it is answered), for what measures commits.
class BenchServer {
public:
    enum class Commits { Fast, Durable };
    explicit BenchServer(Commits commits = Commits::Fast);
    ~BenchServer();
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    // False when a private server was needed and could not be started.
    bool ok() const { return ok_; }

private:
    std::unique_ptr<QTemporaryDir> dir_; // only when this object started the server
    bool ok_ = true;
};

// The middle value of a benchmark's timings (the upper one of an even count).
double median(std::vector<double> v);

// The median time in nanoseconds of feeding `sql` to the mariadb client as
// the server administrator, `rounds` times after two warm-up runs. Throws
// std::runtime_error when the client fails.
double clientMedian(const QByteArray& sql, int rounds);

// Prints one measured ratio against its limit; true when within it.
bool reportRatio(const char* what, double ratio, double limit);
// The same for a ratio that must reach its limit (a gain).
bool reportGain(const char* what, double ratio, double limit);

} // namespace qv::test
