#pragma once

#include "core/Settings.h"
#include "core/db/Db.h"

#include <QString>
#include <memory>

namespace qv::test {

// The run's private server, as the fixture script described it.
struct TestServer {
    int port = 0;
    QString socket;
    QString user;
    QString password;
    QString admin; // the server administrator, reached through the socket

    static const TestServer& get();
    // The server that scripts/testdb.sh described in this file.
    static TestServer fromIni(const QString& path);
    ConnectionSettings settings(const QString& database) const;
};

// A server of the test's own (scripts/testdb.sh in a folder of the test
// run's, else a temporary one), for the tests that restart it or change its
// global settings; stopped when the object goes, or with the run's own
// servers when the test is killed.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    const TestServer& server() const { return server_; }
    // Stops the server and starts it again on the same folder and port.
    void restart();
    void stop();
    void start();

private:
    void script(const char* command);
    QString dir_;
    TestServer server_;
};

// A database of its own for one test case, dropped when the object goes.
class TestDatabase {
public:
    // A fresh, empty database; with base true, the base schema is loaded.
    explicit TestDatabase(bool base = true);
    // The same on another server than the run's.
    explicit TestDatabase(const TestServer& server, bool base = true);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& name() const { return name_; }
    ConnectionSettings settings() const { return server_.settings(name_); }
    QString connectionString() const;
    std::unique_ptr<Db> open() const;

    // Loads an SQL file (relative paths are taken from the source tree's top).
    void loadFile(const QString& path) const;
    void loadSql(const QString& sql) const;
    void loadBase() const { loadFile(QStringLiteral("schema/base.sql")); }
    void loadDemo() const { loadFile(QStringLiteral("schema/demo.sql")); }

private:
    void runClient(const QByteArray& input) const;
    TestServer server_;
    QString name_;
};

} // namespace qv::test
