#pragma once

#include "pos/Bill.h"

#include <QString>
#include <functional>

class QWidget;

namespace qv {

struct AppState;
class Db;
class PosWindow;

// Enter on the empty code box: closes the bill. The closing works through
// the window's closing interface (PosWindow: notice, progress text, sounds,
// tender and confirmation dialogs, result window, next bill) and the bill as
// it stands.
using BillCloser = std::function<void(PosWindow& window, const BillSnapshot& bill)>;

// What the cashier screen uses of other windows and devices. An empty hook
// does nothing (a pick-list hook then chooses nothing and changes nothing).
struct PosHooks {
    // Page Down: the product finder; the chosen product's code, "" for none.
    std::function<QString(QWidget* parent)> findProduct;
    // F4: the customer pick-list; the chosen customer's code, "" for none.
    std::function<QString(QWidget* parent)> pickCustomer;
    // A click on the user's panel of the status bar: the password change.
    std::function<void(QWidget* parent)> changePassword;
    // The cash drawer: the device opened when the screen loads and closed
    // when it goes; the kick of the administrator's key (Ctrl+Shift+F12).
    std::function<void()> openDrawerDevice;
    std::function<void()> kickDrawer;
    std::function<void()> closeDrawerDevice;
    // The number the next bill will carry, "" when the terminal has none.
    std::function<QString(Db& db, const AppState& state)> nextBillNumber;
    BillCloser closeBill;
};

} // namespace qv
