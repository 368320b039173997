#pragma once

#include "core/Money.h"
#include "core/report/ReportRequest.h"
#include "sales/SalesPosting.h"

#include <QString>
#include <functional>
#include <vector>

namespace qv {

class Clock;
class Db;
struct AppState;

// A quoted price as the window lists it (its customer and product exist).
struct QuotedPrice {
    QString productCode;
    QString name;
    QString unit;
    Money price;
};

// What a save of a quoted price writes: the pair, the quoted price, the
// product's normal price as shown and their difference.
struct QuoteValues {
    QString customerCode;
    QString productCode;
    Money price;
    Money normalPrice;
    Money difference;
};

// The prices quoted to customers (cuscosthistory): one row per customer and
// product. A save locks the pair's index range first (SELECT ... FOR UPDATE
// on the pair) and runs again after a deadlock, so two terminals saving one
// pair leave one row; a change and a deletion address every row of the
// pair, as older data may hold doubles. The change of a stored pair is
// confirmed first, between two runs. Failures throw DbError.
class Quotations {
public:
    using Confirm = SalesPosting::Confirm;
    enum class Outcome { Inserted, Updated, Deleted, Cancelled };

    explicit Quotations(Db& db) : db_(db) {}

    // The customer's quotes, by product code.
    std::vector<QuotedPrice> list(const QString& customerCode);
    // F2: a new row for the pair, or (confirmed) the change of its rows.
    Outcome save(const QuoteValues& values, const Confirm& ask);
    // F6: every row of the pair, confirmed first.
    Outcome remove(const QString& customerCode, const QString& productCode, const Confirm& ask);
    // Rows of the pair.
    int count(const QString& customerCode, const QString& productCode);

    static constexpr int kAttempts = 6;

private:
    Db& db_;
};

using QuotationReportRunner = std::function<void(const report::ReportRequest&)>;

// The quotation print: the per-terminal scratch table "zz_billtemp_<terminal>"
// made anew from the customer's stored quotes whose customer and product
// exist, and "_Quotation.Rpt" over it with the shop's name, address and
// today's date. Failures throw report::ReportError or DbError.
class QuotationPrint {
public:
    QuotationPrint(Db& db, const AppState& state, const Clock& clock, QString programFolder);

    report::ReportRequest prepare(const QString& customerCode);
    QString scratchTable() const;

    static constexpr const char* kTemplate = "_Quotation.Rpt";

private:
    Db& db_;
    const AppState& state_;
    const Clock& clock_;
    QString programFolder_;
};

} // namespace qv
