/*
 * Lists the terminal rows of digitset and ties this computer to one terminal code. The writes
 * share one condition that keeps the shop row out. bind() checks the identity, locks the target
 * rows, frees the computer's other rows and then writes the new binding, all but the identity
 * check in one transaction. needsBinding() is the read-only question to ask beforehand.
 */
#include "admin/TerminalBindingStore.h"

#include "core/MachineIdentity.h"
#include "core/db/Db.h"

namespace qv {

namespace {

// A terminal row: every row but the shop row (a row without an address is
// a terminal row too).
const char* const kTerminalRow = "(ClientIP IS NULL OR ClientIP <> 'localhost')";

} // namespace

std::vector<TerminalRowInfo> TerminalBindingStore::terminalRows()
{
    std::vector<TerminalRowInfo> rows;
    for (const Row& r : db_.query(QStringLiteral("SELECT ClientMac, ClientPos, ClientName, ClientIP FROM digitset "
                                                 "WHERE %1 ORDER BY ClientPos, id")
                                      .arg(QLatin1String(kTerminalRow))))
        rows.push_back({r.text(QStringLiteral("ClientMac")), r.text(QStringLiteral("ClientPos")),
                        r.text(QStringLiteral("ClientName")), r.text(QStringLiteral("ClientIP"))});
    return rows;
}

TerminalBindingStore::BindResult TerminalBindingStore::bind(const QString& terminalCode, const QString& machineId,
                                                            const QString& ipAddress, const QString& hostName)
{
    if (!isTerminalIdentity(machineId))
        return BindResult::IdentityRefused;
    UnitOfWork work(db_);
    // The lock holds the target rows until the commit, so they cannot disappear between this check
    // and the updates. When there are none, the return comes before anything is written.
    const auto target = db_.query(
        QStringLiteral("SELECT id FROM digitset WHERE ClientPos = ? AND %1 FOR UPDATE").arg(QLatin1String(kTerminalRow)),
        {terminalCode});
    if (target.empty())
        return BindResult::NoRow;
    // With the machine on 01 and a bind to 02, row 01 gets '-' as identity and name but keeps its
    // ClientIP. Rows already under 02 are left to the next statement.
    db_.exec(QStringLiteral("UPDATE digitset SET ClientMac = '-', ClientName = '-' "
                            "WHERE ClientMac = ? AND ClientPos <> ? AND %1")
                 .arg(QLatin1String(kTerminalRow)),
             {machineId, terminalCode});
    // Every terminal row with this code is written, and an earlier computer's identity on it is
    // replaced.
    db_.exec(QStringLiteral("UPDATE digitset SET ClientIP = ?, ClientMac = ?, ClientName = ? "
                            "WHERE ClientPos = ? AND %1")
                 .arg(QLatin1String(kTerminalRow)),
             {ipAddress, machineId, hostName, terminalCode});
    // Should the COMMIT answer be lost: the machine is on this terminal's
    // rows and on no other.
    work.setCommitCheck(rowsAsLeft(db_,
                                   QStringLiteral("SELECT id, ClientPos, ClientIP, ClientMac, ClientName FROM digitset"
                                                  " WHERE (ClientPos = ? OR ClientMac = ?) AND %1 ORDER BY id")
                                       .arg(QLatin1String(kTerminalRow)),
                                   {terminalCode, machineId}));
    work.commit();
    return BindResult::Bound;
}

bool TerminalBindingStore::needsBinding(const QString& machineId)
{
    if (!isTerminalIdentity(machineId)
        || db_.queryOne(QStringLiteral("SELECT 1 FROM digitset WHERE ClientMac = ? LIMIT 1"), {machineId}))
        return false;
    // With no terminal rows at all the answer is false, as there would be nothing to bind to.
    return db_.queryOne(QStringLiteral("SELECT 1 FROM digitset WHERE %1 LIMIT 1").arg(QLatin1String(kTerminalRow)))
        .has_value();
}

} // namespace qv
