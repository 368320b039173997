#pragma once

#include "core/Money.h"
#include "core/report/ReportRequest.h"

#include <QString>
#include <functional>

namespace qv {

class Db;
struct AppState;

// The vendor credit note of a return to a vendor: the per-terminal scratch
// table "zz_billtemp_<terminal>" is made anew from the document's lines whose
// vendor and product exist, and the template "_DiscvenderRep.Rpt" runs over
// it. The amount in words spells the sum of the lines the note prints.
// Failures throw report::ReportError or DbError.
class VendorReturnPrint {
public:
    VendorReturnPrint(Db& db, const AppState& state, QString programFolder);

    // Stages the table and gives the request to hand to the report engine.
    report::ReportRequest prepare(const QString& docNo, const QString& vendorCode);
    // The sum of the staged lines, after prepare().
    Money total() const { return total_; }

    QString scratchTable() const;

    static constexpr const char* kTemplate = "_DiscvenderRep.Rpt";

private:
    Db& db_;
    const AppState& state_;
    QString programFolder_;
    Money total_;
};

} // namespace qv
