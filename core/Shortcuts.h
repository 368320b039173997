#pragma once

#include "core/AppState.h"

#include <QLibrary>
#include <QString>

namespace qv {

// The shortcut library brevlink, loaded by name at the first call: from the
// program folder first, then from the system's library path. When the
// library or its export cannot be found, every call fails and nothing else
// changes.
class LinkLibrary {
public:
    explicit LinkLibrary(const QString& programDir);
    // CreateLink's result (1 written, 0 not); -1 when the library or its
    // export is missing.
    int createLink(const QString& target, const QString& link, const QString& description);
    bool available();

private:
    using CreateLinkFn = int (*)(const char*, const char*, const char*);
    void resolve();

    QString programDir_;
    bool tried_ = false;
    CreateLinkFn createLink_ = nullptr;
    QLibrary library_;
};

// Where the program's two shortcuts go.
struct ShortcutFolders {
    QString desktop;      // empty: no desktop shortcut
    QString applications; // empty: no menu entry
};

// The user's desktop folder: $XDG_DESKTOP_DIR, else XDG_DESKTOP_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Desktop. Empty when that folder
// does not exist (it is not created).
QString desktopFolder();
// The applications menu: the system folder when it is writable, else
// $XDG_DATA_HOME/applications (~/.local/share/applications), created when
// missing. Empty when neither can be had.
QString applicationsFolder(const QString& systemFolder = QStringLiteral("/usr/share/applications"));
ShortcutFolders shortcutFolders();

// Places the desktop shortcut and the menu entry, each named after
// state.appTitle, for `programFile`, with the description appTitle +
// "Version " + version. The texts of the last shortcut stay in
// ScratchValue1 to 3 (target, link file, description). Results are ignored:
// a folder or library that cannot be had leaves that shortcut out.
void placeProgramShortcuts(AppState& state, LinkLibrary& library, const ShortcutFolders& folders,
                           const QString& programFile, const QString& version);

} // namespace qv
