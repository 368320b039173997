#pragma once

#include "core/Settings.h"

#include <QString>

namespace qv {

// The ODBC connection string every window opens its connection with:
// DRIVER, SERVER, PORT, DATABASE, UID, PWD, KEEPALIVE in that order. A value
// holding ';', '{' or '}' is wrapped in braces so it cannot add keys.
QString buildConnectionString(const ConnectionSettings& s);
QString odbcValue(const QString& value);
// The driver's connect, read and write time-outs, to follow the connection
// string: "CONN_TIMEOUT=5;READ_TIMEOUT=30;WRITE_TIMEOUT=30;".
QString timeoutOptions(const ConnectionSettings& s);

inline constexpr const char* kOdbcDriverName = "MySQL ODBC 5.1 Driver";

} // namespace qv
