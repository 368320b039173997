#include "core/ui/report/ReportEngine.h"
#include "core/ui/WindowHelpers.h"

#include "core/Clock.h"
#include "core/report/Formula.h"
#include "core/report/ReportData.h"
#include "core/report/ReportError.h"
#include "core/report/Template.h"
#include "core/ui/report/ReportPreview.h"
#include "core/ui/report/ReportRenderer.h"

namespace qv::report {

ReportEngine::ReportEngine() = default;

ReportEngine::ReportEngine(Options options) : options_(std::move(options)) {}

Document ReportEngine::prepare(const ReportRequest& request) const
{
    // The template and the formulas first: a fault there needs no logon.
    const Template tpl = loadTemplate(request.reportFileName);
    const QHash<QString, Value> formulas = parseFormulas(request.formulas);
    const DataTable data = readReportData(request.connect, request.sqlQuery);
    LayoutOptions lo;
    lo.printedAt = (options_.clock ? *options_.clock : Clock::system()).now();
    if (!options_.datePattern.isEmpty())
        lo.datePattern = options_.datePattern;
    lo.keepGoing = options_.keepGoing;
    Document doc = layoutReport(tpl, data, formulas, lo);
    if (!request.windowTitle.isEmpty())
        doc.title = request.windowTitle;
    return doc;
}

QPointer<ReportPreview> ReportEngine::run(const ReportRequest& request) const
{
    Document doc = prepare(request);
    switch (request.destination) {
    case Destination::PdfFile:
        ReportRenderer(doc).writePdf(request.pdfPath);
        return nullptr;
    case Destination::Printer:
        ReportRenderer(doc).print(options_.printerName);
        return nullptr;
    case Destination::Preview:
        break;
    }
    auto* preview = new ReportPreview(std::move(doc), options_.messenger);
    preview->setWindowTitle(request.windowTitle);
    preview->move(request.windowLeft, request.windowTop);
    if (request.windowState == 2)
        showMaximizedOnScreen(preview);
    else
        preview->show();
    return preview;
}

} // namespace qv::report
