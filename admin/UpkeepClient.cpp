/*
 * Gives the upkeep's client programs their logon and waits for them to end. A ServerLogon is built
 * from the program state or the connection settings; ClientLogonFile writes its user and password
 * to a temporary option file and hands out the arguments that point there. Check error() before
 * using arguments().
 */
#include "admin/UpkeepClient.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

namespace qv {

namespace {

// A value of an option file, quoted, with the escapes the client library reads.
QByteArray optionValue(const QString& value)
{
    // The quotes keep blanks at the ends and a # from being lost to the option file's own syntax.
    // Going byte by byte is sound because UTF-8 uses no ASCII byte inside a longer character.
    QByteArray out = "\"";
    for (const char c : value.toUtf8()) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + '"';
}

} // namespace

ServerLogon serverLogon(const AppState& state)
{
    return ServerLogon{state.serverHost, state.serverPort, state.dbName, state.dbUser, state.dbPassword};
}

ServerLogon serverLogon(const ConnectionSettings& c)
{
    return ServerLogon{c.host, c.port, c.name, c.user, c.password};
}

ClientLogonFile::ClientLogonFile(const ServerLogon& logon)
    : logon_(logon), file_(QDir::tempPath() + QStringLiteral("/quorvane-logon-XXXXXX.cnf"))
{
    // QTemporaryFile creates the file with owner-only rights; said again here.
    if (!file_.open() || !file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        error_ = QStringLiteral("สร้างแฟ้มชั่วคราวไม่ได้ : ") + file_.errorString();
        return;
    }
    file_.write("[client]\nuser=" + optionValue(logon_.user) + "\npassword=" + optionValue(logon_.password) + "\n");
    // The client is another process and reads the file by name, so the text must have left this
    // object's buffer first.
    if (!file_.flush())
        error_ = QStringLiteral("เขียนแฟ้มชั่วคราวไม่ได้ : ") + file_.errorString();
}

QStringList ClientLogonFile::arguments() const
{
    // The defaults file must come first.
    return {QStringLiteral("--defaults-file=") + file_.fileName(), QStringLiteral("--protocol=TCP"),
            QStringLiteral("--host=") + logon_.host, QStringLiteral("--port=") + QString::number(logon_.port)};
}

bool waitWhileIdle(QProcess& process, int timeoutMs, const std::function<void()>& idle)
{
    // A timeout of -1 makes a deadline that never expires.
    const QDeadlineTimer deadline(timeoutMs);
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(50)) {
        // waitForFinished() can also give false for a process that has just ended, so the state is
        // looked at again before that counts as still running.
        if (process.state() == QProcess::NotRunning)
            break;
        if (idle)
            idle();
        // The process is left running here; stopping it is up to the caller.
        if (deadline.hasExpired())
            return false;
    }
    return true;
}

} // namespace qv
