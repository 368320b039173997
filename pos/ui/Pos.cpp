/*
 * Builds the cashier screen and the hooks it works with. The two createPosWindow() forms end in
 * one: the short one adds the default hooks, and the full one tests the terminal code, opens the
 * database and hands the connection to the new window. Either failure is shown through the
 * messenger and gives nullptr.
 */
#include "pos/ui/Pos.h"

#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/db/Db.h"
#include "masterdata/ui/PickListDialog.h"
#include "masterdata/ui/ProductFinderDialog.h"
#include "pos/ui/PosClosing.h"

namespace qv {

QString noTerminalMessage(const AppState& state)
{
    // An empty id would leave bare quotes in the message, so a dash stands in for it.
    const QString id = state.machineId.isEmpty() ? QStringLiteral("-") : state.machineId;
    return QStringLiteral("เปิดหน้าจอขายสินค้าไม่ได้ เพราะเครื่องนี้ยังไม่ได้ผูกกับเครื่องขาย (POS) ใด\n"
                          "รหัสประจำเครื่อง \"%1\" ไม่มีในรายการเครื่องขายของตารางตั้งค่า\n"
                          "กรุณาผูกเครื่องนี้กับเครื่องขายที่หน้าต่าง \"กำหนดรหัสประจำเครื่อง\" ก่อน")
        .arg(id);
}

PosHooks defaultPosHooks(AppState& state, const ProgramSettings& settings, Messenger& messenger)
{
    Q_UNUSED(settings);
    PosHooks hooks;
    // The pick-list hooks hold references to state and messenger, so both must outlive every copy
    // of the hooks. A pick without a choice becomes "", which the window reads as none.
    hooks.findProduct = [&state, &messenger](QWidget* parent) {
        return findProduct(parent, state, messenger).value_or(QString());
    };
    hooks.pickCustomer = [&state, &messenger](QWidget* parent) {
        return pickFromList(parent, state, messenger, PickRequest{PickKind::Customers, {}}).value_or(QString());
    };
    // The bill number, the drawer and the closing.
    addClosingHooks(hooks, state);
    // The password change is the program's (app/main.cpp adds it).
    return hooks;
}

PosWindow* createPosWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger, PosHooks hooks,
                           PosWindowSetup setup)
{
    // A code of blanks counts as none. This is tested before the connection is opened.
    if (state.terminalCode.trimmed().isEmpty()) {
        messenger.critical(state.appTitle, noTerminalMessage(state));
        return nullptr;
    }
    std::unique_ptr<Db> db;
    try {
        db = Db::open(state.connectionString);
    } catch (const DbError& e) {
        messenger.critical(state.appTitle, e.userMessage());
        return nullptr;
    }
    // The window owns the connection from here, and it deletes itself on closing, so the caller
    // must not delete it after that.
    return new PosWindow(state, settings, messenger, std::move(db), std::move(hooks), std::move(setup));
}

QWidget* createPosWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger)
{
    return createPosWindow(state, settings, messenger, defaultPosHooks(state, settings, messenger));
}

} // namespace qv
