#include "core/CashDrawer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace qv;

namespace {

// A pseudo-terminal pair standing in for a serial drawer: the program writes
// to `drawer`, the test reads what arrived at `line`.
class PtyPair {
public:
    explicit PtyPair(const QString& dir)
        : drawer(dir + QStringLiteral("/drawer")), line(dir + QStringLiteral("/line"))
    {
        socat_.start(QStringLiteral("socat"),
                     {QStringLiteral("pty,raw,echo=0,link=") + drawer, QStringLiteral("pty,raw,echo=0,link=") + line});
        // socat makes the two links once it runs.
        QElapsedTimer waited;
        waited.start();
        while (!(QFile::exists(drawer) && QFile::exists(line)) && socat_.state() != QProcess::NotRunning
               && waited.elapsed() < 30000)
            QTest::qWait(20);
        fd_ = ::open(QFile::encodeName(line).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    }
    ~PtyPair()
    {
        if (fd_ >= 0)
            ::close(fd_);
        socat_.kill();
        socat_.waitForFinished(2000);
    }
    bool ready() const { return fd_ >= 0; }

    // Everything the drawer's side was sent since the last call: a mark of
    // the test's own, written to the drawer's side now, arrives after it.
    QByteArray received(int timeoutMs = 30000)
    {
        const int drawerFd = ::open(QFile::encodeName(drawer).constData(), O_WRONLY | O_NOCTTY);
        if (drawerFd < 0 || ::write(drawerFd, &kMark, 1) != 1)
            return "(no mark written)";
        ::close(drawerFd);
        QByteArray got;
        QElapsedTimer waited;
        waited.start();
        while (!got.endsWith(kMark) && waited.elapsed() < timeoutMs) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buf[64];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0)
                got.append(buf, int(n));
        }
        if (!got.endsWith(kMark))
            return got + "(no mark arrived)";
        got.chop(1);
        return got;
    }

    const QString drawer;
    const QString line;

private:
    static constexpr char kMark = '#';
    QProcess socat_;
    int fd_ = -1;
};

// A queue of the test run's private print scheduler for a printer drawer:
// its driver passes a raw job through to a file of its own.
class DrawerQueue {
public:
    DrawerQueue()
    {
        const QString cups = QFileInfo(qEnvironmentVariable("CUPS_SERVER")).path();
        name = QStringLiteral("QvDrawer%1").arg(QCoreApplication::applicationPid());
        file = cups + QStringLiteral("/out/%1.prn").arg(name);
        QFile ppd(cups + QStringLiteral("/testpdf.ppd"));
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || !ppd.open(QIODevice::ReadOnly))
            return;
        const QString raw = dir_.filePath(QStringLiteral("raw.ppd"));
        QFile out(raw);
        out.open(QIODevice::WriteOnly);
        out.write(ppd.readAll().replace("application/pdf 0", "application/vnd.cups-raw 0"));
        out.close();
        // (lpadmin warns that drivers are deprecated; the warning is dropped.)
        QProcess lpadmin;
        lpadmin.setStandardErrorFile(QProcess::nullDevice());
        lpadmin.start(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                                  QStringLiteral("file://") + file, QStringLiteral("-P"), raw});
        ok_ = lpadmin.waitForFinished(10000) && lpadmin.exitCode() == 0;
    }
    ~DrawerQueue()
    {
        if (ok_)
            QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
        QFile::remove(file);
    }
    bool ready() const { return ok_; }

    // The job that reached the printer, once the queue is done with it.
    QByteArray printed(int timeoutMs = 30000) const
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            QFile f(file);
            if (f.size() > 0 && !jobsQueued() && f.open(QIODevice::ReadOnly))
                return f.readAll();
            QTest::qWait(50);
        }
        return QByteArray();
    }
    // Nothing queued and nothing printed: a kick has queued its job by the
    // time it returns.
    bool untouched() const { return !jobsQueued() && !QFile::exists(file); }

    QString name;
    QString file;

