/*
 * Lists the program's windows and dialogs as named entries, each with a function that builds the
 * window on a DemoShop, so that one test can go through them all. DemoShop supplies what the
 * windows share: a database with demo rows, the logged-in state, the settings and a messenger.
 * Building the list creates no window; that happens when an entry's function is called, which
 * gives the caller the ownership, or null when the window's load() refused. Some entries first
 * write their input into the shop's state or database, so what they leave there is seen by later
 * windows of the same shop.
 */
#include "support/windows/WindowCatalogue.h"

#include "accounts/ui/OpenBillsDialog.h"
#include "admin/ui/DuplicateSummaryDialog.h"
#include "admin/ui/SelectMacDialog.h"
#include "admin/ui/SelectPrinterDialog.h"
#include "admin/ui/TableRepairDialog.h"
#include "admin/ui/UserWindow.h"
#include "app/ProgramWindows.h"
#include "core/LoginStore.h"
#include "core/db/Db.h"
#include "core/report/Layout.h"
#include "core/report/ReportData.h"
#include "core/report/Template.h"
#include "core/ui/AboutBox.h"
#include "core/ui/AdminCheckDialog.h"
#include "core/ui/InputBoxDialog.h"
#include "core/ui/LoginWindow.h"
#include "core/ui/MainWindow.h"
#include "core/ui/MonthCalendar.h"
#include "core/ui/ServerProbeWindow.h"
#include "core/ui/report/ReportPreview.h"
#include "masterdata/LookupKinds.h"
#include "masterdata/ui/Cards.h"
#include "masterdata/ui/CostHistoryWindow.h"
#include "masterdata/ui/PickListDialog.h"
#include "masterdata/ui/ProductBrowserDialog.h"
#include "masterdata/ui/ProductCard.h"
#include "masterdata/ui/ProductFinderDialog.h"
#include "pos/ui/ClosingDialogs.h"
#include "reports/ui/StockCardWindow.h"
#include "support/LoggedInState.h"
#include "support/UpgradedSchema.h"

#include <QLineEdit>
#include <QScreen>
#include <QTest>

