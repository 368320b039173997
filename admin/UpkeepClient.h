#pragma once

#include "core/AppState.h"
#include "core/Settings.h"

#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <functional>

class QProcess;

namespace qv {

// The program's server and database, as the upkeep's client programs reach them.
struct ServerLogon {
    QString host;
    int port = 3306;
    QString database;
    QString user;
    QString password;
};

// The program's own server, database and logon.
ServerLogon serverLogon(const AppState& state);
ServerLogon serverLogon(const ConnectionSettings& settings);

// The logon for a MariaDB client program (mariadb, mariadb-dump): a
// temporary defaults file readable by the owner only, removed when the
// object goes, so the user and password are never on a command line or in
// an environment.
class ClientLogonFile {
public:
    explicit ClientLogonFile(const ServerLogon& logon);
    ClientLogonFile(const ClientLogonFile&) = delete;
    ClientLogonFile& operator=(const ClientLogonFile&) = delete;

    // Empty when the file was written; else why not.
    const QString& error() const { return error_; }
    // The first arguments of a client: the defaults file, then TCP to the
    // host and port.
    QStringList arguments() const;

private:
    ServerLogon logon_;
    QTemporaryFile file_;
    QString error_;
};

// Waits for a started child to end, calling `idle` (which may let window
// events run) every 50 ms; false when it still runs after `timeoutMs`
// (-1: no bound).
bool waitWhileIdle(QProcess& process, int timeoutMs, const std::function<void()>& idle);

} // namespace qv
