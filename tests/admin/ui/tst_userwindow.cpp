/*
 * Drives the user maintenance window and the change-password dialog with real key and mouse
 * events, then checks the widgets, the messages shown and the rows in a test database. One
 * database and its connection serve the whole run; init() puts the two user tables back and
 * empties the messenger before every test, so tests may insert, change and delete freely. Most
 * tests open a window, look up a code with lookUp(), press buttons by index and read the result
 * back through db_ or LoginStore. An empty answer list lets a question through, while a queued
 * false declines it.
 */
#include "admin/ui/UserWindow.h"
#include "core/LoginStore.h"
#include "core/db/Db.h"
#include "support/ScriptedMessenger.h"
#include "support/ShownWindow.h"
#include "support/TableSnapshot.h"
#include "support/TestDatabase.h"
#include "support/TypeText.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace qv;

class TestUserWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    // Opened from tdb_, so it must be released first; both the member order and cleanupTestCase()
    // see to that.
    std::unique_ptr<Db> db_;
    // init() does not reset this: a current user set by one test is still there in the next.
    AppState state_;
    ProgramSettings settings_;
    test::ScriptedMessenger messenger_;

    std::unique_ptr<UserWindow> open()
    {
        return test::loadedAndShown(std::make_unique<UserWindow>(state_, settings_, messenger_));
    }

    // Return in the code box is what triggers the look-up; typing alone does not load a user.
    static void lookUp(UserWindow& w, const QString& code)
    {
        w.box(0)->setFocus();
        w.box(0)->clear();
        test::typeText(w.box(0), code);
        QTest::keyClick(w.box(0), Qt::Key_Return);
    }

    static void clickNode(UserWindow& w, QTreeWidgetItem* node)
    {
        // visualItemRect() is in viewport coordinates, so the node has to be scrolled into view
        // first and the click sent to the viewport, not to the tree itself.
        w.tree()->scrollToItem(node);
        QTest::mouseClick(w.tree()->viewport(), Qt::LeftButton, {}, w.tree()->visualItemRect(node).center());
    }

    // Counts rows whatever their AllowFlg, so 0 means that the user has no rows at all, not that
    // everything is denied.
    int rights(const QString& user)
    {
        return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM userauthorize WHERE UserCode = ?"), {user}).toInt();
    }

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<test::TestDatabase>();
        tdb_->loadDemo();
        db_ = tdb_->open();
        test::upgradeSchema(*db_);
        // Has to follow the demo load and the schema upgrade, because init() returns to the state
        // kept here.
        test::keepTables(*db_, {"userfile", "userauthorize"});
        state_.connectionString = tdb_->connectionString();
        state_.appTitle = QStringLiteral("QuorvaneDemo");
        settings_.adminUserCode = QStringLiteral("QEMBR");
    }
    void cleanupTestCase()
    {
        db_.reset();
        tdb_.reset();
    }
    void init()
    {
        // Runs before each data row too, which is why builtInCodeLoadsNothing can insert the same
        // code three times.
        test::restoreTables(*db_, {"userfile", "userauthorize"});
        messenger_.shown.clear();
        messenger_.answers.clear();
    }

    void builtInCodeLoadsNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("capitals") << "QEMBR";
        QTest::newRow("lower case") << "qembr";
        QTest::newRow("trailing blank") << "QeMbr ";
    }

    void builtInCodeLoadsNothing()
    {
        QFETCH(QString, code);
        // With a real row under this code, the empty boxes prove that the code is refused and not
        // merely unknown.
        db_->exec(QStringLiteral("INSERT INTO userfile (Code, Name, Password, AdminFlg) VALUES ('QEMBR', 'b', 'x', 1)"));
        auto w = open();
        QVERIFY(w);
        lookUp(*w, code);
        QVERIFY(w->box(0)->text().isEmpty());
        QVERIFY(w->box(1)->text().isEmpty());
        QVERIFY(w->box(0)->hasFocus());
        // An unknown code would leave the save button enabled, as newUserThenRights shows; here
        // both buttons are off.
        QVERIFY(!w->button(0)->isEnabled() && !w->button(1)->isEnabled());
        QVERIFY(messenger_.shown.isEmpty());
    }

    // Each box takes no more characters than its column holds.
    void boxesTakeTheirColumnsWidth_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("length");
        QTest::newRow("code") << 0 << 20;
        QTest::newRow("name") << 1 << 100;
        QTest::newRow("department") << 2 << 50;
        QTest::newRow("position") << 3 << 50;
    }
    void boxesTakeTheirColumnsWidth()
    {
        QFETCH(int, box);
        QFETCH(int, length);
        auto w = open();
        QVERIFY(w);
        w->box(box)->setFocus();
        // Types two characters too many: the code box gets 22 and must keep 20. The Thai letter
        // takes three bytes in UTF-8, so a limit counted in bytes would fail here.
        test::typeText(w->box(box), QString(length + 2, QChar(0x0E01)));
        QCOMPARE(w->box(box)->text(), QString(length, QChar(0x0E01)));
    }

    // A new code: saved with its password, then its rights.
    // Without a mouse: Tab from the last box reaches the save button, Enter
    // saves the user, Tab goes on to "จบ" and Enter closes the window, which
    // gives the main window back.
    void newUserAndCloseByKeysAlone()
    {
        // Declared before w so that it outlives the window that is given its address.
        QWidget main;
        main.setEnabled(false);
        auto w = test::loadedAndShown(std::make_unique<UserWindow>(state_, settings_, messenger_, &main));
        QVERIFY(w);
        lookUp(*w, QStringLiteral("cashier2"));
        test::typeText(w->box(1), QStringLiteral("นางสาวมาลี"));
        QTest::keyClick(w->box(1), Qt::Key_Return);
        QTest::keyClick(w->box(2), Qt::Key_Return);
        QTest::keyClick(w->box(3), Qt::Key_Return);
        test::typeText(w->box(4), QStringLiteral("m4l1"));
        QTest::keyClick(w->box(4), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->button(0));
        QTest::keyClick(w->button(0), Qt::Key_Return);
        QVERIFY2(messenger_.shown.isEmpty(), qPrintable(messenger_.texts().join('\n')));
        // Asking LoginStore keeps the test independent of how the password is stored.
        QVERIFY(LoginStore(*db_).check(QStringLiteral("cashier2"), QStringLiteral("m4l1")).accepted());
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM userfile WHERE Code = 'cashier2'")).toInt(), 1);

        // The limit of 12 makes a broken tab order fail at the comparison below instead of looping
        // forever.
        for (int i = 0; i < 12 && QApplication::focusWidget() != w->button(3); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->button(3));
        QTest::keyClick(w->button(3), Qt::Key_Return);
        QVERIFY(!w->isVisible());
        QVERIFY(main.isEnabled());
        // Still one row: Enter on the closing button must not save a second time.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM userfile WHERE Code = 'cashier2'")).toInt(), 1);
    }

    void newUserThenRights()
    {
        auto w = open();
        QVERIFY(w);
        // A newly opened window already allows saving, before any code is typed; missingBoxes
        // relies on this to get the message about the code.
        QVERIFY(w->button(0)->isEnabled() && !w->button(1)->isEnabled());
        lookUp(*w, QStringLiteral("clerk"));
        QVERIFY(w->button(0)->isEnabled() && !w->button(1)->isEnabled());
        QVERIFY(w->box(1)->hasFocus());
        QTreeWidgetItem* item = w->itemNode(QStringLiteral("02.05"));
        QVERIFY(item);
        QVERIFY(item->text(0).startsWith(QStringLiteral("[   ] ")));
        test::typeText(w->box(1), QStringLiteral("นายสมชาย"));
        QTest::keyClick(w->box(1), Qt::Key_Return);
        // Down moves on just as Return does. Boxes 2 and 3 stay empty here, so that saving has to
        // fill in the "-" checked below.
        QTest::keyClick(w->box(2), Qt::Key_Down);
        QTest::keyClick(w->box(3), Qt::Key_Return);
        QVERIFY(w->box(4)->hasFocus());
        // The apostrophe would break an SQL statement pasted together from raw text.
        test::typeText(w->box(4), QStringLiteral("pw'1"));
        QTest::mouseClick(w->button(0), Qt::LeftButton);
        QVERIFY(messenger_.shown.isEmpty());
        QCOMPARE(w->box(2)->text(), QStringLiteral("-"));
        QCOMPARE(w->box(3)->text(), QStringLiteral("-"));
        QVERIFY(w->button(1)->isEnabled());
        QVERIFY(LoginStore(*db_).check(QStringLiteral("clerk"), QStringLiteral("pw'1")).accepted());
        QCOMPARE(db_->scalar(QStringLiteral("SELECT Depart FROM userfile WHERE Code = 'clerk'")).toString(), QStringLiteral("-"));

        // A group is left alone; an item turns over, twice back again.
        QTreeWidgetItem* group = item->parent();
        const QString groupText = group->text(0);
        clickNode(*w, group);
        QCOMPARE(group->text(0), groupText);
        clickNode(*w, item);
        QVERIFY(item->text(0).startsWith(QStringLiteral("[ X ] ")));
        QTreeWidgetItem* other = w->itemNode(QStringLiteral("02.02.01"));
        // Two clicks take the mark from blank to X and back, so this item must be saved with
        // AllowFlg 0.
        clickNode(*w, other);
        clickNode(*w, other);
        QVERIFY(other->text(0).startsWith(QStringLiteral("[   ] ")));
        QTest::mouseClick(w->button(4), Qt::LeftButton);
        QCOMPARE(messenger_.texts(), (QStringList{"ต้องการสร้างสิทธิ์การใช้งานสำหรับผู้ใช้งานรายนี้หรือไม่ ?",
                                                  "กำหนดสิทธิ์สำหรับผู้ใช้งานรายนี้แล้ว !"}));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT AllowFlg FROM userauthorize WHERE UserCode = 'clerk' AND MenuCode = '02.05'")).toInt(), 1);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT AllowFlg FROM userauthorize WHERE UserCode = 'clerk' AND MenuCode = '02.02.01'")).toInt(), 0);
        const int rows = rights(QStringLiteral("clerk"));
        // Only one item was marked in this test, so more than 20 rows means that unmarked items
        // are written as well.
        QVERIFY(rows > 20);

        // A fresh look-up shows the marks from the database.
        lookUp(*w, QStringLiteral("clerk"));
        QVERIFY(w->itemNode(QStringLiteral("02.05"))->text(0).startsWith(QStringLiteral("[ X ] ")));
        // The password is not loaded with the user, so saving an existing user again requires
        // typing one.
        QVERIFY(w->box(4)->text().isEmpty());
        QTest::mouseClick(w->button(0), Qt::LeftButton);
        QCOMPARE(messenger_.texts().last(), QStringLiteral("กรุณาใส่รหัสผ่านสำหรับผู้ใช้งานรายนี้"));
        QVERIFY(w->box(4)->hasFocus());

        // Revoking all: declined, then done.
        messenger_.answers = {false};
        // This click uses up the queued false and changes nothing; the next finds the list empty,
        // counts as confirmed and removes the rows.
        QTest::mouseClick(w->button(5), Qt::LeftButton);
        QCOMPARE(rights(QStringLiteral("clerk")), rows);
        QTest::mouseClick(w->button(5), Qt::LeftButton);
        QCOMPARE(rights(QStringLiteral("clerk")), 0);
        QVERIFY(w->itemNode(QStringLiteral("02.05"))->text(0).startsWith(QStringLiteral("[   ] ")));
    }

    void missingBoxes()
    {
        auto w = open();
        QVERIFY(w);
        // Saving checks the code before the name, so with both empty only the code is asked for.
        QTest::mouseClick(w->button(0), Qt::LeftButton);
        QCOMPARE(messenger_.texts(), QStringList{"กรุณาใส่รหัสผู้ใช้งาน"});
        QCOMPARE(messenger_.shown[0].title, QStringLiteral("QuorvaneDemo"));
        lookUp(*w, QStringLiteral("new1"));
        QTest::mouseClick(w->button(0), Qt::LeftButton);
        QCOMPARE(messenger_.texts().last(), QStringLiteral("กรุณาใส่ชื่อผู้ใช้งานในระบบ"));
        QVERIFY(w->box(1)->hasFocus());
        // Typing in the code box forgets the user.
        test::typeText(w->box(1), QStringLiteral("x"));
        w->box(0)->setFocus();
        // A single further character is enough: the name is cleared and both buttons go off until
        // the next look-up.
        test::typeText(w->box(0), QStringLiteral("2"));
        QVERIFY(w->box(1)->text().isEmpty());
        QVERIFY(!w->button(0)->isEnabled() && !w->button(1)->isEnabled());
        // The rights buttons do nothing without a saved user.
        messenger_.shown.clear();
        QTest::mouseClick(w->button(4), Qt::LeftButton);
        QTest::mouseClick(w->button(5), Qt::LeftButton);
        QVERIFY(messenger_.shown.isEmpty());
    }

    void deleteUsers()
    {
        auto w = open();
        QVERIFY(w);
        lookUp(*w, QStringLiteral("cashier"));
        QCOMPARE(w->box(1)->text(), QString::fromUtf8("สมศรี ใจดี"));
        QVERIFY(w->button(1)->isEnabled());
        messenger_.answers = {false};
        QTest::mouseClick(w->button(1), Qt::LeftButton);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM userfile WHERE Code = 'cashier'")).toInt(), 1);
        QTest::mouseClick(w->button(1), Qt::LeftButton);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM userfile WHERE Code = 'cashier'")).toInt(), 0);
        // Rights are tied to the user by code alone, so rows left behind would apply to a later
        // user with the same code.
        QCOMPARE(rights(QStringLiteral("cashier")), 0);
        QVERIFY(w->box(0)->text().isEmpty() && w->box(0)->hasFocus());
        QVERIFY(!w->button(0)->isEnabled() && !w->button(1)->isEnabled());

        // The only administrator stays, with a message.
        messenger_.shown.clear();
        lookUp(*w, QStringLiteral("admin"));
        QTest::mouseClick(w->button(1), Qt::LeftButton);
        // The question comes first and is accepted, since no answer is queued; the refusal follows
        // as the second message, and the user stays loaded.
        QCOMPARE(messenger_.shown.size(), 2);
        QCOMPARE(messenger_.shown[1].kind, QStringLiteral("warn"));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM userfile WHERE Code = 'admin'")).toInt(), 1);
        QCOMPARE(w->box(0)->text(), QStringLiteral("admin"));
    }

    void changePasswordRefusalsAndSuccess()
    {
        state_.currentUserCode = QStringLiteral("cashier");
        state_.currentUserName = QString::fromUtf8("สมศรี ใจดี");
        ChangePasswordDialog d(state_, settings_, messenger_);
        // Shown without exec(), which would block, so the test can go on working the open dialog.
        QVERIFY(test::showActive(&d));
        QCOMPARE(d.codeLabel()->text(), QStringLiteral("cashier"));
        QCOMPARE(d.userLabel()->text(), QString::fromUtf8("สมศรี ใจดี"));
        // Fills old password, new password and its repeat, then saves. Each box is cleared first
        // because a refused attempt leaves its text standing.
        auto fill = [&](const QString& a, const QString& b, const QString& c) {
            const QString texts[3] = {a, b, c};
            for (int i = 0; i < 3; ++i) {
                d.box(i)->clear();
                QTest::keyClicks(d.box(i), texts[i]);
            }
            QTest::mouseClick(d.saveButton(), Qt::LeftButton);
        };
        fill("1234", "", "new");
        QVERIFY(d.box(1)->hasFocus() && d.isVisible());
        // The repeat differs only in case, which must count as a mismatch.
        fill("1234", "new", "New");
        QVERIFY(d.box(1)->hasFocus() && d.isVisible());
        fill("wrong", "new", "new");
        QVERIFY(d.box(0)->hasFocus() && d.isVisible());
        QCOMPARE(d.box(0)->text(), QStringLiteral("wrong"));
        QVERIFY(messenger_.shown.isEmpty());
        // After three refusals the old password must still be the valid one.
        QVERIFY(LoginStore(*db_).check(QStringLiteral("cashier"), QStringLiteral("1234")).accepted());
        fill("1234", "new", "new");
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(LoginStore(*db_).check(QStringLiteral("cashier"), QStringLiteral("new")).accepted());
    }
};

// Widgets need a QApplication, which this macro creates; the moc file is included below because
// the class is declared in a .cpp.
QTEST_MAIN(TestUserWindow)
#include "tst_userwindow.moc"
