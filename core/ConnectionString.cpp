/*
 * Joins the settings into semicolon-separated key and value text for the ODBC driver, bracing text
 * values that contain separators or braces.
 */
#include "core/ConnectionString.h"

namespace qv {

QString odbcValue(const QString& value)
{
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{'))
        && !value.contains(QLatin1Char('}')))
        return value;
    QString v = value;
    // Doubling keeps a closing brace from ending the quoted value early: a;b} becomes {a;b}}}.
    v.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString buildConnectionString(const ConnectionSettings& s)
{
    // arg applies to this first piece only, so a %1 inside a password stays as typed.
    return QStringLiteral("DRIVER={%1};").arg(QLatin1String(kOdbcDriverName))
        + QStringLiteral("SERVER=") + odbcValue(s.host) + QLatin1Char(';')
        + QStringLiteral("PORT=") + QString::number(s.port) + QLatin1Char(';')
        + QStringLiteral("DATABASE=") + odbcValue(s.name) + QLatin1Char(';')
        + QStringLiteral("UID=") + odbcValue(s.user) + QLatin1Char(';')
        + QStringLiteral("PWD=") + odbcValue(s.password) + QLatin1Char(';')
        + QStringLiteral("KEEPALIVE=10;");
}

QString timeoutOptions(const ConnectionSettings& s)
{
    return QStringLiteral("CONN_TIMEOUT=%1;READ_TIMEOUT=%2;WRITE_TIMEOUT=%3;")
        .arg(s.connectTimeout)
        .arg(s.readTimeout)
        .arg(s.writeTimeout);
}

} // namespace qv
