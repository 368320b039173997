#pragma once

#include "core/ui/WindowRegistry.h"

namespace qv {

// The receipt voucher, the payment voucher and the billing note under their
// menu items, as the program registers them.
void addAccountWindows(WindowRegistry& registry);

} // namespace qv
