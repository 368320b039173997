/*
 * Runs the main window against a demo database and checks its panels, menus, child windows,
 * wallpaper, shortcuts and start-up hand-over. Most tests call login() to fill the shared AppState
 * by hand, then makeWindow() to build a window on it, then load(), which reads the database and
 * writes results such as the terminal code back into that state. Menu items act through a
 * WindowRegistry, so a test swaps in small lambdas to see when and how they are called. The
 * database lives for the whole run, while init() renews the state, settings, program folder and
 * recorded calls before each test and data row.
 */
#include "core/ui/AboutBox.h"
#include "core/ui/LoginWindow.h"
#include "core/ui/MainWindow.h"

#include "core/ui/Twips.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace qv;
using qv::test::ScriptedMessenger;
using qv::test::TestDatabase;

namespace {

// Every window and dialog item, registered with a plain stand-in window, so
// that the menu shows what the rights alone allow.
WindowRegistry fullRegistry(QStringList* opened = nullptr)
{
    WindowRegistry r;
    for (const MenuItem& item : menuItems()) {
        // The lambdas below capture the name by value, so each one keeps its own copy after the
        // loop has moved on and the registry has been returned.
        const QString name = item.name;
        if (item.opens == MenuOpen::Window)
            r.addWindow(name, [name](const WindowContext&) {
                auto* w = new QWidget;
                w->setObjectName(name);
                return w;
            });
        else if (item.opens == MenuOpen::Dialog)
            r.addDialog(name, [name, opened](const WindowContext&) {
                // With the default null pointer the dialog does nothing and leaves no trace. A
                // caller that passes a list must keep it alive as long as the registry and its
                // copies.
                if (opened)
                    *opened << name;
            });
    }
    return r;
}

// Makes a small one-colour picture. A single colour lets tests recognise a picture from one pixel,
// even after JPEG compression and stretching.
QImage solid(QColor c)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

} // namespace

// The main window opened offscreen after a login, as the login window sets
// the program-wide state.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase() and cleanupTestCase() once, and init() before every test
    // function and every data row. A slot ending in _data supplies the rows for the slot of the
    // same name without that ending.
    void initTestCase();
    void cleanupTestCase();
    void init();

    void administratorAfterLogin();
    void userMenus_data();
    void userMenus();
    void unbuiltWindowsStayDisabled();
    void workingWindowDisablesMain();
    void workingWindowKeptTopLevel();
    void dialogsLeaveMainEnabled();
    void aboutBoxForEveryUser();
    void panelClicks();
    void exitItemEndsProgram();
    void terminalByMachineIdentity_data();
    void terminalByMachineIdentity();
    void shopLabelsAtBottomRight();
    void wallpaper_data();
    void wallpaper();
    void wallpaperChange_data();
    void wallpaperChange();
    void databaseFailureIsShown();
    void placesShortcutsAtLoad();
    void openShowsMaximised();
    void openedAfterLoginWindow();

private:
    void login(const QString& code, const QString& name, bool admin);
    std::unique_ptr<MainWindow> makeWindow(WindowRegistry registry = fullRegistry());

    // Shared by the tests, so a change made to its rows by one test stays visible to the later
    // ones unless that test undoes it.
    std::unique_ptr<TestDatabase> tdb_;
    // Stands in for the program's folder. A fresh one per test means a Wall.jpg or library put
    // there cannot leak into the next test.
    std::unique_ptr<QTemporaryDir> programDir_;
    // The window works on this object itself: load() stores the terminal code and shop settings
    // here, and tests read them back after the call.
    AppState state_;
    ProgramSettings settings_;
    ScriptedMessenger messenger_;
    // A fixed time makes the date and time panels predictable: 5 March 2026, 14:07:09 must show as
    // 05/03/2026 and 14:07.
    FixedClock clock_{QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))};
    QStringList chooserCalls_;
    // The answer the wallpaper chooser will give. Empty plays the part of a cancelled choice.
    QString chosenFile_;
    // Counts requests to end the program, which would otherwise stop the test run.
    int ended_ = 0;
};