namespace qv::test {

DemoShop::DemoShop() : db_(std::make_unique<TestDatabase>())
{
    db_->loadDemo();
    // Runs after the demo rows are loaded, because the upgrade writes an opening row for each
    // product it finds. The connection is a temporary and closes at the end of this statement.
    upgradeSchema(*db_->open());
    state = loggedInState(*db_);
    state.appTitle = QStringLiteral("QuorvaneDemo");
    state.machineId = QStringLiteral("DEMO-MACHINE-01");
    state.currentUserCode = QStringLiteral("admin");
    state.currentUserName = QString::fromUtf8("ผู้ดูแลระบบ");
    state.isAdmin = true;
    settings.adminUserCode = QStringLiteral("QEMBR");
}

DemoShop::~DemoShop()
{
    // Windows first: some hold the database's connection.
    kept_.clear();
}

// Takes over a widget that another window needs beside it, and returns a plain pointer that stays
// valid until the shop goes. A null widget comes back as null.
QWidget* DemoShop::keep(std::unique_ptr<QWidget> widget)
{
    kept_.push_back(std::move(widget));
    return kept_.back().get();
}

namespace {

// A built window handed over: it no longer deletes itself on close, so the
// caller's pointer stays its only owner.
std::unique_ptr<QWidget> handed(QWidget* w)
{
    // With the attribute left on, closing the window would delete it and the unique_ptr would
    // delete it a second time. A null window passes through, so callers can hand over a factory's
    // result unchecked.
    if (w != nullptr)
        w->setAttribute(Qt::WA_DeleteOnClose, false);
    return std::unique_ptr<QWidget>(w);
}

// A window whose load() ran; null when it refused.
template <typename W>
std::unique_ptr<QWidget> loaded(std::unique_ptr<W> w)
{
    // On refusal the window is destroyed here by its own unique_ptr, and the caller sees only the
    // null.
    if (!w->load())
        return nullptr;
    return handed(w.release());
}

const WindowRegistry& menuWindows()
{
    // Kept for the whole process, because the menu entries look their factory up here by item name
    // each time they are called.
    static const WindowRegistry registry = programWindows();
    return registry;
}

// The lambdas run long after this function has returned, so they capture copies of loop values and
// never references. An entry's optional third part is a step to run on the built window, to bring
// it into the state wanted.
QList<CatalogueWindow> buildCatalogue()
{
    QList<CatalogueWindow> c;
    // Every working window of the menu, as its item opens it.
    for (const QString& item : menuWindows().windowItems())
        c << CatalogueWindow{item, [item](DemoShop& shop) {
                                 // Made afresh at each call, so the window gets the state,
                                 // settings and messenger of the shop passed in, not those of an
                                 // earlier one.
                                 const WindowContext context{shop.state, shop.settings, shop.messenger,
                                                             shop.mainWindow()};
                                 return handed(menuWindows().window(item)(context));
                             }};

    // A customer return of the demo shop shown in its window: its grid's
    // rows (amounts among them) exist only once a document is loaded.
    c << CatalogueWindow{QStringLiteral("receive_press with a return"),
                         [](DemoShop& shop) {
                             // The row must exist before the number is typed into the window. NOT
                             // EXISTS lets the entry be built twice on one shop without a second
                             // row. The values agree with each other: 80.00 x 12.00 = 960.00, and
                             // both date columns mean 5 March 2024.
                             shop.database().open()->exec(QStringLiteral(
                                 "INSERT INTO salesreturn (TDate, TDateFormat, DocNo, customerCode, productCode,"
                                 " Price, Qty, NetAmount, CashFlg, CreditFlg)"
                                 " SELECT '05/03/2024', '20240305', 'CR9001', '0001', '000002', 80.00, 12.00, 960.00,"
                                 " -1, 0 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM salesreturn WHERE DocNo = 'CR9001')"));
                             const WindowContext context{shop.state, shop.settings, shop.messenger, shop.mainWindow()};
                             return handed(menuWindows().window(QStringLiteral("receive_press"))(context));
                         },
                         [](QWidget* w) {
                             auto* number = w->findChild<QLineEdit*>(QStringLiteral("Text1"));
                             // QVERIFY returns only from this lambda when it fails. The calling
                             // test goes on unless it asks QTest::currentTestFailed().
                             QVERIFY(number != nullptr);
                             number->setFocus();
                             // Selects what the box already holds, so the typed number replaces it
                             // instead of being added to it. Real keys are sent because setText()
                             // would not set off the window's key handling.
                             QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
                             QTest::keyClicks(number, QStringLiteral("CR9001"));
                             QTest::keyClick(number, Qt::Key_Return);
                         }};

    // The program's own windows around the menu.
    c << CatalogueWindow{QStringLiteral("MainWindow"), [](DemoShop& shop) {
                             MainWindowOptions options;
                             options.programDir = shop.programDir();
                             options.placeShortcuts = false;
                             // An empty function, so that a request from the window to end the
                             // program does not end the test process.
                             options.endProgram = [] {};
                             auto w = loaded(std::make_unique<MainWindow>(shop.state, shop.settings, shop.messenger,
                                                                          programWindows(), options));
                             // Maximised on the screen, as the program shows it.
                             if (w) {
                                 // On a window not yet shown, the maximised state takes effect
                                 // only at show(). The geometry gives it the screen's free area
                                 // already now.
                                 w->setGeometry(w->screen()->availableGeometry());
                                 w->setWindowState(Qt::WindowMaximized);
                             }
                             return w;
                         }};
    c << CatalogueWindow{QStringLiteral("LoginWindow"), [](DemoShop& shop) {
                             return loaded(std::make_unique<LoginWindow>(shop.state, shop.settings, shop.messenger));
                         }};
    c << CatalogueWindow{QStringLiteral("ServerProbeWindow"), [](DemoShop&) {
                             return handed(new ServerProbeWindow(QStringLiteral("127.0.0.1"), 1, {}));
                         }};
    c << CatalogueWindow{QStringLiteral("AboutBox"),
                         [](DemoShop& shop) { return handed(new AboutBox(shop.state.appTitle)); }};
    c << CatalogueWindow{QStringLiteral("InputBoxDialog"),
                         [](DemoShop& shop) { return handed(new InputBoxDialog(shop.state)); }};
    c << CatalogueWindow{QStringLiteral("MonthCalendar"),
                         [](DemoShop&) { return handed(new MonthCalendar(QDate(2024, 1, 2))); }};
    c << CatalogueWindow{QStringLiteral("AdminCheckDialog"), [](DemoShop& shop) {
                             // The dialog takes its store by reference, and the store is made on a
                             // connection, so something must keep both alive as long as the
                             // dialog. This subclass owns them. Moving the unique_ptrs in does not
                             // move the objects they point to, so the references taken earlier
                             // stay good.
                             struct Check : AdminCheckDialog {
                                 Check(std::unique_ptr<Db> db, std::unique_ptr<LoginStore> store, Messenger& m)
                                     : AdminCheckDialog(*store, m, QStringLiteral("QuorvaneDemo")),
                                       db_(std::move(db)), store_(std::move(store))
                                 {
                                 }
                                 // Declared before the store, so it is destroyed after it: the
                                 // store never outlives its connection.
                                 std::unique_ptr<Db> db_;
                                 std::unique_ptr<LoginStore> store_;
                             };
                             auto db = shop.database().open();
                             auto store = std::make_unique<LoginStore>(*db);
                             return handed(new Check(std::move(db), std::move(store), shop.messenger));
                         }};
    c << CatalogueWindow{QStringLiteral("ChangePasswordDialog"), [](DemoShop& shop) {
                             return handed(new ChangePasswordDialog(shop.state, shop.settings, shop.messenger));
                         }};

    // The upkeep's and the set-up's dialogs.
    c << CatalogueWindow{QStringLiteral("SelectPrinterDialog"), [](DemoShop& shop) {
                             return handed(new SelectPrinterDialog(shop.messenger, shop.state.appTitle));
                         }};
    c << CatalogueWindow{QStringLiteral("TableRepairDialog"), [](DemoShop& shop) {
                             return handed(new TableRepairDialog(shop.state, shop.messenger));
                         }};
    c << CatalogueWindow{QStringLiteral("DuplicateSummaryDialog"), [](DemoShop& shop) {
                             return loaded(std::make_unique<DuplicateSummaryDialog>(shop.state, shop.messenger));
                         }};
    c << CatalogueWindow{QStringLiteral("SelectMacDialog"), [](DemoShop& shop) {
                             return loaded(std::make_unique<SelectMacDialog>(shop.state, shop.messenger));
                         }};

    // The pick-list of every kind, the product finder and browser.
    for (const LookupKindInfo& kind : lookupKinds()) {
        const int number = kind.kind;
        // The number makes each name different, which keeps the test rows apart.
        c << CatalogueWindow{QStringLiteral("PickListDialog kind %1").arg(number), [number](DemoShop& shop) {
                                 // The dialog's constructor is given no kind, so it must be in the
                                 // shared state before the dialog is built. It stays there
                                 // afterwards.
                                 shop.state.lookupKind = number;
                                 const QStringList args{QStringLiteral("0001"), QStringLiteral("0001")};
                                 return loaded(std::make_unique<PickListDialog>(shop.state, shop.messenger, args));
                             }};
    }
    c << CatalogueWindow{QStringLiteral("ProductFinderDialog"), [](DemoShop& shop) {
                             return loaded(std::make_unique<ProductFinderDialog>(shop.state, shop.messenger));
                         }};
    c << CatalogueWindow{QStringLiteral("ProductBrowserDialog"), [](DemoShop& shop) {
                             return loaded(std::make_unique<ProductBrowserDialog>(shop.state, shop.messenger));
                         }};
    c << CatalogueWindow{QStringLiteral("CostHistoryWindow"), [](DemoShop& shop) -> std::unique_ptr<QWidget> {
                             // The history window is built on a reference to a product card. The
                             // shop keeps the card, since a local one would be gone as soon as
                             // this function returned. The cast gives null for a missing card as
                             // well as for a widget of another class.
                             auto* card = qobject_cast<ProductCard*>(
                                 shop.keep(handed(createProductCard(shop.state, shop.messenger))));
                             if (card == nullptr)
                                 return nullptr;
                             return loaded(std::make_unique<CostHistoryWindow>(shop.state, shop.messenger, *card));
                         }};
    c << CatalogueWindow{QStringLiteral("StockCardWindow"), [](DemoShop& shop) {
                             return loaded(std::make_unique<StockCardWindow>(shop.state, shop.messenger));
                         }};

    // The open-bill lists of the vouchers and the billing note.
    const struct {
        const char* name;
        OpenBillsDialog::Party party;
        const char* code;
    } bills[] = {{"OpenBillsDialog customers", OpenBillsDialog::Party::Customers, "0001"},
                 {"OpenBillsDialog vendors", OpenBillsDialog::Party::Vendors, "0001"}};
    for (const auto& b : bills) {
        const auto party = b.party;
        // Copied into a QString because the table is local to this function, while the lambda is
        // called after it has returned.
        const QString code = QString::fromLatin1(b.code);
        c << CatalogueWindow{QString::fromLatin1(b.name), [party, code](DemoShop& shop) {
                                 // The party's code and name go into the shared state first, as
                                 // the constructor gets only the kind of party. Customers and
                                 // vendors are both tried with the same two values.
                                 shop.state.scratchValue[1] = code;
                                 shop.state.scratchValue[2] = QString::fromUtf8("คุณสมชาย รักดี");
                                 return loaded(std::make_unique<OpenBillsDialog>(shop.state, shop.messenger, party));
                             }};
    }

    // The cashier's closing: the tender, the credit confirmation, the results.
    c << CatalogueWindow{QStringLiteral("TenderDialog"), [](DemoShop&) {
                             // The amount is in hundredths: 123456789 is 1,234,567.89, a long
                             // figure for the dialog's fields to hold.
                             return handed(new TenderDialog(Money::fromSatang(123456789)));
                         }};
    c << CatalogueWindow{QStringLiteral("ConfirmDialog"), [](DemoShop&) { return handed(new ConfirmDialog); }};
    c << CatalogueWindow{QStringLiteral("ResultWindow cash"), [](DemoShop&) {
                             // 1,300,000 tendered against 1,234,567.89 leaves 65,432.11 over.
                             const TenderResult cash =
                                 tenderResult(Money::fromSatang(123456789), QStringLiteral("1300000"));
                             return handed(new ResultWindow(cash));
                         }};
    c << CatalogueWindow{QStringLiteral("ResultWindow credit"),
                         [](DemoShop&) { return handed(new ResultWindow(std::nullopt)); }};

    // The print preview, on the shipped customer list and the demo customers.
    c << CatalogueWindow{QStringLiteral("ReportPreview"), [](DemoShop& shop) {
                             auto db = shop.database().open();
                             auto run = std::make_unique<report::LayoutRun>(
                                 report::loadTemplate(QStringLiteral(QV_PROGRAM_DIR "/_customer.rpt")),
                                 report::DataTable::fromResult(db->select(QStringLiteral(
                                     "SELECT code, name, address, telephone, price, creditlimit FROM customer"))),
                                 QHash<QString, report::Value>());
                             // The preview takes over the run but gets only the address of the
                             // shop's messenger, so the shop must outlive the preview.
                             return handed(new report::ReportPreview(std::move(run), &shop.messenger));
                         }};
    return c;
}

} // namespace

const QList<CatalogueWindow>& windowCatalogue()
{
    // Built at the first call and never changed, so an index into it means the same window in a
    // test's data function and in the test itself.
    static const QList<CatalogueWindow> catalogue = buildCatalogue();
    return catalogue;
}

void addCatalogueRows()
{
    // A row carries only the entry's index, as a plain int needs no metatype registration. The
    // test fetches the entry with windowCatalogue()[entry], and the window's name serves as the
    // row's name in the test output.
    QTest::addColumn<int>("entry");
    const QList<CatalogueWindow>& catalogue = windowCatalogue();
    for (int i = 0; i < catalogue.size(); ++i)
        QTest::newRow(qPrintable(catalogue[i].name)) << i;
}

} // namespace qv::test
