/*
 * Turns report descriptions held as data into staged scratch tables and a request for the report
 * engine. DescribedReport::prepare() fills a ReportStep with the run's table names and input
 * values, and expand() uses them to rewrite the description's statements into SQL with bound
 * parameters. Helpers such as salesRange() return pieces that still carry marks, so their text
 * must go through expand() too. The order of a run matters: the before step, the drops, the
 * staging, the cost hiding, the after step, then the discount total. An unknown mark or formula
 * name ends the run with a ReportError.
 */
#include "reports/ReportDescription.h"

#include "core/AppState.h"
#include "core/db/Db.h"
#include "core/report/Formula.h"
#include "core/report/ReportRun.h"
#include "core/report/ScratchLock.h"

namespace qv {

namespace {

// The scratch marks of the statements and their prefixes.
const QList<QPair<QString, const char*>>& scratchMarks()
{
    // prefixOf() reads this list for the drops and scratchTables() reads it for the marks in the
    // SQL, so a pair added here is known to both.
    static const QList<QPair<QString, const char*>> marks{
        {QStringLiteral("reptemp"), report::kRepTemp}, {QStringLiteral("repraw"), report::kRepRaw},
        {QStringLiteral("repraw1"), report::kRepRaw1}, {QStringLiteral("repraw2"), report::kRepRaw2},
        {QStringLiteral("repraw3"), report::kRepRaw3}};
    return marks;
}

QString prefixOf(const QString& mark)
{
    for (const auto& [m, prefix] : scratchMarks())
        if (m == mark)
            return QLatin1String(prefix);
    throw report::ReportError(report::kErrStatement, QStringLiteral("ไม่รู้จักตารางพิมพ์ ") + mark);
}

using Statement = DescribedReport::Statement;

// The statement with its marks replaced: tables by their quoted names,
// values by bound parameters; a [[ ... ]] part only when all its values
// are non-empty. `kept` is false when a value of the part was empty.
Statement expand(const QString& text, const QHash<QString, QString>& tables, const QHash<QString, QString>& values,
                 bool* kept = nullptr)
{
    Statement out;
    qsizetype i = 0;
    while (i < text.size()) {
        // The first ]] closes the part, so parts cannot nest. With station "A1", "[[ AND DocNo
        // LIKE CONCAT({station}, '%')]]" becomes " AND DocNo LIKE CONCAT(?, '%')" with one
        // parameter; with an empty station it adds nothing.
        if (text.mid(i, 2) == QLatin1String("[[")) {
            const qsizetype close = text.indexOf(QLatin1String("]]"), i + 2);
            if (close < 0)
                throw report::ReportError(report::kErrStatement, QStringLiteral("คำสั่งของรายงานไม่มี ]]"));
            bool all = true;
            // The part is expanded into its own Statement, so a dropped part takes its parameters
            // with it and the ? marks still match the parameters in number and order.
            const Statement part = expand(text.mid(i + 2, close - i - 2), tables, values, &all);
            if (all) {
                out.sql += part.sql;
                out.params += part.params;
            }
            i = close + 2;
            continue;
        }
        const QChar c = text.at(i);
        if (c == QLatin1Char('{')) {
            const qsizetype close = text.indexOf(QLatin1Char('}'), i);
            const QString name = text.mid(i + 1, close - i - 1);
            if (close < 0 || !(tables.contains(name) || values.contains(name)))
                throw report::ReportError(report::kErrStatement, QStringLiteral("ไม่รู้จักค่า {%1} ในคำสั่งของรายงาน").arg(name));
            // Table names go into the text because SQL cannot bind an identifier. A name found in
            // both hashes counts as a table.
            if (tables.contains(name)) {
                out.sql += tables.value(name);
            } else {
                // Outside a [[ ]] part `kept` is null, and an empty value is simply bound as an
                // empty string.
                const QString v = values.value(name);
                if (v.isEmpty() && kept)
                    *kept = false;
                out.sql += QLatin1Char('?');
                out.params << v;
            }
            i = close + 1;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

} // namespace

QString salesRange(const QString& alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral("%1TDateFormat BETWEEN {beg} AND {end} AND %1DocNo NOT LIKE '*%'").arg(a);
}

QString salesLines(const QString& alias)
{
    // Alias "s" gives "sales s {salesindex}", while "sales" gives "sales {salesindex}", as the
    // table needs no alias to its own name.
    const QString as = alias == QLatin1String("sales") ? QString() : alias + QLatin1Char(' ');
    return QStringLiteral("sales ") + as + QStringLiteral("{salesindex}");
}

QString salesIndexHint(Db& db, const QString& beg, const QString& end)
{
    static const QString indexes = QStringLiteral("INDEX (ix_sales_tdateformat, ix_sales_customer_date)");
    const auto estimate = [&db](const QString& select, const QVariantList& params) {
        const std::vector<Row> plan = db.query(QStringLiteral("EXPLAIN ") + select, params);
        return plan.empty() ? 0 : plan.front().text(QStringLiteral("rows")).toLongLong();
    };
    const qint64 all = estimate(QStringLiteral("SELECT 1 FROM sales"), {});
    // The server's estimate of a range stops at half the table: a third
    // marks a large part.
    const qint64 range = estimate(
        QStringLiteral("SELECT 1 FROM sales FORCE INDEX (ix_sales_tdateformat) WHERE TDateFormat BETWEEN ? AND ?"),
        {beg, end});
    // With 900000 lines, a range estimate of 30000 gives 90000 < 900000 and so FORCE; an estimate
    // of 400000 gives 1200000 and so USE. When both estimates are 0 the test fails and USE is
    // returned.
    return (range * 3 < all ? QStringLiteral("FORCE ") : QStringLiteral("USE ")) + indexes;
}

QString billSummaryJoin(const QString& lines)
{
    // Summary rows 5 and 9 of one bill: row 5 finds no earlier row, so b_earlier.id is NULL and it
    // stays; row 9 finds row 5 and billSummaryOnce() removes it. A line without a summary also
    // stays, with NULL in the columns of `b`.
    return QStringLiteral(" LEFT JOIN salesummary b ON b.DocNo = %1.DocNo LEFT JOIN salesummary b_earlier ON "
                          "b_earlier.DocNo = %1.DocNo AND b_earlier.id < b.id")
        .arg(lines);
}

QString billSummaryOnce()
{
    return QStringLiteral(" AND b_earlier.id IS NULL");
}

QString salesDiscountTotal(const QString& filter)
{
    // Two summary rows of one bill with a discount of 10 each give MAX 10 and add 10 to the sum,
    // not 20. The filter is appended straight after the range condition, so it must bring its own
    // leading AND.
    return QStringLiteral("SELECT SUM(d) FROM (SELECT MAX(Discount) AS d FROM salesummary FORCE INDEX "
                          "(ix_salesummary_tdateformat) WHERE ")
        + salesRange() + filter + QStringLiteral(" GROUP BY DocNo) x");
}

void ReportStep::exec(const QString& statement)
{
    // The hashes are read at the time of the call, so a value a step adds to `values` is usable in
    // its next exec().
    const Statement s = expand(statement, tables, values);
    staging.exec(s.sql, s.params);
}

const QList<ReportDescription>& reportDescriptions()
{
    // Built once and never changed afterwards, so the pointers findReport() returns and the
    // reference a DescribedReport keeps stay valid.
    static const QList<ReportDescription> all = [] {
        QList<ReportDescription> t;
        t << salesReports() << purchaseReports() << stockReports() << balanceReports() << specialReports();
        return t;
    }();
    return all;
}

const ReportDescription* findReport(const QString& objectName)
{
    for (const ReportDescription& d : reportDescriptions())
        if (d.dialog.objectName == objectName)
            return &d;
    return nullptr;
}

const ReportLayout& DescribedReport::layout(const ReportInputs& in) const
{
    int index = 0;
    // A check box caption takes precedence over options. Option 2 gives index 1; a dialog with
    // neither gives 0. The clamp below keeps the index inside the list, which must hold at least
    // one layout.
    if (!d_.dialog.checkCaption.isEmpty())
        index = in.checked ? 1 : 0;
    else if (!d_.dialog.options.isEmpty())
        index = in.option - 1;
    return d_.layouts.at(qBound(0, index, int(d_.layouts.size()) - 1));
}

std::unique_ptr<report::ScratchLock> DescribedReport::lockScratch(Db& db, const AppState& state)
{
    // The lock is named after the {reptemp} table alone, even for a report that drops other
    // scratch tables. prepare() does not take it, so the caller must hold it around the run.
    return std::make_unique<report::ScratchLock>(
        db, state.dbName, report::scratchTableName(QLatin1String(report::kRepTemp), state.terminalCode));
}

namespace {

QHash<QString, QString> scratchTables(const AppState& state)
{
    QHash<QString, QString> tables;
    for (const auto& [mark, prefix] : scratchMarks())
        tables.insert(mark, report::quotedName(report::scratchTableName(QLatin1String(prefix), state.terminalCode)));
    return tables;
}

QHash<QString, QString> inputValues(const ReportInputs& in)
{
    // All four names are present even when blank: an empty {station} then drops its [[ ]] part
    // instead of raising the unknown-value error.
    return {{QStringLiteral("beg"), in.beginBound},
            {QStringLiteral("end"), in.endBound},
            {QStringLiteral("code"), in.code},
            {QStringLiteral("station"), in.station}};
}

// The way the statements that read a range of sales lines read them.
void addSalesIndex(Db& db, QHash<QString, QString>& tables, const QStringList& statements, const ReportInputs& in)
{
    // The hint costs two EXPLAIN queries, so it is fetched only when a staging statement has the
    // mark, and once for all of them.
    for (const QString& s : statements)
        if (s.contains(QLatin1String("{salesindex}"))) {
            tables.insert(QStringLiteral("salesindex"), salesIndexHint(db, in.beginBound, in.endBound));
            return;
        }
}

} // namespace

QList<Statement> DescribedReport::statements(Db& db, const AppState& state, const ReportInputs& in) const
{
    // Drops and the cost update are not in the result. A statement that names a value supplied
    // only by a before step raises kErrStatement here.
    QHash<QString, QString> tables = scratchTables(state);
    const QStringList staging = d_.staging + layout(in).staging;
    addSalesIndex(db, tables, staging, in);
    const QHash<QString, QString> values = inputValues(in);
    QList<Statement> out;
    for (const QString& s : staging)
        out << expand(s, tables, values);
    if (!d_.discount.isEmpty())
        out << expand(d_.discount, tables, values);
    return out;
}

report::ReportRequest DescribedReport::prepare(Db& db, const AppState& state, const ReportInputs& in,
                                               const QString& programFolder)
{
    report::Staging staging(db);
    ReportStep step{db, staging, state, in, {}, {}, scratchTables(state)};
    step.values = inputValues(in);
    const ReportLayout& chosen = layout(in);
    addSalesIndex(db, step.tables, d_.staging + chosen.staging, in);

    // Runs ahead of the staging so that it can add values the statements use. Whatever it puts in
    // a table listed in `drops` is lost just below.
    if (d_.before)
        d_.before(step);
    // CREATE TABLE fails on a table that still exists, so leftovers of the previous run must go
    // first.
    for (const QString& mark : d_.drops)
        staging.drop(report::scratchTableName(prefixOf(mark), state.terminalCode));
    for (const QString& s : d_.staging + chosen.staging)
        step.exec(s);
    // Needs a ucost column in {reptemp}. It sits before the after step, which therefore sees the
    // zeroed costs as well.
    if (d_.hideCost && !state.isAdmin)
        step.exec(QStringLiteral("UPDATE {reptemp} SET ucost=0;"));
    if (d_.after)
        d_.after(step);
    QString discount = QStringLiteral("0");
    if (!d_.discount.isEmpty()) {
        const Statement s = expand(d_.discount, step.tables, step.values);
        discount = staging.sumText(s.sql, s.params);
    }

    report::ReportRequest r = report::reportFrameRequest(state, d_.windowTitle, chosen.templateFile, programFolder);
    // The position in the list is the formula's index in the request, so an empty name still takes
    // up a place. Names set by a step are looked up last and cannot replace the ones handled here.
    for (int i = 0; i < d_.formulas.size(); ++i) {
        const QString& name = d_.formulas.at(i);
        QString text;
        if (name.isEmpty())
            text = QString();
        else if (name == QLatin1String("xDateBeg"))
            text = report::dateBegFormula(in.dateBeg);
        else if (name == QLatin1String("xDateEnd"))
            text = report::dateEndFormula(in.dateEnd);
        else if (name == QLatin1String("OrgName"))
            text = report::orgNameFormula(state);
        else if (name == QLatin1String("OrgAddress"))
            text = report::orgAddressFormula(state);
        else if (name == QLatin1String("xDiscount"))
            text = report::discountFormula(discount);
        else if (name == QLatin1String("xStation"))
            text = report::textFormula(name, in.station, false);
        else if (step.formulas.contains(name))
            text = step.formulas.value(name);
        else
            throw report::ReportError(report::kErrFormula, QStringLiteral("รายงานไม่ได้ตั้งสูตร ") + name);
        r.setFormula(i, text);
    }
    // The columns come from the chosen layout, so two templates can share one staged table and
    // read different columns of it.
    r.sqlQuery = report::stagedQuery(state.dbName, report::scratchTableName(QLatin1String(report::kRepTemp), state.terminalCode),
                                     QStringLiteral("zz_reptemp1"), chosen.columns);
    return r;
}

} // namespace qv
