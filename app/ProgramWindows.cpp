/*
 * Fills a WindowRegistry that pairs menu item names with openers. Registering an opener here runs
 * nothing: it is called later with a WindowContext and makes its window from the state, settings
 * and messenger found there. Many openers just forward to a create function, while the point of
 * sale and the product card are also given a callback into another part of the program. The
 * account, admin and upkeep entries are added to the same registry by their own functions.
 */
#include "app/ProgramWindows.h"

#include "accounts/ui/AccountWindows.h"
#include "admin/ui/AdminWindows.h"
#include "admin/ui/UpkeepWindows.h"
#include "admin/ui/UserWindow.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "core/ui/WindowRegistry.h"
#include "masterdata/ui/Cards.h"
#include "masterdata/ui/ProductBrowserDialog.h"
#include "masterdata/ui/ProductCard.h"
#include "masterdata/ui/VendorPriceListWindow.h"
#include "pos/ui/Pos.h"
#include "purchasing/ui/PurchasingWindows.h"
#include "reports/ReportDescription.h"
#include "reports/ui/ReportWindows.h"
#include "reports/ui/ShelfWindows.h"
#include "sales/ui/Sales.h"

namespace qv {

WindowRegistry programWindows()
{
    WindowRegistry r;
    r.addWindow(QStringLiteral("pos_sales_press"), [](const WindowContext& c) -> QWidget* {
        PosHooks hooks = defaultPosHooks(c.state, c.settings, c.messenger);
        // The hook moves into the window and can be called after this opener has returned, when
        // `c` may be gone. It therefore binds the state, settings and messenger themselves, not
        // `c`.
        hooks.changePassword = [&state = c.state, &settings = c.settings, &messenger = c.messenger](QWidget* parent) {
            changePassword(parent, state, settings, messenger);
        };
        return createPosWindow(c.state, c.settings, c.messenger, std::move(hooks));
    });
    r.addWindow(QStringLiteral("sales_press"), [](const WindowContext& c) {
        return createSalesWindow(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("receive_press"), [](const WindowContext& c) {
        return createReturnWindow(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("quotation_section"), [](const WindowContext& c) {
        return createQuotationWindow(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("customer_request"), [](const WindowContext& c) {
        return createCustomerEnquiryWindow(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("group_of_product"), [](const WindowContext& c) {
        return createGroupCard(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("product_detail"), [](const WindowContext& c) {
        QWidget* w = createProductCard(c.state, c.messenger);
        // qobject_cast gives null both for a null `w` and for a widget of another class, so the
        // stock card opener is set only on a real ProductCard, and `w` is handed back either way.
        if (auto* card = qobject_cast<ProductCard*>(w))
            card->setStockCardOpener(stockCardOpener(c.state, c.messenger));
        return w;
    });
    r.addWindow(QStringLiteral("vender_detail"), [](const WindowContext& c) {
        return createVendorCard(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("customer_detail"), [](const WindowContext& c) {
        return createCustomerCard(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("vender_cost_util"), [](const WindowContext& c) -> QWidget* {
        return loadedWindow<VendorPriceListWindow>(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("purchase_press"), [](const WindowContext& c) {
        return createPurchaseWindow(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("return_press"), [](const WindowContext& c) {
        return createVendorReturnWindow(c.state, c.messenger);
    });
    // The product browser has a slot of its own instead of a menu item name, and opens over the
    // main window.
    r.setProductBrowser([](const WindowContext& c) {
        browseProducts(c.mainWindow, c.state, c.messenger);
    });
    // Every report dialog under its item of the report menu.
    for (const ReportDescription& d : reportDescriptions())
        r.addWindow(d.menuItem, [&d](const WindowContext& c) {
            // `d` is held by reference, so the list of descriptions must outlive the registry and
            // its copies.
            return createReportDialog(c.state, c.messenger, d);
        });
    addAccountWindows(r);
    addAdminWindows(r);
    addUpkeepWindows(r);
    r.addWindow(QStringLiteral("BarcodeRepPrint"), [](const WindowContext& c) {
        return createBarCodeWindow(c.state, c.messenger);
    });
    // Its menu is never shown; the window is there all the same.
    r.addWindow(QStringLiteral("PriceList_Request_Item"), [](const WindowContext& c) {
        return createPriceListWindow(c.state, c.messenger);
    });
    return r;
}

} // namespace qv
