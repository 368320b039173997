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

std::unique_ptr<LayoutRun> ReportEngine::start(const ReportRequest& request) const
{
    auto tell = [this](const QString& step) {
        if (options_.progress)
            options_.progress(step);
    };
    // The template and the formulas first: a fault there needs no logon.
    Template tpl = loadTemplate(request.reportFileName);
    QHash<QString, Value> formulas = parseFormulas(request.formulas);
    tell(QStringLiteral("กำลังอ่านข้อมูลของรายงาน"));
    DataTable data;
    runWhilePainting([&] { data = readReportData(request.connect, request.sqlQuery); });
    tell(QStringLiteral("กำลังจัดหน้ารายงาน"));
    LayoutOptions lo;
    lo.printedAt = (options_.clock ? *options_.clock : Clock::system()).now();
    if (!options_.datePattern.isEmpty())
        lo.datePattern = options_.datePattern;
    lo.keepGoing = options_.keepGoing;
    auto run = std::make_unique<LayoutRun>(std::move(tpl), std::move(data), std::move(formulas), std::move(lo));
    if (!request.windowTitle.isEmpty())
        run->setTitle(request.windowTitle);
    return run;
}

Document ReportEngine::prepare(const ReportRequest& request) const
{
    const std::unique_ptr<LayoutRun> run = start(request);
    run->layOut(std::numeric_limits<int>::max());
    return run->takeDocument();
}

QPointer<ReportPreview> ReportEngine::run(const ReportRequest& request) const
{
    if (request.destination != Destination::Preview) {
        const Document doc = prepare(request);
        if (request.destination == Destination::PdfFile)
            ReportRenderer(doc).writePdf(request.pdfPath);
        else
            ReportRenderer(doc).print(options_.printerName);
        return nullptr;
    }
    std::unique_ptr<LayoutRun> layout = start(request);
    layout->layOut(1);
    auto* preview = new ReportPreview(std::move(layout), options_.messenger);
    preview->setWindowTitle(request.windowTitle);
    preview->move(request.windowLeft, request.windowTop);
    if (request.windowState == 2)
        showMaximizedOnScreen(preview);
    else
        preview->show();
    return preview;
}

} // namespace qv::report
