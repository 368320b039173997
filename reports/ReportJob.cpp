/*
 * Gives jobs that share no scratch table a null lock.
 */
#include "reports/ReportJob.h"

#include "core/report/ScratchLock.h"

namespace qv {

std::unique_ptr<report::ScratchLock> ReportJob::lockScratch(Db&, const AppState&)
{
    return nullptr;
}

} // namespace qv