void TestMainWindow::initTestCase()
{
    tdb_ = std::make_unique<TestDatabase>();
    tdb_->loadDemo();
    // Adds two users with opposite gaps. The clerk has a user row but gets no rights here, while
    // clerk2 gets rights rows but no user row. The latter is enough because login() fills the
    // state directly and checks no user or password. Code 03.03 is both allowed and denied for
    // clerk2, 02.01 is denied, and 04.04 is allowed.
    tdb_->loadSql(QString::fromUtf8("INSERT INTO userfile (Code, Name, Password, AdminFlg) VALUES ('clerk', 'สมชาย', 'x', 0);"
                                    "INSERT INTO userauthorize (UserCode, MenuCode, AllowFlg) VALUES "
                                    "('clerk2', '03.03', 1), ('clerk2', '03.03', 0), ('clerk2', '02.01', 0), "
                                    "('clerk2', '04.04', 1);"));
}

void TestMainWindow::cleanupTestCase()
{
    tdb_.reset();
}

// The database and the clock are left as they are. Replacing programDir_ also deletes the previous
// folder with its contents.
void TestMainWindow::init()
{
    programDir_ = std::make_unique<QTemporaryDir>();
    state_ = AppState{};
    settings_ = ProgramSettings{};
    messenger_.shown.clear();
    chooserCalls_.clear();
    chosenFile_.clear();
    ended_ = 0;
}

void TestMainWindow::login(const QString& code, const QString& name, bool admin)
{
    // What start-up and a successful login leave in the program-wide state.
    state_.appTitle = QStringLiteral("QuorvaneDemo");
    // The window connects with this string, so a test that needs another database overwrites it
    // after calling login() and before load().
    state_.connectionString = tdb_->connectionString();
    state_.localHostName = QStringLiteral("shop-pc");
    state_.localIpAddress = QStringLiteral("192.168.1.20");
    // Identifies the machine bound to terminal P01 in the demo data. Tests that need an unbound
    // machine replace it after this call.
    state_.machineId = QStringLiteral("DEMO-MACHINE-01");
    state_.currentUserCode = code;
    state_.currentUserName = name;
    state_.isAdmin = admin;
}

// Builds the window without loading or showing it, so that a test can still check the result of
// load() itself. The window uses the fixture's state, messenger and clock, and the callbacks
// capture the fixture, so it must not outlive the test object.
std::unique_ptr<MainWindow> TestMainWindow::makeWindow(WindowRegistry registry)
{
    MainWindow::Options options;
    options.programDir = programDir_->path();
    // Off here because no shortcut folders are set in these options. placesShortcutsAtLoad()
    // builds its own options with temporary folders instead.
    options.placeShortcuts = false;
    options.clock = &clock_;
    // Replaces the file dialog, which would wait for a person. Recording each call lets a test
    // tell a cancelled choice from a chooser that was never opened.
    options.chooseWallpaper = [this](QWidget*) {
        chooserCalls_ << QStringLiteral("asked");
        return chosenFile_;
    };
    options.endProgram = [this] { ++ended_; };
    return std::make_unique<MainWindow>(state_, settings_, messenger_, std::move(registry), options);
}

