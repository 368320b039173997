#include "reports/StockCardStore.h"

#include "core/AppState.h"
#include "core/db/Db.h"
#include "core/report/Formula.h"
#include "core/report/ReportRun.h"
#include "core/report/ScratchLock.h"
#include "masterdata/ListFormat.h"
#include "masterdata/SearchPattern.h"
#include "reports/ReportJob.h"

#include <cmath>

namespace qv {

namespace {

// The selection the grid and the print share; code and bounds bound.
const char* kMovements = "TDateTime, DocNo, DocDesc, AmountBeg, AmountIN, AmountOUT, AmountNext FROM stockcard "
                         "WHERE Code = ? AND TDateFormat BETWEEN ? AND ?";

// A quantity as stored: no separators, no fixed decimals (2.5, -3).
QString storedNumber(double v)
{
    return QString::number(v, 'g', 15);
}

qint64 hundredths(double v)
{
    return std::llround(v * 100.0);
}

} // namespace

QStringList StockCardStore::reportColumns()
{
    return {QStringLiteral("TDateTime"), QStringLiteral("DocNo"),    QStringLiteral("DocDesc"),
            QStringLiteral("AmountBeg"), QStringLiteral("AmountIN"), QStringLiteral("AmountOUT"),
            QStringLiteral("AmountNext")};
}

std::optional<StockCardStore::Product> StockCardStore::product(const QString& code)
{
    if (unmatchableInTis620(code)) // no stored code holds it
        return std::nullopt;
    const auto row = db_.queryOne(QStringLiteral("SELECT Name, Unit, uCost, Qty, MinQty FROM product WHERE Code = ?"),
                                  {code});
    if (!row)
        return std::nullopt;
    return Product{row->text(QStringLiteral("Name")), row->text(QStringLiteral("Unit")),
                   listfmt::amount(row->number(QStringLiteral("uCost"))),
                   listfmt::plain(row->number(QStringLiteral("Qty"))),
                   listfmt::plain(row->number(QStringLiteral("MinQty")))};
}

StockCardStore::Show StockCardStore::show(const QString& code, const QString& beginBound, const QString& endBound)
{
    const QVariantList params{code, beginBound, endBound};
    Show out;
    if (unmatchableInTis620(code))
        return out;
    const std::vector<Row> rows = db_.query(QStringLiteral("SELECT ") + QLatin1String(kMovements)
                                                + QStringLiteral(" ORDER BY ID DESC"),
                                            params);
    const QStringList columns = reportColumns();
    for (const Row& r : rows) {
        Movement m;
        for (int c = 0; c < columns.size(); ++c)
            m.cells << (c < 3 ? r.text(columns[c]) : storedNumber(r.number(columns[c])));
        m.negative = r.number(QStringLiteral("AmountNext")) < 0;
        out.rows.push_back(std::move(m));
    }
    if (rows.empty())
        return out;

    // The stock on hand as stored now, against the newest balance of the range.
    const auto qty = db_.scalar(QStringLiteral("SELECT Qty FROM product WHERE Code = ?"), {code});
    const double onHand = qty.isValid() && !qty.isNull() ? qty.toDouble() : 0.0; // no product: none on hand
    out.mismatch = hundredths(onHand) != hundredths(rows.front().number(QStringLiteral("AmountNext")));

    // The columns are DOUBLE: each quantity is taken as an exact decimal before
    // it is added, so many small movements add up without drift.
    const auto totals = db_.queryOne(
        QStringLiteral("SELECT SUM(CAST(AmountIN AS DECIMAL(30,4))) AS Amt1, "
                       "SUM(CAST(AmountOUT AS DECIMAL(30,4))) AS Amt2 FROM stockcard "
                       "WHERE Code = ? AND TDateFormat BETWEEN ? AND ?"),
        params);
    if (totals) {
        if (!totals->isNull(QStringLiteral("Amt1")))
            out.totalIn = listfmt::whole(totals->number(QStringLiteral("Amt1")));
        if (!totals->isNull(QStringLiteral("Amt2")))
            out.totalOut = listfmt::whole(totals->number(QStringLiteral("Amt2")));
    }
    return out;
}

void StockCardStore::print(const AppState& state, const PrintInputs& in, const QString& programFolder,
                           const Runner& run)
{
    const QString scratch = report::scratchTableName(QLatin1String(kScratchPrefix), state.terminalCode);
    // Machines without a terminal row share the bare name: the lock keeps
    // each print's rows its own until the engine has read them.
    report::ScratchLock lock(db_, state.dbName, scratch);
    report::Staging staging(db_);
    staging.drop(scratch);
    staging.create(scratch, QLatin1String(kMovements) + QStringLiteral(" ORDER BY ID DESC"),
                   {in.code, in.beginBound, in.endBound});

    report::ReportRequest r = report::reportFrameRequest(state, reportTitle(), QLatin1String(kTemplate), programFolder);
    r.setFormula(0, report::textFormula(QStringLiteral("xDateBeg"), in.dateBeg));
    r.setFormula(1, report::textFormula(QStringLiteral("xDateEnd"), in.dateEnd));
    r.setFormula(2, report::textFormula(QStringLiteral("xCode"), in.code));
    r.setFormula(3, report::textFormula(QStringLiteral("xName"), in.name));
    r.setFormula(4, report::textFormula(QStringLiteral("xUnit"), in.unit));
    r.sqlQuery = report::stagedQuery(state.dbName, scratch, QStringLiteral("zz_stockcard1"), reportColumns());
    run(r);
}

} // namespace qv
