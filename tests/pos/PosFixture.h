#pragma once

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/SchemaUpgrade.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"

namespace qv::test {

// The cashier screen's test shop: the demo shop brought up to date by the
// login's schema upgrade, with the products and customers of fixture.sql.
inline void loadPosShop(const TestDatabase& tdb)
{
    tdb.loadDemo();
    {
        auto db = tdb.open();
        ScriptedMessenger messenger;
        FixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        DateText dates;
        SchemaUpgrade(*db, messenger, QStringLiteral("Quorvane"), QStringLiteral("QEMBR"), clock, dates).run();
    }
    tdb.loadFile(QStringLiteral("tests/pos/fixture.sql"));
}

} // namespace qv::test
