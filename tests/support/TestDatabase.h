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
    ConnectionSettings settings(const QString& database) const;
};

// A database of its own for one test case, dropped when the object goes.
class TestDatabase {
public:
    // A fresh, empty database; with base true, the base schema is loaded.
    explicit TestDatabase(bool base = true);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& name() const { return name_; }
    ConnectionSettings settings() const { return TestServer::get().settings(name_); }
    QString connectionString() const;
    std::unique_ptr<Db> open() const;

    // Loads an SQL file (relative paths are taken from the source tree's top).
    void loadFile(const QString& path) const;
    void loadSql(const QString& sql) const;
    void loadBase() const { loadFile(QStringLiteral("schema/base.sql")); }
    void loadDemo() const { loadFile(QStringLiteral("schema/demo.sql")); }

private:
    void runClient(const QByteArray& input) const;
    QString name_;
};

} // namespace qv::test
