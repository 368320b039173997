#pragma once

#include "admin/UpkeepClient.h"
#include "core/db/Db.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace qv {

// What the check and repair of one table found.
struct TableRepairOutcome {
    QString table;
    bool skipped = false;         // a name that cannot be written safely into a statement
    QStringList checkProblems;    // the check's rows of kind "error", or a status other than OK
    bool repairOk = true;         // the repair statement ended without error (a note is no error)
    QString repairText;           // what the repair said last
    bool healthy() const { return !skipped && checkProblems.isEmpty() && repairOk; }
};

// Check, optimize, analyze and repair of every base table of one database,
// in name order. The table list comes through the program's connection; the
// four statements run through the `mariadb` client (one run per table, the
// logon in a temporary owner-only defaults file), because the ODBC driver
// loses its place on an OPTIMIZE or REPAIR result that carries a note and
// then fails every later statement of the connection. Every result row of
// every statement is read; a statement that the server refuses outright
// counts as the table's problem and the run goes on with the next table.
class TableRepair {
public:
    TableRepair(Db& db, ServerLogon logon);

    // Called while the client runs, so a window keeps painting.
    std::function<void()> idle;

    // The base tables of the database, from information_schema.
    QStringList tables();

    // Runs the four statements on each table; `progress(done, total)` after
    // each table (also once with done 0 before the first).
    std::vector<TableRepairOutcome> run(const std::function<void(int, int)>& progress = {});

    // The closing message: the all-well text only when every table is
    // healthy; else one line per table that was skipped or had a problem.
    static QString closingMessage(const std::vector<TableRepairOutcome>& outcomes);
    static QString allWellText();

private:
    TableRepairOutcome repairOne(const QString& table, const ClientLogonFile& logon);

    Db& db_;
    ServerLogon logon_;
};

} // namespace qv
