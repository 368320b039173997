#pragma once

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/MenuRights.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/Shortcuts.h"
#include "core/ui/WindowRegistry.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace qv {

class WallSurface;

// How the main window meets its surroundings; tests set them.
struct MainWindowOptions {
    QString programDir;                      // empty: the executable's folder
    bool placeShortcuts = true;              // the desktop and menu shortcuts at load
    std::optional<ShortcutFolders> folders;  // empty: the XDG folders
    const Clock* clock = nullptr;            // empty: the system clock
    // Asks for a new wallpaper; empty text when cancelled. Empty: a file dialog.
    std::function<QString(QWidget* parent)> chooseWallpaper;
    // The exit item. Empty: QCoreApplication::quit().
    std::function<void()> endProgram;
};

// The program's main window: the menu from which every working window opens,
// the status bar of terminal, computer, user, date and time, and the shop's
// name over the wallpaper "Wall.jpg" of the program folder.
//
// After a successful login:
//     auto* main = qv::MainWindow::open(state, settings, messenger, registry);
//     if (!main) { /* the error was shown: end the program */ }
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using Options = MainWindowOptions;

    MainWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger,
               WindowRegistry registry = {}, Options options = {});
    ~MainWindow() override;

    // The load: caption, shortcuts, status bar, wallpaper, the shop settings
    // row, this terminal's code and the user's rights. False when the
    // database failed; the error has then been shown and the program ends.
    bool load();

    // Creates, loads and shows the window maximised (deleted on close);
    // nullptr when the load failed.
    static MainWindow* open(AppState& state, const ProgramSettings& settings, Messenger& messenger,
                            WindowRegistry registry = {}, Options options = {});

    // Shows a working window: the main window disables itself until that
    // window is closed (it is made top-level and deleted on close).
    void openWorkingWindow(QWidget* window);
    // The working window open now (the newest when several are).
    QWidget* workingWindow() const;

    // Runs what a menu item stands for, as its click does.
    void openItem(const QString& itemName);

    QAction* itemAction(const QString& itemName) const { return actions_.value(itemName); }
    QMenu* sectionMenu(const QString& sectionName) const { return menus_.value(sectionName); }
    const MenuState& menuState() const { return menuState_; }
    // Status bar panels, numbered 1 to 7.
    QLabel* panel(int number) const;
    QLabel* nameLabel(int index) const { return names_[index & 1]; }
    QLabel* addressLabel(int index) const { return addresses_[index & 1]; }
    QWidget* surface() const;
    QImage wallpaper() const;
    // The wallpaper file in the program folder, whatever the case of its name.
    QString wallpaperPath() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void applyMenuState();
    void showShop();
    void layoutShopLabels();
    void loadWallpaper();
    void changeWallpaper();
    void refreshClock();
    void panelClicked(int number);
    WindowContext context();

    AppState& state_;
    const ProgramSettings& settings_;
    Messenger& messenger_;
    WindowRegistry registry_;
    Options options_;
    const Clock& clock_;
    LinkLibrary links_;
    MenuState menuState_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QList<QLabel*> panels_;
    QLabel* names_[2] = {nullptr, nullptr};
    QLabel* addresses_[2] = {nullptr, nullptr};
    WallSurface* surface_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    QList<QPointer<QWidget>> working_;

    friend class WallSurface;
};

} // namespace qv
