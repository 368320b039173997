/*
 * Builds the sales windows for the program's main menu and the set of hooks through which they
 * reach pick-lists, the customer card, reports and the cash drawer. Each menu function makes the
 * default hooks, opens a database connection of its own and hands both to a new window. A DbError
 * from the connection or from the window's constructor is shown through the messenger, and the
 * caller gets nullptr.
 */
#include "sales/ui/Sales.h"

#include "sales/ui/CustomerEnquiryWindow.h"
#include "sales/ui/QuotationWindow.h"
#include "sales/ui/ReturnWindow.h"

#include "core/AppState.h"
#include "core/CashDrawer.h"
#include "core/Messenger.h"
#include "core/db/Db.h"
#include "core/ui/Twips.h"
#include "core/ui/report/ReportEngine.h"
#include "masterdata/PickList.h"
#include "masterdata/ui/Cards.h"
#include "masterdata/ui/PickListDialog.h"
#include "masterdata/ui/ProductFinderDialog.h"

#include <QCoreApplication>
#include <memory>

namespace qv {

// The hooks hold `state` and `messenger` by reference, so both must outlive the window that keeps
// the hooks. An empty `programFolder` means the folder of the running program.
SalesHooks defaultSalesHooks(AppState& state, Messenger& messenger, const QString& programFolder)
{
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    SalesHooks hooks;
    // A pick-list closed without a choice comes back as an empty string, which the sales window
    // takes as "change nothing".
    hooks.pickCustomer = [&state, &messenger](QWidget* parent) {
        return pickFromList(parent, state, messenger, PickRequest{PickKind::Customers, {}}).value_or(QString());
    };
    hooks.findProduct = [&state, &messenger](QWidget* parent) {
        return findProduct(parent, state, messenger).value_or(QString());
    };
    hooks.browseBills = [&state, &messenger](QWidget* parent) {
        // The bills' list opens at the sales window's own size.
        const QSize size = parent ? parent->frameGeometry().size()
                                  : QSize(twips(PickListDialog::kSalesWidth), twips(PickListDialog::kSalesHeight));
        return pickFromList(parent, state, messenger, PickRequest{PickKind::SalesBills, {}}, size)
            .value_or(QString());
    };
    hooks.openCustomerCard = [&state, &messenger](QWidget* parent) {
        openCustomerCardFrom(parent, state, messenger);
    };
    // The engine is built anew for each report, so it takes the date pattern in force when the
    // report runs.
    hooks.runReport = [&state, &messenger](const report::ReportRequest& r) {
        report::ReportEngine::Options o;
        o.datePattern = state.dateText.pattern();
        o.messenger = &messenger;
        report::ReportEngine(o).run(r);
    };
    // The three drawer hooks share one CashDrawer, which lives as long as a copy of them does.
    auto drawer = std::make_shared<CashDrawer>(state.cashDrawerSetting, folder, readDrawerSettings());
    hooks.openDrawerDevice = [drawer] { drawer->openDevice(); };
    hooks.kickDrawer = [drawer] { drawer->kickFromSales(); };
    hooks.closeDrawerDevice = [drawer] { drawer->closeDevice(); };
    return hooks;
}

SalesWindow* createSalesWindow(AppState& state, Messenger& messenger, SalesHooks hooks, SalesWindowSetup setup)
{
    std::unique_ptr<Db> db;
    try {
        // The constructor reads the database too, so it stands inside the try with the opening.
        db = Db::open(state.connectionString);
        return new SalesWindow(state, messenger, std::move(db), std::move(hooks), std::move(setup));
    } catch (const DbError& e) {
        messenger.critical(state.appTitle, e.userMessage());
        return nullptr;
    }
}

namespace {

template <typename Window>
QWidget* createWindow(AppState& state, Messenger& messenger, SalesHooks hooks)
{
    try {
        auto db = Db::open(state.connectionString);
        return new Window(state, messenger, std::move(db), std::move(hooks));
    } catch (const DbError& e) {
        messenger.critical(state.appTitle, e.userMessage());
        return nullptr;
    }
}

} // namespace

QWidget* createReturnWindow(AppState& state, Messenger& messenger)
{
    SalesHooks hooks = defaultSalesHooks(state, messenger);
    hooks.browseBills = [&state, &messenger](QWidget* parent) {
        return pickFromList(parent, state, messenger, PickRequest{PickKind::CustomerReturns, {}}).value_or(QString());
    };
    // Emptying the hooks also lets go of the CashDrawer made with the defaults.
    hooks.openDrawerDevice = {};
    hooks.kickDrawer = {};
    hooks.closeDrawerDevice = {};
    return createWindow<ReturnWindow>(state, messenger, std::move(hooks));
}

QWidget* createQuotationWindow(AppState& state, Messenger& messenger)
{
    return createWindow<QuotationWindow>(state, messenger, defaultSalesHooks(state, messenger));
}

QWidget* createCustomerEnquiryWindow(AppState& state, Messenger& messenger)
{
    return createWindow<CustomerEnquiryWindow>(state, messenger, defaultSalesHooks(state, messenger));
}

QWidget* createSalesWindow(AppState& state, Messenger& messenger)
{
    return createSalesWindow(state, messenger, defaultSalesHooks(state, messenger));
}

} // namespace qv
