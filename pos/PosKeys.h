#pragma once

#include <Qt>

namespace qv {

// The steps a key pressed in the cashier screen's code box takes, in order:
// Page Down (with any modifiers) opens the product finder; Ctrl+Shift+F12
// (without Alt) pressed by the built-in administrator kicks the cash drawer
// and ends there; every other key, Page Down included, goes on to the
// screen's function keys.
struct CodeBoxKeySteps {
    bool finder = false;
    bool drawer = false;
    bool functionKey = false;
};
CodeBoxKeySteps codeBoxKeySteps(int qtKey, Qt::KeyboardModifiers modifiers, bool administrator);

// The screen's function keys, wherever the focus is; the modifiers are not
// looked at.
enum class PosFunction {
    None,
    Leave,      // Esc: leave the screen (bill total 0)
    Customer,   // F4: choose the bill's customer
    CashCredit, // F9: switch between cash and credit
    Slip,       // F12: slip printing on or off
};
PosFunction posFunctionFor(int qtKey);

} // namespace qv
