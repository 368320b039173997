/*
 * Reads a report's rows, either whole in one call or piece by piece on a reading thread, and turns
 * database failures into ReportError. In the piecewise way the reader puts rows into a
 * mutex-guarded state it co-owns with the feed, and the consumer alternates wait() and take()
 * until a piece is marked last. Dropping the feed raises a stop flag without waiting; the thread
 * itself is owned by a program-wide registry that joins it later.
 */
#include "core/report/ReportData.h"

#include "core/db/Db.h"
#include "core/report/ReportError.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace qv::report {

int DataTable::indexOf(const QString& column) const
{
    // With names differing only in case, the first wins; -1 means no match.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// Empties the caller's rows once their cells are copied out, so the source rows don't stay in
// memory beside the copy.
QVector<QVector<QVariant>> cellsOf(std::vector<Row>&& rows)
{
    QVector<QVector<QVariant>> out;
    out.reserve(qsizetype(rows.size()));
    for (const Row& r : rows) {
        QVector<QVariant> cells;
        cells.reserve(r.size());
        for (int i = 0; i < r.size(); ++i)
            cells << r.value(i);
        out << std::move(cells);
    }
    rows.clear();
    return out;
}

void checkQuery(const QString& sqlQuery)
{
    if (sqlQuery.trimmed().isEmpty())
        throw ReportError(kErrStatement, QStringLiteral("รายงานไม่มีคำสั่งอ่านข้อมูล"));
}

// What the user reads of a failed read: a logon the data source refused,
// a server that stopped answering or went away, or the server's refusal.
ReportError readFailure(const DbError& e)
{
    // Tested first, so a failed logon gives kErrLogon whatever isConnectionLost() would say of it.
    if (e.kind() == DbError::Kind::Connect)
        return ReportError(kErrLogon, QStringLiteral("เข้าสู่แหล่งข้อมูลของรายงานไม่ได้\n") + e.detail());
    if (isConnectionLost(e)) {
        // Made from the kind alone, so no other part of `e` gets into this heading.
        const QString head = DbError(e.kind(), QString(), 0, QString()).userMessage();
        return ReportError(e.nativeCode() != 0 ? e.nativeCode() : int(kErrStatement),
                           head + QStringLiteral("\nอ่านข้อมูลของรายงานไม่ครบ ยังไม่ได้พิมพ์รายงาน"));
    }
    return ReportError::fromDb(e);
}

} // namespace

DataTable DataTable::fromResult(ResultSet&& result)
{
    DataTable t;
    t.columns = std::move(result.columns);
    t.rows = cellsOf(std::move(result.rows));
    return t;
}

DataTable readReportData(const QString& connectText, const QString& sqlQuery)
{
    checkQuery(sqlQuery);
    try {
        auto db = Db::openDataSource(connectText);
        return DataTable::fromResult(db->select(sqlQuery));
    } catch (const DbError& e) {
        throw readFailure(e);
    }
}

// Every field is read and written under `mutex`. Reader and feed each hold a shared_ptr to it, so
// it outlives whichever goes first.
struct RowFeed::Shared {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    QStringList columns;
    QVector<QVector<QVariant>> rows;
    bool columnsKnown = false;
    bool done = false;
    bool stop = false;
    std::optional<ReportError> failure;
};

namespace {

// The feeds' reading threads, joined once done, and at the latest when the
// program ends, so that none is still inside the driver then.
class FeedThreads {
public:
    static FeedThreads& instance()
    {
        static FeedThreads threads;
        return threads;
    }
    void add(std::thread thread, std::function<bool()> done)
    {
        std::lock_guard lock(mutex_);
        for (auto it = threads_.begin(); it != threads_.end();) {
            // A true flag means the thread has nothing left to do but return, so this join hardly
            // blocks; threads still reading are left for a later call.
            if (it->second()) {
                it->first.join();
                it = threads_.erase(it);
            } else {
                ++it;
            }
        }
        threads_.emplace_back(std::move(thread), std::move(done));
    }
    // Waits for readers still at work: destroying a joinable std::thread would terminate the
    // program.
    ~FeedThreads()
    {
        for (auto& t : threads_)
            t.first.join();
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::thread, std::function<bool()>>> threads_;
};

} // namespace

RowFeed::RowFeed(const QString& connectText, const QString& sqlQuery, int pieceRows)
    : shared_(std::make_shared<Shared>())
{
    // Runs on the caller's thread, so an empty query throws from the constructor and no thread is
    // started.
    checkQuery(sqlQuery);
    auto shared = shared_;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread reader([shared, finished, connectText, sqlQuery, pieceRows] {
        std::optional<ReportError> failure;
        try {
            auto db = Db::openDataSource(connectText);
            db->selectInPieces(sqlQuery, pieceRows, [&](ResultSet&& piece) {
                // Converted before locking, so the consumer isn't held up by the copying.
                QVector<QVector<QVariant>> rows = cellsOf(std::move(piece.rows));
                std::lock_guard lock(shared->mutex);
                if (!shared->columnsKnown) {
                    shared->columns = piece.columns;
                    shared->columnsKnown = true;
                }
                // Pieces not yet taken pile up: two untaken pieces of 2000 rows come out of one
                // take() as 4000.
                if (shared->rows.isEmpty())
                    shared->rows = std::move(rows);
                else
                    shared->rows.append(std::move(rows));
                shared->changed.notify_all();
                // False ends the read, so a stop takes effect only when a piece has come in.
                return !shared->stop;
            });
        } catch (const DbError& e) {
            failure = readFailure(e);
        } catch (const ReportError& e) {
            // Nothing may escape the thread function, as that would end the program; failures are
            // kept for take() to throw.
            failure = e;
        } catch (const std::exception& e) {
            failure = ReportError(kErrStatement, QString::fromUtf8(e.what()));
        }
        {
            std::lock_guard lock(shared->mutex);
            // Set under the same lock as `done`, so a consumer that sees the end also sees why.
            shared->failure = std::move(failure);
            shared->done = true;
            shared->changed.notify_all();
        }
        *finished = true;
    });
    FeedThreads::instance().add(std::move(reader), [finished] { return finished->load(); });
}

RowFeed::~RowFeed()
{
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
}

bool RowFeed::wait(int ms) const
{
    std::unique_lock lock(shared_->mutex);
    const auto ready = [&] { return shared_->done || !shared_->rows.isEmpty(); };
    return shared_->changed.wait_for(lock, std::chrono::milliseconds(ms), ready);
}

RowFeed::Piece RowFeed::take()
{
    std::lock_guard lock(shared_->mutex);
    // Comes before the rows: after a failure, rows not yet taken are withheld, and each further
    // call throws again.
    if (shared_->failure)
        throw *shared_->failure;
    Piece p;
    p.columns = shared_->columns;
    p.rows = std::move(shared_->rows);
    shared_->rows.clear();
    // Read under the lock that took the rows, so no row can follow a piece marked last.
    p.last = shared_->done;
    return p;
}

} // namespace qv::report
