#include "core/report/ReportData.h"

#include "core/db/Db.h"
#include "core/report/ReportError.h"

namespace qv::report {

int DataTable::indexOf(const QString& column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

DataTable DataTable::fromResult(ResultSet&& result)
{
    DataTable t;
    t.columns = std::move(result.columns);
    t.rows.reserve(qsizetype(result.rows.size()));
    for (const Row& r : result.rows) {
        QVector<QVariant> cells;
        cells.reserve(r.size());
        for (int i = 0; i < r.size(); ++i)
            cells << r.value(i);
        t.rows << std::move(cells);
    }
    return t;
}

DataTable readReportData(const QString& connectText, const QString& sqlQuery)
{
    if (sqlQuery.trimmed().isEmpty())
        throw ReportError(kErrStatement, QStringLiteral("รายงานไม่มีคำสั่งอ่านข้อมูล"));
    try {
        auto db = Db::openDataSource(connectText);
        return DataTable::fromResult(db->select(sqlQuery));
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::Connect)
            throw ReportError(kErrLogon, QStringLiteral("เข้าสู่แหล่งข้อมูลของรายงานไม่ได้\n") + e.detail());
        throw ReportError::fromDb(e);
    }
}

} // namespace qv::report