void TestMainWindow::administratorAfterLogin()
{
    login("admin", QString::fromUtf8("ผู้ดูแลระบบ"), true);
    auto w = makeWindow();
    // The panels, labels and state compared below are filled by load(), so nothing after this
    // makes sense if it fails.
    QVERIFY(w->load());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    QVERIFY(w->windowTitle().startsWith("QuorvaneDemo ["));
    QVERIFY(w->windowTitle().endsWith("]"));
    QCOMPARE(w->panel(1)->text(), QStringLiteral("P01"));
    QCOMPARE(w->panel(2)->text(), QStringLiteral("shop-pc"));
    QCOMPARE(w->panel(3)->text(), QStringLiteral("192.168.1.20"));
    QCOMPARE(w->panel(4)->text(), QString::fromUtf8("[admin] ผู้ดูแลระบบ"));
    QCOMPARE(w->panel(5)->text(), QStringLiteral("05/03/2026"));
    QCOMPARE(w->panel(6)->text(), QStringLiteral("14:07"));
    QVERIFY(!w->panel(7)->pixmap().isNull());

    // The demo shop row names the shop where the main window reads it.
    QCOMPARE(w->nameLabel(0)->text(), QString::fromUtf8("ร้านสุขใจมินิมาร์ท"));
    QCOMPARE(w->nameLabel(1)->text(), QString::fromUtf8("ร้านสุขใจมินิมาร์ท"));
    QVERIFY(w->addressLabel(1)->text().startsWith(QString::fromUtf8("88/8 หมู่ 3")));
    QCOMPARE(state_.terminalCode, QStringLiteral("P01"));
    QVERIFY(state_.shopSettings.posCredit);
    QCOMPARE(state_.shopSettings.receiptName, QString::fromUtf8("ร้านสุขใจมินิมาร์ท"));
    QVERIFY(!state_.receiptBillMode);

    QVERIFY(w->sectionMenu("Menu_Admin")->menuAction()->isVisible());
    QVERIFY(!w->sectionMenu("utility_section")->menuAction()->isVisible());
    for (const MenuItem& item : menuItems()) {
        // An administrator has no rights limits and fullRegistry() supplies every window and
        // dialog, so only the menu's own design settings can still disable or hide an item.
        QAction* a = w->itemAction(item.name);
        // A hidden action reads as disabled in Qt: its state is the menu's.
        QVERIFY2(w->menuState().itemEnabled(item.name) == item.designEnabled, qPrintable(item.name));
        // Only items designed to be visible must read as enabled on the action itself. Hidden ones
        // are covered by the menu state check above.
        QVERIFY2(a->isEnabled() || !item.designVisible, qPrintable(item.name));
        QCOMPARE(a->isVisible(), item.designVisible);
        if (!item.isSeparator())
            QCOMPARE(a->text(), item.caption);
    }
    QCOMPARE(w->itemAction("exit_command")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    QCOMPARE(w->sectionMenu("transaction_section")->title(), QString::fromUtf8("รายการประจำวัน"));
    QVERIFY(messenger_.shown.isEmpty());
}

void TestMainWindow::userMenus_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("enabled"); // rights-controlled items enabled

    QTest::newRow("cashier with two rights") << "cashier" << QStringList{"pos_sales_press", "product_detail"};
    QTest::newRow("user without rights") << "clerk" << QStringList{};
    // The expected names are the complete set: an item enabled beyond these two fails the test
    // just as a missing one does.
    QTest::newRow("deny and allow rows, hidden item")
        << "clerk2" << QStringList{"dailysales_report", "PriceList_Request_Item"};
}

void TestMainWindow::userMenus()
{
    QFETCH(QString, user);
    QFETCH(QStringList, enabled);
    login(user, QStringLiteral("x"), false);
    auto w = makeWindow();
    QVERIFY(w->load());

    QStringList now;
    // Items with an empty code are not governed by rights and would spoil the comparison, so they
    // are left out here. Two of them, About and exit, are checked separately below.
    for (const MenuItem& item : menuItems())
        if (!item.code.isEmpty() && w->itemAction(item.name)->isEnabled())
            now << item.name;
    // List comparison depends on order. The items come in menu order and the expected names in the
    // order of the data row, so both are sorted first.
    std::sort(now.begin(), now.end());
    std::sort(enabled.begin(), enabled.end());
    QCOMPARE(now, enabled);
    for (const char* name : {"printer_setup", "RepairDatabaseItem", "backup_system"})
        QVERIFY(!w->menuState().itemEnabled(name));
    for (const char* name : {"RepLine7", "SpecialRep1_Item", "SpecialRep2_Item", "SpecialRep3_Item"})
        QVERIFY(!w->itemAction(name)->isVisible());
    // The administrator sees this section, so its absence here shows the effect of the admin flag.
    // The utility section is hidden for both kinds of user.
    QVERIFY(!w->sectionMenu("Menu_Admin")->menuAction()->isVisible());
    QVERIFY(!w->sectionMenu("utility_section")->menuAction()->isVisible());
    QVERIFY(w->sectionMenu("report_section")->menuAction()->isVisible());
    QVERIFY(w->itemAction("AboutItem")->isEnabled());
    QVERIFY(w->itemAction("exit_command")->isEnabled());
}

void TestMainWindow::unbuiltWindowsStayDisabled()
{
    login("admin", "admin", true);
    WindowRegistry registry;
    QVERIFY(registry.addWindow("product_detail", [](const WindowContext&) { return new QWidget; }));
    // Registration returns false when the name is unknown or the kind does not match the menu.
    // AboutItem opens a dialog and product_detail a window, so each is refused by the other
    // function.
    QVERIFY(!registry.addWindow("AboutItem", [](const WindowContext&) { return new QWidget; }));
    QVERIFY(!registry.addDialog("product_detail", [](const WindowContext&) {}));
    QVERIFY(!registry.addWindow("no_such_item", [](const WindowContext&) { return new QWidget; }));
    auto w = makeWindow(registry);
    QVERIFY(w->load());
    QStringList enabled;
    for (const MenuItem& item : menuItems())
        if (!item.isSeparator() && w->itemAction(item.name)->isEnabled())
            enabled << item.name;
    // Even an administrator gets only what has been registered, plus About and exit, which work
    // without registration. The list is not sorted, so the names must appear in menu order.
    QCOMPARE(enabled, (QStringList{"product_detail", "AboutItem", "exit_command"}));
    // Choosing a disabled item opens nothing.
    w->openItem("sales_press");
    QVERIFY(w->isEnabled());
    QVERIFY(w->workingWindow() == nullptr);
}

