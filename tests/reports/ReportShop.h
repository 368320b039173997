#pragma once

#include "core/db/Db.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <memory>

namespace qv::test {

// The report tests' shop: the database's schema upgraded as at login, then
// the report fixture's customers, products and documents loaded. The open
// connection is handed back.
inline std::unique_ptr<Db> openReportShop(const TestDatabase& tdb)
{
    auto db = tdb.open();
    upgradeSchema(*db);
    tdb.loadFile(QStringLiteral("tests/reports/fixtures/reportshop.sql"));
    return db;
}

} // namespace qv::test