private:
    bool jobsQueued() const
    {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), name});
        return !lpstat.waitForFinished(30000) || lpstat.exitCode() != 0 || !lpstat.readAllStandardOutput().isEmpty();
    }

    QTemporaryDir dir_;
    bool ok_ = false;
};

QString readLog(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

// The cash drawer: the kinds of the setting, the USB library by name, the
// serial drawer's bytes on a pseudo-terminal.
class TestCashDrawer : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString log_;

private slots:
    void initTestCase()
    {
        QVERIFY(tmp_.isValid());
        log_ = tmp_.filePath(QStringLiteral("usbcr.log"));
        qputenv("USBCR_LOG", QFile::encodeName(log_));
    }
    void init() { QFile::remove(log_); }

    void kinds_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::newRow("no Cash.ini") << -1 << int(DrawerKind::None) << 0;
        QTest::newRow("USB 0") << 0 << int(DrawerKind::Usb) << 0;
        QTest::newRow("USB 7") << 7 << int(DrawerKind::Usb) << 7;
        QTest::newRow("8") << 8 << int(DrawerKind::None) << 0;
        QTest::newRow("10") << 10 << int(DrawerKind::None) << 0;
        QTest::newRow("COM1") << 11 << int(DrawerKind::Serial) << 1;
        QTest::newRow("COM9") << 19 << int(DrawerKind::Serial) << 9;
        QTest::newRow("printer FontControl") << 20 << int(DrawerKind::Printer) << 20;
        QTest::newRow("printer control") << 21 << int(DrawerKind::Printer) << 21;
        QTest::newRow("22") << 22 << int(DrawerKind::None) << 0;
        QTest::newRow("negative") << -5 << int(DrawerKind::None) << 0;
    }
    void kinds()
    {
        QFETCH(int, setting);
        QFETCH(int, kind);
        QFETCH(int, number);
        QCOMPARE(int(drawerTarget(setting).kind), kind);
        QCOMPARE(drawerTarget(setting).number, number);
    }

    // No library anywhere: no drawer, and nothing fails. (First: once the
    // stand-in is loaded, the process finds it by name.)
    void missingLibraryIsNoDrawer()
    {
        CashDrawer drawer(3, tmp_.filePath(QStringLiteral("nothing-here")));
        drawer.openDevice();
        drawer.kickFromPos();
        drawer.kickFromSales();
        drawer.closeDevice();
        QVERIFY(!drawer.libraryLoaded());
    }

    // Setting 7 opens the device at load, kicks drawer 7 and closes it at
    // unload; the cashier screen and the sales invoice both kick it.
    void usbDrawerCallsTheLibrary()
    {
        CashDrawer drawer(7, QStringLiteral(USBCR_TEST_DIR));
        QVERIFY(!drawer.libraryLoaded());
        drawer.openDevice();
        QVERIFY(drawer.libraryLoaded());
        drawer.kickFromPos();
        drawer.kickFromSales();
        drawer.closeDevice();
        QCOMPARE(readLog(log_), QStringLiteral("OpenUSBcr\nDrawerOpen 7\nDrawerOpen 7\nCloseUSBcr\n"));
    }

    void otherSettingsNeverLoadTheLibrary_data()
    {
        QTest::addColumn<int>("setting");
        QTest::newRow("no Cash.ini") << -1;
        QTest::newRow("8") << 8;
        QTest::newRow("serial") << 11;
        QTest::newRow("22") << 22;
    }
    void otherSettingsNeverLoadTheLibrary()
    {
        QFETCH(int, setting);
        CashDrawer drawer(setting, QStringLiteral(USBCR_TEST_DIR));
        drawer.openDevice();
        drawer.kickFromPos();
        drawer.closeDevice();
        QVERIFY(!drawer.libraryLoaded());
        QCOMPARE(readLog(log_), QString());
    }

    void serialBytes()
    {
        QCOMPARE(serialKickBytes(QStringLiteral("PLOREVT")), QByteArray("ATPLOREVT\n\r"));
        QCOMPARE(serialKickBytes(QStringLiteral("PLOREVT")).size(), 11);
    }

    // The serial line carries exactly eleven bytes per kick, line feed
    // before carriage return, on the device the setting gives COM n.
    void serialDrawerGetsItsElevenBytes_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("accessCode");
        QTest::newRow("COM1, default code") << 11 << QString();
        QTest::newRow("COM9, own code") << 19 << "QWERTYU";
    }
    void serialDrawerGetsItsElevenBytes()
    {
        QFETCH(int, setting);
        QFETCH(QString, accessCode);
        PtyPair pty(tmp_.path());
        QVERIFY(pty.ready());
        DrawerSettings s;
        s.serialDevices[setting - 10] = pty.drawer;
        if (!accessCode.isEmpty())
            s.accessCode = accessCode;
        CashDrawer drawer(setting, tmp_.path(), s);
        drawer.kickFromSales();
        QCOMPARE(pty.received(), QByteArray("AT") + (accessCode.isEmpty() ? QByteArray("PLOREVT") : accessCode.toLatin1())
                                     + QByteArray("\n\r"));
        // A second kick opens the port again and sends the same again.
        drawer.kickFromSales();
        QCOMPARE(pty.received().size(), 11);
        // The cashier screen never kicks a serial drawer.
        drawer.kickFromPos();
        QCOMPARE(pty.received(), QByteArray());
    }

    void missingSerialPortIsIgnored()
    {
        DrawerSettings s;
        s.serialDevices[1] = tmp_.filePath(QStringLiteral("no-such-port"));
        CashDrawer drawer(11, tmp_.path(), s);
        drawer.kickFromSales();
    }

    // Settings 20 and 21: the drawer pulse goes to the printer's queue as a
    // raw job of its own, from the sales invoice only.
    void printerDrawerGetsThePulse_data()
    {
        QTest::addColumn<int>("setting");
        QTest::newRow("FontControl") << 20;
        QTest::newRow("control") << 21;
    }
    void printerDrawerGetsThePulse()
    {
        QFETCH(int, setting);
        DrawerQueue queue;
        QVERIFY(queue.ready());
        DrawerSettings s;
        s.printer = queue.name;
        CashDrawer drawer(setting, tmp_.path(), s);
        drawer.kickFromPos();
        QVERIFY(queue.untouched());
        drawer.kickFromSales();
        QCOMPARE(queue.printed(), QByteArray("\x1b\x70\x00\x19\xfa", 5));
    }

    void missingPrinterIsIgnored()
    {
        DrawerSettings s;
        s.printer = QStringLiteral("NoSuchQueue");
        CashDrawer drawer(20, tmp_.path(), s);
        drawer.kickFromSales();
    }

    void settingsFile()
    {
        const QString path = tmp_.filePath(QStringLiteral("Quorvane.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[drawer]\ncom2=/dev/ttyUSB0\naccess_code=abc\nprinter=Kitchen\n");
        f.close();
        const DrawerSettings s = readDrawerSettings(path);
        QCOMPARE(s.serialDevice(2), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(s.serialDevice(1), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(s.serialDevice(9), QStringLiteral("/dev/ttyS8"));
        // Not seven capital letters: the default code.
        QCOMPARE(s.accessCode, QStringLiteral("PLOREVT"));
        QCOMPARE(s.printer, QStringLiteral("Kitchen"));
        QCOMPARE(readDrawerSettings(tmp_.filePath(QStringLiteral("none.ini"))).accessCode, QStringLiteral("PLOREVT"));
    }
};

QTEST_GUILESS_MAIN(TestCashDrawer)
#include "tst_cashdrawer.moc"
