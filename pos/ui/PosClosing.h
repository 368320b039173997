#pragma once

#include "pos/PosPrints.h"
#include "pos/ui/PosHooks.h"

#include <QString>
#include <functional>

namespace qv {

class Clock;
struct AppState;

// How the cashier screen's closing is set up beyond the window it works on.
struct ClosingSetup {
    QString programFolder;           // templates and "printform.ini"; empty: the program's folder
    const Clock* clock = nullptr;    // the bill's date and the stock card's time; null: the system clock
    std::function<void()> kickDrawer; // the cashier screen's drawer kick; empty: none
    ReportRunner runReport;          // empty: the report engine
};

// Enter on the empty code box: checks the bill, takes the cash (or the
// confirmation of a credit bill), posts the bill in one transaction, and
// after the commit kicks the drawer of a cash bill, prints the slip or the
// delivery note and shows the result window. A refused bill shows its
// notice and stays as it was; a posting that fails is reported, stores
// nothing, and leaves the bill on the screen to be closed again; a print
// that fails is reported and the closing goes on. The wait cursor shows
// while the server is waited for. When the answer to the COMMIT is lost the
// posting learns on a fresh connection whether the bill is stored; when even
// that fails the screen says the outcome is unknown, and the next closing
// learns it first: stored, the closing goes on as posted (drawer, slip,
// result window); not stored, the bill on the screen is closed anew. A bill
// is never posted twice.
BillCloser makeBillCloser(ClosingSetup setup = {});

// The bill number, the drawer and the closing of the program's cashier
// screen: the proposal from the terminal's counter, the drawer of the
// machine's cash-drawer setting (its device opened with the screen and
// closed with it) and the closing above.
void addClosingHooks(PosHooks& hooks, const AppState& state, ClosingSetup setup = {});

} // namespace qv
