#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/ui/MainWindow.h"
#include "core/ui/WindowRegistry.h"

#include <QTemporaryDir>
#include <memory>

namespace qv::test {

// The main window of an administrator at the demo machine (terminal P01)
// with one menu item (or a registry's items) registered, opened from its menu. For window tests
// (they link the window libraries).
struct MenuWindow {
    MenuWindow(const AppState& base, Messenger& messenger, const QString& item, WindowRegistry::WindowFactory factory)
        : MenuWindow(base, messenger, oneItem(item, std::move(factory)))
    {
    }
    // With the items of a whole registry.
    MenuWindow(const AppState& base, Messenger& messenger, WindowRegistry registry) : state(base)
    {
        state.machineId = QStringLiteral("DEMO-MACHINE-01");
        MainWindowOptions options;
        options.programDir = dir.path();
        options.placeShortcuts = false;
        options.endProgram = [] {};
        main = std::make_unique<MainWindow>(state, settings, messenger, std::move(registry), options);
    }

    static WindowRegistry oneItem(const QString& item, WindowRegistry::WindowFactory factory)
    {
        WindowRegistry registry;
        registry.addWindow(item, std::move(factory));
        return registry;
    }

    QTemporaryDir dir;
    ProgramSettings settings;
    AppState state;
    std::unique_ptr<MainWindow> main;
};

} // namespace qv::test
