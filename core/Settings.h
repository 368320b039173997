#pragma once

#include <QString>

namespace qv {

// What the settings file "Quorvane.ini" holds for the database and this
// terminal. A missing or unreadable file gives the defaults.
struct ConnectionSettings {
    QString host = QStringLiteral("localhost");
    int port = 3306;
    QString name = QStringLiteral("demo_dravel");
    QString user = QStringLiteral("kestrelon");
    QString password; // provided by the installation; no default
    // The driver's time-outs, in seconds: a till waits this long for the
    // server before it says so ([database] connect_timeout, read_timeout,
    // write_timeout).
    int connectTimeout = 5;
    int readTimeout = 30;
    int writeTimeout = 30;
};

struct ProgramSettings {
    ConnectionSettings database;
    QString machineId;     // [terminal] machine_id; empty: found from the network adapter
    QString adminUserCode; // [admin] user_code
    QString datePattern;   // [display] date_pattern; empty: dd/MM/yyyy
    // [backup] service: the database server's systemd service, started by the
    // backup when it finds it stopped; written but empty, no service step.
    QString backupService = QStringLiteral("mariadb");
};

// $XDG_CONFIG_HOME, or ~/.config when it is unset.
QString configHome();
// <configHome>/Quorvane/Quorvane.ini.
QString settingsFilePath();
ProgramSettings readSettings(const QString& path = settingsFilePath());

// The default built-in administrator code, shared by the upgrade and the user editor.
inline constexpr const char* kDefaultAdminUserCode = "QEMBR";

} // namespace qv