void TestMainWindow::workingWindowDisablesMain()
{
    login("cashier", QString::fromUtf8("สมศรี ใจดี"), false);
    // A QPointer turns null when its widget is destroyed, which lets the test prove below that
    // closing the window also deletes it.
    QPointer<QWidget> made;
    bool mainEnabledWhileMaking = true;
    QString userSeen;
    WindowRegistry registry;
    registry.addWindow("product_detail", [&](const WindowContext& ctx) -> QWidget* {
        // Samples the state inside the factory. The main window must already be disabled before
        // the new one is made, not only once it is shown.
        mainEnabledWhileMaking = ctx.mainWindow->isEnabled();
        userSeen = ctx.state.currentUserCode;
        made = new QWidget;
        return made.data();
    });
    // A factory may return null to say that no window could be made. The main window is disabled
    // before the factory runs, so it has to be enabled again on this path.
    registry.addWindow("pos_sales_press", [](const WindowContext&) -> QWidget* { return nullptr; });
    auto w = makeWindow(registry);
    QVERIFY(w->load());
    w->show();

    w->itemAction("product_detail")->trigger();
    QVERIFY(!mainEnabledWhileMaking);
    QCOMPARE(userSeen, QStringLiteral("cashier"));
    QVERIFY(made);
    QVERIFY(!w->isEnabled());
    QVERIFY(made->isVisible());
    QVERIFY(made->isEnabled());
    QVERIFY(made->isWindow());
    QCOMPARE(w->workingWindow(), made.data());
    // The main window takes no input now: not even its close box.
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());

    made->close();
    // Deletion after a close is posted as an event. No event loop is running here, so the event is
    // delivered by hand. Without this the widget would still exist and the next check would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!made);
    QVERIFY(w->isEnabled());
    QVERIFY(w->workingWindow() == nullptr);

    // A window that could not be made leaves the main window enabled.
    w->itemAction("pos_sales_press")->trigger();
    QVERIFY(w->isEnabled());
}

void TestMainWindow::workingWindowKeptTopLevel()
{
    login("admin", "admin", true);
    QPointer<QWidget> made;
    QWidget holder;
    WindowRegistry registry;
    registry.addWindow("vender_detail", [&](const WindowContext&) -> QWidget* {
        made = new QWidget(&holder); // a parent would be disabled with it
        return made.data();
    });
    auto w = makeWindow(registry);
    QVERIFY(w->load());
    w->openItem("vender_detail");
    QVERIFY(made);
    // The window has to be detached from the parent its factory gave it, since Qt disables
    // children together with their parent.
    QVERIFY(made->parentWidget() == nullptr);
    QVERIFY(made->isEnabled());
    QVERIFY(!w->isEnabled());
    // A second window opened from the first: enabled again after the last.
    auto* second = new QWidget;
    // Two working windows are now open. Closing the first leaves one, so the main window must stay
    // disabled and workingWindow() must report the second. Only closing that one enables it again.
    w->openWorkingWindow(second);
    made->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w->isEnabled());
    QCOMPARE(w->workingWindow(), second);
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w->isEnabled());
}

void TestMainWindow::dialogsLeaveMainEnabled()
{
    login("clerk", "x", false);
    QList<bool> enabledDuring;
    WindowRegistry registry;
    // The handler runs inside trigger(), so the list is complete when that returns. Comparing with
    // a list of one value checks both that the main window stayed enabled and that the handler ran
    // exactly once.
    registry.addDialog("AboutItem", [&](const WindowContext& ctx) { enabledDuring << ctx.mainWindow->isEnabled(); });
    auto w = makeWindow(registry);
    QVERIFY(w->load());
    w->itemAction("AboutItem")->trigger();
    QCOMPARE(enabledDuring, QList<bool>{true});
    QVERIFY(w->isEnabled());
}

