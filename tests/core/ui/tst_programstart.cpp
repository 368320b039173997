/*
 * Runs startProgram against a port that refuses, a host name that does not resolve and a listening
 * socket, with no database involved. The returned optional tells the caller what to do: a number
 * is the exit code, an empty value means that the event loop should run. A scripted messenger
 * records the messages and a lambda stands for the login window. The environment points the ODBC
 * file to a temporary folder, where the tests read what the start wrote.
 */
#include "core/ui/ProgramStart.h"
#include "support/ScriptedMessenger.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

namespace {

// Listening without a port number lets the system pick a free one. The number is read before the
// socket is destroyed on return, after which nothing listens there and a connection is refused.
int closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

} // namespace

class TestProgramStart : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    QTemporaryDir program_;
    // The one path that the program gets through ODBCINI and that dataSources() reads.
    QString odbcIni_;

    // Options for a start against the given server. The password is a fixed text that the tests
    // search for in messages and in the ODBC file.
    StartOptions options(const QString& host, int port) const
    {
        StartOptions o;
        o.programDir = program_.path();
        o.settings.database.host = host;
        o.settings.database.port = port;
        o.settings.database.password = QStringLiteral("0123456789");
        o.probeTiming = {50, 3000};
        return o;
    }

    // Returns an empty array when the file is absent, so a start that wrote none fails the
    // contains checks.
    QByteArray dataSources() const
    {
        QFile f(odbcIni_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        odbcIni_ = home_.filePath(QStringLiteral(".odbc.ini"));
        qputenv("HOME", QFile::encodeName(home_.path()));
        qputenv("ODBCINI", QFile::encodeName(odbcIni_));
        QFile cash(program_.filePath(QStringLiteral("Cash.ini")));
        QVERIFY(cash.open(QIODevice::WriteOnly));
        // The start reads this file from the program folder, and 11 is expected in
        // cashDrawerSetting later.
        cash.write("11\r\n");
    }

    // QtTest calls init before each data row, so a data source found afterwards was written by
    // that row's own start.
    void init() { QFile::remove(odbcIni_); }

    void noServerShowsTheMessageAndEnds_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("refused") << "127.0.0.1" << closedPort();
        // Names under .invalid are reserved and do not resolve, so this row fails at the name
        // lookup and not at the connection.
        QTest::newRow("host not resolved") << "db1.invalid" << 3306;
    }
    void noServerShowsTheMessageAndEnds()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        AppState state;
        test::ScriptedMessenger messenger;
        int logins = 0;
        // The callback would report an open login window; counting its calls shows that a failed
        // probe does not get that far.
        const auto end = startProgram(state, messenger, options(host, port), [&logins](AppState&) {
            ++logins;
            return true;
        });
        QCOMPARE(end, std::optional<int>(1));
        QCOMPARE(logins, 0);
        QVERIFY(!state.serverFound);
        // One message and no more: the user is told once, with the host and port that were tried.
        QCOMPARE(messenger.shown.size(), 1);
        QCOMPARE(messenger.shown.at(0).kind, QStringLiteral("critical"));
        QCOMPARE(messenger.shown.at(0).title, QStringLiteral("Quorvane"));
        QCOMPARE(messenger.shown.at(0).text,
                 QStringLiteral("ไม่พบ Database Server [%1] Port [%2]").arg(host).arg(port));
        QVERIFY(!messenger.shown.at(0).text.contains(QStringLiteral("0123456789")));
        // The report data source is written whatever the probe finds.
        const QByteArray dsn = dataSources();
        QVERIFY(dsn.contains("[QVNRep]"));
        QVERIFY(dsn.contains("SERVER=" + host.toUtf8()));
        // The ODBC file is plain text, so the password must not be written there.
        QVERIFY(!dsn.contains("0123456789"));
        QCOMPARE(state.cashDrawerSetting, 11);
    }

    void foundServerHandsOverToTheLogin_data()
    {
        QTest::addColumn<int>("login"); // 0 none, 1 opens a window, 2 opens none
        QTest::addColumn<std::optional<int>>("end");
        QTest::newRow("no login window yet: ends cleanly") << 0 << std::optional<int>(0);
        QTest::newRow("login window open: event loop runs") << 1 << std::optional<int>();
        QTest::newRow("login opened nothing: ends") << 2 << std::optional<int>(0);
    }
    void foundServerHandsOverToTheLogin()
    {
        QFETCH(int, login);
        QFETCH(std::optional<int>, end);
        QTcpServer server;
        // The system completes connections to a listening socket even though nothing here accepts
        // them. A bare connection is therefore enough for the server to count as found.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        AppState state;
        test::ScriptedMessenger messenger;
        QStringList seen;
        // Stays empty in the row with login 0, which stands for a program without a login window.
        ShowLogin showLogin;
        if (login != 0)
            showLogin = [&seen, login](AppState& s) {
                // Noted at the moment of the call, to show that the probe's result and the
                // connection string are already in the state when the login opens.
                seen << (s.serverFound ? QStringLiteral("found") : QStringLiteral("not found")) << s.connectionString;
                return login == 1;
            };
        const StartOptions o = options(QStringLiteral("127.0.0.1"), server.serverPort());
        QCOMPARE(startProgram(state, messenger, o, showLogin), end);
        QVERIFY(state.serverFound);
        QVERIFY(messenger.shown.isEmpty());
        if (login != 0)
            QCOMPARE(seen, (QStringList{"found", state.connectionString}));
        QVERIFY(state.connectionString.startsWith(QStringLiteral("DRIVER={MySQL ODBC 5.1 Driver};SERVER=127.0.0.1;")));
        QVERIFY(dataSources().contains("[QVNRep]"));
    }
};

QTEST_MAIN(TestProgramStart)
#include "tst_programstart.moc"
