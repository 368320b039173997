#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace qv {
struct ResultSet;
}

namespace qv::report {

// The rows a report prints, with the query's column names.
struct DataTable {
    QStringList columns;
    QVector<QVector<QVariant>> rows;

    // Column names are found without regard to case, as the server treats them.
    int indexOf(const QString& column) const;
    static DataTable fromResult(ResultSet&& result);
};

// Reads the rows of a report through the report data source: logs on with
// the connect text as the caller gave it ("DSN=QVNRep;UID=...;PWD=...;"),
// whose text arrives as TIS-620 bytes, and runs the one SELECT. Failures
// throw ReportError; no message holds the password.
// A server that stops answering ends the read within the connect text's
// time-outs, with a Thai message saying so.
DataTable readReportData(const QString& connectText, const QString& sqlQuery);

// The rows of a report read as readReportData() reads them, on a thread of
// their own and a piece at a time, so that the first rows can be laid out
// while the rest are read. Dropping the feed stops the reading: the thread
// ends, and closes its connection, once the piece it is reading is in. The
// driver takes the whole result in when the statement runs, so the server
// is done with the tables it reads once the first piece has come.
class RowFeed {
public:
    RowFeed(const QString& connectText, const QString& sqlQuery, int pieceRows = 2000);
    ~RowFeed();
    RowFeed(const RowFeed&) = delete;
    RowFeed& operator=(const RowFeed&) = delete;

    // Waits at most `ms` for rows not taken yet or the end; true when there
    // is something to take.
    bool wait(int ms) const;
    // The rows that came since the last take, with the query's columns
    // (known from the first piece on); `last` once every row is in. Throws
    // the ReportError the reading ended with.
    struct Piece {
        QStringList columns;
        QVector<QVector<QVariant>> rows;
        bool last = false;
    };
    Piece take();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace qv::report
