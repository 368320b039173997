/*
 * Builds a report window from its description, gives its code box a pick-list of the same kind,
 * and turns a failed connection into a message and nullptr.
 */
#include "reports/ui/ReportWindows.h"

#include "core/db/DbError.h"
#include "masterdata/ui/PickListDialog.h"
#include "reports/ReportDescription.h"
#include "reports/ui/ReportDialog.h"

namespace qv {

QWidget* createReportDialog(AppState& state, Messenger& messenger, const ReportDescription& description)
{
    try {
        auto* dialog = new ReportDialog(state, messenger, description.dialog,
                                        std::make_unique<DescribedReport>(description));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        const int kind = description.dialog.codeKind;
        // Runs long after this function has returned, so it copies `kind` but refers to `state`
        // and `messenger`, which must outlive the dialog.
        dialog->setPickListOpener([&state, &messenger, kind](QWidget* parent) {
            pickFromList(parent, state, messenger, PickRequest{kind, {}});
        });
        return dialog;
    } catch (const DbError& e) {
        messenger.critical(state.appTitle, e.userMessage());
        return nullptr;
    }
}

} // namespace qv