void TestMainWindow::aboutBoxForEveryUser()
{
    login("clerk", "x", false);
    auto w = makeWindow(WindowRegistry{});
    QVERIFY(w->load());
    w->show();
    QString title;
    bool mainEnabled = false;
    // Must be set up before the trigger below, which does not return until the modal box closes.
    // The timer then fires inside the box's own event loop, reads what is needed and closes it
    // with a click.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        title = box->titleLabel()->text();
        mainEnabled = w->isEnabled();
        QTest::mouseClick(box->closePicture(), Qt::LeftButton);
    });
    w->itemAction("AboutItem")->trigger();
    // With an empty registry the program's own About box opens. The title is collected by the
    // timer and compared here, after the box is gone.
    QCOMPARE(title, aboutTitle(QStringLiteral("QuorvaneDemo"), programVersion()));
    QVERIFY(mainEnabled);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestMainWindow::panelClicks()
{
    login("cashier", "x", false);
    QStringList calls;
    WindowRegistry registry;
    registry.setPasswordChange([&](const WindowContext& ctx) {
        // The flag is written as a number, so "password 1" means that the main window was enabled
        // during the call.
        calls << QStringLiteral("password %1").arg(ctx.mainWindow->isEnabled());
    });
    registry.setProductBrowser([&](const WindowContext& ctx) {
        calls << QStringLiteral("browser %1").arg(ctx.mainWindow->isEnabled());
    });
    auto w = makeWindow(registry);
    QVERIFY(w->load());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // These panels only display values. Panel 4, the user, opens the password change and panel 7,
    // the picture, opens the product browser.
    for (int panel : {1, 2, 3, 5, 6})
        QTest::mouseClick(w->panel(panel), Qt::LeftButton);
    QVERIFY(calls.isEmpty());
    QTest::mouseClick(w->panel(4), Qt::LeftButton);
    QTest::mouseClick(w->panel(7), Qt::LeftButton);
    QCOMPARE(calls, (QStringList{"password 1", "browser 1"}));

    // Before the password change exists, its panel does nothing.
    auto bare = makeWindow(WindowRegistry{});
    QVERIFY(bare->load());
    bare->show();
    QTest::mouseClick(bare->panel(4), Qt::LeftButton);
    QVERIFY(bare->isEnabled());
}

void TestMainWindow::exitItemEndsProgram()
{
    login("clerk", "x", false);
    auto w = makeWindow(WindowRegistry{});
    QVERIFY(w->load());
    w->show();
    // A keyboard shortcut reaches only the active window, so the key press below would be lost if
    // the test did not wait for activation.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(ended_, 1);
    QVERIFY(messenger_.shown.isEmpty()); // no question
    // The first request was only counted, so the window still exists and the menu item can be
    // tried as a second way to the same callback.
    w->itemAction("exit_command")->trigger();
    QCOMPARE(ended_, 2);
}

void TestMainWindow::terminalByMachineIdentity_data()
{
    QTest::addColumn<QString>("stateId");
    QTest::addColumn<QString>("settingId");
    QTest::addColumn<QString>("terminal");
    // The columns are the identity in the program state, the one in the settings and the expected
    // terminal. The setting takes effect when the state has no identity. An unknown machine gives
    // an empty terminal code, not an error.
    QTest::newRow("bound machine") << "DEMO-MACHINE-01" << "" << "P01";
    QTest::newRow("machine of no terminal row") << "OTHER-MACHINE" << "" << "";
    QTest::newRow("identity from the setting") << "" << "DEMO-MACHINE-01" << "P01";
}

void TestMainWindow::terminalByMachineIdentity()
{
    QFETCH(QString, stateId);
    QFETCH(QString, settingId);
    QFETCH(QString, terminal);
    login("admin", "admin", true);
    state_.machineId = stateId;
    settings_.machineId = settingId;
    // A leftover value shows that load() always writes the result. For the unknown machine it must
    // replace this with an empty string.
    state_.terminalCode = QStringLiteral("stale");
    auto w = makeWindow();
    QVERIFY(w->load());
    QCOMPARE(state_.terminalCode, terminal);
    QCOMPARE(w->panel(1)->text(), terminal);
    QVERIFY(messenger_.shown.isEmpty());
}

