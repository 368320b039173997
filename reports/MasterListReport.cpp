/*
 * Prints a whole master table through a scratch copy. A spec gives the table, template and
 * columns, and prepare() turns it into a report request in two stages: it first rebuilds the
 * scratch table, then points the request's query at it. The two specs here are the customer list
 * and the vendor list.
 */
#include "reports/MasterListReport.h"

#include "core/AppState.h"
#include "core/db/Db.h"
#include "core/report/ReportRun.h"

namespace qv {

const MasterListSpec& customerListSpec()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const MasterListSpec spec{
        QStringLiteral("FrmCustomerRep"), QStringLiteral("รายงานรายชื่อลูกค้า"), QStringLiteral("customer"),
        QStringLiteral("_customer.rpt"),
        {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("address"), QStringLiteral("telephone"),
         QStringLiteral("price"), QStringLiteral("creditlimit")}};
    return spec;
}

const MasterListSpec& vendorListSpec()
{
    static const MasterListSpec spec{
        QStringLiteral("FrmSupplyRep"), QStringLiteral("รายงานรายชื่อผู้จำหน่าย"), QStringLiteral("vender"),
        QStringLiteral("_vender.rpt"),
        {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("address"), QStringLiteral("telephone")}};
    return spec;
}

report::ReportRequest MasterListReport::prepare(Db& db, const AppState& state, const ReportInputs&,
                                                const QString& programFolder)
{
    // The name depends on the terminal code, and the same name must serve the drop, the create and
    // the query below.
    const QString scratch = report::scratchTableName(QLatin1String(report::kRepTemp), state.terminalCode);
    report::Staging staging(db);
    staging.drop(scratch);
    // Here only the table name varies, and it is quoted as an identifier because it cannot be
    // bound as a value.
    staging.create(scratch, QStringLiteral("* FROM ") + report::quotedName(spec_.table)
                                + QStringLiteral(" ORDER BY `Code`"));

    report::ReportRequest r = report::reportFrameRequest(state, spec_.heading, spec_.templateFile, programFolder);
    r.setFormula(0, report::orgNameFormula(state));
    r.sqlQuery = report::stagedQuery(state.dbName, scratch, QStringLiteral("zz_reptemp1"), spec_.columns);
    return r;
}

} // namespace qv
