/*
 * Exercises password storage in both of its forms: an Argon2id hash made on the spot and a plain
 * stored text. verifyPassword takes either form, and isHash tells which one a stored text is. The
 * tests cover hashes, then plain texts, and finally a damaged hash, which must not be compared as
 * if it were plain text.
 */
#include "core/Passwords.h"

#include <QTest>

using namespace qv;

// The password scheme shared by the login, the user editor and the password change.
class TestPasswords : public QObject {
    Q_OBJECT

private slots:
    void hashIsArgon2idAndVerifies()
    {
        const QString hash = hashPassword(QStringLiteral("S3cret"));
        QVERIFY(hash.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(isHash(hash));
        QVERIFY(verifyPassword(QStringLiteral("S3cret"), hash));
        QVERIFY(!verifyPassword(QStringLiteral("s3cret"), hash));
        QVERIFY(!verifyPassword(QStringLiteral("S3cret "), hash));
        QVERIFY(!verifyPassword(QString(), hash));
        // A fresh salt every time: the same password never gives the same text.
        QVERIFY(hashPassword(QStringLiteral("S3cret")) != hash);
    }

    void thaiAndEmptyPasswordsHash()
    {
        const QString thai = QStringLiteral("รหัสลับ๑๒๓");
        QVERIFY(verifyPassword(thai, hashPassword(thai)));
        // A null QString can be hashed and verified too, and a single blank does not match that
        // hash.
        const QString empty = hashPassword(QString());
        QVERIFY(verifyPassword(QString(), empty));
        QVERIFY(!verifyPassword(QStringLiteral(" "), empty));
    }

    void plainStoredPasswords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("matches");
        QTest::newRow("equal") << "1234" << "1234" << true;
        QTest::newRow("case counts") << "Admin" << "admin" << false;
        QTest::newRow("blanks count") << "admin " << "admin" << false;
        QTest::newRow("empty matches empty") << "" << "" << true;
        QTest::newRow("empty box, stored text") << "" << "x" << false;
        QTest::newRow("typed text, stored empty") << "x" << "" << false;
        QTest::newRow("thai") << "ลับ" << "ลับ" << true;
    }
    void plainStoredPasswords()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, matches);
        // A stored text taken for a hash would skip the plain comparison this table is about.
        QVERIFY(!isHash(stored));
        QCOMPARE(verifyPassword(typed, stored), matches);
    }

    void brokenHashMatchesNothing()
    {
        QString hash = hashPassword(QStringLiteral("pw"));
        // Cutting the tail leaves the $argon2id$ prefix in place, so the text still announces
        // itself as a hash.
        hash.chop(4);
        QVERIFY(!verifyPassword(QStringLiteral("pw"), hash));
        // Both arguments are equal here, so a plain comparison would return true.
        QVERIFY(!verifyPassword(hash, hash));
    }
};

QTEST_GUILESS_MAIN(TestPasswords)
#include "tst_passwords.moc"
