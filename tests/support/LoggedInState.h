#pragma once

#include "core/AppState.h"
#include "support/TestDatabase.h"

namespace qv::test {

// The program state after a login at `terminal` on a test database: its
// connection text, server, database name and account (the report runs
// connect with them).
inline AppState loggedInState(const TestDatabase& tdb, const QString& terminal = QStringLiteral("P01"))
{
    AppState s;
    const ConnectionSettings c = tdb.settings();
    s.serverHost = c.host;
    s.serverPort = c.port;
    s.dbName = c.name;
    s.dbUser = c.user;
    s.dbPassword = c.password;
    s.connectTimeout = c.connectTimeout;
    s.readTimeout = c.readTimeout;
    s.writeTimeout = c.writeTimeout;
    s.connectionString = tdb.connectionString();
    s.terminalCode = terminal;
    return s;
}

} // namespace qv::test
