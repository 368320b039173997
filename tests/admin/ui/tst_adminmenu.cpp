#include "admin/ui/AdminWindows.h"
#include "admin/ui/DataUtilWindow.h"
#include "admin/ui/DigitSettingWindow.h"
#include "admin/ui/SelectPrinterDialog.h"
#include "admin/ui/UserWindow.h"
#include "core/LoginStore.h"
#include "core/Settings.h"
#include "core/db/Db.h"
#include "core/ui/MainWindow.h"
#include "masterdata/PagedTableModel.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"
#include "support/TypeText.h"
#include "support/UpgradedSchema.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace qv;

// The administration windows as the program registers them, opened from the
// main window of a logged-in administrator.
class TestAdminMenu : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    std::unique_ptr<Db> db_;
    QTemporaryDir dir_;
    QTemporaryDir home_;
    AppState state_;
    ProgramSettings settings_;
    test::ScriptedMessenger messenger_;

    std::unique_ptr<MainWindow> mainWindow()
    {
        WindowRegistry registry;
        addAdminWindows(registry);
        MainWindowOptions options;
        options.programDir = dir_.path();
        options.placeShortcuts = false;
        options.endProgram = [] {};
        auto w = std::make_unique<MainWindow>(state_, settings_, messenger_, std::move(registry), options);
        if (!w->load())
            return nullptr;
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        return w;
    }

    // Runs `step` on the modal dialog once it is up.
    static void onModal(std::function<void(QWidget*)> step)
    {
        QTimer::singleShot(0, [step = std::move(step)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                onModal(step);
                return;
            }
            step(modal);
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid() && home_.isValid());
        // The printer choice writes under this home only.
        qputenv("HOME", home_.path().toLocal8Bit());
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
        tdb_ = std::make_unique<test::TestDatabase>();
        tdb_->loadDemo();
        db_ = tdb_->open();
        test::upgradeSchema(*db_);
        state_.connectionString = tdb_->connectionString();
        state_.appTitle = QStringLiteral("QuorvaneDemo");
        state_.machineId = QStringLiteral("DEMO-MACHINE-01");
        state_.currentUserCode = QStringLiteral("admin");
        state_.currentUserName = QString::fromUtf8("ผู้ดูแลระบบ");
        state_.isAdmin = true;
        settings_.adminUserCode = QStringLiteral("QEMBR");
    }
    void cleanupTestCase()
    {
        db_.reset();
        tdb_.reset();
    }
    void init() { messenger_.shown.clear(); }

    // Each Admin item opens its window over a disabled main window; the
    // window's exit button enables the main window again.
    void adminItemsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("exit");
        QTest::newRow("shop settings") << "digit_qty_setting" << "FrmDigitSetting" << "CommandLine3";
        QTest::newRow("users") << "UserProfile_Item" << "FrmUser" << "Command3";
    }

    void adminItemsOpenTheirWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, exit);
        auto main = mainWindow();
        QVERIFY(main);
        QVERIFY(main->sectionMenu(QStringLiteral("Menu_Admin"))->menuAction()->isVisible());
        QAction* action = main->itemAction(item);
        QVERIFY(action && action->isEnabled() && action->isVisible());
        action->trigger();
        QWidget* w = main->workingWindow();
        QVERIFY(w);
        QCOMPARE(w->objectName(), window);
        QVERIFY(!main->isEnabled());
        auto* button = w->findChild<QPushButton*>(exit);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(main->isEnabled());
        QVERIFY(messenger_.shown.isEmpty());
    }

    // The two grid items stay hidden and disabled, as the utility menu is;
    // what they register hands the order to the grid.
    void gridItemsHandTheOrder()
    {
        auto main = mainWindow();
        QVERIFY(main);
        for (const char* item : {"byname_util", "bycode_util"}) {
            QAction* action = main->itemAction(QString::fromLatin1(item));
            QVERIFY(action);
            QVERIFY(!action->isEnabled() && !action->isVisible());
            main->openItem(QString::fromLatin1(item));
            QVERIFY(main->workingWindow() == nullptr);
            QVERIFY(main->isEnabled());
        }
        WindowRegistry registry;
        addAdminWindows(registry);
        for (const auto& [item, order, sql] :
             {std::tuple{"byname_util", "ByName", "SELECT Code FROM product ORDER BY Name, Code LIMIT 1"},
              std::tuple{"bycode_util", "ByCode", "SELECT Code FROM product ORDER BY Code LIMIT 1"}}) {
            state_.scratchValue[1] = QString();
            QWidget* w = registry.window(QString::fromLatin1(item))({state_, settings_, messenger_, main.get()});
            QVERIFY(w);
            QCOMPARE(state_.scratchValue[1].toString(), QString::fromLatin1(order));
            auto* grid = qobject_cast<DataUtilWindow*>(w);
            QVERIFY(grid);
            QCOMPARE(grid->gridModel()->cell(0, 0), db_->scalar(QString::fromLatin1(sql)).toString());
            delete w;
        }
    }

    // A click on the user's panel opens the password change for him.
    void userPanelChangesThePassword()
    {
        db_->exec(QStringLiteral("UPDATE userfile SET Password = 'admin' WHERE Code = 'admin'"));
        auto main = mainWindow();
        QVERIFY(main);
        QString shownCode;
        bool closed = false;
        onModal([&](QWidget* modal) {
            auto* d = qobject_cast<ChangePasswordDialog*>(modal);
            if (d == nullptr) {
                modal->close();
                return;
            }
            shownCode = d->codeLabel()->text();
            for (int i = 0; i < 3; ++i) {
                d->box(i)->setFocus();
                test::typeText(d->box(i), i == 0 ? QStringLiteral("admin") : QStringLiteral("ใหม่ 2"));
            }
            QTest::mouseClick(d->saveButton(), Qt::LeftButton);
            closed = !d->isVisible();
            if (!closed)
                d->reject();
        });
        QTest::mouseClick(main->panel(4), Qt::LeftButton);
        QCOMPARE(shownCode, QStringLiteral("admin"));
        QVERIFY(closed);
        QVERIFY(main->isEnabled());
        QVERIFY(LoginStore(*db_).check(QStringLiteral("admin"), QString::fromUtf8("ใหม่ 2")).accepted());
    }

    // The printer item's dialog lists the queues; Esc closes it unchanged.
    void printerItemOpensTheChoice()
    {
        auto main = mainWindow();
        QVERIFY(main);
        QString name;
        int queues = -1;
        onModal([&](QWidget* modal) {
            name = modal->objectName();
            if (auto* d = qobject_cast<SelectPrinterDialog*>(modal)) {
                queues = d->list()->count();
                QTest::keyClick(d->list(), Qt::Key_Escape);
            }
            if (modal->isVisible())
                modal->close();
        });
        WindowRegistry registry;
        addAdminWindows(registry);
        registry.dialog(QStringLiteral("printer_setup"))({state_, settings_, messenger_, main.get()});
        QCOMPARE(name, QStringLiteral("FrmSelectPrinter"));
        QVERIFY(queues >= 2);
        QVERIFY(!QFile::exists(home_.filePath(QStringLiteral(".cups/lpoptions"))));
        QVERIFY(main->isEnabled());
    }
};

QTEST_MAIN(TestAdminMenu)
#include "tst_adminmenu.moc"
