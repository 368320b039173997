#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Settings.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QWidget;

namespace qv {

// What a window opened from the main window is handed.
struct WindowContext {
    AppState& state;
    const ProgramSettings& settings;
    Messenger& messenger;
    QWidget* mainWindow;
};

// The windows the main window's menu can open, by menu item object name
// ("product_detail", "pos_sales_press"...). The folders that build those
// windows register them here; an item with nothing registered stays
// disabled. core knows none of them.
class WindowRegistry {
public:
    // A working window: a new top-level widget without a parent (the main
    // window disables itself while it is open, and a disabled parent would
    // disable it too). The main window deletes it on close.
    using WindowFactory = std::function<QWidget*(const WindowContext&)>;
    // A modal dialog: shown and run to its end by the function, with
    // context.mainWindow as its parent. The main window stays enabled.
    using DialogOpener = std::function<void(const WindowContext&)>;

    // False when the name is no menu item of that kind.
    bool addWindow(const QString& itemName, WindowFactory factory);
    bool addDialog(const QString& itemName, DialogOpener opener);

    // The status bar's panel 4 (password change) and panel 7 (product browser).
    void setPasswordChange(DialogOpener opener) { passwordChange_ = std::move(opener); }
    void setProductBrowser(DialogOpener opener) { productBrowser_ = std::move(opener); }

    // The menu items with a working window, in name order.
    QStringList windowItems() const;
    bool has(const QString& itemName) const { return windows_.contains(itemName) || dialogs_.contains(itemName); }
    WindowFactory window(const QString& itemName) const { return windows_.value(itemName); }
    DialogOpener dialog(const QString& itemName) const { return dialogs_.value(itemName); }
    const DialogOpener& passwordChange() const { return passwordChange_; }
    const DialogOpener& productBrowser() const { return productBrowser_; }

private:
    QHash<QString, WindowFactory> windows_;
    QHash<QString, DialogOpener> dialogs_;
    DialogOpener passwordChange_;
    DialogOpener productBrowser_;
};

// A window built from `args` whose load() ran, or nothing when load() failed
// (the window has said why); for a WindowFactory.
template <typename W, typename... Args>
QWidget* loadedWindow(Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)...);
    if (!w->load()) {
        delete w;
        return nullptr;
    }
    return w;
}

} // namespace qv
