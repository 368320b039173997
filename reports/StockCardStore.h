#pragma once

#include "core/report/ReportRequest.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace qv {

class Db;
struct AppState;

// The stock card's data: the product's details, its movements over a date
// range and the print of the same movements. It only reads `stockcard`
// (and stages a copy for the print); the balances shown are the stored ones.
class StockCardStore {
public:
    explicit StockCardStore(Db& db) : db_(db) {}

    // What the product boxes show: name, unit, cost "###,###,##0.00", stock on
    // hand and reorder point as plain number text.
    struct Product {
        QString name;
        QString unit;
        QString cost;
        QString qty;
        QString minQty;
    };
    // The product whose Code is `code` (bound); nothing when there is none.
    std::optional<Product> product(const QString& code);

    // One movement as the grid shows it: TDateTime, DocNo, DocDesc and the four
    // quantities as stored (no separators, no fixed decimals).
    struct Movement {
        QStringList cells;
        bool negative = false; // AmountNext below 0
    };
    struct Show {
        std::vector<Movement> rows; // newest first
        QString totalIn;            // Sum(AmountIN) "###,###,##0"; empty without rows
        QString totalOut;
        // The product's stock on hand against the newest movement's balance, at
        // hundredths; false when the range has no movement.
        bool mismatch = false;
    };
    // The movements of `code` whose TDateFormat lies between the bounds
    // ("yyyyMMdd", both included), by ID descending. Throws DbError.
    Show show(const QString& code, const QString& beginBound, const QString& endBound);

    // What the print takes from the boxes.
    struct PrintInputs {
        QString dateBeg; // Text(0) as typed
        QString dateEnd; // Text(1) as typed
        QString beginBound;
        QString endBound;
        QString code;    // Text(2)
        QString name;    // Text(3)
        QString unit;    // Text(4)
    };
    using Runner = std::function<void(const report::ReportRequest&)>;
    // Stages the movements into this terminal's scratch table and hands the
    // request to `run` (the report engine), holding the table's server lock
    // from the drop until the engine has read the rows. Throws ReportError
    // (or DbError); what was staged before a failure stays.
    void print(const AppState& state, const PrintInputs& in, const QString& programFolder, const Runner& run);

    static constexpr const char* kScratchPrefix = "zz_stockcard_";
    static constexpr const char* kTemplate = "_stockcard.rpt";
    static QString reportTitle() { return QStringLiteral("รายงานสต๊อกการ์ดสินค้า"); }
    static QStringList reportColumns();

private:
    Db& db_;
};

} // namespace qv
