#pragma once

#include "core/Money.h"
#include "core/db/Db.h"

#include <QString>
#include <vector>

namespace qv {

// One bill number with more than one row in the bill summaries.
struct DuplicateSummary {
    QString docNo;
    QString date;
    Money netAmount;
    qint64 rowCount = 0;
    qint64 minId = 0;
};

// The bill summaries (`salesummary`) that share a bill number, and their
// removal down to one row per number.
class DuplicateSummaries {
public:
    explicit DuplicateSummaries(Db& db) : db_(db) {}

    // Every number with more than one row, those with most rows first.
    std::vector<DuplicateSummary> list();

    // Deletes every row of the number but the one with the lowest id that
    // exists now (so rows added since the listing go too, and a number whose
    // listed row has gone keeps its lowest remaining row). One small
    // transaction per number. Gives the number of rows deleted.
    long long keepLowest(const QString& docNo);

    // The rows the number has now.
    qint64 count(const QString& docNo);

private:
    Db& db_;
};

} // namespace qv
