/*
 * Sets the default printer and looks up a queue's device by running lpoptions and lpstat through
 * one shared helper, and refuses an empty queue name before a command is started.
 */
#include "admin/PrinterChoice.h"

#include <QProcess>

namespace qv {

namespace {

constexpr int kCommandTimeoutMs = 10000;

// Runs a CUPS command and gives its output; false when it did not end well.
bool runCups(const QString& program, const QStringList& args, QByteArray* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    if (!p.waitForStarted(kCommandTimeoutMs))
        return false;
    // Gives the command end of file on its input, so it cannot sit waiting for input until the
    // timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(kCommandTimeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (output != nullptr)
        *output = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

bool setDefaultPrinter(const QString& queueName)
{
    if (queueName.isEmpty())
        return false;
    return runCups(QStringLiteral("lpoptions"), {QStringLiteral("-d"), queueName});
}

QString printerDeviceUri(const QString& queueName)
{
    QByteArray out;
    if (queueName.isEmpty() || !runCups(QStringLiteral("lpstat"), {QStringLiteral("-v"), queueName}, &out))
        return QString();
    // "device for <queue>: <uri>"
    const QString line = QString::fromLocal8Bit(out).section(QLatin1Char('\n'), 0, 0);
    const qsizetype colon = line.indexOf(QStringLiteral(": "));
    return colon < 0 ? QString() : line.mid(colon + 2).trimmed();
}

} // namespace qv
