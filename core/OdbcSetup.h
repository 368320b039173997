#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace qv {

// The user data source through which the report templates read the database.
inline constexpr const char* kReportDsn = "QVNRep";

// Its attributes, in order: DSN, SERVER, PORT, USER, PASSWORD, DATABASE (the
// last three empty: report runs pass them in their own connect string),
// CHARSET, DESCRIPTION.
QList<std::pair<QString, QString>> reportDataSourceAttributes(const QString& host, int port);

// Removes the user data source "QVNRep" and adds it again for host:port with
// the ODBC installer (~/.odbc.ini). When the driver brings no setup library
// for the installer to call, the installer's own profile functions write the
// same entries (empty ones left out). True when the data source was added.
bool registerReportDataSource(const QString& host, int port);

// How the driver name "MySQL ODBC 5.1 Driver" was made known to unixODBC.
enum class DriverRegistration {
    AlreadyKnown,   // the system or the user driver list names it
    Registered,     // added to the user's ~/.odbcinst.ini
    LibraryMissing, // no libmaodbc.so in the searched folders: nothing written
    WriteFailed,    // ~/.odbcinst.ini could not be written
};

// Folders searched for the MariaDB ODBC driver library, most likely first.
QStringList driverLibraryFolders();
// The first libmaodbc.so in the folders, or empty.
QString findDriverLibrary(const QStringList& folders = driverLibraryFolders());
// ~/.odbcinst.ini, the user driver list unixODBC reads beside the system one.
QString userDriverListPath();
// Whether unixODBC knows a library for the driver name.
bool isDriverKnown();

// Registers the driver name for this user when unixODBC knows no library for
// it, pointing at the installed libmaodbc.so. Running it again changes nothing.
DriverRegistration registerDriver(const QStringList& folders = driverLibraryFolders());

// The driver list text with section `driver` naming `library`: an existing
// section gets its Driver line set (or added), otherwise the section is
// appended after a line break when the text does not end with one.
QByteArray withDriverSection(const QByteArray& text, const QByteArray& driver, const QByteArray& library);

} // namespace qv
