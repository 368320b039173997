#pragma once

#include "accounts/Settlement.h"
#include "core/report/ReportRequest.h"

#include <QString>

namespace qv {

class Db;
struct AppState;

// The prints of the vouchers and the billing note. Each stages the saved
// rows of one number and party in this terminal's document scratch table
// (the party's master row left-joined, so every saved row prints) and gives
// the report engine's request; the total in words is that of the staged
// rows. They run outside any transaction (creating a table ends one).
// Failures throw report::ReportError or DbError.
class AccountPrints {
public:
    AccountPrints(Db& db, const AppState& state, QString programFolder);

    QString scratchTable() const;

    // PrintReceiptVoucher / PrintPaymentVoucher.
    report::ReportRequest printVoucher(const VoucherSide& side, const QString& number, const QString& party);
    // PrintBillingNote.
    report::ReportRequest printBillingNote(const QString& number, const QString& customer);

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
