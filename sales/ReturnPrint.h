#pragma once

#include "core/Money.h"
#include "core/report/ReportRequest.h"

#include <QString>

namespace qv {

class Db;
struct AppState;

// The customer credit note: the per-terminal scratch table
// "zz_billtemp_<terminal>" made anew from the document's lines whose
// customer and product exist, and "_DisccustomerRep.Rpt" over it. The amount
// in words spells the sum of the rows staged, so the words always match the
// lines printed. Failures throw report::ReportError or DbError.
class ReturnPrint {
public:
    ReturnPrint(Db& db, const AppState& state, QString programFolder);

    report::ReportRequest prepare(const QString& docNo, const QString& customerCode);
    // The sum of the staged lines, after prepare().
    Money total() const { return total_; }
    QString scratchTable() const;

    static constexpr const char* kTemplate = "_DisccustomerRep.Rpt";

private:
    Db& db_;
    const AppState& state_;
    QString programFolder_;
    Money total_;
};

} // namespace qv
