#pragma once

#include "core/db/DbError.h"
#include "core/db/Row.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

namespace soci { class session; }

namespace qv {

// One database connection over ODBC. Statements use `?` placeholders; every
// value from a user goes in as a bound parameter. Failures throw DbError.
// A result with its column names, which an empty result has too.
struct ResultSet {
    QStringList columns;
    std::vector<Row> rows;
};

class Db {
public:
    // Opens a connection with the shared connection string.
    static std::unique_ptr<Db> open(const QString& connectionString);
    // Opens a connection with a connect text used as given, such as the
    // report data source's "DSN=QVNRep;UID=...;PWD=...;DATABASE=...;" (the
    // data source names the TIS-620 character set). The driver never
    // prompts for what is missing.
    static std::unique_ptr<Db> openDataSource(const QString& connectText);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    std::vector<Row> query(const QString& sql, const QVariantList& params = {});
    // Like query(), and gives the column names even when no row came back.
    ResultSet select(const QString& sql, const QVariantList& params = {});
    // The first row, or nothing when the result is empty.
    std::optional<Row> queryOne(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs a statement that returns no rows; gives the number of rows changed.
    long long exec(const QString& sql, const QVariantList& params = {});
    long long lastInsertId();

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

private:
    explicit Db(std::unique_ptr<soci::session> session);
    std::unique_ptr<soci::session> session_;
    bool inTransaction_ = false;
};

// A save or posting: begins a transaction and rolls it back on destruction
// unless commit() ran, so nothing is ever half-written.
class UnitOfWork {
public:
    explicit UnitOfWork(Db& db);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;
    void commit();

private:
    Db& db_;
    bool done_ = false;
};

// A table or column name that cannot be bound (scratch tables named after the
// terminal, names read from the server): letters, digits and underscore only,
// returned back-quoted. Anything else throws DbError(Identifier).
QString quoteIdentifier(const QString& name);

} // namespace qv
