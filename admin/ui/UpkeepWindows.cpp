/*
 * Puts the database upkeep behind one gate. Each opener registered here runs
 * confirmAdministrator() before it builds its window, so a refused user never reaches the upkeep
 * itself: the window openers then return nullptr, and the repair opener does nothing.
 */
#include "admin/ui/UpkeepWindows.h"

#include "admin/ui/BackupWindow.h"
#include "admin/ui/OldDataPurgeWindow.h"
#include "admin/ui/TableRepairDialog.h"
#include "core/LoginStore.h"
#include "core/db/Db.h"
#include "core/ui/AdminCheckDialog.h"
#include "core/ui/WindowRegistry.h"

namespace qv {

bool confirmAdministrator(const WindowContext& context)
{
    if (context.state.isAdmin)
        return true;
    // The connection serves this one check and closes on return. A database failure counts as a
    // refusal.
    try {
        auto db = Db::open(context.state.connectionString);
        LoginStore store(*db);
        return AdminCheckDialog::confirm(store, context.messenger, context.state.appTitle, context.mainWindow);
    } catch (const DbError& e) {
        context.messenger.critical(context.state.appTitle, e.userMessage());
        return false;
    }
}

// Makes no check of its own, so the caller confirms the administrator first.
void openTableRepair(AppState& state, Messenger& messenger, QWidget* parent)
{
    TableRepairDialog dialog(state, messenger, parent);
    dialog.exec();
}

void addUpkeepWindows(WindowRegistry& registry)
{
    registry.addDialog(QStringLiteral("RepairDatabaseItem"), [](const WindowContext& c) {
        if (confirmAdministrator(c))
            openTableRepair(c.state, c.messenger, c.mainWindow);
    });
    registry.addWindow(QStringLiteral("del_process"), [](const WindowContext& c) -> QWidget* {
        if (!confirmAdministrator(c))
            return nullptr;
        return loadedWindow<OldDataPurgeWindow>(c.state, c.messenger);
    });
    registry.addWindow(QStringLiteral("backup_system"), [](const WindowContext& c) -> QWidget* {
        if (!confirmAdministrator(c))
            return nullptr;
        return new BackupWindow(c.state, c.settings, c.messenger);
    });
}

} // namespace qv
