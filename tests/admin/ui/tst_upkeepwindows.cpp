/*
 * Tests the upkeep tools, table repair, duplicate removal, old data purge and backup, and the menu
 * entries that lead to them. Each test and data row gets a newly loaded demo database, an
 * administrator's state built from its settings, and an emptied messenger. Actions start from real
 * clicks and are judged by the widgets, the recorded messages and row counts read by SQL. Where a
 * click or menu call blocks in a modal dialog, a polling timer set up beforehand answers it.
 */
#include "admin/TableRepair.h"
#include "admin/ui/BackupWindow.h"
#include "admin/ui/DuplicateSummaryDialog.h"
#include "admin/ui/OldDataPurgeWindow.h"
#include "admin/ui/TableRepairDialog.h"
#include "admin/ui/UpkeepWindows.h"
#include "core/ui/AdminCheckDialog.h"
#include "support/LoggedInState.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

using namespace qv;
using qv::test::ScriptedMessenger;
using qv::test::TestDatabase;

namespace {

// An administrator logged in at no terminal; the upkeep programs reach the
// server by its address.
AppState stateFor(const TestDatabase& tdb)
{
    AppState s = test::loggedInState(tdb, QString());
    // Host and port are taken from the test database, so the programs connect to the same server
    // as db_ does.
    const ConnectionSettings c = tdb.settings();
    s.serverHost = c.host;
    s.serverPort = c.port;
    s.appTitle = QStringLiteral("Quorvane");
    s.isAdmin = true;
    return s;
}

// Answers the next modal dialog of type D with `answer` once it is up.
template <typename D>
QTimer* whenModal(QObject* owner, std::function<void(D*)> answer)
{
    // Looks every 10 ms for a modal dialog of type D. It has to be armed before the call that
    // opens the dialog, since that call does not return until the dialog is closed; the timer
    // fires from the dialog's event loop.
    auto* t = new QTimer(owner);
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, owner, [t, answer] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            // Stopped before answering, because the answer may run events itself and the next tick
            // would then answer the same dialog again.
            t->stop();
            answer(d);
        }
    });
    t->start();
    // If no such dialog comes up the timer goes on polling until it is stopped or its owner dies.
    // Callers whose answer refers to local variables and may never be needed stop it before those
    // variables go.
    return t;
}

} // namespace

class TestUpkeepWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> tdb_;
    // Declared after tdb_, so the connection is destroyed before its database.
    std::unique_ptr<Db> db_;
    AppState state_;
    ScriptedMessenger messenger_;

    int count(const QString& sql) { return db_->scalar(sql).toInt(); }