void TestMainWindow::shopLabelsAtBottomRight()
{
    login("admin", "admin", true);
    // Short texts keep the labels small enough for the geometry checks in a window 800 pixels
    // wide.
    tdb_->loadSql(QString::fromUtf8("UPDATE digitset SET TaxName='ร้านสุขใจ', TaxAddress='88/8 ปทุมธานี' "
                                    "WHERE ClientIP='localhost';"));
    auto w = makeWindow();
    const bool loaded = w->load();
    // Puts the shared row back before the result of load() is checked, because a failing QVERIFY
    // leaves the function at once and later tests would then see the changed names. The open
    // window keeps the texts it has already read.
    tdb_->loadSql(QString::fromUtf8("UPDATE digitset SET TaxName=ReceiptName, TaxAddress=ReceiptAddress "
                                    "WHERE ClientIP='localhost';"));
    QVERIFY(loaded);
    w->resize(800, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->nameLabel(1)->text(), QString::fromUtf8("ร้านสุขใจ"));
    QCOMPARE(w->addressLabel(0)->text(), QString::fromUtf8("88/8 ปทุมธานี"));
    const int width = w->surface()->width();
    const int bottom = w->surface()->height();
    // QRect::right() and bottom() give the last pixel inside the rectangle, so one is added to get
    // the true edge. Label 1 of each pair sits 30 twips further right and lower than label 0: its
    // right margin is 270 instead of 300.
    QCOMPARE(w->addressLabel(0)->geometry().right() + 1, width - twips(300));
    QCOMPARE(w->addressLabel(1)->geometry().right() + 1, width - twips(270));
    QCOMPARE(w->nameLabel(0)->geometry().right() + 1, width - twips(300));
    QCOMPARE(w->addressLabel(0)->geometry().bottom() + 1, bottom - twips(60));
    QCOMPARE(w->addressLabel(1)->y() - w->addressLabel(0)->y(), twips(30));
    QCOMPARE(w->nameLabel(1)->y() - w->nameLabel(0)->y(), twips(30));
    // The gap between the two texts: the y of the address minus the first pixel row below the name
    // must be 300 twips.
    QCOMPARE(w->addressLabel(0)->y() - w->nameLabel(0)->geometry().bottom() - 1, twips(300));
    // Right-aligned whatever the window's width.
    w->resize(700, 600);
    // The new layout may arrive with a later event, so the comparison is retried until it holds or
    // times out.
    QTRY_COMPARE(w->nameLabel(0)->geometry().right() + 1, w->surface()->width() - twips(300));
}

void TestMainWindow::wallpaper_data()
{
    QTest::addColumn<QString>("fileName"); // empty: no file
    QTest::addColumn<QByteArray>("content"); // empty: a red picture
    QTest::addColumn<bool>("shown");
    QTest::newRow("Wall.jpg") << "Wall.jpg" << QByteArray() << true;
    QTest::newRow("name in other case") << "WALL.JPG" << QByteArray() << true;
    QTest::newRow("missing") << "" << QByteArray() << false;
    QTest::newRow("corrupt") << "Wall.jpg" << QByteArray("\xFF\xD8 not really a jpeg") << false;
    // This content is as empty as the one that asks for a red picture, so wallpaper() tells the
    // row apart by its name. Renaming the row means changing the name there too.
    QTest::newRow("empty file") << "Wall.jpg" << QByteArray("\0", 0) << false;
}

void TestMainWindow::wallpaper()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(bool, shown);
    if (!fileName.isEmpty()) {
        const QString path = programDir_->filePath(fileName);
        if (content.isEmpty() && QTest::currentDataTag() != QByteArray("empty file")) {
            QVERIFY(solid(Qt::red).save(path, "JPG"));
        } else {
            // The file object ends with this block, which writes out and closes the file before
            // the window loads it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
    }
    login("admin", "admin", true);
    auto w = makeWindow();
    QVERIFY(w->load());
    w->show();
    QCOMPARE(!w->wallpaper().isNull(), shown);
    if (shown) {
        // Stretched to the screen's size, from the top-left corner.
        QCOMPARE(w->wallpaper().size(), w->screen()->size());
        const QColor c = w->wallpaper().pixelColor(10, 10);
        // JPEG does not keep colours exactly, hence limits rather than equality with pure red.
        QVERIFY(c.red() > 200 && c.green() < 60 && c.blue() < 60);
        const QImage grab = w->surface()->grab().toImage();
        QVERIFY(grab.pixelColor(5, 5).red() > 200);
    } else {
        // Without a usable picture the plain background must show through. A missing or damaged
        // file is also no reason for a message, as the last check confirms.
        QCOMPARE(w->surface()->grab().toImage().pixelColor(5, 5), QColor(0xE0, 0xE0, 0xE0));
    }
    QVERIFY(messenger_.shown.isEmpty());
}

