#include "accounts/ui/AccountWindows.h"
#include "admin/ui/AdminWindows.h"
#include "admin/ui/SelectMacDialog.h"
#include "admin/ui/UserWindow.h"
#include "admin/ui/UpkeepWindows.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "core/ui/BoxMessenger.h"
#include "core/ui/LoginWindow.h"
#include "core/ui/MainWindow.h"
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
#include "core/ui/ProgramStart.h"

#include <QApplication>

namespace {

// The working windows the main window's menu opens.
qv::WindowRegistry programWindows()
{
    qv::WindowRegistry r;
    r.addWindow(QStringLiteral("pos_sales_press"), [](const qv::WindowContext& c) -> QWidget* {
        qv::PosHooks hooks = qv::defaultPosHooks(c.state, c.settings, c.messenger);
        hooks.changePassword = [&state = c.state, &settings = c.settings, &messenger = c.messenger](QWidget* parent) {
            qv::changePassword(parent, state, settings, messenger);
        };
        return qv::createPosWindow(c.state, c.settings, c.messenger, std::move(hooks));
    });
    r.addWindow(QStringLiteral("sales_press"), [](const qv::WindowContext& c) {
        return qv::createSalesWindow(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("receive_press"), [](const qv::WindowContext& c) {
        return qv::createReturnWindow(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("quotation_section"), [](const qv::WindowContext& c) {
        return qv::createQuotationWindow(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("customer_request"), [](const qv::WindowContext& c) {
        return qv::createCustomerEnquiryWindow(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("group_of_product"), [](const qv::WindowContext& c) {
        return qv::createGroupCard(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("product_detail"), [](const qv::WindowContext& c) {
        QWidget* w = qv::createProductCard(c.state, c.messenger);
        if (auto* card = qobject_cast<qv::ProductCard*>(w))
            card->setStockCardOpener(qv::stockCardOpener(c.state, c.messenger));
        return w;
    });
    r.addWindow(QStringLiteral("vender_detail"), [](const qv::WindowContext& c) {
        return qv::createVendorCard(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("customer_detail"), [](const qv::WindowContext& c) {
        return qv::createCustomerCard(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("vender_cost_util"), [](const qv::WindowContext& c) -> QWidget* {
        return qv::loadedWindow<qv::VendorPriceListWindow>(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("purchase_press"), [](const qv::WindowContext& c) {
        return qv::createPurchaseWindow(c.state, c.messenger);
    });
    r.addWindow(QStringLiteral("return_press"), [](const qv::WindowContext& c) {
        return qv::createVendorReturnWindow(c.state, c.messenger);
    });
    r.setProductBrowser([](const qv::WindowContext& c) {
        qv::browseProducts(c.mainWindow, c.state, c.messenger);
    });
    // Every report dialog under its item of the report menu.
    for (const qv::ReportDescription& d : qv::reportDescriptions())
        r.addWindow(d.menuItem, [&d](const qv::WindowContext& c) {
            return qv::createReportDialog(c.state, c.messenger, d);
        });
    qv::addAccountWindows(r);
    qv::addAdminWindows(r);
    qv::addUpkeepWindows(r);
    r.addWindow(QStringLiteral("BarcodeRepPrint"), [](const qv::WindowContext& c) {
        return qv::createBarCodeWindow(c.state, c.messenger);
    });
    // Its menu is never shown; the window is there all the same.
    r.addWindow(QStringLiteral("PriceList_Request_Item"), [](const qv::WindowContext& c) {
        return qv::createPriceListWindow(c.state, c.messenger);
    });
    return r;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    qv::AppState state;
    qv::BoxMessenger messenger;

    qv::StartOptions options;
    options.programDir = QCoreApplication::applicationDirPath();
    options.settings = qv::readSettings();

    // The login window takes over once the server has answered.
    const qv::ShowLogin showLogin = [&](qv::AppState& s) {
        auto* login = new qv::LoginWindow(s, options.settings, messenger);
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->setRepairOpener([&s, &messenger, login] { qv::openTableRepair(s, messenger, login); });
        QObject::connect(login, &qv::LoginWindow::loggedIn, [&] {
            // An administrator on a computer bound to no terminal row binds
            // it first; cancelling the binding ends the program.
            if (!qv::bindTerminalAfterLogin(s, messenger)) {
                QCoreApplication::exit(0);
                return;
            }
            if (!qv::MainWindow::open(s, options.settings, messenger, programWindows()))
                QCoreApplication::exit(1);
        });
        if (!login->load()) {
            delete login;
            return false;
        }
        login->show();
        return true;
    };

    if (const std::optional<int> exitCode = qv::startProgram(state, messenger, options, showLogin))
        return *exitCode;
    return app.exec();
}
