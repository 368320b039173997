#pragma once

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/SchemaUpgrade.h"
#include "core/db/Db.h"
#include "support/ScriptedMessenger.h"

namespace qv::test {

// Runs the login's schema upgrade on a test database, so it has every added
// column and the stock-card and cost-history tables (with an opening row per
// product already there).
inline void upgradeSchema(Db& db)
{
    FixedClock clock(QDateTime(QDate(2024, 1, 2), QTime(8, 0, 0)));
    DateText dates;
    ScriptedMessenger messenger;
    SchemaUpgrade(db, messenger, QStringLiteral("Quorvane"), QStringLiteral("QEMBR"), clock, dates).run();
}

} // namespace qv::test
