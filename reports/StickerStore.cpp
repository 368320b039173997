/*
 * Looks up products for the sticker list and prints that list through the shared table `barcode`.
 * The print turns typed counts into whole numbers first, then takes the table's lock, refills the
 * table in one transaction, and only after the commit hands the report request to the runner. The
 * bar check reads the same template and wraps the code in the same asterisks as the print, so its
 * answer fits what will be printed.
 */
#include "reports/StickerStore.h"

#include "core/AppState.h"
#include "core/TypedNumber.h"
#include "core/db/Db.h"
#include "core/report/ReportError.h"
#include "core/report/ReportRun.h"
#include "core/report/ScratchLock.h"
#include "core/report/Template.h"
#include "masterdata/ListFormat.h"
#include "masterdata/SearchPattern.h"
#include "reports/ReportJob.h"

#include <QDir>

#include <cfenv>
#include <cmath>

namespace qv {

namespace {

// The table's barcode column: the code between two asterisks.
QString barcodeText(const QString& code)
{
    return QLatin1Char('*') + code + QLatin1Char('*');
}

} // namespace

std::optional<StickerStore::Product> StickerStore::product(const QString& code)
{
    if (unmatchableInTis620(code)) // no stored code holds it
        return std::nullopt;
    const auto row = db_.queryOne(QStringLiteral("SELECT Name, Unit, Price FROM product WHERE Code = ?"), {code});
    if (!row)
        return std::nullopt;
    return Product{row->text(QStringLiteral("Name")), row->text(QStringLiteral("Unit")),
                   row->money(QStringLiteral("Price")).toDouble()};
}

double StickerStore::roundedCount(const QString& typed)
{
    // nearbyint follows the thread's current rounding mode, so the mode is set for this one call
    // and then put back for other code. 3.5 gives 4.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double n = std::nearbyint(typedNumber(typed));
    std::fesetround(mode);
    return n;
}

std::optional<report::BarcodeFit> StickerStore::stickerBars(const QString& code, const QString& programFolder)
{
    report::Template t;
    try {
        t = report::loadTemplate(QDir(programFolder).filePath(QLatin1String(kTemplate)));
    } catch (const report::ReportError&) {
        return std::nullopt;
    }
    // The first barcode item of the detail section decides. The code is measured with its two
    // asterisks, as they take up width too.
    for (const report::Item& it : t.detail.items)
        if (it.kind == report::ItemKind::Barcode)
            return report::barcodeFit(it.barcodeType, barcodeText(code), it.rect.width());
    return std::nullopt;
}

void StickerStore::print(const AppState& state, const QVector<Line>& lines, const QString& programFolder,
                         const Runner& run)
{
    QVector<long long> counts;
    for (const Line& l : lines) {
        // An empty count, as in the grid's blank first line, is 0; negative counts also become 0
        // below.
        const double n = l.count.isEmpty() ? 0 : roundedCount(l.count);
        if (n > kMaxCount)
            throw report::ReportError(report::kErrStatement,
                                      QStringLiteral("จำนวนพิมพ์ของรหัส %1 เกิน %2 ดวง").arg(l.code).arg(kMaxCount));
        counts << (n > 0 ? (long long)n : 0);
    }

    // Held to the end of the function, past run(r), so the rows stay this print's own while they
    // are read.
    report::ScratchLock lock(db_, state.dbName, QLatin1String(kTable));
    try {
        UnitOfWork work(db_);
        // DELETE can be rolled back with the inserts; TRUNCATE would commit at once in MySQL.
        db_.exec(QStringLiteral("DELETE FROM barcode"));
        for (int i = 0; i < lines.size(); ++i) {
            // Zero must not reach the insert: seq_1_to_0 is not an empty sequence, it counts down
            // from 1 to 0. A count of 3 reads seq_1_to_3 and so inserts three equal rows.
            if (counts[i] == 0)
                continue;
            const Line& l = lines[i];
            // The count is a whole number checked above: it names the row
            // source of the server's sequence engine; the texts are bound.
            db_.exec(QStringLiteral("INSERT INTO barcode (code, name, barcode, price) SELECT ?, ?, ?, ? FROM seq_1_to_%1")
                         .arg(counts[i]),
                     {l.code, l.name, barcodeText(l.code), listfmt::leadingNumber(l.price)});
        }
        work.commit();
    } catch (const DbError& e) {
        throw report::ReportError::fromDb(e);
    }

    report::ReportRequest r = report::reportFrameRequest(state, reportTitle(), QLatin1String(kTemplate), programFolder);
    r.sqlQuery = report::stagedQuery(state.dbName, QLatin1String(kTable), QStringLiteral("barcode1"),
                                     {QStringLiteral("code"), QStringLiteral("barcode")});
    run(r);
}

} // namespace qv
