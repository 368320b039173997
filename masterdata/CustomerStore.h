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

    // The numeric value of a credit box: a number is read whole, thousands
    // separators included ("1,500.50" is 1500.5); any other text counts by the
    // number it begins with, 0 when none (and for an empty box).
    static double numberOf(const QString& text);
    // That value in plain decimal form, without separators or trailing zeros.
    static QString plainNumber(const QString& text);
};

} // namespace qv
