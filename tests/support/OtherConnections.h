#pragma once

#include "core/db/Db.h"

#include <QElapsedTimer>
#include <QLatin1Char>
#include <QStringList>
#include <QTest>

namespace qv::test {

// Connections to this database other than `db`'s own and `besides`, as
// "command statement".
inline QStringList otherConnections(Db& db, qint64 besides = -1)
{
    QStringList t;
    for (const Row& r : db.query(QStringLiteral("SELECT COMMAND, INFO FROM information_schema.PROCESSLIST"
                                                " WHERE DB = DATABASE() AND ID NOT IN (CONNECTION_ID(), ?)"),
                                 {besides}))
        t << r.text(QStringLiteral("COMMAND")) + QLatin1Char(' ') + r.text(QStringLiteral("INFO"));
    return t;
}

// Whether every other connection to this database has ended within `ms`
// (a killed process's one is dropped, and its transaction rolled back, by
// the server in its own time).
inline bool otherConnectionsEnd(Db& db, int ms = 20000)
{
    QElapsedTimer waited;
    waited.start();
    while (!otherConnections(db).isEmpty() && waited.elapsed() < ms)
        QTest::qWait(20);
    return otherConnections(db).isEmpty();
}

// Whether the session `id` has ended within `ms`: a session whose client is
// gone, or that the server dropped as idle, ends in the server's own time.
inline bool sessionEnds(Db& db, qint64 id, int ms = 20000)
{
    const auto running = [&] {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?"), {id})
                   .toLongLong()
            > 0;
    };
    QElapsedTimer waited;
    waited.start();
    while (running() && waited.elapsed() < ms)
        QTest::qWait(20);
    return !running();
}

} // namespace qv::test
