#pragma once

#include "core/Money.h"
#include "core/report/ReportError.h"
#include "core/report/ReportRequest.h"
#include "sales/SalesPosting.h"

#include <QString>
#include <functional>
#include <optional>

namespace qv {

class Clock;
class Db;
struct AppState;

// What the print of a sales invoice reads of its window.
struct SalesPrintInput {
    SalesDocKey doc;
    QString date;          // the date box
    bool cash = true;      // cash chosen (else credit)
    bool receipt = true;   // a cash bill printed as a receipt (else as a delivery note)
    bool slip = false;     // the SLIP layout (else DOT)
    QString dueDate;       // the due-date box
    QString remark;        // the remark box
    Money total;           // the document's total as listed
    bool hasLines = false; // the document has stored lines (its header is locked)
};

// The first and last print times the print shows; empty for a document
// without lines, which gets no summary row.
struct PrintTimes {
    QString first;
    QString last;
};

using SalesReportRunner = std::function<void(const report::ReportRequest&)>;

// The print of a sales invoice: the drawer of a cash bill, the document's
// summary row (one per number: inserted at the first print, its header,
// total, remark and last print time refreshed at every later one, in one
// unit of work), the per-terminal scratch table of its lines and the report
// run of "_Receipt.Rpt" (DOT) or "_ReceiptSlip.Rpt" (SLIP).
class SalesPrint {
public:
    SalesPrint(Db& db, const AppState& state, const Clock& clock, QString programFolder);

    // Runs every step; the failure that ended them, if any (what ran before
    // it stays done). `kick` opens the drawer, for a cash bill only.
    std::optional<report::ReportError> print(const SalesPrintInput& in, const std::function<void()>& kick,
                                             const SalesReportRunner& run);

    PrintTimes writeSummary(const SalesPrintInput& in);
    // Stages the document's lines, with their customer and product; a line
    // whose product is gone still prints, under a name that says so.
    void stageLines(const SalesPrintInput& in);
    report::ReportRequest request(const SalesPrintInput& in, const PrintTimes& times) const;
    QString scratchTable() const;

    static constexpr const char* kDotTemplate = "_Receipt.Rpt";
    static constexpr const char* kSlipTemplate = "_ReceiptSlip.Rpt";
    static QString missingProductName();

private:
    Db& db_;
    const AppState& state_;
    const Clock& clock_;
    QString programFolder_;
};

} // namespace qv
