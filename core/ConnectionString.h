#pragma once

#include "core/Settings.h"

#include <QString>

namespace qv {

// The ODBC connection string every window opens its connection with:
// DRIVER, SERVER, PORT, DATABASE, UID, PWD, KEEPALIVE in that order. A value
// holding ';', '{' or '}' is wrapped in braces so it cannot add keys.
QString buildConnectionString(const ConnectionSettings& s);
QString odbcValue(const QString& value);

inline constexpr const char* kOdbcDriverName = "MySQL ODBC 5.1 Driver";

} // namespace qv