void TestMainWindow::wallpaperChange_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("onLabel");
    QTest::addColumn<QString>("chosen"); // "", "picture", "text"
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("wallAfter"); // "red", "blue", "text"
    QTest::addColumn<QString>("shownAfter"); // "red", "blue"

    // The chooser opens only on a left click with exactly Shift and Ctrl held. The rows below
    // change one condition at a time: an extra Alt, a missing Shift, the other button, or a click
    // on a label instead of the surface.
    const int sc = int(Qt::ShiftModifier | Qt::ControlModifier);
    const int left = int(Qt::LeftButton);
    QTest::newRow("cancelled") << left << sc << false << "" << true << "red" << "red";
    QTest::newRow("new picture") << left << sc << false << "picture" << true << "blue" << "blue";
    // File and display differ here. The chosen file replaces Wall.jpg even though it is no
    // picture, while the window goes on showing the old red one.
    QTest::newRow("not a picture") << left << sc << false << "text" << true << "text" << "red";
    QTest::newRow("with Alt too") << left << int(sc | Qt::AltModifier) << false << "picture" << false << "red" << "red";
    QTest::newRow("Ctrl only") << left << int(Qt::ControlModifier) << false << "picture" << false << "red" << "red";
    QTest::newRow("right button") << int(Qt::RightButton) << sc << false << "picture" << false << "red" << "red";
    QTest::newRow("on the shop's name") << left << sc << true << "picture" << false << "red" << "red";
}

void TestMainWindow::wallpaperChange()
{
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(bool, onLabel);
    QFETCH(QString, chosen);
    QFETCH(bool, asked);
    QFETCH(QString, wallAfter);
    QFETCH(QString, shownAfter);

    const QString wall = programDir_->filePath("Wall.jpg");
    QVERIFY(solid(Qt::red).save(wall, "JPG"));
    // The new file comes from another folder, so finding its content in Wall.jpg proves that it
    // was copied.
    QTemporaryDir elsewhere;
    if (chosen == "picture") {
        chosenFile_ = elsewhere.filePath("blue.Jpg");
        QVERIFY(solid(Qt::blue).save(chosenFile_, "JPG"));
    } else if (chosen == "text") {
        chosenFile_ = elsewhere.filePath("notes.Jpg");
        QFile f(chosenFile_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no picture here");
    }

    login("admin", "admin", true);
    auto w = makeWindow();
    QVERIFY(w->load());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The shop's name lies on the surface, and a click on it must not count as a click on the
    // surface.
    QWidget* target = onLabel ? static_cast<QWidget*>(w->nameLabel(1)) : w->surface();
    QTest::mouseClick(target, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers),
                      onLabel ? QPoint(5, 5) : QPoint(40, 40));
    QCOMPARE(chooserCalls_.size(), asked ? 1 : 0);

    QFile f(wall);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QImage onDisk = QImage::fromData(bytes);
    if (wallAfter == "text") {
        QCOMPARE(bytes, QByteArray("no picture here"));
    } else {
        QVERIFY(!onDisk.isNull());
        // Compares two truth values: the pixel is blue exactly when the row expects the blue
        // picture. In the other rows the red start picture must still be there.
        QCOMPARE(onDisk.pixelColor(5, 5).blue() > 200, wallAfter == "blue");
    }
    const QColor c = w->wallpaper().pixelColor(10, 10);
    QCOMPARE(c.blue() > 200, shownAfter == "blue");
    QCOMPARE(c.red() > 200, shownAfter == "red");
}

void TestMainWindow::databaseFailureIsShown()
{
    login("admin", "admin", true);
    // The connection itself works but the queries fail. The user must get one critical message
    // under the program's title, and load() must return false.
    TestDatabase empty(false); // no tables at all
    state_.connectionString = empty.connectionString();
    auto w = makeWindow();
    QVERIFY(!w->load());
    QCOMPARE(messenger_.shown.size(), 1);
    QCOMPARE(messenger_.shown.first().kind, QStringLiteral("critical"));
    QCOMPARE(messenger_.shown.first().title, QStringLiteral("QuorvaneDemo"));
    QVERIFY(!messenger_.shown.first().text.isEmpty());
}

