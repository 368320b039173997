#pragma once

#include "core/db/Db.h"

#include <QDate>
#include <QString>
#include <functional>

namespace qv {

// The purge of old documents: the rows of the seven document tables dated
// (TDateFormat, compared as text) on or before a cut-off. Open credit
// documents (credit flag -1, paid flag "-" or NULL) stay in the four
// document tables, so no open balance changes; vouchers go by their own
// dates, and a billing note's row goes by its date unless the document it
// lists stays. All seven deletes are one transaction: a failure, or a
// process that dies midway, leaves every table as it was.
class OldDataPurge {
public:
    static constexpr int kSteps = 7;

    explicit OldDataPurge(Db& db) : db_(db) {}

    // The table of each step, 1 to 7, in purge order.
    static QString table(int step);

    // Runs the seven deletes and commits; `stepDone(step)` after each delete
    // (before the commit). Throws DbError, with everything rolled back.
    void purge(const QDate& cutOff, const std::function<void(int)>& stepDone = {});

private:
    Db& db_;
};

} // namespace qv
