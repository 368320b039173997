#pragma once

#include "reports/ReportJob.h"

#include <QString>
#include <QStringList>

namespace qv {

// The customer list and the vendor list: the whole master file copied into
// this terminal's scratch table, ordered by code, and printed with the shop
// name as formula 0.
struct MasterListSpec {
    QString dialogName;   // the window's object name
    QString heading;      // the header caption and the report window's title
    QString table;        // the master table copied
    QString templateFile; // in the program folder
    QStringList columns;  // the query's columns, those the template reads
};

const MasterListSpec& customerListSpec();
const MasterListSpec& vendorListSpec();

class MasterListReport : public ReportJob {
public:
    explicit MasterListReport(MasterListSpec spec) : spec_(std::move(spec)) {}
    const MasterListSpec& spec() const { return spec_; }

    // Drops the scratch table, creates it again from every column and row of
    // the master table (no typed value enters the statement), and gives the
    // request with formula 0 OrgName and the query under "zz_reptemp1".
    report::ReportRequest prepare(Db& db, const AppState& state, const ReportInputs& inputs,
                                  const QString& programFolder) override;

private:
    MasterListSpec spec_;
};

} // namespace qv
