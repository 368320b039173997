#pragma once

#include "masterdata/CardStore.h"

namespace qv {

// Vendors (`vender`): code, name, address and telephone. A vendor cannot be
// deleted while a purchase or a return to vendor names it.
class VendorStore : public CardStore {
public:
    explicit VendorStore(Db& db) : CardStore(db, table()) {}
    static CardTable table();
};

} // namespace qv
