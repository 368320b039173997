#pragma once

#include "core/db/Db.h"

#include <QStringList>

namespace qv::test {

// A copy of some tables' rows (table start_<name> beside each), so that
// every case of a test starts from the same rows without a new database.
inline void keepTables(Db& db, const QStringList& tables)
{
    for (const QString& t : tables)
        db.exec(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2")
                    .arg(quoteIdentifier(QStringLiteral("start_") + t), quoteIdentifier(t)));
}

// The tables' rows as keepTables() found them.
inline void restoreTables(Db& db, const QStringList& tables)
{
    for (const QString& t : tables) {
        db.exec(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(t)));
        db.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                    .arg(quoteIdentifier(t), quoteIdentifier(QStringLiteral("start_") + t)));
    }
}

} // namespace qv::test
