#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"

class QWidget;

namespace qv {

struct ReportDescription;

// A report dialog as the main window's report menu opens it: a new
// top-level window, not yet shown, that the main window shows and deletes
// when it closes; Page Down in its code box opens the pick-list. When the
// database cannot be reached the message is shown through `messenger` and
// the result is nullptr.
QWidget* createReportDialog(AppState& state, Messenger& messenger, const ReportDescription& description);

} // namespace qv
