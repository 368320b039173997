/*
 * Exercises the database layer against a real test server: text encoding, bound parameters, typed
 * values, transactions and the errors it reports. Tests that store data create their own
 * TestDatabase and open a connection from it, so their row counts start at zero. Statements go
 * through Db, a UnitOfWork groups them until commit(), and failures arrive as DbError, whose
 * kind() the tests compare. scrubSecrets() and quoteIdentifier() are checked on plain strings,
 * without a connection.
 */
#include "core/db/Db.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <optional>

using namespace qv;
using qv::test::TestDatabase;

class TestDb : public QObject {
    Q_OBJECT

private slots:
    void thaiTextIsStoredAsTis620AndReadBackEqual()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        const QString name = QStringLiteral("น้ำปลาแท้ ตราปลาหมึก ๑๒");
        db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES (?, ?)"),
                 {QStringLiteral("001"), name});
        QCOMPARE(db->scalar(QStringLiteral("SELECT Name FROM productgroup WHERE Code = ?"),
                            {QStringLiteral("001")}).toString(), name);
        // One byte per Thai letter: TIS-620, not UTF-8 on disk.
        const QString hex = db->scalar(QStringLiteral("SELECT HEX(Name) FROM productgroup")).toString();
        // In TIS-620 a Thai letter is its offset in the Unicode Thai block plus A0: U+0E19, U+0E49
        // and U+0E33, the first three characters of the name, become B9, E9 and D3.
        QCOMPARE(hex.left(6), QStringLiteral("B9E9D3"));
        // HEX() writes two digits per byte, so one byte per character gives twice the length. In
        // UTF-8 each Thai letter would take six digits.
        QCOMPARE(hex.size(), name.size() * 2);
    }

    void thaiTextFillingItsColumnComesBackWhole()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        // Twenty Thai letters in a twenty-character column: three bytes each in UTF-8.
        const QString code = QString(20, QChar(0x0E01));
        db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES (?, ?)"), {code, code});
        // The joined column is forty characters long, or 120 bytes in UTF-8, and matches no table
        // column: its size has to come from the result itself.
        auto row = db->queryOne(QStringLiteral("SELECT Code, CONCAT(Code, Code) AS twice FROM productgroup"));
        QVERIFY(row);
        QCOMPARE(row->text(QStringLiteral("Code")), code);
        QCOMPARE(row->text(QStringLiteral("twice")), code + code);
    }

    // Thai letters take three bytes in UTF-8: a column filled to its length
    // must come back whole, also when it is the first row read.
    void longThaiTextComesBackWhole()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        const QString full = QString(100, QChar(0x0E01));
        const QString unit = QStringLiteral("กระป๋องใหญ่พิเศษสุดๆๆ");
        // The long row comes first and a short one follows, so the test also catches remains of
        // the first row showing up in the second.
        db->exec(QStringLiteral("INSERT INTO product (Code, Name, Unit) VALUES ('1', ?, ?), ('2', 'ก', 'ขวด')"),
                 {full, unit.left(20)});
        const auto rows = db->query(QStringLiteral("SELECT Name, Unit FROM product ORDER BY Code"));
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0].text(QStringLiteral("Name")), full);
        QCOMPARE(rows[0].text(QStringLiteral("Unit")), unit.left(20));
        QCOMPARE(rows[1].text(QStringLiteral("Name")), QStringLiteral("ก"));
        QCOMPARE(rows[1].text(QStringLiteral("Unit")), QStringLiteral("ขวด"));
        // A computed value of 3000 letters, 9000 bytes in UTF-8, far longer than the columns
        // tested above.
        const QString repeated = QString(3000, QChar(0x0E02));
        QCOMPARE(db->scalar(QStringLiteral("SELECT REPEAT(?, 3000)"), {QStringLiteral("ข")}).toString(),
                 repeated);
    }

    void valuesAreBoundNotSpliced_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("apostrophe") << QStringLiteral("O'Neil");
        QTest::newRow("backslash") << QStringLiteral("A\\B");
        QTest::newRow("bar") << QStringLiteral("A|B");
        QTest::newRow("question mark") << QStringLiteral("A?B");
        QTest::newRow("injection") << QStringLiteral("x');DROP--");
        QTest::newRow("thai") << QStringLiteral("รหัส๑");
    }
    void valuesAreBoundNotSpliced()
    {
        QFETCH(QString, code);
        TestDatabase tdb;
        auto db = tdb.open();
        // The question mark inside the quoted literal is part of the text and must not be taken
        // for a parameter; the bare one is the single placeholder. exec() returns the number of
        // rows affected.
        QCOMPARE(db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES (?, 'literal ? kept')"),
                          {code}), 1LL);
        auto row = db->queryOne(QStringLiteral("SELECT Code, Name FROM productgroup WHERE Code = ?"), {code});
        QVERIFY(row);
        // Column names are found whatever their case: the statement selects Code and Name, the
        // lookups ask for "code" and "NAME".
        QCOMPARE(row->text(QStringLiteral("code")), code);
        QCOMPARE(row->text(QStringLiteral("NAME")), QStringLiteral("literal ? kept"));
    }

    void nullsAndNumbersComeBackTyped()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        // The last column sends a Money value out as a parameter and reads it back, so both
        // directions are covered, with a negative amount of -10.50.
        auto row = db->queryOne(QStringLiteral("SELECT NULL AS n, CAST(1234.565 AS DECIMAL(15,3)) AS d, 7 AS i, ? AS b"),
                                {QVariant::fromValue(Money::fromSatang(-1050))});
        QVERIFY(row);
        QVERIFY(row->isNull(QStringLiteral("n")));
        // text() gives an empty string for NULL, so a caller who must tell NULL from empty text
        // has to ask isNull().
        QCOMPARE(row->text(QStringLiteral("n")), QString());
        // The third decimal is rounded, not cut: 1234.565 becomes 1234.57, which is 123457 satang.
        QCOMPARE(row->money(QStringLiteral("d")), Money::fromSatang(123457));
        QCOMPARE(row->integer(QStringLiteral("i")), 7);
        QCOMPARE(row->money(QStringLiteral("b")), Money::fromSatang(-1050));
    }

    // A unit of work reads what other terminals committed meanwhile (READ
    // COMMITTED: no gap locks); a read snapshot keeps seeing the database as
    // at its first read. Either way, also on the same connection after the
    // other kind, and after the connection was opened again.
    void isolationOfEachKindOfTransaction_data()
    {
        QTest::addColumn<bool>("snapshot");
        QTest::addColumn<bool>("reconnect");
        QTest::newRow("unit of work") << false << false;
        QTest::newRow("read snapshot") << true << false;
        QTest::newRow("unit of work on a reopened connection") << false << true;
        QTest::newRow("read snapshot on a reopened connection") << true << true;
    }
    void isolationOfEachKindOfTransaction()
    {
        QFETCH(bool, snapshot);
        QFETCH(bool, reconnect);
        TestDatabase tdb;
        auto db = tdb.open();
        auto other = tdb.open();
        const QString count = QStringLiteral("SELECT COUNT(*) FROM productgroup");
        // In each round the variable tells whether a snapshot is used. For a snapshot row the
        // rounds are false, then true: a unit of work runs first, and the snapshot must not
        // inherit its isolation level.
        for (const bool first : {!snapshot, snapshot}) { // the other kind first, then the one of the row
            // Reopening gives a new server session, where an isolation level set on the old one no
            // longer holds.
            if (reconnect)
                db->reconnect();
            // Declared inside the loop so that the unit of work lives through the checks and ends,
            // uncommitted, before the next round begins its own transaction.
            std::optional<UnitOfWork> work;
            if (first)
                db->begin(Db::Isolation::Snapshot);
            else
                work.emplace(*db);
            // This read has to come before the other connection inserts: it is the first read that
            // fixes what a snapshot sees.
            const int before = db->scalar(count).toInt();
            // The code is taken from the count, so the second round inserts "2" after "1" and does
            // not collide with the first.
            other->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES (?, 'x')"),
                        {QString::number(before + 1)});
            // With no rows at the start, the first round reads 0 again in a snapshot and 1 in a
            // unit of work.
            QCOMPARE(db->scalar(count).toInt(), first ? before : before + 1);
            // A snapshot started with begin() has no guard object to end it, so it is closed by
            // hand.
            if (first)
                db->rollback();
        }
    }

    void unitOfWorkThatThrowsLeavesNothing()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        try {
            // The object lives inside the try block, so its destructor has undone the work by the
            // time the handler runs. Both inserts before the failing statement succeed, which is
            // why two tables are checked afterwards.
            UnitOfWork work(*db);
            db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', 'a')"));
            db->exec(QStringLiteral("INSERT INTO vender (Code, Name) VALUES ('V1', 'b')"));
            db->exec(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
            work.commit();
            QFAIL("the statement on a missing table should throw");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Statement);
        }
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM productgroup")).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM vender")).toInt(), 0);

        {
            // The same connection is used again, to show that a failed unit of work leaves no
            // transaction open and that a committed one is kept.
            UnitOfWork work(*db);
            db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('002', 'kept')"));
            work.commit();
        }
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM productgroup")).toInt(), 1);
    }

    // Refused before any statement, as is a control character (a NUL would
    // cut the text at the driver); the message does not repeat the text.
    void textTheCharsetCannotHoldIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("emoji") << QStringLiteral("ปลา 🐟");
        QTest::newRow("chinese") << QStringLiteral("鱼露");
        // The NUL is joined on as a QChar, so the string really holds three characters and does
        // not end at the first.
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        QTest::newRow("NUL at the end") << QStringLiteral("ปลา") + QChar(0);
        QTest::newRow("escape") << QStringLiteral("a\x1b[2J");
        QTest::newRow("backspace") << QStringLiteral("ab\b");
        QTest::newRow("delete") << QStringLiteral("a\x7f");
    }
    void textTheCharsetCannotHoldIsRefused()
    {
        QFETCH(QString, name);
        TestDatabase tdb;
        auto db = tdb.open();
        try {
            UnitOfWork work(*db);
            // This row is valid and goes in first; the refusal of the second has to take it back
            // as well, hence the count of 0 at the end.
            db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', 'first')"));
            db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('002', ?)"), {name});
            work.commit();
            QFAIL("text outside TIS-620 should be refused");
        } catch (const DbError& e) {
            // A kind of its own, apart from Statement, lets a caller tell text that cannot be
            // stored from a statement the server rejected.
            QCOMPARE(e.kind(), DbError::Kind::TextNotStorable);
            QVERIFY(!e.userMessage().isEmpty());
            QVERIFY(!e.userMessage().contains(name));
        }
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM productgroup")).toInt(), 0);
    }

    // Tab and line breaks are text, stored and read back as typed.
    void tabAndLineBreaksAreStored()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        // Both kinds of line end occur, and neither may be turned into the other: these are the
        // control characters let through while the others are refused.
        const QString text = QStringLiteral("บรรทัด 1\r\nบรรทัด 2\tท้าย\n");
        db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', ?)"), {text});
        QCOMPARE(db->scalar(QStringLiteral("SELECT Name FROM productgroup WHERE Code = '001'")).toString(), text);
    }

    // The password's value is hidden wherever it ends, whatever it holds.
    void passwordScrub_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("scrubbed");
        QTest::newRow("plain") << "UID=u;PWD=0123456789;KEEPALIVE=10;" << "UID=u;PWD=***;KEEPALIVE=10;";
        // Inside braces a semicolon belongs to the value, so cutting at the first one would leave
        // "b}" readable.
        QTest::newRow("braced") << "PWD={a;b};UID=u" << "PWD=***;UID=u";
        // A doubled closing brace stands for one brace within the value. Here "}}" after a is
        // text, and of the three at the end two are text and the third closes the value.
        QTest::newRow("closing brace inside") << "PWD={a}}b;c}}};UID=u" << "PWD=***;UID=u";
        // Braces are taken in pairs from the left, and the odd one left over closes the value.
        QTest::newRow("only braces") << "PWD={}}}}}}};X=1" << "PWD=***;X=1";
        // The key is found in small letters too and written back in capitals; without a semicolon
        // the value runs to the end of the text.
        QTest::newRow("lower case, last") << "x pwd=secret" << "x PWD=***";
        // With no closing brace there is no telling where the value ends, so everything after the
        // key is hidden.
        QTest::newRow("cut short") << "PWD={ab}}c" << "PWD=***";
    }
    void passwordScrub()
    {
        QFETCH(QString, text);
        QFETCH(QString, scrubbed);
        QCOMPARE(scrubSecrets(text), scrubbed);
    }

    void duplicateMasterCodeIsATypedError()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        db->exec(QStringLiteral("INSERT INTO customer (Code, Name) VALUES ('C01', 'a')"));
        try {
            db->exec(QStringLiteral("INSERT INTO customer (Code, Name) VALUES ('C01', 'b')"));
            QFAIL("a second row with one code should be refused");
        } catch (const DbError& e) {
            // Duplicate is reported apart from other statement errors, so that callers can react
            // to a code already taken without reading the server's text.
            QCOMPARE(e.kind(), DbError::Kind::Duplicate);
        }
    }

    void identifiers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quoted"); // empty: refused
        QTest::newRow("terminal table") << QStringLiteral("zz_slipP01") << QStringLiteral("`zz_slipP01`");
        // A name of digits alone is accepted, because in backquotes the server takes it as a name
        // and not as a number.
        QTest::newRow("digits") << QStringLiteral("0042") << QStringLiteral("`0042`");
        QTest::newRow("backquote") << QStringLiteral("a`b") << QString();
        QTest::newRow("blank") << QStringLiteral("a b") << QString();
        QTest::newRow("semicolon") << QStringLiteral("a;DROP") << QString();
        QTest::newRow("dot") << QStringLiteral("db.t") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("thai") << QStringLiteral("ตาราง") << QString();
        // MySQL allows 64 characters in a table name, so 65 is the first length to be refused.
        QTest::newRow("too long") << QString(65, QLatin1Char('a')) << QString();
    }
    void identifiers()
    {
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        if (quoted.isEmpty()) {
            // A bad name is refused with an exception rather than repaired, so a caller never gets
            // back the name of a different table.
            QVERIFY_THROWS_EXCEPTION(DbError, quoteIdentifier(name));
        } else {
            QCOMPARE(quoteIdentifier(name), quoted);
        }
    }

    void quotedIdentifierWorksInAStatement()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        // A table name cannot be bound as a parameter, so it has to be put into the statement
        // text. That is why quoteIdentifier() accepts so few characters, and why its result goes
        // into arg() with the backquotes already on.
        const QString t = quoteIdentifier(QStringLiteral("zz_slipP01"));
        db->exec(QStringLiteral("CREATE TABLE %1 AS SELECT 1 AS x").arg(t));
        QCOMPARE(db->scalar(QStringLiteral("SELECT x FROM %1").arg(t)).toInt(), 1);
    }

    void failedConnectionIsClearAndHidesThePassword()
    {
        auto s = TestDatabase(false).settings();
        s.password = QStringLiteral("9876543210");
        s.name = QStringLiteral("no_such_db");
        try {
            // The port is that of the running test server, so the connection gets as far as the
            // login and is refused there. The text carries a password, which the error must not
            // repeat.
            Db::open(QStringLiteral("DRIVER={MySQL ODBC 5.1 Driver};SERVER=127.0.0.1;PORT=%1;DATABASE=x;UID=nobody;PWD=9876543210;KEEPALIVE=10;")
                         .arg(s.port));
            QFAIL("a wrong login should not connect");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Connect);
            // The server's own refusal, not a failed logon dialog.
            QVERIFY2(e.detail().contains(QStringLiteral("Access denied")), qPrintable(e.detail()));
            // Both ways of getting at the text are checked, since what() may end up in a log even
            // where userMessage() is what the user sees.
            QVERIFY(!e.userMessage().contains(QStringLiteral("9876543210")));
            QVERIFY(!QString::fromUtf8(e.what()).contains(QStringLiteral("9876543210")));
        }
    }
};

QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"
