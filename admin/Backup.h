#pragma once

#include "admin/UpkeepClient.h"

#include <QString>
#include <functional>

namespace qv {

// How a backup ended. On failure `message` is the "Err : ... Desc : ..." text.
struct BackupResult {
    bool ok = false;
    int errorCode = 0;
    QString description;
    QString file; // the backup file written (on success)
    QString message() const;
};

// A backup of the database as one SQL file, `<database>.sql` in a chosen
// folder, written by mariadb-dump in a single consistent transaction while
// every terminal goes on working. The logon goes to mariadb-dump in a
// temporary defaults file readable by the owner only, never on its command
// line or in its environment. The dump goes to `<database>.sql.part`,
// created readable and writable by its owner only (the folder is left as it
// is), which replaces the earlier backup only once mariadb-dump has ended well and
// written its closing line; otherwise the part goes and the earlier backup
// stays as it was.
//
// The server is never stopped. When it runs on this machine and the service
// setting names a systemd service that is listed inactive, the service is
// started first ("systemctl start"), waiting a bounded time for it to be
// listed active; giving up is a failure.
class DatabaseBackup {
public:
    DatabaseBackup(ServerLogon source, QString service);

    // Called while a child process runs, so a window keeps painting.
    std::function<void()> idle;
    // Called with mariadb-dump's process id once it has started.
    std::function<void(qint64)> dumpStarted;
    // The bound of the wait for a started service to be listed active.
    int serviceWaitMs = 30000;

    // Whether the host is this machine (the service step runs only then).
    static bool isLocalHost(const QString& host);
    // True when the service's unit is among the active services.
    static bool isMySqlRunning(const QString& service);
    // The backup file's name in the folder.
    static QString fileName(const QString& database) { return database + QStringLiteral(".sql"); }

    BackupResult run(const QString& folder);

private:
    BackupResult ensureServiceRunning();
    BackupResult dump(const QString& folder);
    ServerLogon source_;
    QString service_;
};

} // namespace qv
