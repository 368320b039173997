/*
 * Makes the report data source and its driver name known to the ODBC installer for the current
 * user. registerDriver adds a library to the user's driver list when neither the installer nor
 * that list names one. registerReportDataSource replaces the data source, first through the
 * driver's setup library and, if adding fails, through the profile functions. Both use the same
 * driver name, which is how the data source finds the library.
 */
#include "core/OdbcSetup.h"

#include "core/ConnectionString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sql.h>
#include <odbcinst.h>

namespace qv {

namespace {

// Texts handed to the installer are in the system's code page.
QByteArray local(const QString& s)
{
    return s.toLocal8Bit();
}

// "a\0b\0\0": entries each ending in NUL, the list ending in one more.
QByteArray nulList(const QList<QByteArray>& entries)
{
    QByteArray out;
    for (const QByteArray& e : entries) {
        out += e;
        out += '\0';
    }
    out += '\0';
    return out;
}

// The installer keeps its own mode; put it back whatever happens.
struct UserConfigMode {
    UserConfigMode()
    {
        // Reading the mode has to come before setting it, or the destructor would restore the user
        // mode instead of the earlier one.
        SQLGetConfigMode(&before);
        SQLSetConfigMode(ODBC_USER_DSN);
    }
    ~UserConfigMode() { SQLSetConfigMode(before); }
    UWORD before = ODBC_BOTH_DSN;
};

bool isHeader(const QByteArray& trimmed)
{
    return trimmed.startsWith('[') && trimmed.endsWith(']');
}

QByteArray headerName(const QByteArray& trimmed)
{
    // Blanks inside the brackets are dropped as well, so "[ Name ]" gives "Name".
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

QByteArray keyOf(const QByteArray& line)
{
    const qsizetype eq = line.indexOf('=');
    // A line without '=' yields an empty key, which matches no wanted name.
    return eq < 0 ? QByteArray() : line.left(eq).trimmed();
}

bool sameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The Driver value of section `driver` in an ini text, or empty.
QByteArray driverValue(const QByteArray& text, const QByteArray& driver)
{
    bool inSection = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (isHeader(line)) {
            inSection = sameName(headerName(line), driver);
            continue;
        }
        // The whole key is compared, so "Driver64" does not count. An empty value is returned as
        // empty, which registerDriver treats like a missing section.
        if (inSection && sameName(keyOf(line), "Driver"))
            return line.mid(line.indexOf('=') + 1).trimmed();
    }
    return QByteArray();
}

} // namespace

QList<std::pair<QString, QString>> reportDataSourceAttributes(const QString& host, int port)
{
    return {
        {QStringLiteral("DSN"), QString::fromLatin1(kReportDsn)},
        {QStringLiteral("SERVER"), host},
        {QStringLiteral("PORT"), QString::number(port)},
        {QStringLiteral("USER"), QString()},
        {QStringLiteral("PASSWORD"), QString()},
        {QStringLiteral("DATABASE"), QString()},
        {QStringLiteral("CHARSET"), QStringLiteral("tis620")},
        {QStringLiteral("DESCRIPTION"), QStringLiteral("QVN ODBC Description")},
    };
}

bool registerReportDataSource(const QString& host, int port)
{
    const auto attributes = reportDataSourceAttributes(host, port);
    QList<QByteArray> entries;
    // Empty values stay in this list, giving entries such as "USER="; the profile path further
    // down leaves them out.
    for (const auto& [key, value] : attributes)
        entries << local(key) + '=' + local(value);
    const QByteArray driver = nulList({QByteArray(kOdbcDriverName)});
    // The result of the removal that follows is ignored, because on a first run there is nothing
    // to remove. The add alone decides.
    const QByteArray attributeText = nulList(entries);

    // The installer hands both requests to the driver's setup library.
    SQLConfigDataSource(nullptr, ODBC_REMOVE_DSN, driver.constData(), attributeText.constData());
    if (SQLConfigDataSource(nullptr, ODBC_ADD_DSN, driver.constData(), attributeText.constData()))
        return true;

    // MariaDB's driver has no setup library: write the user data source
    // through the installer's profile functions instead.
    const UserConfigMode mode;
    const QByteArray dsn(kReportDsn);
    SQLRemoveDSNFromIni(dsn.constData());
    // This creates the data source under the driver name; the loop then fills its section key by
    // key.
    if (!SQLWriteDSNToIni(dsn.constData(), kOdbcDriverName))
        return false;
    bool ok = true;
    for (const auto& [key, value] : attributes) {
        // DSN is already the section's name, so it is not written as a key.
        if (key == QLatin1String("DSN") || value.isEmpty())
            continue;
        // The write stands before "&& ok" so that one failed key does not short-circuit the rest;
        // the result still ends up false.
        ok = SQLWritePrivateProfileString(dsn.constData(), local(key).constData(), local(value).constData(),
                                          "ODBC.INI")
            && ok;
    }
    return ok;
}

QStringList driverLibraryFolders()
{
    QStringList folders;
    // Debian's multiarch folders first, e.g. /usr/lib/x86_64-linux-gnu/odbc.
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString& arch : lib.entryList({QStringLiteral("*-linux-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        folders << lib.filePath(arch + QStringLiteral("/odbc")) << lib.filePath(arch);
    folders << QStringLiteral("/usr/lib/odbc") << QStringLiteral("/usr/lib64") << QStringLiteral("/usr/lib")
            << QStringLiteral("/usr/local/lib");
    return folders;
}

QString findDriverLibrary(const QStringList& folders)
{
    for (const QString& folder : folders) {
        // Folder order decides which library wins. isFile() follows symbolic links, so a link to
        // an existing library counts and a dangling one does not.
        const QFileInfo library(QDir(folder).filePath(QStringLiteral("libmaodbc.so")));
        if (library.isFile())
            return library.absoluteFilePath();
    }
    return QString();
}

QString userDriverListPath()
{
    return QDir::homePath() + QStringLiteral("/.odbcinst.ini");
}

bool isDriverKnown()
{
    // Reads the system driver list and the user's ~/.odbcinst.ini.
    char value[1024] = {};
    // The default is an empty string, so a missing section or key comes back with length 0.
    const int n = SQLGetPrivateProfileString(kOdbcDriverName, "Driver", "", value, int(sizeof value), "ODBCINST.INI");
    return n > 0 && value[0] != '\0';
}

DriverRegistration registerDriver(const QStringList& folders)
{
    if (isDriverKnown())
        return DriverRegistration::AlreadyKnown;
    const QString path = userDriverListPath();
    QByteArray text;
    {
        QFile file(path);
        // A missing list simply leaves the text empty. One that exists but cannot be opened stops
        // here, because writing on would replace its other sections with the new one alone.
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                return DriverRegistration::WriteFailed;
            text = file.readAll();
        }
    }
    // The installer may answer from what it read earlier in this run.
    if (!driverValue(text, kOdbcDriverName).isEmpty())
        return DriverRegistration::AlreadyKnown;
    const QString library = findDriverLibrary(folders);
    if (library.isEmpty())
        return DriverRegistration::LibraryMissing;
    // QSaveFile writes to a temporary file and swaps it in on commit(), so a failure leaves the
    // old list as it was. commit() also reports an earlier failed write, which is why write() is
    // not checked.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return DriverRegistration::WriteFailed;
    out.write(withDriverSection(text, kOdbcDriverName, QFile::encodeName(library)));
    return out.commit() ? DriverRegistration::Registered : DriverRegistration::WriteFailed;
}

QByteArray withDriverSection(const QByteArray& text, const QByteArray& driver, const QByteArray& library)
{
    const QByteArray driverLine = "Driver=" + library;
    QList<QByteArray> lines = text.split('\n');
    // split() gives one empty piece after a final line break.
    const bool endsWithBreak = text.endsWith('\n');
    if (endsWithBreak)
        lines.removeLast();

    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (isHeader(line) && sameName(headerName(line), driver)) {
            header = i;
            break;
        }
    }
    if (header < 0) {
        QByteArray out = text;
        if (!out.isEmpty() && !endsWithBreak)
            out += '\n';
        // For example, "[A]" without a final break becomes "[A]", "[B]" and "Driver=y" on three
        // lines, each ended by a break.
        out += '[' + driver + "]\n" + driverLine + '\n';
        return out;
    }
    qsizetype insertAt = header + 1;
    bool replaced = false;
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        // Stopping at the next header keeps another section's Driver line untouched.
        if (isHeader(line))
            break;
        if (sameName(keyOf(line), "Driver")) {
            lines[i] = driverLine;
            replaced = true;
            break;
        }
    }
    // Without a Driver line the new one goes directly below the header, which also works when the
    // header is the last line.
    if (!replaced)
        lines.insert(insertAt, driverLine);
    // The empty last piece was removed earlier, so this gives a single final break whether or not
    // the text had one.
    return lines.join('\n') + '\n';
}

} // namespace qv
