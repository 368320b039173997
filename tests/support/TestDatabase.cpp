/*
 * Sets up database servers and throwaway databases by running outside programs: scripts/testdb.sh
 * starts and stops a server, and the mariadb client runs the set-up SQL as administrator through
 * the socket. The connections tests get from open() take another way, over TCP as the ordinary
 * user. A failed step throws std::runtime_error, except in the destructors, which swallow it.
 */
#include "support/TestDatabase.h"

#include "core/ConnectionString.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <stdexcept>

namespace qv::test {

const TestServer& TestServer::get()
{
    // Read once per process. When the lambda throws, the static stays unset and the next call
    // tries again.
    static const TestServer server = [] {
        const QString path = qEnvironmentVariable("QV_TEST_DB_INI");
        if (path.isEmpty() || !QFile::exists(path))
            throw std::runtime_error("no test database server: run the tests through ctest");
        return fromIni(path);
    }();
    return server;
}

TestServer TestServer::fromIni(const QString& path)
{
    QSettings ini(path, QSettings::IniFormat);
    TestServer s;
    s.port = ini.value(QStringLiteral("server/port")).toInt();
    s.socket = ini.value(QStringLiteral("server/socket")).toString();
    s.user = ini.value(QStringLiteral("server/user")).toString();
    s.password = ini.value(QStringLiteral("server/password")).toString();
    s.admin = ini.value(QStringLiteral("server/admin")).toString();
    return s;
}

PrivateServer::PrivateServer()
{
    const QString base = qEnvironmentVariable("QV_TEST_RUN_DIR", qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp")));
    // The random part, a 64-bit number in base 36, keeps servers of tests running side by side in
    // separate folders.
    dir_ = QStringLiteral("%1/qvsrv_%2").arg(base).arg(QRandomGenerator::global()->generate64(), 0, 36);
    start();
}

PrivateServer::~PrivateServer()
{
    // An exception leaving a destructor would end the whole test program. The server is stopped
    // before its folder is removed.
    try {
        stop();
    } catch (...) {
    }
    QDir(dir_).removeRecursively();
}

void PrivateServer::script(const char* command)
{
    QProcess p;
    // Started again, it keeps the databases the test made.
    p.start(QStringLiteral("bash"), {QStringLiteral(QV_SOURCE_DIR "/scripts/testdb.sh"), QLatin1String(command), dir_,
                                     QStringLiteral("keep")});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("testdb.sh failed: " + p.readAllStandardError()).toStdString());
}

void PrivateServer::start()
{
    script("start");
    // Read after the script has run, and again on each start, so server() describes the server now
    // running. A TestDatabase holds its own copy and keeps the values it was made with.
    server_ = TestServer::fromIni(dir_ + QStringLiteral("/test.ini"));
}

void PrivateServer::stop()
{
    script("stop");
}

void PrivateServer::restart()
{
    stop();
    start();
}

ConnectionSettings TestServer::settings(const QString& database) const
{
    ConnectionSettings c;
    c.host = QStringLiteral("127.0.0.1");
    c.port = port;
    c.name = database;
    c.user = user;
    c.password = password;
    return c;
}

TestDatabase::TestDatabase(bool base) : TestDatabase(TestServer::get(), base) {}

TestDatabase::TestDatabase(const TestServer& server, bool base) : server_(server)
{
    // Only letters, digits and an underscore can occur in the name, so it goes between backticks
    // without escaping.
    name_ = QStringLiteral("qvt_%1").arg(QRandomGenerator::global()->generate64(), 0, 36);
    runClient(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET tis620;").arg(name_).toUtf8());
    if (base)
        loadBase();
}

TestDatabase::~TestDatabase()
{
    // Set this variable, to whatever value, to look at a test's database after the run.
    if (qEnvironmentVariableIsSet("QV_KEEP_TEST_DB"))
        return;
    try {
        runClient(QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(name_).toUtf8());
    } catch (...) {
    }
}

QString TestDatabase::connectionString() const
{
    return buildConnectionString(settings()) + timeoutOptions(settings());
}

std::unique_ptr<Db> TestDatabase::open() const
{
    return Db::open(connectionString());
}

void TestDatabase::loadFile(const QString& path) const
{
    const QString full = QDir::isAbsolutePath(path)
        ? path
        : QStringLiteral(QV_SOURCE_DIR) + QLatin1Char('/') + path;
    QFile f(full);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + full).toStdString());
    // The USE line goes first, so the file needs no database name of its own. The file's bytes are
    // passed on unchanged and must be UTF-8, as runClient() tells the client.
    runClient(QStringLiteral("USE `%1`;\n").arg(name_).toUtf8() + f.readAll());
}

void TestDatabase::loadSql(const QString& sql) const
{
    runClient(QStringLiteral("USE `%1`;\n").arg(name_).toUtf8() + sql.toUtf8());
}

void TestDatabase::runClient(const QByteArray& input) const
{
    const TestServer& s = server_;
    QProcess p;
    // --no-defaults must be the first option or the client rejects it. It keeps option files on
    // the machine from changing the connection.
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + s.socket,
             QStringLiteral("-u"), s.admin, QStringLiteral("--default-character-set=utf8mb4")});
    p.write(input);
    // The client reads its SQL from standard input and ends at the end of input. With the channel
    // left open it would wait for more.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("mariadb client failed: " + p.readAllStandardError()).toStdString());
}

} // namespace qv::test
