#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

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
DataTable readReportData(const QString& connectText, const QString& sqlQuery);

} // namespace qv::report