private slots:
    // The database is built anew for each data row, so tests may create tables, delete rows and
    // change the state without undoing it.
    void init()
    {
        tdb_ = std::make_unique<TestDatabase>();
        tdb_->loadDemo();
        db_ = tdb_->open();
        state_ = stateFor(*tdb_);
        messenger_.shown.clear();
        messenger_.answers.clear();
    }
    void cleanup()
    {
        db_.reset();
        tdb_.reset();
    }

    // "Start Fixing" counts the tables on the bar with both buttons off,
    // then reports and closes; a skipped table is named instead of the
    // all-well text.
    void repairRunsAndReports_data()
    {
        QTest::addColumn<bool>("oddTable");
        QTest::newRow("healthy") << false;
        QTest::newRow("with odd-name") << true;
    }
    void repairRunsAndReports()
    {
        QFETCH(bool, oddTable);
        // The hyphen means the name has to be quoted in SQL. The repair is expected to skip this
        // table and to name it in its report.
        if (oddTable)
            db_->exec(QStringLiteral("CREATE TABLE `odd-name` (id INT)"));
        TableRepairDialog dialog(state_, messenger_);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        bool buttonsOffDuringRun = true;
        // The bar reports its steps while the run is going on inside the start click, so this is
        // where the state of the buttons during the run can be seen.
        connect(dialog.progressBar(), &QProgressBar::valueChanged, this, [&] {
            // One moment with a button enabled turns the flag false for good, whatever later steps
            // show.
            buttonsOffDuringRun &= !dialog.startButton()->isEnabled() && !dialog.closeButton()->isEnabled();
            // A click meanwhile changes nothing.
            QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.startButton(), Qt::LeftButton);
        // The flag would also stay true if the bar had never moved; the bar reaching the table
        // count, checked below, rules that out.
        QVERIFY(buttonsOffDuringRun);
        // Counts the odd table as well, so a skipped table must still advance the bar by one.
        const int tables = count(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"));
        QCOMPARE(dialog.progressBar()->maximum(), tables);
        QCOMPARE(dialog.progressBar()->value(), tables);
        // The dialog closes as accepted in both cases; a skipped table changes the report, not the
        // result.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(messenger_.shown.size(), 1);
        if (oddTable) {
            QCOMPARE(messenger_.shown[0].kind, QStringLiteral("warn"));
            QVERIFY(messenger_.shown[0].text.contains(QStringLiteral("odd-name")));
        } else {
            QCOMPARE(messenger_.shown[0].kind, QStringLiteral("inform"));
            QCOMPARE(messenger_.shown[0].text, TableRepair::allWellText());
        }
        QCOMPARE(messenger_.shown[0].title, state_.appTitle);
    }

    // A connection that cannot be opened: the message, the window stays.
    void repairWithoutServerStaysOpen()
    {
        // Spoils the password inside the connection string, so the login fails when the run starts
        // and not when the dialog opens.
        state_.connectionString.replace(tdb_->settings().password, QStringLiteral("wrong"));
        TableRepairDialog dialog(state_, messenger_);
        dialog.show();
        QTest::mouseClick(dialog.startButton(), Qt::LeftButton);
        QCOMPARE(messenger_.shown.size(), 1);
        QCOMPARE(messenger_.shown[0].kind, QStringLiteral("critical"));
        QVERIFY(dialog.isVisible());
        // The button is enabled again after the failure, so the user can try once more from the
        // same window.
        QVERIFY(dialog.startButton()->isEnabled());
    }

    void pictureOpensTheDuplicates()
    {
        TableRepairDialog dialog(state_, messenger_);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        bool opened = false;
        // Armed before the double click, which returns only after the duplicates dialog has been
        // closed. That is why the flag can be checked straight after it.
        whenModal<DuplicateSummaryDialog>(this, [&](DuplicateSummaryDialog* d) {
            opened = d->windowTitle() == QStringLiteral("Duplicate Delete -> SaleSummary");
            QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        });
        QTest::mouseDClick(dialog.picture(), Qt::LeftButton);
        QVERIFY(opened);
        QVERIFY(dialog.isVisible());
    }

    // List, refuse, delete, list again.
    void duplicatesListAndDelete()
    {
        // Six rows: S1 three times, S2 twice, S3 once. Two groups have duplicates, and removing
        // two extra S1 rows and one extra S2 row leaves 6 - 3 = 3.
        db_->exec(QStringLiteral("INSERT INTO salesummary (DocNo, TDate, NetAmount) VALUES ('S1', '02/01/2024', 1500),"
                                 " ('S1', '02/01/2024', 1500), ('S1', '02/01/2024', 1500), ('S2', '03/01/2024', 20),"
                                 " ('S2', '03/01/2024', 20), ('S3', '04/01/2024', 5)"));
        DuplicateSummaryDialog dialog(state_, messenger_);
        QVERIFY(dialog.load());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Deleting is offered only after a listing has found something to delete.
        QVERIFY(dialog.deleteFrame()->isHidden());
        QTest::mouseClick(dialog.showButton(), Qt::LeftButton);
        QTreeWidget* list = dialog.list();
        // S3 occurs once and so is not listed.
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("S1"));
        QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("1,500.00"));
        QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("3"));
        QVERIFY(dialog.deleteFrame()->isVisible());

        // The first attempt is declined: the six rows stay, and so does the frame, ready for
        // another try.
        messenger_.answers = {false};
        QTest::mouseClick(dialog.deleteButton(), Qt::LeftButton);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM salesummary")), 6);
        QVERIFY(dialog.deleteFrame()->isVisible());
        QCOMPARE(messenger_.shown.last().text, QStringLiteral("ต้องการลบข้อมูลซ้ำซ้อนทั้งหมดหรือไม่ ?"));

        // With no answer queued the messenger agrees, so this second click deletes.
        QTest::mouseClick(dialog.deleteButton(), Qt::LeftButton);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM salesummary")), 3);
        QVERIFY(dialog.deleteFrame()->isHidden());
        // The list stays up after the deletion with its counts brought down to 1, so the user can
        // see which documents were dealt with.
        QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("1"));
        QCOMPARE(list->topLevelItem(1)->text(3), QStringLiteral("1"));
        // The label keeps the number of the last document handled, S2.
        QCOMPARE(dialog.progressLabel(1)->text(), QStringLiteral("S2"));

        // Remembered to show that a listing without results adds no message: the empty list and
        // the hidden frame are the whole answer.
        const int shown = messenger_.shown.size();
        QTest::mouseClick(dialog.showButton(), Qt::LeftButton);
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(dialog.deleteFrame()->isHidden());
        QCOMPARE(messenger_.shown.size(), shown);
    }

    // The purge window: a date by the shown pattern, a question naming the
    // cut-off with its Gregorian year, then the seven boxes ticked.
    void purgeWindow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("lastText");
        QTest::addColumn<int>("salesLeft");
        // Two sales rows are put in below, so 2 left means nothing was deleted. The answer list is
        // empty because a bad date is refused before any question.
        QTest::newRow("not a date") << "32/01/2024" << QList<bool>{} << "รูปแบบวันที่ผิดพลาด กรุณาใช้รูปแบบ วว/ดด/ปปปป" << 2;
        QTest::newRow("refused") << "15/01/2024" << QList<bool>{false}
                                 << OldDataPurgeWindow::questionText(QStringLiteral("15/01/2024"), 2024) << 2;
        QTest::newRow("purged") << "15/01/2024" << QList<bool>{true} << "ลบข้อมูลเรียบร้อยแล้ว" << 1;
        // 2567 is not converted to 2024 but taken as a Gregorian year, which would put both rows
        // before the cut-off. The question shows that year, so the user can notice and decline, as
        // here.
        QTest::newRow("buddhist year read as 2567") << "15/01/2567" << QList<bool>{false}
                                                    << OldDataPurgeWindow::questionText(QStringLiteral("15/01/2567"), 2567) << 2;
    }
    void purgeWindow()
    {
        QFETCH(QString, typed);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, lastText);
        QFETCH(int, salesLeft);
        // The demo's own sales go first, so that the count at the end is exact.
        db_->exec(QStringLiteral("DELETE FROM sales"));
        // One row on the cut-off day and one on the day after. Purging to 15/01/2024 removes
        // 20240115 and keeps 20240116, so the cut-off day itself is included.
        db_->exec(QStringLiteral("INSERT INTO sales (TDateFormat, DocNo) VALUES ('20240115', 'old'), ('20240116', 'new')"));
        OldDataPurgeWindow w(state_, messenger_);
        QVERIFY(w.load());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        messenger_.answers = answers;
        QTest::keyClicks(w.dateBox(), typed);
        QTest::mouseClick(w.deleteButton(), Qt::LeftButton);
        QCOMPARE(messenger_.shown.last().text, lastText);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sales")), salesLeft);
        // Of the four cases only the accepted one leaves a single row, so this also tells which
        // widget state to expect.
        const bool purged = salesLeft == 1;
        // Steps are numbered from 1. Either all seven are ticked or, when nothing was purged,
        // none.
        for (int step = 1; step <= 7; ++step)
            QCOMPARE(w.stepBox(step)->isChecked(), purged);
        // After a purge the delete button stays off; after a refusal it can be used again.
        QCOMPARE(w.deleteButton()->isEnabled(), !purged);
        QVERIFY(w.closeButton()->isEnabled());
        if (typed.startsWith(QLatin1String("32")))
            QCOMPARE(messenger_.shown.last().title, QStringLiteral("ข้อมูลไม่ถูกต้อง"));
        if (purged)
            QCOMPARE(messenger_.shown.last().title, QStringLiteral("ลบเรียบร้อย"));
        QTest::mouseClick(w.closeButton(), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }

    // The backup window: a good run keeps both buttons and fixes the
    // folder; a failed one leaves only the close button.
    void backupWindow_data()
    {
        QTest::addColumn<bool>("wrongPassword");
        QTest::newRow("finished") << false;
        QTest::newRow("failed") << true;
    }
    void backupWindow()
    {
        QFETCH(bool, wrongPassword);
        // Spoils the separate password field and not the connection string: the window still opens
        // as usual, and the backup itself fails.
        if (wrongPassword)
            state_.dbPassword += QStringLiteral("x");
        ProgramSettings settings;
        settings.backupService.clear();
        QTemporaryDir folder;
        BackupWindow w(state_, settings, messenger_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.driveList()->count() >= 1);
        QVERIFY(w.backupButton()->isEnabled());
        // Sets the folder directly, without clicking through the drive and folder lists.
        w.setDestination(folder.path());
        QCOMPARE(w.destinationLabel()->text(), folder.path());
        // No answer is queued, so the question is agreed to. The run is over when the click
        // returns, which lets the outcome be checked at once.
        QTest::mouseClick(w.backupButton(), Qt::LeftButton);
        QCOMPARE(messenger_.shown.first().text, BackupWindow::questionText());
        // The backup is named after the database, in the chosen folder.
        const QString file = folder.filePath(state_.dbName + QStringLiteral(".sql"));
        // Both lists stay off after the run, whether it succeeded or not, so the folder can no
        // longer be changed in this window.
        QVERIFY(!w.driveList()->isEnabled());
        QVERIFY(!w.folderList()->isEnabled());
        QVERIFY(w.closeButton()->isEnabled());
        if (wrongPassword) {
            QCOMPARE(w.statusLine()->text(), BackupWindow::failedText());
            QVERIFY(!w.backupButton()->isEnabled());
            QVERIFY(messenger_.shown.last().text.startsWith(QStringLiteral("Err : ")));
            // A failed run must not leave a file that could be mistaken for a backup.
            QVERIFY(!QFile::exists(file));
        } else {
            QCOMPARE(w.statusLine()->text(), BackupWindow::finishedText());
            QVERIFY(w.backupButton()->isEnabled());
            // The question is the only message; success is told on the status line.
            QCOMPARE(messenger_.shown.size(), 1);
            QVERIFY(QFile::exists(file));
        }
    }

    void backupCancelledDoesNothing()
    {
        ProgramSettings settings;
        QTemporaryDir folder;
        BackupWindow w(state_, settings, messenger_);
        w.setDestination(folder.path());
        messenger_.answers = {false};
        // Called directly on a window that was not shown; the declined question has to stop it
        // before anything is started.
        w.backupDatabase();
        QVERIFY(w.backupButton()->isEnabled());
        // Still enabled, unlike after a run: declining leaves the folder open to change.
        QVERIFY(w.driveList()->isEnabled());
        QVERIFY(w.statusLine()->text().isEmpty());
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    // From the main window a non-administrator first passes the
    // administrator check; an administrator goes straight in.
    void menuItemsAskNonAdministrators_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("isAdmin");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("opens");
        // Three cases for each of the two items. The item name goes into the row name to keep the
        // six names distinct.
        for (const char* item : {"del_process", "backup_system"}) {
            QTest::addRow("%s administrator", item) << item << true << "" << true;
            QTest::addRow("%s checked", item) << item << false << "admin" << true;
            QTest::addRow("%s refused", item) << item << false << "wrong" << false;
        }
    }
    void menuItemsAskNonAdministrators()
    {
        QFETCH(QString, item);
        QFETCH(bool, isAdmin);
        QFETCH(QString, password);
        QFETCH(bool, opens);
        state_.isAdmin = isAdmin;
        WindowRegistry registry;
        addUpkeepWindows(registry);
        QVERIFY(registry.has(QStringLiteral("RepairDatabaseItem")));
        ProgramSettings settings;
        QWidget main;
        bool asked = false;
        // Setting the flag here records that the check was shown at all, which for an
        // administrator must not happen.
        QTimer* t = whenModal<AdminCheckDialog>(this, [&](AdminCheckDialog* d) {
            asked = true;
            QTest::keyClicks(d->codeBox(), QStringLiteral("admin"));
            QTest::keyClicks(d->passwordBox(), password);
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
            // A wrong password leaves the check open, and without this reject() the menu call
            // below would never return.
            if (d->isVisible())
                d->reject();
        });
        // window() gives a factory, which is then called with the context. It returns null when
        // the check is refused. The pointer owns the window and is declared after main, so the
        // window is destroyed first.
        std::unique_ptr<QWidget> w(registry.window(item)(WindowContext{state_, settings, messenger_, &main}));
        // For an administrator the check never came up and the timer is still polling; its answer
        // refers to locals of this function.
        t->stop();
        QCOMPARE(asked, !isAdmin);
        QCOMPARE(bool(w), opens);
    }

    // The repair's menu item: the same check, then the repair modal over the
    // main window, which stays enabled.
    void repairItemAsksNonAdministrators_data()
    {
        QTest::addColumn<bool>("isAdmin");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("opens");
        QTest::newRow("administrator") << true << "" << true;
        QTest::newRow("checked") << false << "admin" << true;
        QTest::newRow("refused") << false << "wrong" << false;
    }
    void repairItemAsksNonAdministrators()
    {
        QFETCH(bool, isAdmin);
        QFETCH(QString, password);
        QFETCH(bool, opens);
        state_.isAdmin = isAdmin;
        WindowRegistry registry;
        addUpkeepWindows(registry);
        ProgramSettings settings;
        QWidget main;
        bool asked = false;
        QTimer* check = whenModal<AdminCheckDialog>(this, [&](AdminCheckDialog* d) {
            asked = true;
            QTest::keyClicks(d->codeBox(), QStringLiteral("admin"));
            QTest::keyClicks(d->passwordBox(), password);
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
            if (d->isVisible())
                d->reject();
        });
        bool opened = false;
        // Two timers wait at once. Each reacts only to its own type of dialog, so the check and
        // then the repair are answered whichever timer ticks first.
        QTimer* repair = whenModal<TableRepairDialog>(this, [&](TableRepairDialog* d) {
            // The dialog must be modal, belong to the main window and leave that window enabled;
            // failing one of these counts as not opened.
            opened = d->isModal() && d->parentWidget() == &main && main.isEnabled();
            // Closing it is what lets the menu call return.
            QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        });
        registry.dialog(QStringLiteral("RepairDatabaseItem"))(WindowContext{state_, settings, messenger_, &main});
        // Whichever dialog did not appear has left its timer running: the check for an
        // administrator, the repair after a refusal.
        check->stop();
        repair->stop();
        QCOMPARE(asked, !isAdmin);
        QCOMPARE(opened, opens);
    }
};

QTEST_MAIN(TestUpkeepWindows)
#include "tst_upkeepwindows.moc"
