#pragma once

#include "core/db/DbError.h"
#include "core/db/Row.h"

#include <QString>
#include <QVariant>
#include <QElapsedTimer>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace soci { class session; }

namespace qv {

class Db;

// What a unit of work whose COMMIT answer was lost runs on a fresh
// connection to learn whether its changes were stored: true when they
// were, false when they were not (a bill: are there sales rows under the
// number it took?).
using CommitCheck = std::function<bool(Db&)>;

// One database connection over ODBC. Statements use `?` placeholders; every
// value from a user goes in as a bound parameter. Failures throw DbError.
//
// Faults of the connection:
// - Text holding a character the connection cannot carry (outside TIS-620,
//   or a control character other than tab and line breaks) is refused with
//   DbError(TextNotStorable) before anything is sent.
// - A server that went away (restart, idle time-out, network) is reopened
//   once before the next statement outside a transaction, or at the start
//   of the next unit of work, and the statement runs; a reopening that fails
//   throws DbError(Connect). Inside a transaction nothing is reopened: the
//   statement throws DbError(ConnectionLost) and the unit of work is gone.
//   The same holds while the session is held (holdSession()).
// - The connect, read and write time-outs are the driver's own options of
//   the connect text (CONN_TIMEOUT, READ_TIMEOUT, WRITE_TIMEOUT, seconds);
//   past the read or write one a statement throws DbError(Timeout).
// - A COMMIT whose answer is lost has an unknown outcome. A UnitOfWork given
//   a CommitCheck resolves it on a fresh connection: stored, commit()
//   returns as usual; not stored, it throws DbError(ConnectionLost); cannot
//   tell (the server is still away), it throws CommitOutcomeUnknown. Without
//   a check it throws CommitOutcomeUnknown (a DbError) at once.
//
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
    // Like select(), handing the rows on as they are fetched, `pieceRows` at
    // a time, to `take`, which answers false to read no further. Every piece
    // carries the column names; the first may hold no row. Rows were handed
    // on, so a broken link is reported, the statement never run again.
    void selectInPieces(const QString& sql, int pieceRows, const std::function<bool(ResultSet&&)>& take);
    // The first row, or nothing when the result is empty.
    std::optional<Row> queryOne(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs a statement that returns no rows; gives the number of rows changed.
    long long exec(const QString& sql, const QVariantList& params = {});
    long long lastInsertId();

    // How a transaction sees other terminals' work. ReadCommitted: each
    // statement reads what is committed, and locks only the rows it reads,
    // without the gap locks that make terminals sharing a product wait on
    // each other in a circle (every save and posting: UnitOfWork).
    // Snapshot: every read sees the database as at the first one (a list
    // read page by page).
    enum class Isolation { ReadCommitted, Snapshot };

    void begin(Isolation isolation = Isolation::ReadCommitted);
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

    // The session holds what a fresh one would not have (a named lock):
    // until released, a broken link is reported as inside a transaction and
    // never reopened silently, so the holder learns it lost what it held.
    // Holds nest.
    void holdSession() { ++sessionHolds_; }
    void releaseSession()
    {
        if (sessionHolds_ > 0)
            --sessionHolds_;
    }

    // Opens the connection again now, with the same connect text; a failure
    // throws DbError(Connect) naming the server and its port.
    void reconnect();
    // The server's id of this connection (its CONNECTION_ID()).
    qint64 connectionId() const { return connectionId_; }

    // Settles the outcome of the last unit of work whose COMMIT threw
    // CommitOutcomeUnknown: on a fresh connection, once the server has ended
    // the session that was lost, runs the check and gives its answer.
    // Throws DbError while the server is still away.
    bool resolveUnknownCommit(const CommitCheck& check);

private:
    friend class UnitOfWork;
    Db(std::unique_ptr<soci::session> session, QString connectText);
    // Before a statement outside a transaction: a connection known to be
    // broken, or idle long enough for the server to have dropped it and
    // found dead, is opened again.
    void prepareToRun(bool probeWhenIdle);
    template <typename Work>
    auto guarded(bool repeatable, Work&& work) -> decltype(work());
    DbError lost(const DbError& cause, qint64 elapsedMs, bool changedNothing);
    bool settleLostCommit(const CommitCheck& check, const DbError& cause);
    void readConnectionId();
    // Nothing may be reopened silently: a transaction, or a session held.
    bool pinned() const { return inTransaction_ || sessionHolds_ > 0; }

    std::unique_ptr<soci::session> session_;
    bool inTransaction_ = false;
    bool broken_ = false;
    QString connectText_;
    qint64 connectionId_ = 0;
    qint64 lostCommitConnection_ = 0; // the session whose COMMIT got no answer
    int readTimeoutMs_ = 0;
    int sessionHolds_ = 0;
    // The isolation the session's transactions take, once this Db has set it.
    std::optional<Isolation> isolation_;
    QElapsedTimer sinceLastUse_;
};

// A save or posting: begins a transaction (at READ COMMITTED: the row locks
// keep the books right) and rolls it back on destruction unless commit()
// ran, so nothing is ever half-written.
//
// A posting whose outcome must never be guessed supplies a check, at the
// start or once it knows what to look for:
//     UnitOfWork uow(db);
//     const QString number = ...;            // taken inside the transaction
//     uow.setCommitCheck([number](Db& fresh) {
//         return fresh.scalar("SELECT 1 FROM sales WHERE DocNo = ? LIMIT 1", {number}).isValid();
//     });
//     ...
//     uow.commit(); // throws CommitOutcomeUnknown only when it cannot tell
class UnitOfWork {
public:
    explicit UnitOfWork(Db& db);
    UnitOfWork(Db& db, CommitCheck check);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;
    void setCommitCheck(CommitCheck check) { check_ = std::move(check); }
    void commit();

private:
    Db& db_;
    bool done_ = false;
    CommitCheck check_;
};

// The check of a save whose outcome shows in the rows it leaves: reads the
// rows `sql` selects now, inside the unit of work after its writes, and
// answers on a fresh connection whether they read the same there (a saved
// row is there with its values, a changed one holds the new ones, a deleted
// one is gone). Select only the columns the save writes, in a fixed order,
// so that another terminal's later change of some other column is not taken
// for a save that failed.
//     db.exec("UPDATE customer SET Name = ? WHERE Code = ?", {name, code});
//     uow.setCommitCheck(rowsAsLeft(db, "SELECT Name FROM customer WHERE Code = ?", {code}));
//     uow.commit();
CommitCheck rowsAsLeft(Db& db, const QString& sql, const QVariantList& params);

// A table or column name that cannot be bound (scratch tables named after the
// terminal, names read from the server): letters, digits and underscore only,
// returned back-quoted. Anything else throws DbError(Identifier).
QString quoteIdentifier(const QString& name);

} // namespace qv
