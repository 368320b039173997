#include "masterdata/OpenCredit.h"

#include "core/DateText.h"
#include "core/db/Db.h"

namespace qv {

OpenCredit openCredit(Db& db, const QString& customerCode, std::optional<QDate> dueBefore)
{
    // Only rows holding a due date as yyyymmdd can be overdue: sales invoices
    // leave DuePaidFormat at "-", which would otherwise sort before every date.
    QString sql = QStringLiteral(
        "SELECT"
        " (SELECT SUM(NetAmount) FROM sales"
        "   WHERE customerCode = ? AND PaidFlg = '-' AND CreditFlg = -1) AS OpenSales,"
        " (SELECT SUM(NetAmount) FROM salesreturn"
        "   WHERE customerCode = ? AND PaidFlg = '-' AND CreditFlg = -1) AS OpenReturns");
    QVariantList params{customerCode, customerCode};
    if (dueBefore) {
        sql += QStringLiteral(
            ", (SELECT SUM(NetAmount) FROM sales"
            "   WHERE customerCode = ? AND PaidFlg = '-' AND CreditFlg = -1"
            "   AND DuePaidFormat REGEXP '^[0-9]{8}$' AND DuePaidFormat < ?) AS Overdue");
        params << customerCode << DateText::sortable(*dueBefore);
    }
    OpenCredit c;
    if (const auto row = db.queryOne(sql, params)) {
        c.sales = row->money(QStringLiteral("OpenSales"));
        c.returns = row->money(QStringLiteral("OpenReturns"));
        if (dueBefore)
            c.overdue = row->money(QStringLiteral("Overdue"));
    }
    return c;
}

} // namespace qv
