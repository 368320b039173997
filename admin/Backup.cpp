/*
 * Saves one database as a single SQL file by running mariadb-dump as a child process, first
 * starting the database's systemd service where that applies. The run method is the way in: if the
 * service step fails it ends there, otherwise dump writes a part file, checks its closing line,
 * flushes it and renames it over the earlier backup. Both steps report through a BackupResult. The
 * callbacks and serviceWaitMs are read while run is working, so they have to be set before it is
 * called.
 */
#include "admin/Backup.h"

#include "core/CheckService.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace qv {

namespace {

// Bounds only the launch of systemctl; the waits for the service itself use serviceWaitMs.
constexpr int kSystemctlStartMs = 10000;

// The ok flag keeps its default of false, which is what marks the result as a failure. Trimming
// drops the line end that command output usually carries.
BackupResult failure(int code, const QString& description)
{
    BackupResult r;
    r.errorCode = code;
    r.description = description.trimmed();
    return r;
}

// The last line of a file, read from its tail.
QByteArray lastLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Reading the last 256 bytes avoids loading a whole dump to see its closing line; a last line
    // longer than that comes back cut at its start.
    const qint64 tail = 256;
    if (f.size() > tail)
        f.seek(f.size() - tail);
    QByteArray end = f.readAll();
    // Trailing line ends go first, or the search below would stop at the final one and give an
    // empty line. "a\nb\n" becomes "a\nb" and gives "b"; text without a line end is given whole.
    while (end.endsWith('\n') || end.endsWith('\r'))
        end.chop(1);
    return end.mid(end.lastIndexOf('\n') + 1);
}

// The file's bytes on disk before it takes the place of the earlier backup.
bool flushToDisk(const QString& path)
{
    // ReadWrite keeps the contents, and fsync works on the file, so it also covers what
    // mariadb-dump wrote through its own handle.
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && ::fsync(f.handle()) == 0;
}

} // namespace

QString BackupResult::message() const
{
    return QStringLiteral("Err : ") + QString::number(errorCode) + QStringLiteral(" Desc : ") + description;
}

DatabaseBackup::DatabaseBackup(ServerLogon source, QString service)
    : source_(std::move(source)), service_(std::move(service))
{
}

