#include "core/Startup.h"

#include "core/ConnectionString.h"
#include "core/MachineIdentity.h"
#include "core/OdbcSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>

namespace qv {

int cashDrawerSettingFromText(const QByteArray& text)
{
    // The first value: blanks and line breaks before it are skipped.
    qsizetype start = 0;
    while (start < text.size() && (text.at(start) == ' ' || text.at(start) == '\t' || text.at(start) == '\r'
                                   || text.at(start) == '\n'))
        ++start;
    qsizetype end = start;
    while (end < text.size() && text.at(end) != ',' && text.at(end) != ' ' && text.at(end) != '\t'
           && text.at(end) != '\r' && text.at(end) != '\n')
        ++end;
    const QByteArray value = text.mid(start, end - start);
    if (value.isEmpty())
        return -1;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return 0;
    // A fraction rounds to the nearest whole number, halves to the even one.
    const double whole = std::nearbyint(number);
    if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max())
        return -1;
    return int(whole);
}

int readCashDrawerSetting(const QString& programDir)
{
    QFile file(QDir(programDir).filePath(QStringLiteral("Cash.ini")));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return -1;
    return cashDrawerSettingFromText(file.readAll());
}

void prepareStart(AppState& state, const ProgramSettings& settings, const QString& programDir)
{
    state.lookupFontSize = 11;
    state.serverHost = settings.database.host;
    state.serverPort = settings.database.port;
    state.dbName = settings.database.name;
    state.appTitle = QString::fromLatin1(kAppTitle);
    state.dbUser = settings.database.user;
    state.dbPassword = settings.database.password;
    state.connectTimeout = settings.database.connectTimeout;
    state.readTimeout = settings.database.readTimeout;
    state.writeTimeout = settings.database.writeTimeout;
    state.cashDrawerSetting = readCashDrawerSetting(programDir);
    // Every start, whatever the probe finds later; a failure only affects
    // report printing.
    registerReportDataSource(state.serverHost, state.serverPort);
    state.connectionString = buildConnectionString(settings.database) + timeoutOptions(settings.database);
    state.dateText = DateText(settings.datePattern);
    // Known before the login, which registers the terminal by it.
    state.machineId = machineIdentity(settings);
    state.serverFound = false;
}

QString serverNotFoundText(const QString& host, int port)
{
    return QStringLiteral("ไม่พบ Database Server [") + host + QStringLiteral("] Port [") + QString::number(port)
        + QStringLiteral("]");
}

} // namespace qv
