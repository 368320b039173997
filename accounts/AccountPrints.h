#pragma once

#include "accounts/Settlement.h"
#include "core/report/ReportRequest.h"

#include <QString>
#include <functional>

namespace qv {

class Db;
struct AppState;

// Runs one report request (the report engine, in the program).
using AccountReportRunner = std::function<void(const report::ReportRequest&)>;

// The prints of the vouchers and the billing note. Each stages the saved
// rows of one number and party in this terminal's document scratch table
// (the party's master row left-joined, so every saved row prints) and hands
// the report engine's request to the runner; the total in words is that of
// the staged rows. The scratch table's server lock is held from the drop
// until the runner has returned, so another print into the same table
// waits. They run outside any transaction (creating a table ends one).
// Failures throw report::ReportError or DbError.
class AccountPrints {
public:
    AccountPrints(Db& db, const AppState& state, QString programFolder);

    QString scratchTable() const;

    // PrintReceiptVoucher / PrintPaymentVoucher.
    void printVoucher(const VoucherSide& side, const QString& number, const QString& party,
                      const AccountReportRunner& run);
    // PrintBillingNote.
    void printBillingNote(const QString& number, const QString& customer, const AccountReportRunner& run);

    static constexpr const char* kReceiptTemplate = "_paidcustomer.Rpt";
    static constexpr const char* kPaymentTemplate = "_paidvender.Rpt";
    static constexpr const char* kNoteTemplate = "_debitnote.Rpt";

private:
    Money stagedTotal(const QString& signColumn);

    Db& db_;
    const AppState& state_;
    QString programFolder_;
};

} // namespace qv
