#pragma once

#include "core/AppState.h"
#include "core/Settings.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace qv::test {

// The demo shop the catalogue's windows open on: a database of its own with
// the demo data and the login's schema upgrade, an administrator logged in
// at the demo machine (terminal P01), and a messenger that answers yes.
class DemoShop {
public:
    DemoShop();
    ~DemoShop();
    DemoShop(const DemoShop&) = delete;
    DemoShop& operator=(const DemoShop&) = delete;

    const TestDatabase& database() const { return *db_; }
    // The main window's stand-in, for the windows that re-enable it on close.
    QWidget* mainWindow() { return &main_; }
    // A folder standing for the program folder, empty.
    QString programDir() const { return dir_.path(); }
    // Keeps a widget that an opened window relies on (a card the window reads
    // from) until the shop goes.
    QWidget* keep(std::unique_ptr<QWidget> widget);

    AppState state;
    ProgramSettings settings;
    ScriptedMessenger messenger;

private:
    std::unique_ptr<TestDatabase> db_;
    QTemporaryDir dir_;
    QWidget main_;
    std::vector<std::unique_ptr<QWidget>> kept_;
};

// One window or dialog of the program, as the menu or another window opens
// it. `open` builds it on the shop with its load() run, not yet shown, and
// hands it over (it no longer deletes itself on close); null when the window
// refused to open (the shop's messenger then holds why).
struct CatalogueWindow {
    QString name; // the menu item, or the window's own name for the ones windows open
    std::function<std::unique_ptr<QWidget>(DemoShop&)> open;
    // What a clerk types once the window shows, to bring stored rows into
    // its grid (a document's number); none for most windows.
    std::function<void(QWidget*)> shown = {};
};

// Every window and dialog the menu or the windows open: each working window
// of the program's menu, then the windows and dialogs other windows open.
// A new window joins by being registered with the menu or listed here.
const QList<CatalogueWindow>& windowCatalogue();

// The catalogue as a data-driven test's rows: one row a window, named after
// it, with its index in the column "entry".
void addCatalogueRows();

} // namespace qv::test
