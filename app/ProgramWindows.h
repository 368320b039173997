#pragma once

#include "core/ui/WindowRegistry.h"

namespace qv {

// The working windows and dialogs the main window's menu opens, every
// folder's registered.
WindowRegistry programWindows();

} // namespace qv
