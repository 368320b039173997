#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/ui/WindowRegistry.h"

class QWidget;

namespace qv {

// The database upkeep of the main window's menu: the table repair
// ("RepairDatabaseItem", modal), the purge of old documents ("del_process")
// and the backup ("backup_system"). Each acts for every terminal, so a user
// who is not an administrator first passes the administrator check.
void addUpkeepWindows(WindowRegistry& registry);

// The table repair, modal over `parent` (the login window's picture, once
// its own administrator check has passed).
void openTableRepair(AppState& state, Messenger& messenger, QWidget* parent);

// True for an administrator, or once an administrator's code and password
// were given; false (after any message) otherwise.
bool confirmAdministrator(const WindowContext& context);

} // namespace qv