bool DatabaseBackup::isLocalHost(const QString& host)
{
    const QString h = host.trimmed();
    if (h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || h.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(h);
    return !address.isNull() && address.isLoopback();
}

bool DatabaseBackup::isMySqlRunning(const QString& service)
{
    QStringList active;
    enumServices(active, false);
    return active.contains(serviceUnitName(service));
}

BackupResult DatabaseBackup::ensureServiceRunning()
{
    BackupResult ok;
    ok.ok = true;
    // With no service named, or a server elsewhere, there is nothing to start: the step counts as
    // done and the dump itself shows whether the server answers.
    if (service_.isEmpty() || !isLocalHost(source_.host))
        return ok;
    // A name that systemctl would read as an option is never passed to it.
    if (service_.startsWith(QLatin1Char('-')))
        return failure(-1, QStringLiteral("ชื่อบริการฐานข้อมูลในค่าที่ตั้ง [backup] service ใช้ไม่ได้ : ") + service_);
    const QString unit = serviceUnitName(service_);
    if (isMySqlRunning(service_))
        return ok;
    QStringList inactive;
    enumServices(inactive, false, 0, 2);
    // A service this machine does not know is not ours to start.
    if (!inactive.contains(unit))
        return ok;

    QProcess start;
    start.start(QStringLiteral("systemctl"), {QStringLiteral("start"), unit});
    if (!start.waitForStarted(kSystemctlStartMs))
        return failure(-1, QStringLiteral("เรียกใช้ systemctl ไม่ได้ : ") + start.errorString());
    // An early end of systemctl is not yet a failure: the loop below judges by the list of active
    // services, not by how the command ended.
    if (!waitWhileIdle(start, serviceWaitMs, idle)) {
        start.kill();
        start.waitForFinished();
    }
    // The bound starts afresh here, so with 30000 ms the two waits together can take about a
    // minute.
    QDeadlineTimer deadline(serviceWaitMs);
    while (!isMySqlRunning(service_)) {
        if (deadline.hasExpired())
            return failure(start.exitCode() != 0 ? start.exitCode() : -1,
                           QStringLiteral("เริ่มบริการฐานข้อมูล %1 ไม่สำเร็จภายในเวลาที่กำหนด %2")
                               .arg(unit, QString::fromLocal8Bit(start.readAllStandardError())));
        if (idle)
            idle();
        QThread::msleep(100);
    }
    return ok;
}

BackupResult DatabaseBackup::dump(const QString& folder)
{
    const QDir dir(folder);
    const QString finalPath = dir.filePath(fileName(source_.database));
    const QString partPath = finalPath + QStringLiteral(".part");

    // Stays in scope until the child has ended, because its arguments point mariadb-dump at the
    // temporary logon file.
    const ClientLogonFile logon(source_);
    if (!logon.error().isEmpty())
        return failure(-1, logon.error());

    {
        // The file holds the whole shop, logons included: it is created
        // readable by its owner only, whatever the umask, and mariadb-dump
        // writes into it as it is. A part file left by an earlier run goes
        // first, so no older, wider mode is kept.
        QFile::remove(partPath);
        QFile part(partPath);
        if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return failure(-1, QStringLiteral("เขียนแฟ้มในโฟลเดอร์ %1 ไม่ได้ : %2").arg(folder, part.errorString()));
    }

    QProcess p;
    p.setProgram(QStringLiteral("mariadb-dump"));
    // The logon arguments come first because MariaDB clients accept a defaults-file option only in
    // first place. The "--" makes a database name that begins with a dash count as a name, not an
    // option.
    p.setArguments(logon.arguments()
                   + QStringList{QStringLiteral("--single-transaction"), QStringLiteral("--result-file=") + partPath,
                                 QStringLiteral("--"), source_.database});
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted()) {
        QFile::remove(partPath);
        return failure(-1, QStringLiteral("เรียกใช้ mariadb-dump ไม่ได้ : ") + p.errorString());
    }
    if (dumpStarted)
        dumpStarted(p.processId());
    waitWhileIdle(p, -1, idle);

    const bool exitedWell = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // Exit code 0 alone is not enough: the closing line shows that the text was written to its
    // end.
    const bool complete = exitedWell && lastLine(partPath).startsWith("-- Dump completed");
    // The order matters: the data is flushed before the rename, so the final name is never given
    // to a file whose flush failed. Both names are in one folder, so the rename replaces the
    // earlier backup in one step.
    if (!complete || !flushToDisk(partPath) || std::rename(QFile::encodeName(partPath).constData(),
                                                           QFile::encodeName(finalPath).constData()) != 0) {
        // Saved before the remove below can overwrite errno; it counts only when the dump was
        // complete and the flush or the rename failed.
        const int renameError = complete ? errno : 0;
        QFile::remove(partPath);
        // Causes are tested from the earliest on: a crash also leaves exitedWell and complete
        // false, so it has to be named first.
        if (p.exitStatus() != QProcess::NormalExit)
            return failure(-1, QStringLiteral("mariadb-dump หยุดกลางคัน : ") + p.errorString());
        if (!exitedWell)
            return failure(p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError()));
        if (!complete)
            return failure(-1, QStringLiteral("แฟ้มสำรองข้อมูลไม่สมบูรณ์"));
        return failure(renameError, QString::fromLocal8Bit(std::strerror(renameError)));
    }
    BackupResult r;
    r.ok = true;
    r.file = finalPath;
    return r;
}

BackupResult DatabaseBackup::run(const QString& folder)
{
    const BackupResult service = ensureServiceRunning();
    if (!service.ok)
        return service;
    return dump(folder);
}

} // namespace qv
