#include "core/ServerProbe.h"
#include "support/SilentPort.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace qv;

namespace {

// A loopback port that nothing listens on.
int closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort(); // closed again when s goes
}

} // namespace

class TestServerProbe : public QObject {
    Q_OBJECT

    struct Result {
        ServerProbe::Outcome outcome;
        qint64 elapsedMs;
        int emitted;
    };

    static Result probe(const QString& host, int port, ServerProbe::Timing timing)
    {
        ServerProbe p;
        QSignalSpy spy(&p, &ServerProbe::finished);
        QElapsedTimer clock;
        clock.start();
        p.start(host, port, timing);
        const bool ended = spy.wait(timing.delayMs + timing.timeoutMs + 5000);
        const qint64 elapsed = clock.elapsed();
        // Nothing more arrives after the first outcome.
        QTest::qWait(100);
        if (!ended)
            return {ServerProbe::Outcome::TimedOut, -1, int(spy.count())};
        return {spy.at(0).at(0).value<ServerProbe::Outcome>(), elapsed, int(spy.count())};
    }

private slots:
    void listeningServerIsOnline()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const Result r = probe(QStringLiteral("127.0.0.1"), server.serverPort(), {200, 3000});
        QCOMPARE(r.outcome, ServerProbe::Outcome::Online);
        QCOMPARE(r.emitted, 1);
        // The connect waits for the delay first.
        QVERIFY2(r.elapsedMs >= 190, qPrintable(QString::number(r.elapsedMs)));
        // The server saw the connection.
        QVERIFY(server.hasPendingConnections() || server.waitForNewConnection(1000));
    }

    void failuresAreOffline_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("refused") << "127.0.0.1" << closedPort();
        QTest::newRow("host name not resolved") << "no-such-host.invalid" << 3306;
    }
    void failuresAreOffline()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        const Result r = probe(host, port, {100, 5000});
        QCOMPARE(r.outcome, ServerProbe::Outcome::Offline);
        QCOMPARE(r.emitted, 1);
        QVERIFY2(r.elapsedMs >= 90 && r.elapsedMs < 5000, qPrintable(QString::number(r.elapsedMs)));
    }

    void silentServerTimesOut()
    {
        test::SilentPort silent;
        if (!silent.isSilent())
            QSKIP("this system answers every loopback connection");
        const Result r = probe(QStringLiteral("127.0.0.1"), silent.port(), {100, 600});
        QCOMPARE(r.outcome, ServerProbe::Outcome::TimedOut);
        QCOMPARE(r.emitted, 1);
        // Delay plus time-out, not before.
        QVERIFY2(r.elapsedMs >= 690 && r.elapsedMs < 3000, qPrintable(QString::number(r.elapsedMs)));
    }

    void startsAgainAfterAnOutcome()
    {
        ServerProbe p;
        QSignalSpy spy(&p, &ServerProbe::finished);
        p.start(QStringLiteral("127.0.0.1"), closedPort(), {0, 2000});
        QVERIFY(spy.wait());
        QVERIFY(!p.isRunning());
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        p.start(QStringLiteral("127.0.0.1"), server.serverPort(), {0, 2000});
        QVERIFY(p.isRunning());
        QVERIFY(spy.wait());
        QCOMPARE(spy.at(1).at(0).value<ServerProbe::Outcome>(), ServerProbe::Outcome::Online);
    }
};

QTEST_GUILESS_MAIN(TestServerProbe)
#include "tst_serverprobe.moc"
