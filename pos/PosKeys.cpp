/*
 * Turns key presses in the cashier screen into actions, using nothing but the arguments given.
 */
#include "pos/PosKeys.h"

namespace qv {

CodeBoxKeySteps codeBoxKeySteps(int qtKey, Qt::KeyboardModifiers modifiers, bool administrator)
{
    CodeBoxKeySteps s;
    s.finder = qtKey == Qt::Key_PageDown;
    s.drawer = qtKey == Qt::Key_F12 && administrator && modifiers.testFlag(Qt::ControlModifier)
        && modifiers.testFlag(Qt::ShiftModifier) && !modifiers.testFlag(Qt::AltModifier);
    // The drawer chord is held back here because posFunctionFor ignores modifiers and would read
    // its F12 as the slip switch.
    s.functionKey = !s.drawer;
    return s;
}

PosFunction posFunctionFor(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Escape:
        return PosFunction::Leave;
    case Qt::Key_F4:
        return PosFunction::Customer;
    case Qt::Key_F9:
        return PosFunction::CashCredit;
    case Qt::Key_F12:
        return PosFunction::Slip;
    default:
        return PosFunction::None;
    }
}

} // namespace qv
