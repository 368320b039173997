/*
 * Turns one setting number into a drawer target and kicks that drawer through a shared library, a
 * serial port or a print job. The target is fixed at construction and decides which path a kick
 * takes. The library's function pointers stay null until a USB call loads it, so each use tests
 * its pointer first. Both public kicks finish by letting pending events run.
 */
#include "core/CashDrawer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSettings>

namespace qv {

DrawerTarget drawerTarget(int setting)
{
    if (setting >= 0 && setting <= 7)
        return {DrawerKind::Usb, setting};
    // 11 gives COM1 and 19 gives COM9.
    if (setting >= 11 && setting <= 19)
        return {DrawerKind::Serial, setting - 10};
    if (setting == 20 || setting == 21)
        return {DrawerKind::Printer, setting};
    return {};
}

QString DrawerSettings::serialDevice(int com) const
{
    const auto it = serialDevices.find(com);
    if (it != serialDevices.end() && !it->second.isEmpty())
        return it->second;
    return QStringLiteral("/dev/ttyS%1").arg(com - 1);
}

DrawerSettings readDrawerSettings(const QString& path)
{
    DrawerSettings d;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("drawer"));
    static const QRegularExpression code(QStringLiteral("^[A-Z]{7}$"));
    const QString access = ini.value(QStringLiteral("access_code")).toString();
    // A code that is missing or not seven capitals leaves the default in place, which keeps the
    // kick at eleven bytes.
    if (code.match(access).hasMatch())
        d.accessCode = access;
    for (int com = 1; com <= 9; ++com) {
        const QString device = ini.value(QStringLiteral("com%1").arg(com)).toString().trimmed();
        if (!device.isEmpty())
            d.serialDevices[com] = device;
    }
    d.printer = ini.value(QStringLiteral("printer")).toString().trimmed();
    return d;
}

QByteArray serialKickBytes(const QString& accessCode)
{
    return QByteArrayLiteral("AT") + accessCode.toLatin1() + QByteArrayLiteral("\n\r");
}

QByteArray printerPulseBytes()
{
    // The length is given because the third byte is zero, where a plain C string would end.
    return QByteArray("\x1b\x70\x00\x19\xfa", 5);
}

CashDrawer::CashDrawer(int setting, QString programFolder, DrawerSettings settings)
    : target_(drawerTarget(setting)), programFolder_(std::move(programFolder)), settings_(std::move(settings))
{
}

// Defined here because the unique_ptr needs the complete QLibrary type to delete it.
CashDrawer::~CashDrawer() = default;

bool CashDrawer::libraryLoaded() const
{
    return library_ && library_->isLoaded();
}

void CashDrawer::loadLibrary()
{
    if (loadTried_)
        return;
    // Set before the attempt, so a failed load is not repeated at every kick.
    loadTried_ = true;
    const QString local = QDir(programFolder_).filePath(QString::fromLatin1(kLibraryFile));
    library_ = std::make_unique<QLibrary>(QFileInfo::exists(local) ? local : QStringLiteral("usbcr"));
    if (!library_->load())
        return;
    // resolve gives null for a function the library lacks, and the callers then skip that call.
    open_ = reinterpret_cast<VoidCall>(library_->resolve("OpenUSBcr"));
    drawerOpen_ = reinterpret_cast<DrawerCall>(library_->resolve("DrawerOpen"));
    close_ = reinterpret_cast<VoidCall>(library_->resolve("CloseUSBcr"));
}

void CashDrawer::openDevice()
{
    if (target_.kind != DrawerKind::Usb)
        return;
    loadLibrary();
    if (open_)
        open_();
}

void CashDrawer::closeDevice()
{
    if (target_.kind != DrawerKind::Usb)
        return;
    loadLibrary();
    if (close_)
        close_();
}

void CashDrawer::kickFromPos()
{
    if (target_.kind == DrawerKind::Usb)
        usbKick();
    yieldOnce();
}

void CashDrawer::kickFromSales()
{
    switch (target_.kind) {
    case DrawerKind::Usb:
        usbKick();
        break;
    case DrawerKind::Serial:
        serialKick();
        break;
    case DrawerKind::Printer:
        printerKick();
        break;
    case DrawerKind::None:
        break;
    }
    yieldOnce();
}

void CashDrawer::usbKick()
{
    loadLibrary();
    if (drawerOpen_)
        drawerOpen_(target_.number);
}

void CashDrawer::serialKick()
{
    // 9600 baud, no parity, 8 data bits, 1 stop bit, on the port's device.
    QSerialPort port;
    port.setBaudRate(QSerialPort::Baud9600);
    port.setParity(QSerialPort::NoParity);
    port.setDataBits(QSerialPort::Data8);
    port.setStopBits(QSerialPort::OneStop);
    port.setPortName(settings_.serialDevice(target_.number));
    if (!port.open(QIODevice::ReadWrite))
        return;
    port.write(serialKickBytes(settings_.accessCode));
    // Written bytes are only buffered at first; this wait sends them without an event loop, for at
    // most one second.
    port.waitForBytesWritten(1000);
    port.flush();
    port.close();
}

void CashDrawer::printerKick()
{
    QStringList args;
    // Without -d, lp uses the default queue.
    if (!settings_.printer.isEmpty())
        args << QStringLiteral("-d") << settings_.printer;
    // The raw option keeps print filters from altering the pulse bytes.
    args << QStringLiteral("-o") << QStringLiteral("raw") << QStringLiteral("-t") << QStringLiteral("cash drawer")
         << QStringLiteral("-s");
    QProcess lp;
    lp.start(QStringLiteral("lp"), args);
    if (!lp.waitForStarted(3000))
        return;
    lp.write(printerPulseBytes());
    // lp reads the job until end of input, so it would keep waiting if the channel stayed open.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(5000))
        lp.kill();
    // Collects a killed process; after a normal finish it returns at once.
    lp.waitForFinished(1000);
}

// processEvents can run other handlers before the kick returns, so callers must expect window
// state to change across it.
void CashDrawer::yieldOnce()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace qv
