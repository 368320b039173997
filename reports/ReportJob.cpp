#include "reports/ReportJob.h"

#include "core/AppState.h"
#include "core/report/ReportRun.h"
#include "core/report/ScratchLock.h"

#include <QDir>

namespace qv {

std::unique_ptr<report::ScratchLock> ReportJob::lockScratch(Db&, const AppState&)
{
    return nullptr;
}

report::ReportRequest reportFrameRequest(const AppState& state, const QString& windowTitle,
                                         const QString& templateFile, const QString& programFolder)
{
    report::ReportRequest r;
    r.destination = report::Destination::Preview;
    r.windowState = 2;
    r.windowTitle = windowTitle;
    r.windowLeft = 0;
    r.windowTop = 0;
    r.connect = report::reportConnectText(state);
    r.reportFileName = QDir(programFolder).filePath(templateFile);
    return r;
}

} // namespace qv
