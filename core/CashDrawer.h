#pragma once

#include "core/Settings.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>

class QLibrary;

namespace qv {

// What the one-number cash-drawer setting ("Cash.ini") says about this
// machine's drawer.
enum class DrawerKind {
    None,    // 8 to 10, negative (-1: no "Cash.ini"), 22 and up
    Usb,     // 0 to 7: drawer number n through the usbcr library
    Serial,  // 11 to 19: a drawer on COM(n - 10)
    Printer, // 20, 21: a drawer behind the printer
};

struct DrawerTarget {
    DrawerKind kind = DrawerKind::None;
    int number = 0; // the USB drawer number, or the COM port number
};
DrawerTarget drawerTarget(int cashDrawerSetting);

// The drawer settings of "Quorvane.ini", section [drawer]:
//   com<n>=<device>      the device of COM n (default /dev/ttyS<n-1>)
//   access_code=<code>   the serial drawer's seven capital letters (default PLOREVT)
//   printer=<name>       the CUPS queue of the printer drawers (default: the default queue)
struct DrawerSettings {
    static constexpr const char* kDefaultAccessCode = "PLOREVT";
    QString accessCode = QString::fromLatin1(kDefaultAccessCode);
    std::map<int, QString> serialDevices;
    QString printer;

    QString serialDevice(int com) const;
};
DrawerSettings readDrawerSettings(const QString& path = settingsFilePath());

// The eleven bytes a serial drawer opens on: "AT", the access code, a line
// feed and then a carriage return.
QByteArray serialKickBytes(const QString& accessCode);
// The drawer pulse a printer drawer opens on (ESC p 0, 25 ms on, 250 ms off),
// sent to the printer's queue as a raw job.
QByteArray printerPulseBytes();

// The cash drawer of one document window (the cashier screen, the sales
// invoice). A kick is fire-and-forget: every failure (no library, a missing
// function, a port that cannot be opened, a printer that refuses the job)
// is ignored, nothing is shown, and the calling posting or print goes on.
//
// The usbcr library ("libusbcr.so": OpenUSBcr, DrawerOpen, CloseUSBcr) is
// loaded by name at its first call: from the program folder when it is
// there, else from the system's library path. Absent, there is no drawer.
class CashDrawer {
public:
    CashDrawer(int cashDrawerSetting, QString programFolder, DrawerSettings settings = {});
    ~CashDrawer();
    CashDrawer(const CashDrawer&) = delete;
    CashDrawer& operator=(const CashDrawer&) = delete;

    // At the window's load and unload: the USB device, for settings 0 to 7 only.
    void openDevice();
    void closeDevice();

    // The cashier screen's kick: USB drawers only; every other kind does nothing.
    void kickFromPos();
    // The sales invoice window's kick: every kind.
    void kickFromSales();

    const DrawerTarget& target() const { return target_; }
    // Whether the usbcr library is loaded (it is loaded only for a USB setting).
    bool libraryLoaded() const;

    static constexpr const char* kLibraryFile = "libusbcr.so";

private:
    using VoidCall = void (*)();
    using DrawerCall = int (*)(int);
    void usbKick();
    void serialKick();
    void printerKick();
    void loadLibrary();
    void yieldOnce();

    DrawerTarget target_;
    QString programFolder_;
    DrawerSettings settings_;
    std::unique_ptr<QLibrary> library_;
    bool loadTried_ = false;
    VoidCall open_ = nullptr;
    DrawerCall drawerOpen_ = nullptr;
    VoidCall close_ = nullptr;
};

} // namespace qv
