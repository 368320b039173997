#include "core/ConnectionString.h"
#include "core/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

class TestSettings : public QObject {
    Q_OBJECT

    static QString write(const QTemporaryDir& dir, const QByteArray& text)
    {
        const QString path = dir.filePath(QStringLiteral("Quorvane.ini"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return path;
    }

private slots:
    void missingFileGivesDefaults()
    {
        const ProgramSettings s = readSettings(QStringLiteral("/nonexistent/Quorvane.ini"));
        QCOMPARE(s.database.host, QStringLiteral("localhost"));
        QCOMPARE(s.database.port, 3306);
        QCOMPARE(s.database.name, QStringLiteral("demo_dravel"));
        QCOMPARE(s.database.user, QStringLiteral("kestrelon"));
        QVERIFY(s.database.password.isEmpty());
        QVERIFY(s.machineId.isEmpty());
        QCOMPARE(s.adminUserCode, QStringLiteral("QEMBR"));
    }

    void unreadableFileGivesDefaults()
    {
        QTemporaryDir dir;
        const QString path = write(dir, "[database]\nhost=db9\n");
        QFile::setPermissions(path, QFileDevice::Permissions());
        const ProgramSettings s = readSettings(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (QFileInfo(path).isReadable() && s.database.host == QStringLiteral("db9"))
            QSKIP("running as root: the file stays readable");
        QCOMPARE(s.database.host, QStringLiteral("localhost"));
    }

    void values_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("machine");
        QTest::newRow("plain") << QByteArray("[database]\nhost=db1\nport=3307\npassword=0123456789\n[terminal]\nmachine_id=AA-BB\n")
                               << "db1" << 3307 << "0123456789" << "AA-BB";
        QTest::newRow("port not a number") << QByteArray("[database]\nport=abc\n") << "localhost" << 3306 << "" << "";
        QTest::newRow("port out of range") << QByteArray("[database]\nport=70000\n") << "localhost" << 3306 << "" << "";
        QTest::newRow("empty host") << QByteArray("[database]\nhost=\n") << "localhost" << 3306 << "" << "";
        QTest::newRow("password with ; and comma") << QByteArray("[database]\npassword=\"a;b,c\"\n") << "localhost" << 3306 << "a;b,c" << "";
        QTest::newRow("password with braces") << QByteArray("[database]\npassword=\"{x}=y\"\n") << "localhost" << 3306 << "{x}=y" << "";
        QTest::newRow("thai machine id") << QByteArray("[terminal]\nmachine_id=\xe0\xb9\x84\xe0\xb8\x81\n") << "localhost" << 3306 << "" << QString::fromUtf8("\xe0\xb9\x84\xe0\xb8\x81");
        QTest::newRow("garbage") << QByteArray("\x01\x02 not an ini file [[[") << "localhost" << 3306 << "" << "";
    }
    void values()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, password);
        QFETCH(QString, machine);
        QTemporaryDir dir;
        const ProgramSettings s = readSettings(write(dir, ini));
        QCOMPARE(s.database.host, host);
        QCOMPARE(s.database.port, port);
        QCOMPARE(s.database.password, password);
        QCOMPARE(s.machineId, machine);
    }

    // The backup's service: the default when the key is missing, nothing
    // when it is written empty.
    void backupService_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("service");
        QTest::newRow("no file section") << QByteArray("[database]\nhost=db1\n") << "mariadb";
        QTest::newRow("named") << QByteArray("[backup]\nservice=mysql\n") << "mysql";
        QTest::newRow("written empty") << QByteArray("[backup]\nservice=\n") << "";
        QTest::newRow("blanks only") << QByteArray("[backup]\nservice=\"  \"\n") << "";
    }
    void backupService()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, service);
        QTemporaryDir dir;
        QCOMPARE(readSettings(write(dir, ini)).backupService, service);
    }

    void connectionStringKeepsOrderAndCannotGainKeys_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        const QString head = QStringLiteral("DRIVER={MySQL ODBC 5.1 Driver};SERVER=db1;PORT=3306;DATABASE=demo_dravel;UID=kestrelon;");
        QTest::newRow("plain") << "0123456789" << head + "PWD=0123456789;KEEPALIVE=10;";
        QTest::newRow("semicolon") << "a;DATABASE=mysql" << head + "PWD={a;DATABASE=mysql};KEEPALIVE=10;";
        QTest::newRow("closing brace") << "a}b" << head + "PWD={a}}b};KEEPALIVE=10;";
        QTest::newRow("empty") << "" << head + "PWD=;KEEPALIVE=10;";
    }
    void connectionStringKeepsOrderAndCannotGainKeys()
    {
        QFETCH(QString, password);
        QFETCH(QString, expected);
        ConnectionSettings c;
        c.host = QStringLiteral("db1");
        c.password = password;
        QCOMPARE(buildConnectionString(c), expected);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
