#pragma once

#include "core/ui/WindowRegistry.h"

namespace qv {

// Registers the administration windows with the main window's menu: the
// shop settings and the user editor (Admin menu), the printer choice and the
// two product-grid items (utility menu, the grid items putting "ByName" or
// "ByCode" into ScratchValue1 first), and the password change of the status
// bar's user panel.
void addAdminWindows(WindowRegistry& registry);

} // namespace qv
