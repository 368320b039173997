#include "core/OdbcSetup.h"
#include "core/Startup.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

namespace {

using Ini = QMap<QString, QMap<QString, QString>>;

// Sections of an ini file, keys in upper case; a repeated section is counted.
Ini readIni(const QString& path, QMap<QString, int>* sectionCount = nullptr)
{
    Ini ini;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ini;
    QString section;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            ini[section];
            if (sectionCount)
                ++(*sectionCount)[section];
        } else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0) {
            ini[section][line.left(eq).trimmed().toUpper()] = line.mid(eq + 1).trimmed();
        }
    }
    return ini;
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    QString odbcIni_;

private slots:
    void initTestCase()
    {
        // The installer writes the user data sources to $ODBCINI when it is
        // set (unixODBC takes ~ from the password database, not from HOME).
        QVERIFY(home_.isValid());
        odbcIni_ = home_.filePath(QStringLiteral(".odbc.ini"));
        qputenv("HOME", QFile::encodeName(home_.path()));
        qputenv("ODBCINI", QFile::encodeName(odbcIni_));
    }

    void init() { QFile::remove(odbcIni_); }

    void cashDrawerSetting_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("setting");
        QTest::newRow("no file") << false << QByteArray() << -1;
        QTest::newRow("usb drawer 3") << true << QByteArray("3") << 3;
        QTest::newRow("first of two values") << true << QByteArray("12, 7") << 12;
        QTest::newRow("not a number") << true << QByteArray("abc") << 0;
        QTest::newRow("leading blanks") << true << QByteArray("   20\r\n") << 20;
        QTest::newRow("ends at a blank") << true << QByteArray("11 drawer") << 11;
        QTest::newRow("on the second line") << true << QByteArray("\r\n15\r\n") << 15;
        QTest::newRow("minus one") << true << QByteArray("-1") << -1;
        QTest::newRow("zero") << true << QByteArray("0") << 0;
        QTest::newRow("empty file") << true << QByteArray() << -1;
        QTest::newRow("blanks only") << true << QByteArray("  \r\n ") << -1;
        QTest::newRow("largest 16-bit") << true << QByteArray("32767") << 32767;
        QTest::newRow("smallest 16-bit") << true << QByteArray("-32768") << -32768;
        QTest::newRow("above 16 bits") << true << QByteArray("32768") << -1;
        QTest::newRow("below 16 bits") << true << QByteArray("-40000") << -1;
        QTest::newRow("fraction rounds") << true << QByteArray("12.6") << 13;
        QTest::newRow("half to even") << true << QByteArray("12.5") << 12;
        QTest::newRow("number then letters") << true << QByteArray("3abc") << 0;
        QTest::newRow("comma first") << true << QByteArray(",5") << -1;
    }
    void cashDrawerSetting()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, text);
        QFETCH(int, setting);
        QTemporaryDir dir;
        if (exists)
            writeFile(dir.filePath(QStringLiteral("Cash.ini")), text);
        QCOMPARE(readCashDrawerSetting(dir.path()), setting);
    }

    void cashIniThatIsAFolderMeansNoDrawer()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Cash.ini")));
        QCOMPARE(readCashDrawerSetting(dir.path()), -1);
    }

    void prepareSetsTheStartValues()
    {
        QTemporaryDir program;
        writeFile(program.filePath(QStringLiteral("Cash.ini")), "12, 7");
        ProgramSettings settings;
        settings.database.host = QStringLiteral("db1");
        settings.database.password = QStringLiteral("0123456789");
        settings.datePattern = QStringLiteral("yyyy-MM-dd");
        AppState state;
        state.lookupFontSize = 16; // what a list left from before
        state.serverFound = true;
        prepareStart(state, settings, program.path());

        QCOMPARE(state.lookupFontSize, 11);
        QCOMPARE(state.serverHost, QStringLiteral("db1"));
        QCOMPARE(state.serverPort, 3306);
        QCOMPARE(state.dbName, QStringLiteral("demo_dravel"));
        QCOMPARE(state.dbUser, QStringLiteral("kestrelon"));
        QCOMPARE(state.dbPassword, QStringLiteral("0123456789"));
        QCOMPARE(state.appTitle, QStringLiteral("QuorvaneDemo"));
        QCOMPARE(state.cashDrawerSetting, 12);
        QCOMPARE(state.connectionString,
                 QStringLiteral("DRIVER={MySQL ODBC 5.1 Driver};SERVER=db1;PORT=3306;DATABASE=demo_dravel;"
                                "UID=kestrelon;PWD=0123456789;KEEPALIVE=10;"
                                "CONN_TIMEOUT=5;READ_TIMEOUT=30;WRITE_TIMEOUT=30;"));
        QCOMPARE(state.dateText.date(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
        QVERIFY(!state.serverFound);
    }

    void reportDataSourceIsWritten()
    {
        QTemporaryDir program;
        ProgramSettings settings;
        settings.database.host = QStringLiteral("db1");
        settings.database.port = 3307;
        settings.database.password = QStringLiteral("0123456789");
        AppState state;
        prepareStart(state, settings, program.path());

        const Ini ini = readIni(odbcIni_);
        QVERIFY2(ini.contains(QStringLiteral("QVNRep")), qPrintable(ini.keys().join(',')));
        const auto dsn = ini.value(QStringLiteral("QVNRep"));
        QCOMPARE(dsn.value(QStringLiteral("DRIVER")), QStringLiteral("MySQL ODBC 5.1 Driver"));
        QCOMPARE(dsn.value(QStringLiteral("SERVER")), QStringLiteral("db1"));
        QCOMPARE(dsn.value(QStringLiteral("PORT")), QStringLiteral("3307"));
        QCOMPARE(dsn.value(QStringLiteral("CHARSET")), QStringLiteral("tis620"));
        QCOMPARE(dsn.value(QStringLiteral("DESCRIPTION")), QStringLiteral("QVN ODBC Description"));
        // No user, password or database is kept in it.
        for (const char* key : {"USER", "UID", "PASSWORD", "PWD", "DATABASE"})
            QVERIFY2(dsn.value(QString::fromLatin1(key)).isEmpty(), key);
        QFile f(odbcIni_);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("0123456789"));
    }

    // Removed and added again at every start: what an earlier start or a
    // user left in the section goes; other data sources stay.
    void reportDataSourceIsReplacedEveryStart()
    {
        writeFile(odbcIni_, "[Other]\nDriver=Some Driver\nSERVER=elsewhere\n\n"
                            "[QVNRep]\nDriver=Old Driver\nSERVER=old-host\nPORT=1\nUSER=someone\nStale=1\n");
        for (const char* host : {"db1", "db2"}) {
            ProgramSettings settings;
            settings.database.host = QString::fromLatin1(host);
            AppState state;
            QTemporaryDir program;
            prepareStart(state, settings, program.path());
        }
        QMap<QString, int> count;
        const Ini ini = readIni(odbcIni_, &count);
        QCOMPARE(count.value(QStringLiteral("QVNRep")), 1);
        const auto dsn = ini.value(QStringLiteral("QVNRep"));
        QCOMPARE(dsn.value(QStringLiteral("SERVER")), QStringLiteral("db2"));
        QCOMPARE(dsn.value(QStringLiteral("PORT")), QStringLiteral("3306"));
        QCOMPARE(dsn.value(QStringLiteral("DRIVER")), QStringLiteral("MySQL ODBC 5.1 Driver"));
        QVERIFY(!dsn.contains(QStringLiteral("STALE")));
        QVERIFY(dsn.value(QStringLiteral("USER")).isEmpty());
        QCOMPARE(ini.value(QStringLiteral("Other")).value(QStringLiteral("SERVER")), QStringLiteral("elsewhere"));
    }

    void dataSourceAttributesInOrder()
    {
        QStringList keys;
        for (const auto& [key, value] : reportDataSourceAttributes(QStringLiteral("db1"), 3306))
            keys << key + QLatin1Char('=') + value;
        QCOMPARE(keys, (QStringList{"DSN=QVNRep", "SERVER=db1", "PORT=3306", "USER=", "PASSWORD=", "DATABASE=",
                                    "CHARSET=tis620", "DESCRIPTION=QVN ODBC Description"}));
    }

    void serverNotFoundMessage()
    {
        QCOMPARE(serverNotFoundText(QStringLiteral("db1"), 3306),
                 QStringLiteral("ไม่พบ Database Server [db1] Port [3306]"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
