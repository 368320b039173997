#pragma once

#include "masterdata/CardStore.h"

namespace qv {

// Customers (`customer`): code, name, address, telephone, price level, credit
// limit and term, type (general or trade) and the point of sale's default
// mark. A customer cannot be deleted while a sales or sales-return line names it.
class CustomerStore : public CardStore {
public:
    explicit CustomerStore(Db& db) : CardStore(db, table()) {}
    static CardTable table();
};

} // namespace qv
