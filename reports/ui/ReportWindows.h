#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"

class QWidget;

namespace qv {

// The customer list ("CustomerListRep_Item") and the vendor list
// ("SupplyListRep_Item") as the main window's report menu opens them: each a
// new top-level window, not yet shown, that the main window shows and
// deletes when it closes. When the database cannot be reached the message is
// shown through `messenger` and the result is nullptr.
QWidget* createCustomerListReport(AppState& state, Messenger& messenger);
QWidget* createSupplyListReport(AppState& state, Messenger& messenger);

} // namespace qv
