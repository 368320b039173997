/*
 * Fills the menu registry with callbacks that build the administration windows on demand, so
 * nothing is created or read from the database at registration time. Callbacks take the state,
 * messenger and main window from the context of the call.
 */
#include "admin/ui/AdminWindows.h"

#include "admin/ui/DataUtilWindow.h"
#include "admin/ui/DigitSettingWindow.h"
#include "admin/ui/SelectPrinterDialog.h"
#include "admin/ui/UserWindow.h"
#include "core/AppState.h"

namespace qv {

void addAdminWindows(WindowRegistry& r)
{
    r.addWindow(QStringLiteral("digit_qty_setting"), [](const WindowContext& c) {
        return createDigitSettingWindow(c.state, c.messenger, c.mainWindow);
    });
    r.addWindow(QStringLiteral("UserProfile_Item"), [](const WindowContext& c) {
        return createUserWindow(c.state, c.settings, c.messenger, c.mainWindow);
    });
    r.setPasswordChange([](const WindowContext& c) { changePassword(c.mainWindow, c.state, c.settings, c.messenger); });
    r.addDialog(QStringLiteral("printer_setup"),
                [](const WindowContext& c) { selectPrinter(c.mainWindow, c.messenger, c.state.appTitle); });
    const struct {
        const char* item;
        const char* order;
    } grids[] = {{"byname_util", "ByName"}, {"bycode_util", "ByCode"}};
    for (const auto& g : grids) {
        const QString order = QString::fromLatin1(g.order);
        // The order is captured by value, because the lambda outlives the loop and its table.
        r.addWindow(QString::fromLatin1(g.item), [order](const WindowContext& c) {
            // This must be set before the window is created: its load() reads the slot to order
            // the grid.
            c.state.scratchValue[1] = order;
            return createDataUtilWindow(c.state, c.messenger, c.mainWindow);
        });
    }
}

} // namespace qv
