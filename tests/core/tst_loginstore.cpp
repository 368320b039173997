/*
 * Runs LoginStore against a real database: password checks, the change from plain to hashed
 * storage, the administrator test and terminal registration. The user tests share the accounts
 * made in initTestCase, and an accepted login may rewrite the stored password, so state carries
 * over from one row to the next. Tests that drop a table or alter digitset open a database of
 * their own. Results are checked both by what the store returns and by reading the tables
 * directly.
 */
#include "core/LoginStore.h"
#include "core/Passwords.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace qv;
using qv::test::TestDatabase;

// The login's data work against the real database: exact look-up of the
// code, hashed and plain passwords, terminal registration.
class TestLoginStore : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> tdb_;
    // Opened from tdb_ and declared after it, so it is destroyed first.
    std::unique_ptr<Db> db_;

    // The password is stored as given: a caller passes it through hashPassword() to get a hashed
    // account, or as it is for a plain one.
    void addUser(const QString& code, const QString& name, const QString& password,
                 const QVariant& adminFlg)
    {
        db_->exec(QStringLiteral("INSERT INTO userfile (Code, Name, Password, AdminFlg) VALUES (?, ?, ?, ?)"),
                  {code, name, password, adminFlg});
    }
    QString storedPassword(const QString& code)
    {
        // The binary collation tells "boss" from "BOSS". It can be applied to utf8mb4 text alone,
        // hence the CONVERT before it.
        return db_->scalar(QStringLiteral("SELECT Password FROM userfile WHERE CONVERT(Code USING utf8mb4) COLLATE utf8mb4_bin = ?"),
                           {code})
            .toString();
    }

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<TestDatabase>();
        db_ = tdb_->open();
        // This account and the Thai one start with a hash; the others start with plain text, which
        // the store has to accept too.
        addUser(QStringLiteral("boss"), QStringLiteral("เจ้าของร้าน"), hashPassword(QStringLiteral("S3cret")), 1);
        addUser(QStringLiteral("cashier"), QStringLiteral("สมศรี"), QStringLiteral("1234"), 0);
        addUser(QStringLiteral("O'Ne\\il|x"), QStringLiteral("quote"), QStringLiteral("q"), 0);
        addUser(QStringLiteral("สมชาย"), QStringLiteral("thai"), hashPassword(QStringLiteral("ลับ")), 0);
        // An invalid QVariant is bound as NULL, which gives the account without an AdminFlg value.
        addUser(QStringLiteral("noflag"), QStringLiteral("n"), QStringLiteral("n"), QVariant());
        addUser(QStringLiteral("two"), QStringLiteral("t"), QStringLiteral("t"), 2);
        addUser(QStringLiteral("blank"), QStringLiteral("b"), QString(), 0);
    }

    // The rows run in order on the same accounts. After "plain, right" is accepted, cashier's
    // password is stored as a hash, and the rows that follow meet that hash.
    void check_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("name");
        const int ok = int(LoginCheck::Outcome::Accepted);
        const int unknown = int(LoginCheck::Outcome::UnknownUser);
        const int wrong = int(LoginCheck::Outcome::WrongPassword);
        QTest::newRow("hashed, right") << "boss" << "S3cret" << ok << true << "เจ้าของร้าน";
        // The rejected rows carry false and an empty name as fillers; check() compares those two
        // columns after an accepted login alone.
        QTest::newRow("hashed, wrong") << "boss" << "s3cret" << wrong << false << "";
        QTest::newRow("hashed, blank added") << "boss" << "S3cret " << wrong << false << "";
        QTest::newRow("plain, right") << "cashier" << "1234" << ok << false << "สมศรี";
        QTest::newRow("plain, wrong") << "cashier" << "12345" << wrong << false << "";
        QTest::newRow("code in other case") << "BOSS" << "S3cret" << unknown << false << "";
        // Many MySQL collations ignore trailing blanks when they compare, so "boss " could match
        // "boss" in a plain look-up; the store must still answer UnknownUser.
        QTest::newRow("code with trailing blank") << "boss " << "S3cret" << unknown << false << "";
        QTest::newRow("code with leading blank") << " boss" << "S3cret" << unknown << false << "";
        QTest::newRow("missing user") << "nobody" << "x" << unknown << false << "";
        QTest::newRow("empty code") << "" << "" << unknown << false << "";
        // In C++ source the doubled backslash is one character, so the code is O'Ne\il|x. It has
        // to reach the look-up unchanged.
        QTest::newRow("quote, backslash, bar literal") << "O'Ne\\il|x" << "q" << ok << false << "quote";
        // The quote doubled and the backslash and bar removed make a different code, which must
        // not lead to the account above.
        QTest::newRow("cleaned code is another code") << "O''Neilx" << "q" << unknown << false << "";
        QTest::newRow("thai code") << "สมชาย" << "ลับ" << ok << false << "thai";
        // A character outside the column's range must end as UnknownUser, not as a DbError from
        // the comparison.
        QTest::newRow("code the table cannot hold") << "😀" << "x" << unknown << false << "";
        // A NUL would cut the code at the driver: "cashier", NUL, "x" is not "cashier".
        QTest::newRow("NUL inside a code") << QStringLiteral("cashier") + QChar(0) + QStringLiteral("x") << "1234"
                                           << unknown << false << "";
        // A NULL flag logs in without administrator rights, and so does 2 in the next row; of the
        // values used here, 1 alone makes an administrator.
        QTest::newRow("AdminFlg empty") << "noflag" << "n" << ok << false << "n";
        QTest::newRow("AdminFlg 2") << "two" << "t" << ok << false << "t";
        // An empty stored password is matched by an empty one. The next row shows that a single
        // blank is not taken as empty.
        QTest::newRow("empty stored, empty typed") << "blank" << "" << ok << false << "b";
        QTest::newRow("empty stored, text typed") << "blank" << " " << wrong << false << "";
    }
    void check()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(int, outcome);
        QFETCH(bool, admin);
        QFETCH(QString, name);
        LoginStore store(*db_);
        const LoginCheck c = store.check(code, password);
        QCOMPARE(int(c.outcome), outcome);
        if (c.accepted()) {
            // The code handed back must be exactly the one typed.
            QCOMPARE(c.user.code, code);
            QCOMPARE(c.user.name, name);
            QCOMPARE(c.user.isAdmin, admin);
            // Holds for each accepted row, whether the account began with a hash or with plain
            // text: after a successful login the table has a hash.
            QVERIFY(isHash(storedPassword(code)));
        }
    }

    void plainPasswordIsHashedAtFirstLogin()
    {
        // An account of its own, so that its password is still plain text when the test begins.
        addUser(QStringLiteral("newbie"), QStringLiteral("n"), QStringLiteral("pass"), 0);
        LoginStore store(*db_);
        QCOMPARE(store.check(QStringLiteral("newbie"), QStringLiteral("wrong")).outcome,
                 LoginCheck::Outcome::WrongPassword);
        // A failed attempt must leave the plain text alone; hashing the typed "wrong" here would
        // lock the user out.
        QCOMPARE(storedPassword(QStringLiteral("newbie")), QStringLiteral("pass"));
        QVERIFY(store.check(QStringLiteral("newbie"), QStringLiteral("pass")).accepted());
        const QString stored = storedPassword(QStringLiteral("newbie"));
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(verifyPassword(QStringLiteral("pass"), stored));
        // The hash keeps the password: the next login is accepted, the stored text kept.
        QVERIFY(store.check(QStringLiteral("newbie"), QStringLiteral("pass")).accepted());
        // Argon2 hashes are salted, so hashing again would give a different text. An equal text
        // shows that the second login did not write a new hash.
        QCOMPARE(storedPassword(QStringLiteral("newbie")), stored);
        QCOMPARE(store.check(QStringLiteral("newbie"), QStringLiteral("Pass")).outcome,
                 LoginCheck::Outcome::WrongPassword);
    }

    void administratorCheck_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("administrator") << "boss" << "S3cret" << true;
        QTest::newRow("administrator, wrong password") << "boss" << "x" << false;
        // The password is right but AdminFlg is 2, so the refusal comes from the flag.
        QTest::newRow("not an administrator") << "two" << "t" << false;
        QTest::newRow("unknown") << "ghost" << "" << false;
    }
    // isAdministrator gives a plain bool: a wrong password, an unknown code and a missing right
    // all come back as false.
    void administratorCheck()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        LoginStore store(*db_);
        QCOMPARE(store.isAdministrator(code, password), accepted);
    }

    void failingStatementIsNoWrongPassword()
    {
        // A separate database, because dropping userfile in the shared one would break the other
        // tests.
        TestDatabase broken;
        broken.loadSql(QStringLiteral("DROP TABLE userfile;"));
        auto db = broken.open();
        LoginStore store(*db);
        // The DbError must reach the caller. Turned into an outcome, a database failure would look
        // to the user like a mistyped password.
        QVERIFY_THROWS_EXCEPTION(DbError, store.check(QStringLiteral("boss"), QStringLiteral("S3cret")));
    }

    void registration_data()
    {
        QTest::addColumn<QString>("machineId");
        QTest::addColumn<int>("changed");
        QTest::addColumn<QString>("expected"); // ClientPos:ClientIP:ClientName of every row
        // The table as registration() fills it, in id order. Rows that expect no change compare
        // against this text.
        const QString before = QStringLiteral("-:localhost:SERVER|P01:10.0.0.9:old|P02:10.0.0.8:old2|"
                                              "P03:10.0.0.7:dash|P04:10.0.0.6:empty");
        // MAC-1 belongs to P01, so that row alone gets the new address and name, and one changed
        // row is reported.
        QTest::newRow("own row") << "MAC-1" << 1
                                 << "-:localhost:SERVER|P01:192.168.1.20:till-1|P02:10.0.0.8:old2|"
                                    "P03:10.0.0.7:dash|P04:10.0.0.6:empty";
        QTest::newRow("unknown machine") << "MAC-9" << 0 << before;
        // P04 has an empty ClientMac and P03 has '-', so a bare comparison would match them.
        // Neither value identifies a machine, and both rows must stay as they are.
        QTest::newRow("no identity") << "" << 0 << before;
        QTest::newRow("identity '-'") << "-" << 0 << before;
        // The row '-' does have 'localhost' as its ClientMac, yet it must not be registered as a
        // terminal.
        QTest::newRow("identity of the shop row") << "localhost" << 0 << before;
    }
    void registration()
    {
        QFETCH(QString, machineId);
        QFETCH(int, changed);
        QFETCH(QString, expected);
        // A fresh database for each data row: the ALTER statements can run once per table, and an
        // update must not reach the next row.
        TestDatabase tdb;
        tdb.loadSql(QStringLiteral(
            "ALTER TABLE digitset ADD COLUMN clientmac VARCHAR(20) DEFAULT '-' AFTER clientip;"
            "ALTER TABLE digitset ADD COLUMN clientname VARCHAR(50) DEFAULT '-' AFTER clientmac;"
            "INSERT INTO digitset (ClientPos, ClientIP, ClientMac, ClientName) VALUES"
            " ('-', 'localhost', 'localhost', 'SERVER'), ('P01', '10.0.0.9', 'MAC-1', 'old'),"
            " ('P02', '10.0.0.8', 'MAC-2', 'old2'), ('P03', '10.0.0.7', '-', 'dash'),"
            " ('P04', '10.0.0.6', '', 'empty');"));
        auto db = tdb.open();
        LoginStore store(*db);
        QCOMPARE(store.registerTerminal(machineId, QStringLiteral("192.168.1.20"), QStringLiteral("till-1")),
                 changed);
        // All rows are joined into one text, so a change to a row other than the machine's own is
        // caught as well.
        QStringList rows;
        for (const Row& r : db->query(QStringLiteral("SELECT ClientPos, ClientIP, ClientName FROM digitset ORDER BY id")))
            rows << r.text(QStringLiteral("ClientPos")) + QLatin1Char(':') + r.text(QStringLiteral("ClientIP"))
                    + QLatin1Char(':') + r.text(QStringLiteral("ClientName"));
        QCOMPARE(rows.join(QLatin1Char('|')), expected);
    }

    void everyAttemptRegisters()
    {
        TestDatabase tdb;
        tdb.loadSql(QStringLiteral(
            "ALTER TABLE digitset ADD COLUMN clientmac VARCHAR(20) DEFAULT '-' AFTER clientip;"
            "ALTER TABLE digitset ADD COLUMN clientname VARCHAR(50) DEFAULT '-' AFTER clientmac;"
            "INSERT INTO digitset (ClientPos, ClientIP, ClientMac, ClientName) VALUES ('P01', '1.1.1.1', 'MAC-1', 'x');"));
        auto db = tdb.open();
        LoginStore store(*db);
        const LoginCheck c = store.attempt(QStringLiteral("MAC-1"), QStringLiteral("10.1.2.3"),
                                           QStringLiteral("till"), QStringLiteral("nobody"),
                                           QStringLiteral("x"));
        QCOMPARE(c.outcome, LoginCheck::Outcome::UnknownUser);
        // The table holds a single row, so the query needs no WHERE.
        QCOMPARE(db->scalar(QStringLiteral("SELECT CONCAT(ClientIP, '/', ClientName) FROM digitset")).toString(),
                 QStringLiteral("10.1.2.3/till"));
    }
};

QTEST_GUILESS_MAIN(TestLoginStore)
#include "tst_loginstore.moc"
