#include "admin/UserStore.h"
#include "core/LoginStore.h"
#include "core/MainStore.h"
#include "core/MenuRights.h"
#include "core/Passwords.h"
#include "core/db/Db.h"
#include "support/TestDatabase.h"
#include "support/TableSnapshot.h"
#include "support/UpgradedSchema.h"

#include <QTest>
#include <atomic>
#include <thread>

using namespace qv;

class TestUserStore : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    std::unique_ptr<Db> db_;

    UserStore store() { return UserStore(*db_, QStringLiteral("QEMBR")); }

    int count(const QString& sql, const QVariantList& params = {})
    {
        return db_->scalar(sql, params).toInt();
    }

    // Every item of the tree, granted when its code is in `granted`.
    std::vector<RightsItem> treeItems(const QString& user, const QStringList& granted)
    {
        std::vector<RightsItem> items;
        for (const RightsGroup& g : store().rightsTree(user))
            for (RightsItem i : g.items) {
                i.granted = granted.contains(i.code);
                items.push_back(i);
            }
        return items;
    }

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<test::TestDatabase>();
        tdb_->loadDemo();
        db_ = tdb_->open();
        test::upgradeSchema(*db_);
        // The built-in administrator's own row: the editor never reaches it.
        db_->exec(QStringLiteral("INSERT INTO userfile (Code, Name, Password, AdminFlg) VALUES ('QEMBR', 'built-in', 'x', 1)"));
        test::keepTables(*db_, {"userfile", "userauthorize"});
    }
    void cleanupTestCase()
    {
        db_.reset();
        tdb_.reset();
    }
    void init()
    {
        test::restoreTables(*db_, {"userfile", "userauthorize"});
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("builtIn");
        QTest::addColumn<QString>("found"); // the name, or empty for none
        QTest::newRow("a user") << "cashier" << false << QString::fromUtf8("สมศรี ใจดี");
        QTest::newRow("other case, as the server compares") << "CASHIER" << false << QString::fromUtf8("สมศรี ใจดี");
        QTest::newRow("trailing blank") << "admin " << false << QString::fromUtf8("ผู้ดูแลระบบ");
        QTest::newRow("no such user") << "nobody" << false << QString();
        QTest::newRow("built-in") << "QEMBR" << true << QString();
        QTest::newRow("built-in, lower case") << "qembr" << true << QString();
        QTest::newRow("built-in, mixed case and blank") << "QeMbR " << true << QString();
        QTest::newRow("leading blank is another code") << " QEMBR" << false << QString();
        QTest::newRow("longer code") << "QEMBR1" << false << QString();
    }

    void lookups()
    {
        QFETCH(QString, code);
        QFETCH(bool, builtIn);
        QFETCH(QString, found);
        UserStore s = store();
        QCOMPARE(s.isBuiltIn(code), builtIn);
        const auto user = s.lookup(code);
        QCOMPARE(user.has_value(), !found.isEmpty());
        if (user)
            QCOMPARE(user->name, found);
        if (builtIn) {
            QCOMPARE(s.save({code, "x", "-", "-"}, QStringLiteral("pw"), true), UserStore::SaveResult::BuiltIn);
            QCOMPARE(s.remove(code), UserStore::DeleteResult::BuiltIn);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM userfile WHERE Code = 'QEMBR' AND Name = 'built-in'")), 1);
        }
    }

    // A stored password is a hash that the login accepts, never the typed text.
    void passwordsAreStoredAsHashes()
    {
        UserStore s = store();
        QCOMPARE(s.save({"clerk", "นายสมชาย", "-", "-"}, QStringLiteral("s3cret'pw"), false), UserStore::SaveResult::Saved);
        const QString stored = db_->scalar(QStringLiteral("SELECT Password FROM userfile WHERE Code = 'clerk'")).toString();
        QVERIFY(stored != QStringLiteral("s3cret'pw"));
        QVERIFY(isHash(stored));
        QVERIFY(verifyPassword(QStringLiteral("s3cret'pw"), stored));
        QVERIFY(LoginStore(*db_).check(QStringLiteral("clerk"), QStringLiteral("s3cret'pw")).accepted());
        // An update stores a new hash; the old password no longer opens.
        QCOMPARE(s.save({"clerk", "นายสมชาย ใจดี", "ขาย", "พนักงาน"}, QStringLiteral("new"), true),
                 UserStore::SaveResult::Saved);
        QVERIFY(!LoginStore(*db_).check(QStringLiteral("clerk"), QStringLiteral("s3cret'pw")).accepted());
        QVERIFY(LoginStore(*db_).check(QStringLiteral("clerk"), QStringLiteral("new")).accepted());
        QCOMPARE(s.lookup(QStringLiteral("clerk"))->position, QString::fromUtf8("พนักงาน"));
        // Another terminal created the code first: refused whole.
        try {
            s.save({"clerk", "x", "-", "-"}, QStringLiteral("y"), false);
            QFAIL("a second insert of one code was accepted");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Duplicate);
        }
        // An update of a user deleted meanwhile writes nothing.
        QCOMPARE(s.save({"gone", "x", "-", "-"}, QStringLiteral("y"), true), UserStore::SaveResult::NoUser);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM userfile WHERE Code = 'gone'")), 0);
    }

    // Deleting a user takes his rights with him; the last administrator stays.
    void deleteUsers()
    {
        UserStore s = store();
        QCOMPARE(s.remove(QStringLiteral("cashier")), UserStore::DeleteResult::Deleted);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM userauthorize WHERE UserCode = 'cashier'")), 0);
        QCOMPARE(s.save({"cashier", "คนใหม่", "-", "-"}, QStringLiteral("pw"), false), UserStore::SaveResult::Saved);
        for (const RightsGroup& g : s.rightsTree(QStringLiteral("cashier")))
            for (const RightsItem& i : g.items)
                QVERIFY2(!i.granted, qPrintable(i.code));
        QVERIFY(MainStore(*db_).userRights(QStringLiteral("cashier")).empty());
        QCOMPARE(s.remove(QStringLiteral("nobody")), UserStore::DeleteResult::NoUser);

        // "admin" and the built-in row are the two administrators.
        db_->exec(QStringLiteral("INSERT INTO userfile (Code, Name, Password, AdminFlg) VALUES ('boss', 'boss', 'x', 1)"));
        QCOMPARE(s.remove(QStringLiteral("boss")), UserStore::DeleteResult::Deleted);
        db_->exec(QStringLiteral("DELETE FROM userfile WHERE Code = 'QEMBR'"));
        QCOMPARE(s.remove(QStringLiteral("admin")), UserStore::DeleteResult::LastAdministrator);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM userfile WHERE Code = 'admin'")), 1);
    }

    void rightsTreeMarks()
    {
        const auto tree = store().rightsTree(QStringLiteral("cashier"));
        QStringList groups;
        for (const RightsGroup& g : tree)
            groups << g.code;
        QCOMPARE(groups, (QStringList{"01", "02", "03"})); // "04" is never shown
        QCOMPARE(tree[1].items.front().code, QStringLiteral("02.01"));
        bool pos = false;
        for (const RightsItem& i : tree[1].items)
            if (i.code == QLatin1String("02.02.01"))
                pos = i.granted;
        QVERIFY(pos);
        QCOMPARE(tree[0].items[1].code, QStringLiteral("01.02"));
        QVERIFY(tree[0].items[1].granted);
        QVERIFY(!tree[0].items[0].granted);
        QCOMPARE(rightsMark(true), QStringLiteral("[ X ] "));
        QCOMPARE(rightsMark(false), QStringLiteral("[   ] "));
    }

    // Saved rights are what the main window applies at the user's next start.
    void savedRightsAreApplied()
    {
        UserStore s = store();
        const int shown = int(treeItems(QStringLiteral("cashier"), {}).size());
        QVERIFY(s.saveRights(QStringLiteral("cashier"), treeItems(QStringLiteral("cashier"), {"02.05", "03.03"})));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM userauthorize WHERE UserCode = 'cashier'")), shown);
        QCOMPARE(count(QStringLiteral("SELECT AllowFlg FROM userauthorize WHERE UserCode = 'cashier' AND MenuCode = '02.02.01'")), 0);
        // A second save updates the same rows.
        QVERIFY(s.saveRights(QStringLiteral("cashier"), treeItems(QStringLiteral("cashier"), {"02.05", "02.02.01"})));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM userauthorize WHERE UserCode = 'cashier'")), shown);
        const MenuState menu = menuStateForUser(false, MainStore(*db_).userRights(QStringLiteral("cashier")));
        QVERIFY(menu.itemEnabled(QStringLiteral("debit_note_section")));
        QVERIFY(menu.itemEnabled(QStringLiteral("pos_sales_press")));
        QVERIFY(!menu.itemEnabled(QStringLiteral("dailysales_report")));
        QVERIFY(!menu.itemEnabled(QStringLiteral("product_detail")));
        // A user without a row gets nothing written.
        QVERIFY(!s.saveRights(QStringLiteral("nobody"), treeItems(QStringLiteral("nobody"), {"02.05"})));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM userauthorize WHERE UserCode = 'nobody'")), 0);
        // Revoking removes every row, items the tree does not show too.
        db_->exec(QStringLiteral("INSERT INTO userauthorize (UserCode, MenuCode, AllowFlg) VALUES ('cashier', '04.04', 1)"));
        s.revokeAllRights(QStringLiteral("cashier"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM userauthorize WHERE UserCode = 'cashier'")), 0);
    }

    void changePasswords()
    {
        UserStore s = store();
        QVERIFY(!s.changePassword(QStringLiteral("cashier"), QStringLiteral("wrong"), QStringLiteral("n")));
        QVERIFY(!s.changePassword(QStringLiteral("nobody"), QStringLiteral("1234"), QStringLiteral("n")));
        // The code as the login took it: another case is another user.
        QVERIFY(!s.changePassword(QStringLiteral("CASHIER"), QStringLiteral("1234"), QStringLiteral("n")));
        QVERIFY(LoginStore(*db_).check(QStringLiteral("cashier"), QStringLiteral("1234")).accepted());
        QVERIFY(s.changePassword(QStringLiteral("cashier"), QStringLiteral("1234"), QStringLiteral("ใหม่")));
        QVERIFY(!LoginStore(*db_).check(QStringLiteral("cashier"), QStringLiteral("1234")).accepted());
        QVERIFY(LoginStore(*db_).check(QStringLiteral("cashier"), QStringLiteral("ใหม่")).accepted());
        QVERIFY(isHash(db_->scalar(QStringLiteral("SELECT Password FROM userfile WHERE Code = 'cashier'")).toString()));
    }

    // Two administrators save one user's rights at the same moment, again
    // and again: every item keeps one row.
    void twoSavesAtOnce()
    {
        db_->exec(QStringLiteral("DELETE FROM userauthorize WHERE UserCode = 'cashier'"));
        const auto items = treeItems(QStringLiteral("cashier"), {"01.01"});
        std::atomic<int> ready{0};
        std::atomic<int> failures{0};
        auto saver = [&](bool grant) {
            try {
                auto db = tdb_->open();
                UserStore s(*db, QStringLiteral("QEMBR"));
                auto mine = items;
                for (RightsItem& i : mine)
                    i.granted = grant;
                ++ready;
                while (ready < 2) {
                }
                for (int round = 0; round < 5; ++round)
                    if (!s.saveRights(QStringLiteral("cashier"), mine))
                        ++failures;
            } catch (const std::exception&) {
                ++failures;
            }
        };
        std::thread one(saver, true);
        std::thread two(saver, false);
        one.join();
        two.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM userauthorize WHERE UserCode = 'cashier'")), int(items.size()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT MenuCode FROM userauthorize WHERE UserCode = 'cashier' "
                                      "GROUP BY MenuCode HAVING COUNT(*) > 1) AS twice")),
                 0);
    }
};

QTEST_GUILESS_MAIN(TestUserStore)
#include "tst_userstore.moc"
