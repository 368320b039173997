/*
 * Describes the vendor table to CardStore: its columns, its code width with a default of 6, and
 * the tables whose rows block a deletion.
 */
#include "masterdata/VendorStore.h"

namespace qv {

CardTable VendorStore::table()
{
    CardTable t;
    t.table = QStringLiteral("vender");
    t.columns = {QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Telephone")};
    t.widthColumn = QStringLiteral("VenderCode");
    t.defaultWidth = 6;
    t.usedBy = {{QStringLiteral("purchase"), QStringLiteral("venderCode")},
                {QStringLiteral("purchaseback"), QStringLiteral("venderCode")}};
    return t;
}

} // namespace qv
