#include "core/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace qv {

QString configHome()
{
    const QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    return base.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : base;
}

QString settingsFilePath()
{
    return configHome() + QStringLiteral("/Quorvane/Quorvane.ini");
}

ProgramSettings readSettings(const QString& path)
{
    ProgramSettings s;
    s.adminUserCode = QString::fromLatin1(kDefaultAdminUserCode);
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return s;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return s;
    auto text = [&](const char* key, const QString& fallback) {
        const QVariant v = ini.value(QLatin1String(key));
        // A list (a value with commas) is taken back as written.
        if (v.typeId() == QMetaType::QStringList)
            return v.toStringList().join(QLatin1Char(','));
        const QString t = v.toString();
        return v.isValid() && !t.isEmpty() ? t : fallback;
    };
    s.database.host = text("database/host", s.database.host).trimmed();
    bool ok = false;
    const int port = text("database/port", QString()).trimmed().toInt(&ok);
    if (ok && port > 0 && port <= 65535)
        s.database.port = port;
    s.database.name = text("database/name", s.database.name);
    s.database.user = text("database/user", s.database.user);
    s.database.password = text("database/password", QString());
    auto seconds = [&](const char* key, int fallback) {
        bool good = false;
        const int v = text(key, QString()).trimmed().toInt(&good);
        return good && v > 0 && v <= 3600 ? v : fallback;
    };
    s.database.connectTimeout = seconds("database/connect_timeout", s.database.connectTimeout);
    s.database.readTimeout = seconds("database/read_timeout", s.database.readTimeout);
    s.database.writeTimeout = seconds("database/write_timeout", s.database.writeTimeout);
    s.machineId = text("terminal/machine_id", QString()).trimmed();
    s.adminUserCode = text("admin/user_code", s.adminUserCode);
    s.datePattern = text("display/date_pattern", QString());
    // Here an empty value is a choice of its own, not the default.
    if (ini.contains(QStringLiteral("backup/service")))
        s.backupService = text("backup/service", QString()).trimmed();
    return s;
}

} // namespace qv
