#pragma once

#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

namespace qv::test {

// The cashier screen's test shop: the demo shop brought up to date by the
// login's schema upgrade, with the products and customers of fixture.sql.
inline void loadPosShop(const TestDatabase& tdb)
{
    tdb.loadDemo();
    upgradeSchema(*tdb.open());
    tdb.loadFile(QStringLiteral("tests/pos/fixture.sql"));
}

} // namespace qv::test