void TestMainWindow::placesShortcutsAtLoad()
{
    login("clerk", "x", false);
    QTemporaryDir desktop;
    QTemporaryDir menu;
    // Leaves shortcut placing at its default and points it at two temporary folders, so the real
    // desktop and menu stay untouched.
    auto withFolders = [&] {
        MainWindow::Options options;
        options.programDir = programDir_->path();
        options.folders = ShortcutFolders{desktop.path(), menu.path()};
        options.clock = &clock_;
        return std::make_unique<MainWindow>(state_, settings_, messenger_, WindowRegistry{}, options);
    };
    // Without the library in the program folder: no shortcut, the load goes on.
    {
        auto w = withFolders();
        QVERIFY(w->load());
        QVERIFY(QDir(desktop.path()).isEmpty());
        QVERIFY(QDir(menu.path()).isEmpty());
    }
    // The library is copied into the program folder because the window looks for it there. From
    // here on the same load must write one entry into each folder.
    QVERIFY(QFile::copy(QStringLiteral(QV_PROGRAM_DIR "/libbrevlink.so"), programDir_->filePath("libbrevlink.so")));
    auto w = withFolders();
    QVERIFY(w->load());
    for (const QString& dir : {desktop.path(), menu.path()}) {
        QFile f(dir + "/QuorvaneDemo.desktop");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(f.readAll());
        // The entry has to start the running program, which in this case is the test executable
        // itself.
        QVERIFY(entry.contains("Exec=" + QCoreApplication::applicationFilePath() + "\n"));
        QVERIFY(entry.contains("Comment=QuorvaneDemoVersion "));
    }
    // The state keeps the path of the menu entry in this slot after both shortcuts have been
    // placed.
    QCOMPARE(state_.scratchValue[2].toString(), menu.path() + "/QuorvaneDemo.desktop");
}

void TestMainWindow::openShowsMaximised()
{
    login("cashier", "x", false);
    MainWindow::Options options;
    options.programDir = programDir_->path();
    options.placeShortcuts = false;
    // open() combines making, loading and showing. The window it returns deletes itself when
    // closed, so the caller holds a QPointer and must not put it in a unique_ptr.
    QPointer<MainWindow> w = MainWindow::open(state_, settings_, messenger_, fullRegistry(), options);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(w->windowState().testFlag(Qt::WindowMaximized));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);

    TestDatabase empty(false);
    state_.connectionString = empty.connectionString();
    // When loading fails, open() returns null and leaves one message. A count of one also shows
    // that the successful opening before it reported nothing.
    QVERIFY(MainWindow::open(state_, settings_, messenger_, {}, options) == nullptr);
    QCOMPARE(messenger_.shown.size(), 1);
}

void TestMainWindow::openedAfterLoginWindow()
{
    // The whole hand-over: the login window on the demo shop, a cashier's
    // code and password typed, then the main window as start-up opens it.
    TestDatabase shop;
    shop.loadDemo();
    state_.appTitle = QStringLiteral("QuorvaneDemo");
    state_.connectionString = shop.connectionString();
    state_.machineId = QStringLiteral("DEMO-MACHINE-01");
    // Kept apart from messenger_, so the final check for no messages speaks for the main window
    // alone.
    ScriptedMessenger loginMessages;
    LoginWindow login(state_, settings_, loginMessages);
    QPointer<MainWindow> main;
    MainWindow::Options options;
    options.programDir = programDir_->path();
    options.placeShortcuts = false;
    // Opens the main window from the login signal, while the login window is still handling the
    // Return key. Both windows share state_, which is how the user reaches the main window.
    connect(&login, &LoginWindow::loggedIn, this,
            [&] { main = MainWindow::open(state_, settings_, messenger_, fullRegistry(), options); });
    QVERIFY(login.load());
    login.show();
    login.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    QTest::keyClicks(login.codeBox(), QStringLiteral("cashier"));
    QTest::keyClick(login.codeBox(), Qt::Key_Return);
    QTest::keyClicks(login.passwordBox(), QStringLiteral("1234"));
    QTest::keyClick(login.passwordBox(), Qt::Key_Return);

    QVERIFY(main);
    QVERIFY(main->isVisible());
    QCOMPARE(main->panel(4)->text(), QString::fromUtf8("[cashier] สมศรี ใจดี"));
    QCOMPARE(main->panel(1)->text(), QStringLiteral("P01"));
    // This test sets no address itself, so the panel is compared with whatever the state holds by
    // now.
    QCOMPARE(main->panel(3)->text(), state_.localIpAddress);
    QVERIFY(main->itemAction("pos_sales_press")->isEnabled());
    QVERIFY(main->itemAction("product_detail")->isEnabled());
    QVERIFY(!main->itemAction("sales_press")->isEnabled());
    QVERIFY(!main->sectionMenu("Menu_Admin")->menuAction()->isVisible());
    QVERIFY(messenger_.shown.isEmpty());
    // Deletes the window at once instead of posting a deletion, so it is gone before the local
    // database and options are destroyed.
    delete main.data();
}

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
