#include "admin/TableRepair.h"

namespace qv {

namespace {

bool isError(const Row& r)
{
    return r.text(QStringLiteral("Msg_type")).compare(QLatin1String("error"), Qt::CaseInsensitive) == 0;
}

bool isStatus(const Row& r)
{
    return r.text(QStringLiteral("Msg_type")).compare(QLatin1String("status"), Qt::CaseInsensitive) == 0;
}

bool isOk(const Row& r)
{
    return r.text(QStringLiteral("Msg_text")).compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
}

} // namespace

TableRepair::TableRepair(Db& db, QString databaseName) : db_(db), databaseName_(std::move(databaseName)) {}

QStringList TableRepair::tables()
{
    QStringList names;
    for (const Row& r : db_.query(QStringLiteral("SELECT TABLE_NAME AS name FROM information_schema.TABLES"
                                                 " WHERE TABLE_SCHEMA = ? AND TABLE_TYPE = 'BASE TABLE'"
                                                 " ORDER BY TABLE_NAME"),
                                  {databaseName_}))
        names << r.text(QStringLiteral("name"));
    return names;
}

std::vector<TableRepairOutcome> TableRepair::run(const std::function<void(int, int)>& progress)
{
    const QStringList names = tables();
    std::vector<TableRepairOutcome> outcomes;
    if (progress)
        progress(0, int(names.size()));
    for (const QString& table : names) {
        outcomes.push_back(repairOne(table));
        if (progress)
            progress(int(outcomes.size()), int(names.size()));
    }
    return outcomes;
}

TableRepairOutcome TableRepair::repairOne(const QString& table)
{
    TableRepairOutcome out;
    out.table = table;
    QString quoted;
    try {
        quoted = quoteIdentifier(table);
    } catch (const DbError&) {
        out.skipped = true;
        return out;
    }
    auto run = [&](const char* verb) {
        return db_.query(QLatin1String(verb) + QLatin1Char(' ') + quoted + QLatin1Char(';'));
    };
    try {
        for (const Row& r : run("CHECK TABLE")) {
            if (isError(r) || (isStatus(r) && !isOk(r)))
                out.checkProblems << r.text(QStringLiteral("Msg_text"));
        }
        run("OPTIMIZE TABLE");
        run("ANALYZE TABLE");
        // A table whose engine cannot repair answers with a note only.
        for (const Row& r : run("REPAIR TABLE")) {
            if (isError(r))
                out.repairOk = false;
            if (isError(r) || isStatus(r)) {
                out.repairText = r.text(QStringLiteral("Msg_text"));
                if (isStatus(r) && !isOk(r))
                    out.repairOk = false;
            }
        }
    } catch (const DbError& e) {
        out.checkProblems << e.detail();
        out.repairOk = false;
        out.repairText = e.detail();
    }
    return out;
}

QString TableRepair::allWellText()
{
    return QStringLiteral("ตรวจสอบ/ซ่อมแซมฐานข้อมูลเรียบร้อยแล้ว");
}

QString TableRepair::closingMessage(const std::vector<TableRepairOutcome>& outcomes)
{
    QStringList lines;
    for (const TableRepairOutcome& o : outcomes) {
        if (o.healthy())
            continue;
        if (o.skipped) {
            lines << QStringLiteral("ตาราง %1 : ข้าม (ชื่อตารางมีอักขระที่ใช้ไม่ได้)").arg(o.table);
            continue;
        }
        QString line = QStringLiteral("ตาราง %1 : ").arg(o.table);
        if (!o.checkProblems.isEmpty())
            line += QStringLiteral("ตรวจพบ %1 ; ").arg(o.checkProblems.join(QStringLiteral(" / ")));
        line += o.repairOk ? QStringLiteral("ซ่อมแซมแล้ว OK")
                           : QStringLiteral("ซ่อมแซมไม่สำเร็จ : %1").arg(o.repairText);
        lines << line;
    }
    if (lines.isEmpty())
        return allWellText();
    return QStringLiteral("ตรวจสอบ/ซ่อมแซมฐานข้อมูลแล้ว พบปัญหาดังนี้") + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

} // namespace qv
