#include "core/ui/ServerProbeWindow.h"
#include "support/SilentPort.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace qv;

namespace {

int closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

} // namespace

class TestServerProbeWindow : public QObject {
    Q_OBJECT

private slots:
    void looksAsItShould()
    {
        ServerProbeWindow w(QStringLiteral("127.0.0.1"), 3306, {});
        QCOMPARE(w.windowTitle(), QStringLiteral("[Checking]"));
        // The designed size, wider where the title needs it.
        QCOMPARE(w.height(), 78);
        QVERIFY(w.width() >= 434);
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w.palette().color(QPalette::Window), QColor(Qt::white));
        auto* title = w.findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Database Server Connecting ........................."));
        QVERIFY(w.rect().contains(title->geometry()));
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(0x49, 0x9B, 0xFE));
        QCOMPARE(title->pos(), QPoint(85, 27));
        auto* shadow = w.findChild<QLabel*>(QStringLiteral("Label2"));
        QVERIFY(shadow);
        QCOMPARE(shadow->palette().color(QPalette::WindowText), QColor(0xC0, 0xFF, 0xFF));
        QCOMPARE(shadow->pos(), QPoint(83, 28));
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("kind"); // 0 listening, 1 closed, 2 given port
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("caption");
        QTest::newRow("server answers") << "127.0.0.1" << 0 << true << "[Online]";
        QTest::newRow("connection refused") << "127.0.0.1" << 1 << false << "[Offline]";
        QTest::newRow("host not resolved") << "db1.invalid" << 2 << false << "[Offline]";
    }
    void outcomes()
    {
        QFETCH(QString, host);
        QFETCH(int, kind);
        QFETCH(bool, found);
        QFETCH(QString, caption);
        QTcpServer server;
        int port = 3306;
        if (kind == 0) {
            QVERIFY(server.listen(QHostAddress::LocalHost));
            port = server.serverPort();
        } else if (kind == 1) {
            port = closedPort();
        }
        QStringList order;
        std::unique_ptr<ServerProbeWindow> w;
        w = std::make_unique<ServerProbeWindow>(host, port, ServerProbe::Timing{100, 5000}, [&order, &w] {
            order << (w->isVisible() ? QStringLiteral("prepare shown") : QStringLiteral("prepare"));
        });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(w->run(), found);
        order << QStringLiteral("ended");
        QCOMPARE(order, (QStringList{"prepare", "ended"}));
        QCOMPARE(w->serverFound(), found);
        QCOMPARE(w->windowTitle(), caption);
        QVERIFY(!w->isVisible());
        QVERIFY(clock.elapsed() >= 90);
    }

    // No answer: the window closes after the time-out, keeping its caption;
    // Esc does not close it earlier.
    void silentServerTimesOut()
    {
        test::SilentPort silent;
        if (!silent.isSilent())
            QSKIP("this system answers every loopback connection");
        ServerProbeWindow w(QStringLiteral("127.0.0.1"), silent.port(), {100, 700});
        bool visibleAfterEsc = false;
        QTimer::singleShot(300, &w, [&w, &visibleAfterEsc] {
            QTest::keyClick(&w, Qt::Key_Escape);
            w.close();
            visibleAfterEsc = w.isVisible();
        });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!w.run());
        QVERIFY(visibleAfterEsc);
        QCOMPARE(w.outcome(), ServerProbe::Outcome::TimedOut);
        QCOMPARE(w.windowTitle(), QStringLiteral("[Checking]"));
        QVERIFY2(clock.elapsed() >= 790, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_MAIN(TestServerProbeWindow)
#include "tst_serverprobewindow.moc"
