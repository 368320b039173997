/*
 * Tests the dialog that binds this computer to one of the terminals in digitset, and the function
 * that decides after a login whether to ask at all. The first tests show the dialog without
 * blocking, click rows and buttons and compare the table before and after as one string. The last
 * test calls the blocking opener and answers its dialog from a timer. The table and the machine's
 * identity are put back before each test, since binding changes the former and some tests change
 * the latter.
 */
#include "admin/ui/SelectMacDialog.h"
#include "core/db/Db.h"
#include "support/ScriptedMessenger.h"
#include "support/ShownWindow.h"
#include "support/TableSnapshot.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using namespace qv;

class TestSelectMac : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    std::unique_ptr<Db> db_;
    AppState state_;
    test::ScriptedMessenger messenger_;

    std::unique_ptr<SelectMacDialog> open()
    {
        return test::loadedAndShown(std::make_unique<SelectMacDialog>(state_, messenger_));
    }

    // The whole table as one line, in id order, each row as position=mac=ip=name. CONCAT semantics
    // apply: a row with NULL in one of the four columns drops out of the result, so a comparison
    // would not see it.
    QString rows()
    {
        return db_->scalar(QStringLiteral("SELECT GROUP_CONCAT(ClientPos, '=', ClientMac, '=', ClientIP, '=', ClientName "
                                          "ORDER BY id SEPARATOR ' ') FROM digitset"))
            .toString();
    }

    void clickRow(SelectMacDialog& d, int row)
    {
        QTreeWidgetItem* item = d.list()->topLevelItem(row);
        // visualItemRect() gives viewport coordinates, so the click has to go to the viewport and
        // not to the list around it. The row must be scrolled into view for its centre to be hit.
        QTest::mouseClick(d.list()->viewport(), Qt::LeftButton, {}, d.list()->visualItemRect(item).center());
    }

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<test::TestDatabase>();
        tdb_->loadDemo();
        db_ = tdb_->open();
        test::upgradeSchema(*db_);
        // Added before the snapshot, so each test starts with two terminals to choose from, P01
        // and then P02.
        db_->exec(QStringLiteral("INSERT INTO digitset (ClientPos, ClientIP, ClientMac, ClientName) VALUES "
                                 "('P02', '10.0.0.2', '-', '-')"));
        test::keepTables(*db_, {"digitset"});
        state_.connectionString = tdb_->connectionString();
        state_.appTitle = QStringLiteral("QuorvaneDemo");
        // The name and address that a binding writes into the chosen row.
        state_.localHostName = QStringLiteral("till7");
        state_.localIpAddress = QStringLiteral("192.168.7.7");
    }
    void cleanupTestCase()
    {
        db_.reset();
        tdb_.reset();
    }
    void init()
    {
        test::restoreTables(*db_, {"digitset"});
        messenger_.shown.clear();
        // Set again for each test because some of them replace the machine id or drop the
        // administrator flag.
        state_.machineId = QStringLiteral("AA:BB:CC:00:00:07");
        state_.isAdmin = true;
    }

    void chooseAndBind()
    {
        auto d = open();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("กำหนดรหัสประจำเครื่อง --> till7"));
        QCOMPARE(d->ipLabel()->text(), QStringLiteral("192.168.7.7"));
        QCOMPARE(d->macLabel()->text(), QStringLiteral("AA:BB:CC:00:00:07"));
        QCOMPARE(d->list()->topLevelItemCount(), 2); // never the shop row
        QCOMPARE(d->list()->topLevelItem(0)->text(1), QStringLiteral("P01"));
        QCOMPARE(d->list()->topLevelItem(1)->text(3), QStringLiteral("10.0.0.2"));
        // OK stays hidden until a row has been chosen, so an empty choice cannot be confirmed.
        QVERIFY(!d->okButton()->isVisible());
        clickRow(*d, 0);
        QCOMPARE(d->posLabel()->text(), QStringLiteral("P01"));
        QVERIFY(d->okButton()->isVisible());
        // A second click replaces the first choice; P02 is the row that gets bound below.
        clickRow(*d, 1);
        QCOMPARE(d->posLabel()->text(), QStringLiteral("P02"));
        const QString before = rows();
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QVERIFY(!d->isVisible());
        QVERIFY(rows() != before);
        QVERIFY(rows().contains(QStringLiteral("P02=AA:BB:CC:00:00:07=192.168.7.7=till7")));
        // The shop row has the lowest id, so it leads the string, and it must come through a
        // binding unchanged.
        QVERIFY(rows().startsWith(QStringLiteral("-=localhost=localhost=SERVER")));
    }

    void cancelWritesNothing()
    {
        const QString before = rows();
        auto d = open();
        QVERIFY(d);
        // A row is chosen first, so there is something that Cancel could wrongly write.
        clickRow(*d, 1);
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(rows(), before);
    }

    void refusedIdentitySaysSoAndWritesNothing()
    {
        // This is the mac value of the shop row itself, so a terminal bound under it would be
        // taken for the shop. The dialog says no and stays open.
        state_.machineId = QStringLiteral("localhost");
        const QString before = rows();
        auto d = open();
        QVERIFY(d);
        clickRow(*d, 1);
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
        QCOMPARE(messenger_.shown.size(), 1);
        QVERIFY(d->isVisible());
        QCOMPARE(rows(), before);
    }

    // The opener after an administrator's login.
    void openerAfterLogin()
    {
        // Bound already: nothing is asked.
        state_.machineId = QStringLiteral("DEMO-MACHINE-01");
        QVERIFY(bindTerminalAfterLogin(state_, messenger_));
        // Not an administrator: nothing is asked either.
        state_.machineId = QStringLiteral("NEW-BOX");
        state_.isAdmin = false;
        QVERIFY(bindTerminalAfterLogin(state_, messenger_));
        state_.isAdmin = true;
        // Bound nowhere: the dialog asks; its Cancel ends the program.
        auto answer = [](bool bind) {
            // bindTerminalAfterLogin() blocks while its dialog is up, so the reply is scheduled
            // beforehand and runs from the dialog's own event loop. Call answer() directly before
            // the call it is meant for.
            QTimer::singleShot(0, [bind] {
                auto* d = qobject_cast<SelectMacDialog*>(QApplication::activeModalWidget());
                if (d == nullptr)
                    return;
                if (!bind) {
                    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
                    return;
                }
                // The first row is P01, which is the position the last check expects for NEW-BOX.
                QTreeWidgetItem* item = d->list()->topLevelItem(0);
                QTest::mouseClick(d->list()->viewport(), Qt::LeftButton, {}, d->list()->visualItemRect(item).center());
                QTest::mouseClick(d->okButton(), Qt::LeftButton);
            });
        };
        answer(false);
        QVERIFY(!bindTerminalAfterLogin(state_, messenger_));
        // After Cancel the opener has returned false and no row carries the new machine id.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM digitset WHERE ClientMac = 'NEW-BOX'")).toInt(), 0);
        answer(true);
        QVERIFY(bindTerminalAfterLogin(state_, messenger_));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT ClientPos FROM digitset WHERE ClientMac = 'NEW-BOX'")).toString(),
                 QStringLiteral("P01"));
    }
};

QTEST_MAIN(TestSelectMac)
#include "tst_selectmac.moc"
