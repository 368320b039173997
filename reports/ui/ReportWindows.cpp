#include "reports/ui/ReportWindows.h"

#include "core/db/DbError.h"
#include "reports/MasterListReport.h"
#include "reports/ui/ReportDialog.h"

namespace qv {

namespace {

QWidget* masterList(AppState& state, Messenger& messenger, const MasterListSpec& spec)
{
    try {
        ReportDialogSpec frame;
        frame.objectName = spec.dialogName;
        frame.heading = spec.heading;
        auto* dialog = new ReportDialog(state, messenger, frame, std::make_unique<MasterListReport>(spec));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        return dialog;
    } catch (const DbError& e) {
        messenger.critical(state.appTitle, e.userMessage());
        return nullptr;
    }
}

} // namespace

QWidget* createCustomerListReport(AppState& state, Messenger& messenger)
{
    return masterList(state, messenger, customerListSpec());
}

QWidget* createSupplyListReport(AppState& state, Messenger& messenger)
{
    return masterList(state, messenger, vendorListSpec());
}

} // namespace qv
