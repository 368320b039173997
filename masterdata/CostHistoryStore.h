#pragma once

#include "core/db/Db.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

// The cost history of one product (`costhistory`), newest first, as the cost
// history window shows it: date and time, document, description; quantity
// and cost before, quantity and price bought, quantity and average cost
// after, and the four selling prices. Quantities are plain numbers ("12",
// "2.5"), costs and prices "###,###,##0.00".
class CostHistoryStore {
public:
    explicit CostHistoryStore(Db& db) : db_(db) {}

    static const QStringList& headers();
    // The width of each column in twips.
    static const QList<int>& widthsTwips();
    // True for the columns of numbers (aligned right).
    static bool isNumberColumn(int column);

    // One list of 13 cells per row of the code, newest first.
    std::vector<QStringList> rows(const QString& code);

private:
    Db& db_;
};

} // namespace qv
