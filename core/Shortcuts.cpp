#include "core/Shortcuts.h"

#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace qv {

LinkLibrary::LinkLibrary(const QString& programDir) : programDir_(programDir) {}

void LinkLibrary::resolve()
{
    if (tried_)
        return;
    tried_ = true;
    const QStringList names = {QDir(programDir_).filePath(QStringLiteral("brevlink")), QStringLiteral("brevlink")};
    for (const QString& name : names) {
        library_.setFileName(name);
        if (!library_.load())
            continue;
        createLink_ = reinterpret_cast<CreateLinkFn>(library_.resolve("CreateLink"));
        if (createLink_ != nullptr)
            return;
        library_.unload();
    }
}

bool LinkLibrary::available()
{
    resolve();
    return createLink_ != nullptr;
}

int LinkLibrary::createLink(const QString& target, const QString& link, const QString& description)
{
    resolve();
    if (createLink_ == nullptr)
        return -1;
    const QByteArray t = QFile::encodeName(target);
    const QByteArray l = QFile::encodeName(link);
    const QByteArray d = description.toUtf8();
    return createLink_(t.constData(), l.constData(), d.constData());
}

namespace {

QString homePath()
{
    return QDir::homePath();
}

// XDG_DESKTOP_DIR="$HOME/Desktop" as xdg-user-dirs writes it.
QString desktopFromUserDirs()
{
    QFile file(configHome() + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.startsWith(QLatin1String("XDG_DESKTOP_DIR=")))
            continue;
        QString value = line.mid(int(qstrlen("XDG_DESKTOP_DIR="))).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        if (value == QLatin1String("$HOME"))
            return homePath();
        if (value.startsWith(QLatin1String("$HOME/")))
            return homePath() + value.mid(5);
        if (value.startsWith(QLatin1Char('/')))
            return value;
        return QString();
    }
    return QString();
}

} // namespace

QString desktopFolder()
{
    QString folder = qEnvironmentVariable("XDG_DESKTOP_DIR");
    if (folder.isEmpty())
        folder = desktopFromUserDirs();
    if (folder.isEmpty())
        folder = homePath() + QStringLiteral("/Desktop");
    return QFileInfo(folder).isDir() ? QDir::cleanPath(folder) : QString();
}

QString applicationsFolder(const QString& systemFolder)
{
    if (!systemFolder.isEmpty()) {
        const QFileInfo system(systemFolder);
        if (system.isDir() && system.isWritable())
            return QDir::cleanPath(systemFolder);
    }
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = homePath() + QStringLiteral("/.local/share");
    const QString folder = QDir::cleanPath(data + QStringLiteral("/applications"));
    if (!QDir().mkpath(folder))
        return QString();
    return folder;
}

ShortcutFolders shortcutFolders()
{
    return ShortcutFolders{desktopFolder(), applicationsFolder()};
}

void placeProgramShortcuts(AppState& state, LinkLibrary& library, const ShortcutFolders& folders,
                           const QString& programFile, const QString& version)
{
    if (state.appTitle.isEmpty())
        return;
    const QString description = state.appTitle + QStringLiteral("Version ") + version;
    for (const QString& folder : {folders.desktop, folders.applications}) {
        if (folder.isEmpty())
            continue;
        const QString link = QDir(folder).filePath(state.appTitle + QStringLiteral(".desktop"));
        state.scratchValue[1] = programFile;
        state.scratchValue[2] = link;
        state.scratchValue[3] = description;
        library.createLink(programFile, link, description);
    }
}

} // namespace qv
