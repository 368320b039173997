#pragma once

#include "core/Money.h"
#include "core/report/ReportRequest.h"
#include "pos/BillPosting.h"
#include "pos/Tender.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace qv {

class Db;
struct AppState;

// What the slip and the delivery note of a posted bill print.
struct BillPrint {
    PostedBill posted;                 // the number, the line count, the quantity sum
    BillHeader header;                 // the customer, address, due date
    Money total;
    Money vatGoods;
    Money noVatGoods;
    std::optional<TenderResult> cash;  // the cash received and the change of a cash bill
    QDateTime at;                      // the moment of printing
};

// Runs one report request (the report engine, in the program).
using ReportRunner = std::function<void(const report::ReportRequest&)>;

// The prints of the cashier screen: the cash slip ("_SlipBill.rpt") and the
// delivery note of a credit bill, paged ("_Receipt_Form.Rpt", when the
// program folder holds "printform.ini") or whole ("_Receipt.Rpt"). Each
// print stages its per-terminal scratch tables from the bill's sales rows
// and hands its requests to the runner. They run after the posting has
// committed (creating a table ends any open transaction). Failures throw
// report::ReportError or DbError.
class PosPrints {
public:
    PosPrints(Db& db, const AppState& state, QString programFolder);

    void printCashSlip(const BillPrint& bill, const ReportRunner& run);
    void printDeliveryNote(const BillPrint& bill, const ReportRunner& run);

    // The scratch tables: the slip's carry the terminal code as it is, the
    // note's in lower case.
    QString rawTable() const;
    QString slipTable() const;
    QString noteTable() const;
    QString pageTable() const;

    // The lines per page of the paged note: the first number of
    // "printform.ini"; nothing when the file is absent, or holds no number
    // above 0 (the note is then printed whole).
    std::optional<int> linesPerPage() const;

    static constexpr const char* kSlipTemplate = "_SlipBill.rpt";
    static constexpr const char* kPagedNoteTemplate = "_Receipt_Form.Rpt";
    static constexpr const char* kNoteTemplate = "_Receipt.Rpt";
    static constexpr const char* kPageLengthFile = "printform.ini";

private:
    report::ReportRequest frame(const QString& title, int windowState, const QString& templateFile) const;

    Db& db_;
    const AppState& state_;
    QString programFolder_;
};

} // namespace qv
