/*
 * Starts and ends read snapshots; starting one rolls back any transaction still open.
 */
#include "masterdata/ReadSnapshot.h"

#include "core/db/Db.h"

namespace qv {

void beginReadSnapshot(Db& db)
{
    endReadSnapshot(db);
    db.begin(Db::Isolation::Snapshot);
}

void endReadSnapshot(Db& db)
{
    if (db.inTransaction())
        db.rollback();
}

} // namespace qv
