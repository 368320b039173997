#pragma once

#include "core/Money.h"
#include "sales/SalesStore.h"

#include <QString>
#include <optional>
#include <vector>

namespace qv {

class Db;

// A customer return's line as the window lists it (its product exists).
struct ReturnListedLine {
    QString productCode;
    QString name;
    QString unit;
    Money price;
    qint64 quantity = 0; // hundredths
    Money amount;
};

// The look-ups of the customer return window; the customer and the product
// are found as the sales invoice finds them (SalesStore). Every typed value
// is a bound parameter. Failures throw DbError.
class ReturnStore {
public:
    explicit ReturnStore(Db& db) : db_(db) {}

    // The header from the number's first row (lowest id), any customer:
    // date, customer, kind, and the two lock marks.
    std::optional<SalesDocHeader> document(const QString& docNo);
    // The document's line of a product.
    std::optional<SalesStoredLine> line(const QString& docNo, const QString& customerCode, const QString& productCode);
    // The lines of the number and customer whose product exists, in entry order.
    std::vector<ReturnListedLine> lines(const QString& docNo, const QString& customerCode);
    // Whether returnsummary holds a row with the number.
    bool hasSummary(const QString& docNo);

private:
    Db& db_;
};

} // namespace qv
