/*
 * Turns a report request into laid-out pages for a printer, a PDF file or a preview window. For
 * the first two, run() calls prepare(), which reads all rows through start() and lays out the
 * document before any output. For a preview, startFirstPage() takes the rows in pieces and stops
 * once a page exists; the preview then owns the run and lays out the rest. Both paths load the
 * template and formulas before the data.
 */
#include "core/ui/report/ReportEngine.h"
#include "core/ui/WindowHelpers.h"

#include "core/Clock.h"
#include "core/report/Formula.h"
#include "core/report/ReportData.h"
#include "core/report/ReportError.h"
#include "core/report/Template.h"
#include "core/ui/report/ReportPreview.h"
#include "core/ui/report/ReportRenderer.h"

#include <limits>

namespace qv::report {

ReportEngine::ReportEngine() = default;

ReportEngine::ReportEngine(Options options) : options_(std::move(options)) {}

// Called as each LayoutRun is built, so a report from start() carries the time after its rows were
// read. An empty date pattern keeps the default in LayoutOptions.
LayoutOptions ReportEngine::layoutOptions() const
{
    LayoutOptions lo;
    lo.printedAt = (options_.clock ? *options_.clock : Clock::system()).now();
    if (!options_.datePattern.isEmpty())
        lo.datePattern = options_.datePattern;
    lo.keepGoing = options_.keepGoing;
    return lo;
}

void ReportEngine::tell(const QString& step) const
{
    if (options_.progress)
        options_.progress(step);
}

std::unique_ptr<LayoutRun> ReportEngine::start(const ReportRequest& request) const
{
    // The template and the formulas first: a fault there needs no logon.
    Template tpl = loadTemplate(request.reportFileName);
    QHash<QString, Value> formulas = parseFormulas(request.formulas);
    tell(QStringLiteral("กำลังอ่านข้อมูลของรายงาน"));
    // The rows in the template's order where the server can give it, as
    // the preview reads them.
    const QString sql = queryInTemplateOrder(tpl, request.sqlQuery).value_or(request.sqlQuery);
    DataTable data;
    // The lambda may hold references to locals, because runWhilePainting() returns only after its
    // thread has ended. A read failure is thrown from here.
    runWhilePainting([&] { data = readReportData(request.connect, sql); });
    tell(QStringLiteral("กำลังจัดหน้ารายงาน"));
    auto run = std::make_unique<LayoutRun>(std::move(tpl), std::move(data), std::move(formulas), layoutOptions());
    if (!request.windowTitle.isEmpty())
        run->setTitle(request.windowTitle);
    return run;
}

std::unique_ptr<LayoutRun> ReportEngine::startFirstPage(const ReportRequest& request) const
{
    Template tpl = loadTemplate(request.reportFileName);
    QHash<QString, Value> formulas = parseFormulas(request.formulas);
    tell(QStringLiteral("กำลังอ่านข้อมูลของรายงาน"));
    // Kept as an optional because the run is also told whether the rows arrive in the template's
    // order; without a value the request's own query is used.
    const std::optional<QString> ordered = queryInTemplateOrder(tpl, request.sqlQuery);
    auto feed = std::make_unique<RowFeed>(request.connect, ordered.value_or(request.sqlQuery), options_.pieceRows);
    auto run = std::make_unique<LayoutRun>(std::move(tpl), std::move(feed), ordered.has_value(), std::move(formulas),
                                           layoutOptions());
    if (!request.windowTitle.isEmpty())
        run->setTitle(request.windowTitle);
    // Page 1 from the first rows; the windows stay painted while they come.
    bool told = false;
    // Ends when the layout is complete or the first page exists, whichever comes first.
    while (!run->layOut(1) && run->document().pages.isEmpty()) {
        // The layout step is announced once, and not while the run is still short of rows.
        if (!told && !run->waitingForRows()) {
            tell(QStringLiteral("กำลังจัดหน้ารายงาน"));
            told = true;
        }
        // Waits in short turns, so the layout is tried again after each one.
        if (run->waitingForRows())
            runWhilePainting([&] { run->waitForRows(100); });
    }
    return run;
}

Document ReportEngine::prepare(const ReportRequest& request) const
{
    const std::unique_ptr<LayoutRun> run = start(request);
    // The largest int as the page count lays out the whole report in one call.
    run->layOut(std::numeric_limits<int>::max());
    return run->takeDocument();
}

QPointer<ReportPreview> ReportEngine::run(const ReportRequest& request) const
{
    if (request.destination != Destination::Preview) {
        const Document doc = prepare(request);
        // Whatever is neither Preview nor PdfFile goes to the printer.
        if (request.destination == Destination::PdfFile)
            ReportRenderer(doc).writePdf(request.pdfPath);
        else
            ReportRenderer(doc).print(options_.printerName);
        return nullptr;
    }
    // Page 1 is laid out before the window is created, so a failure up to here reaches the caller
    // as an exception and no preview appears.
    std::unique_ptr<LayoutRun> layout = startFirstPage(request);
    // The preview deletes itself when closed, which is why callers get a QPointer: it turns null
    // then.
    auto* preview = new ReportPreview(std::move(layout), options_.messenger, ReportPreview::printingWindow());
    preview->setWindowTitle(request.windowTitle);
    preview->move(request.windowLeft, request.windowTop);
    if (request.windowState == 2)
        showMaximizedOnScreen(preview);
    else
        preview->show();
    return preview;
}

} // namespace qv::report
