#pragma once

#include "masterdata/CardStore.h"

namespace qv {

// Product groups (`productgroup`): code and name. A group cannot be deleted
// while a product names it.
class GroupStore : public CardStore {
public:
    explicit GroupStore(Db& db) : CardStore(db, table()) {}
    static CardTable table();
};

} // namespace qv
