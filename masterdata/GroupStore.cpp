/*
 * Supplies the description of the `productgroup` card that the constructor passes to CardStore,
 * including the product column that refers to it.
 */
#include "masterdata/GroupStore.h"

namespace qv {

CardTable GroupStore::table()
{
    CardTable t;
    t.table = QStringLiteral("productgroup");
    t.columns = {QStringLiteral("Name")};
    t.widthColumn = QStringLiteral("GroupCode");
    t.defaultWidth = 3;
    t.usedBy = {{QStringLiteral("product"), QStringLiteral("GCode")}};
    return t;
}

} // namespace qv
