#pragma once

#include "core/Money.h"

#include <QString>
#include <optional>
#include <vector>

namespace qv {

class Db;

// One product of the customer sales enquiry: what was sold in the range net
// of the returns of that product in the same range.
struct EnquiryRow {
    QString productCode;
    QString name;
    QString unit;
    qint64 soldQuantity = 0; // hundredths, before returns (what the order reads)
    Money soldAmount;
    qint64 netQuantity = 0; // sold less returned
    Money averagePrice;     // of the sales alone: amount / quantity, 0 when the quantity is 0 or less
    Money netAmount;        // sold less returned
};

enum class EnquiryOrder { ByCode, ByQuantity, ByAmount };

struct EnquiryResult {
    std::vector<EnquiryRow> rows;
    Money total;    // the rows' net amounts
    Money discount; // of the printed bills' summaries in the range
    Money net() const { return total - discount; }
};

// The sales enquiry of one customer (or of every customer when `customer`
// is none) over a range of sortable dates "yyyyMMdd", both ends included:
// one grouped query over the sales lines whose product exists, one over the
// returns and one over the summaries' discount; every sum is exact. Failures
// throw DbError.
EnquiryResult runSalesEnquiry(Db& db, const QString& fromSortable, const QString& toSortable,
                              const std::optional<QString>& customer, EnquiryOrder order);

} // namespace qv
