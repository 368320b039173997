/*
 * Finds the name that belongs to a typed code, with the pick-list kind choosing the table.
 */
#include "reports/ReportDialogStore.h"

#include "core/db/Db.h"

namespace qv {

std::optional<QString> ReportDialogStore::codeName(int kind, const QString& code)
{
    QString table;
    switch (kind) {
    case 1:
        table = QStringLiteral("productgroup");
        break;
    case 3:
        table = QStringLiteral("vender");
        break;
    case 4:
        table = QStringLiteral("customer");
        break;
    default:
        return std::nullopt;
    }
    // A table name cannot be a bound parameter, so it comes from the fixed names above; the code
    // is bound.
    const auto row = db_.queryOne(QStringLiteral("SELECT Name FROM ") + table + QStringLiteral(" WHERE Code = ?"),
                                  {code});
    if (!row)
        return std::nullopt;
    return row->text(QStringLiteral("Name"));
}

} // namespace qv
