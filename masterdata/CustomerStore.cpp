/*
 * Describes the customer table to CardStore, which does the reading and writing from that
 * description.
 */
#include "masterdata/CustomerStore.h"


namespace qv {

// Static, because the constructor needs the result for its base class before the object exists.
CardTable CustomerStore::table()
{
    CardTable t;
    t.table = QStringLiteral("customer");
    t.columns = {QStringLiteral("Name"),       QStringLiteral("Address"),     QStringLiteral("Telephone"),
                 QStringLiteral("Price"),      QStringLiteral("CreditLimit"), QStringLiteral("Retail"),
                 QStringLiteral("WholeSale"),  QStringLiteral("Days"),        QStringLiteral("DefaultPos")};
    t.widthColumn = QStringLiteral("CustoCode");
    t.defaultWidth = 6;
    t.usedBy = {{QStringLiteral("sales"), QStringLiteral("customerCode")},
                {QStringLiteral("salesreturn"), QStringLiteral("customerCode")}};
    return t;
}

} // namespace qv
