#include "masterdata/ReadSnapshot.h"

#include "core/db/Db.h"

namespace qv {

void beginReadSnapshot(Db& db)
{
    endReadSnapshot(db);
    db.begin();
}

void endReadSnapshot(Db& db)
{
    if (db.inTransaction())
        db.rollback();
}

} // namespace qv
