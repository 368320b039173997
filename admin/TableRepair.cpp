/*
 * Runs CHECK, OPTIMIZE, ANALYZE and REPAIR on the base tables of one database and words the result
 * for the user. run() reads the names through db_, writes one logon file and passes both to
 * repairOne(), which starts a client process per table, feeds it the statements on standard input
 * and parses its output once it has ended. What goes wrong with a table stays in its outcome,
 * while a logon file that cannot be written ends the run with a DbError before the first table.
 * closingMessage() works from the outcomes alone.
 */
#include "admin/TableRepair.h"

#include <QProcess>

namespace qv {

namespace {

// One result row of CHECK, OPTIMIZE, ANALYZE or REPAIR TABLE.
struct Message {
    QString op;   // "check", "optimize", "analyze", "repair"
    QString type; // "status", "error", "info", "note", "warning"
    QString text;
    bool isError() const { return type.compare(QLatin1String("error"), Qt::CaseInsensitive) == 0; }
    bool isStatus() const { return type.compare(QLatin1String("status"), Qt::CaseInsensitive) == 0; }
    bool isOk() const { return text.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0; }
};

// A value as the client's batch mode writes it: tab, newline and
// backslash escaped.
QString unescape(const QString& field)
{
    // One pass from left to right, because a backslash takes the next character with it: an
    // escaped backslash followed by t stays a backslash and a t, where successive replaces would
    // make a tab of them. A lone backslash at the end is kept.
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) == QLatin1Char('\\') && i + 1 < field.size()) {
            const QChar c = field.at(++i);
            out += c == QLatin1Char('t') ? QChar(u'\t') : c == QLatin1Char('n') ? QChar(u'\n')
                 : c == QLatin1Char('0') ? QChar(u'\0') : c;
        } else {
            out += field.at(i);
        }
    }
    return out;
}

} // namespace

TableRepair::TableRepair(Db& db, ServerLogon logon) : db_(db), logon_(std::move(logon)) {}

QStringList TableRepair::tables()
{
    QStringList names;
    // The schema is bound from logon_, the same name the client gets as --database, so the list
    // and the statements mean the same database. The BASE TABLE condition leaves out views.
    for (const Row& r : db_.query(QStringLiteral("SELECT TABLE_NAME AS name FROM information_schema.TABLES"
                                                 " WHERE TABLE_SCHEMA = ? AND TABLE_TYPE = 'BASE TABLE'"
                                                 " ORDER BY TABLE_NAME"),
                                  {logon_.database}))
        names << r.text(QStringLiteral("name"));
    return names;
}

std::vector<TableRepairOutcome> TableRepair::run(const std::function<void(int, int)>& progress)
{
    const QStringList names = tables();
    // One file serves every client of the run, so it has to live until the last repairOne() has
    // returned.
    const ClientLogonFile logon(logon_);
    if (!logon.error().isEmpty())
        throw DbError(DbError::Kind::Connect, QString(), 0, logon.error());
    std::vector<TableRepairOutcome> outcomes;
    // A database without tables still reports (0, 0); a callback that works out a percentage must
    // allow for a total of 0.
    if (progress)
        progress(0, int(names.size()));
    for (const QString& table : names) {
        outcomes.push_back(repairOne(table, logon));
        if (progress)
            progress(int(outcomes.size()), int(names.size()));
    }
    return outcomes;
}

TableRepairOutcome TableRepair::repairOne(const QString& table, const ClientLogonFile& logon)
{
    TableRepairOutcome out;
    out.table = table;
    QString quoted;
    try {
        // A refused name becomes a skipped outcome here, so one odd table does not end the run for
        // the others.
        quoted = quoteIdentifier(table);
    } catch (const DbError&) {
        out.skipped = true;
        return out;
    }
    QByteArray statements;
    for (const char* verb : {"CHECK", "OPTIMIZE", "ANALYZE", "REPAIR"})
        statements += QByteArray(verb) + " TABLE " + quoted.toUtf8() + ";\n";

    QProcess client;
    // --batch gives the tab-separated, escaped lines that the parsing below expects. --force lets
    // the client go on after a refused statement, so a failed CHECK does not keep REPAIR from
    // being sent. The logon arguments stay in front, since the defaults file must be the first
    // option.
    client.start(QStringLiteral("mariadb"),
                 logon.arguments()
                     + QStringList{QStringLiteral("--batch"), QStringLiteral("--skip-column-names"),
                                   QStringLiteral("--force"), QStringLiteral("--default-character-set=utf8mb4"),
                                   QStringLiteral("--database=") + logon_.database});
    if (!client.waitForStarted()) {
        out.checkProblems << client.errorString();
        out.repairOk = false;
        out.repairText = client.errorString();
        return out;
    }
    client.write(statements);
    // The client ends when its input ends; with the channel left open, the unbounded wait below
    // would not return.
    client.closeWriteChannel();
    waitWhileIdle(client, -1, idle);

    // Each line: table, statement, kind of message, message.
    const QStringList lines = QString::fromUtf8(client.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    bool repairAnswered = false;
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 4)
            continue;
        // "shop.bill, check, status, OK" gives op "check", type "status" and text "OK", which is
        // no problem. Fields from the fourth on are joined again, so a tab in the message does not
        // cut it short.
        const Message m{f.at(1), f.at(2), unescape(f.mid(3).join(QLatin1Char('\t')))};
        if (m.op == QLatin1String("check") && (m.isError() || (m.isStatus() && !m.isOk())))
            out.checkProblems << m.text;
        if (m.op == QLatin1String("repair")) {
            repairAnswered = true;
            // A table whose engine cannot repair answers with a note only.
            if (m.isError() || m.isStatus()) {
                // The last error or status row gives the text, but repairOk only goes from true to
                // false: an OK after an error does not undo the failure.
                out.repairText = m.text;
                if (m.isError() || !m.isOk())
                    out.repairOk = false;
            }
        }
    }
    // A statement the server refused outright (the table went meanwhile).
    const QString refused = QString::fromUtf8(client.readAllStandardError()).trimmed();
    // A clean exit is not enough: without a single repair row the table counts as failed. A lone
    // note does count as an answer.
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0 || !repairAnswered) {
        out.checkProblems << (refused.isEmpty() ? client.errorString() : refused);
        out.repairOk = false;
        if (out.repairText.isEmpty())
            out.repairText = refused;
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
        // Handled before the general line, because a skipped outcome still has repairOk at its
        // initial true and would be reported as repaired.
        if (o.skipped) {
            lines << QStringLiteral("ตาราง %1 : ข้าม (ชื่อตารางมีอักขระที่ใช้ไม่ได้)").arg(o.table);
            continue;
        }
        QString line = QStringLiteral("ตาราง %1 : ").arg(o.table);
        // A check problem with repairOk still true gives both halves: what was found, then that
        // the repair ended OK.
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
