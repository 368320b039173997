/*
 * Runs the login window against test databases: loading, which brings an old base up to date, then
 * logging in, leaving with Esc, and the administrator check behind the picture. Login bundles the
 * state, settings, messenger and signal spies of one window; open() loads and shows it and must
 * succeed before keys are sent. Most of the tests share one database prepared in initTestCase,
 * while those that drop a table make their own. Login attempts write to the shared digitset row,
 * so a test that checks the row resets it first. Outcomes are read from the two spies, the
 * messenger and the state.
 */
#include "core/LocalHost.h"
#include "core/Passwords.h"
#include "core/ProgramVersion.h"
#include "core/SchemaUpgrade.h"
#include "core/ui/AdminCheckDialog.h"
#include "core/ui/LoginWindow.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace qv;
using qv::test::ScriptedMessenger;
using qv::test::TestDatabase;

namespace {

// Types a text into a box key by key; Thai letters arrive as key events that
// carry their text, as an input method delivers them.
void typeText(QWidget* box, const QString& text)
{
    // Goes through the text one UTF-16 unit at a time, which is enough for Thai, where each letter
    // or mark is a single unit.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClicks(box, QString(c));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// One login window on a database, shown and active.
struct Login {
    // The order of the members matters: they are destroyed from the bottom up, so the spies go
    // before the window, and the window before the state, settings and messenger it was built on.
    AppState state;
    ProgramSettings settings;
    ScriptedMessenger messenger;
    std::unique_ptr<LoginWindow> window;
    std::unique_ptr<QSignalSpy> loggedIn;
    std::unique_ptr<QSignalSpy> ended;

    explicit Login(const TestDatabase& tdb)
    {
        state.connectionString = tdb.connectionString();
        state.appTitle = QStringLiteral("QuorvaneDemo");
        // Matches the ClientMac that initTestCase gives to P01, so a login attempt here registers
        // on that row.
        state.machineId = QStringLiteral("MAC-T");
        settings.adminUserCode = QStringLiteral("QEMBR");
        window = std::make_unique<LoginWindow>(state, settings, messenger);
        loggedIn = std::make_unique<QSignalSpy>(window.get(), &LoginWindow::loggedIn);
        ended = std::make_unique<QSignalSpy>(window.get(), &LoginWindow::programEnded);
    }
    // Nothing is shown when load() fails. A false result can therefore mean a failed load or a
    // window that did not become active in time.
    bool open()
    {
        if (!window->load())
            return false;
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
};

} // namespace

class TestLoginWindow : public QObject {
    Q_OBJECT

    // An older base: the first window's load brings it up to date.
    std::unique_ptr<TestDatabase> tdb_;
    std::unique_ptr<Db> db_;

    // Address and name are joined as "address/name", so one comparison covers both columns.
    QString terminalRow() const
    {
        return db_->scalar(QStringLiteral("SELECT CONCAT(ClientIP, '/', ClientName) FROM digitset WHERE ClientPos = 'P01'"))
            .toString();
    }
    // Puts in values no registration would write, so a later match with this computer's address
    // and name can only come from the attempt under test.
    void resetTerminalRow()
    {
        db_->exec(QStringLiteral("UPDATE digitset SET ClientIP = '10.9.9.9', ClientName = 'old' WHERE ClientPos = 'P01'"));
    }

private slots:
    // Runs once before the tests, and the order counts: the load has to upgrade the old base
    // before db_ is opened and the rows the tests rely on are put in.
    void initTestCase()
    {
        tdb_ = std::make_unique<TestDatabase>();
        tdb_->loadFile(QStringLiteral("tests/core/fixtures/upgrade_old.sql"));
        // Only loaded, never shown; it is gone by the end of this function, and each test makes a
        // window of its own.
        Login first(*tdb_);
        QVERIFY(first.window->load());
        // The load ran the upgrade, with its two messages.
        QCOMPARE(first.messenger.texts(),
                 QStringList({SchemaUpgrade::stockCardMessage(), SchemaUpgrade::costHistoryMessage()}));
        db_ = tdb_->open();
        db_->exec(QStringLiteral("UPDATE digitset SET ClientMac = 'MAC-T' WHERE ClientPos = 'P01'"));
        // The password of boss is stored hashed and those of the two users below as plain text, so
        // the login rows cover both forms.
        db_->exec(QStringLiteral("UPDATE userfile SET Password = ? WHERE Code = 'boss'"), {hashPassword(QStringLiteral("S3cret"))});
        db_->exec(QStringLiteral("INSERT INTO userfile (Code, Name, Password, AdminFlg) VALUES "
                                 "('cashier', 'สมศรี', '1234', 0), (?, 'quote', 'q', 0)"),
                  {QStringLiteral("O'Ne\\il|x")});
    }

    void loadSetsCaptionAddressAndHostName()
    {
        Login l(*tdb_);
        QVERIFY(l.open());
        QCOMPARE(l.window->windowTitle(), loginCaption(QStringLiteral("QuorvaneDemo"), programVersion()));
        QVERIFY(l.window->windowTitle().startsWith(QStringLiteral("Login To QuorvaneDemo [")));
        QCOMPARE(l.window->addressLabel()->text(), localIpAddress());
        QCOMPARE(l.state.localIpAddress, localIpAddress());
        QCOMPARE(l.state.localHostName, localHostName());
        // Up to date: no message.
        QVERIFY(l.messenger.shown.isEmpty());
        QCOMPARE(l.focus(), l.window->codeBox());
        QCOMPARE(l.window->passwordBox()->echoMode(), QLineEdit::Password);
        QVERIFY(!l.window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }

    void machineIdentityComesFromTheSettingsWhenNotYetKnown()
    {
        resetTerminalRow();
        Login l(*tdb_);
        // The constructor of Login fills in the id, so it has to be emptied for the settings to be
        // consulted.
        l.state.machineId.clear();
        // The blanks are part of the test: the state must end up with the trimmed id, which is
        // also what finds the P01 row.
        l.settings.machineId = QStringLiteral(" MAC-T ");
        QVERIFY(l.open());
        QCOMPARE(l.state.machineId, QStringLiteral("MAC-T"));
        // An unknown user with an empty password is enough, because a refused attempt registers
        // the computer as well.
        typeText(l.window->codeBox(), QStringLiteral("nobody"));
        QTest::keyClick(l.window->codeBox(), Qt::Key_Return);
        QTest::keyClick(l.window->passwordBox(), Qt::Key_Return);
        QCOMPARE(terminalRow(), localIpAddress() + QLatin1Char('/') + localHostName());
    }

    void loadFailureShowsTheDatabaseError()
    {
        TestDatabase broken;
        broken.loadSql(QStringLiteral("DROP TABLE salesummary;"));
        Login l(broken);
        QVERIFY(!l.window->load());
        // The count comes first because a failed comparison ends the test, so at(0) is never
        // reached on an empty list.
        QCOMPARE(l.messenger.shown.size(), 1);
        QCOMPARE(l.messenger.shown.at(0).kind, QStringLiteral("critical"));
        QVERIFY(l.messenger.shown.at(0).text.contains(QStringLiteral("salesummary")));
    }

    void focusMovesAndTurnsGreen()
    {
        Login l(*tdb_);
        QVERIFY(l.open());
        QLineEdit* code = l.window->codeBox();
        QLineEdit* password = l.window->passwordBox();
        QCOMPARE(code->palette().color(QPalette::Base), QColor(0, 255, 0));
        // There is no box above the code box, so Up leaves the focus where it is.
        QTest::keyClick(code, Qt::Key_Up);
        QCOMPARE(l.focus(), code);
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(l.focus(), password);
        QCOMPARE(password->palette().color(QPalette::Base), QColor(0, 255, 0));
        QCOMPARE(code->palette().color(QPalette::Base), QColor(Qt::white));
        QTest::keyClick(password, Qt::Key_Up);
        QCOMPARE(l.focus(), code);
        QTest::keyClick(code, Qt::Key_Down);
        QCOMPARE(l.focus(), password);
        // Enter with an empty code: nothing is said, nobody logs in.
        QTest::keyClick(password, Qt::Key_Return);
        QCOMPARE(l.loggedIn->count(), 0);
        QVERIFY(l.messenger.shown.isEmpty());
        QVERIFY(l.window->isVisible());
    }

    void login_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("name");
        QTest::newRow("hashed, Enter") << "boss" << "S3cret" << int(Qt::Key_Return) << true << true << "เจ้าของ";
        // In the password box Down logs in just as Enter does, while in the code box it only moves
        // on.
        QTest::newRow("hashed, Down") << "boss" << "S3cret" << int(Qt::Key_Down) << true << true << "เจ้าของ";
        QTest::newRow("plain") << "cashier" << "1234" << int(Qt::Key_Return) << true << false << "สมศรี";
        // The text typed is O'Ne\il|x; the doubled backslash belongs to the C++ literal.
        QTest::newRow("quote, backslash and bar as typed") << "O'Ne\\il|x" << "q" << int(Qt::Key_Return) << true << false << "quote";
        // Differs from the stored password only in the case of the first letter. The next row does
        // the same for the code, so both are compared with regard to case.
        QTest::newRow("wrong password") << "boss" << "s3cret" << int(Qt::Key_Return) << false << false << "";
        QTest::newRow("code in capitals") << "BOSS" << "S3cret" << int(Qt::Key_Return) << false << false << "";
        QTest::newRow("unknown code") << "ไม่มีผู้ใช้" << "x" << int(Qt::Key_Down) << false << false << "";
    }
    void login()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(int, key);
        QFETCH(bool, accepted);
        QFETCH(bool, admin);
        QFETCH(QString, name);
        resetTerminalRow();
        Login l(*tdb_);
        QVERIFY(l.open());
        typeText(l.window->codeBox(), code);
        QTest::keyClick(l.window->codeBox(), Qt::Key_Return);
        typeText(l.window->passwordBox(), password);
        QTest::keyClick(l.window->passwordBox(), Qt::Key(key));
        // Every attempt registers this computer on its terminal row.
        QCOMPARE(terminalRow(), localIpAddress() + QLatin1Char('/') + localHostName());
        QVERIFY(l.messenger.shown.isEmpty());
        QCOMPARE(l.ended->count(), 0);
        if (accepted) {
            QCOMPARE(l.loggedIn->count(), 1);
            QCOMPARE(l.state.currentUserCode, code);
            QCOMPARE(l.state.currentUserName, name);
            QCOMPARE(l.state.isAdmin, admin);
            QVERIFY(!l.window->isVisible());
        } else {
            QCOMPARE(l.loggedIn->count(), 0);
            QVERIFY(l.state.currentUserCode.isEmpty());
            QVERIFY(l.window->isVisible());
            // A refusal says nothing and clears nothing: both texts stay and the focus remains in
            // the password box, ready for another try.
            QCOMPARE(l.focus(), l.window->passwordBox());
            QCOMPARE(l.window->codeBox()->text(), code);
            QCOMPARE(l.window->passwordBox()->text(), password);
        }
    }

    void escEndsTheProgram_data()
    {
        QTest::addColumn<bool>("inPassword");
        QTest::newRow("in the code box") << false;
        QTest::newRow("in the password box") << true;
    }
    void escEndsTheProgram()
    {
        QFETCH(bool, inPassword);
        Login l(*tdb_);
        QVERIFY(l.open());
        QTest::keyClicks(l.window->codeBox(), QStringLiteral("boss"));
        if (inPassword)
            QTest::keyClick(l.window->codeBox(), Qt::Key_Return);
        // Sent to whichever box has the focus, so one line serves both rows.
        QTest::keyClick(l.focus(), Qt::Key_Escape);
        QCOMPARE(l.ended->count(), 1);
        // The first argument of the first programEnded signal: 0 for leaving with Esc, against 1
        // after a failed statement.
        QCOMPARE(l.ended->at(0).at(0).toInt(), 0);
        QCOMPARE(l.loggedIn->count(), 0);
        QVERIFY(!l.window->isVisible());
    }

    void failingStatementShowsTheErrorNotAWrongPassword()
    {
        TestDatabase tdb;
        tdb.loadDemo();
        Login l(tdb);
        QVERIFY(l.open());
        // The load may have left messages of its own, and the count below is only about the login.
        l.messenger.shown.clear();
        // Dropped after the window has loaded, so the load succeeds and the login is the first
        // step to miss the table. The database belongs to this test alone, so the others keep
        // their users.
        tdb.loadSql(QStringLiteral("DROP TABLE userfile;"));
        QTest::keyClicks(l.window->codeBox(), QStringLiteral("admin"));
        QTest::keyClick(l.window->codeBox(), Qt::Key_Return);
        QTest::keyClicks(l.window->passwordBox(), QStringLiteral("admin"));
        QTest::keyClick(l.window->passwordBox(), Qt::Key_Return);
        QCOMPARE(l.messenger.shown.size(), 1);
        QCOMPARE(l.messenger.shown.at(0).kind, QStringLiteral("critical"));
        QVERIFY(l.messenger.shown.at(0).text.contains(QStringLiteral("userfile")));
        QCOMPARE(l.loggedIn->count(), 0);
        // Unlike a wrong password, which leaves the window open for another try, a database error
        // ends the program.
        QCOMPARE(l.ended->count(), 1);
        QCOMPARE(l.ended->at(0).at(0).toInt(), 1);
    }

    void pictureAsksForAnAdministrator_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("opens");
        QTest::newRow("administrator") << "boss" << "S3cret" << true;
        QTest::newRow("wrong password") << "boss" << "nope" << false;
        QTest::newRow("not an administrator") << "cashier" << "1234" << false;
    }
    void pictureAsksForAnAdministrator()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(bool, opens);
        Login l(*tdb_);
        QVERIFY(l.open());
        int opened = 0;
        // Replaces what a successful check would open with a counter.
        l.window->setRepairOpener([&] { ++opened; });
        bool sawDialog = false;
        // Answers the modal dialog once it is up.
        QTimer answer;
        // The double click further down does not return until the modal dialog is closed, so the
        // answer has to come from a timer that is already running by then.
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, [&] {
            // The cast gives null until the dialog is the active modal window; the timer then
            // simply tries again 10 ms later.
            auto* dialog = qobject_cast<AdminCheckDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the typing, so the dialog is answered only once.
            answer.stop();
            sawDialog = true;
            QTest::keyClicks(dialog->codeBox(), code);
            QTest::keyClick(dialog->codeBox(), Qt::Key_Return);
            QTest::keyClicks(dialog->passwordBox(), password);
            QTest::keyClick(dialog->passwordBox(), Qt::Key_Return);
            // A right answer has closed the dialog by now. After a refusal it is still open and
            // would hold up the test, so it is closed here.
            if (dialog->isVisible())
                dialog->reject(); // refused: the user gives up
        });
        answer.start();
        QTest::mouseDClick(l.window->picture(), Qt::LeftButton);
        // Without this the refused rows could pass their count of 0 even if no dialog had come up.
        QVERIFY(sawDialog);
        QCOMPARE(opened, opens ? 1 : 0);
        // A wrong password and a right one without administrator rights get the same text, once.
        QCOMPARE(l.messenger.texts(), opens ? QStringList() : QStringList({AdminCheckDialog::refusalText()}));
        // Nobody is logged in by it; the login window is as it was.
        QCOMPARE(l.loggedIn->count(), 0);
        QVERIFY(l.state.currentUserCode.isEmpty());
        QVERIFY(l.window->isVisible());
    }
};

QTEST_MAIN(TestLoginWindow)
#include "tst_loginwindow.moc"
