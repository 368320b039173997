/*
 * Registers a factory for each of the three accounts windows under its menu key; a window is built
 * when its factory is called, with the state and messenger of the context passed in.
 */
#include "accounts/ui/AccountWindows.h"

#include "accounts/ui/BillingNoteWindow.h"
#include "accounts/ui/VoucherWindow.h"
#include "core/AppState.h"

namespace qv {

void addAccountWindows(WindowRegistry& r)
{
    r.addWindow(QStringLiteral("custompaid_section"),
                [](const WindowContext& c) { return createReceiptVoucher(c.state, c.messenger); });
    r.addWindow(QStringLiteral("venderpaid_section"),
                [](const WindowContext& c) { return createPaymentVoucher(c.state, c.messenger); });
    r.addWindow(QStringLiteral("debit_note_section"),
                [](const WindowContext& c) { return createBillingNote(c.state, c.messenger); });
}

} // namespace qv
