#pragma once

#include "core/report/Layout.h"
#include "core/report/ReportRequest.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace qv {
class Clock;
class Messenger;
}

namespace qv::report {

class ReportPreview;

// The report engine every print goes through: it reads the template from
// the request's file, logs on with its connect text, runs its query through
// the report data source, sets the formulas, lays the rows out and sends
// the pages to the request's destination. Everything that can fail is done
// before the first page goes out, so nothing is ever printed half. The rows
// are read on a thread of their own while the windows stay painted, in the
// template's order where the server can give it; a preview shows its first
// page as soon as the rows it needs are in and laid out, and lays out the
// rest as they come while it is read. A printer or a PDF file gets the
// report once every row is in.
class ReportEngine {
public:
    struct Options {
        const Clock* clock = nullptr;   // the print date; the system clock when null
        QString datePattern;            // {date} in templates; empty: dd/MM/yyyy
        Messenger* messenger = nullptr; // failures of a print started from the preview
        QString printerName;            // empty: the default printer
        std::function<bool()> keepGoing; // asked between pages; false stops the run
        std::function<void(const QString&)> progress; // told each step of the run, in Thai
        int pieceRows = 2000;           // rows a preview takes in at a time
    };

    ReportEngine();
    explicit ReportEngine(Options options);

    // Throws ReportError. A preview is shown modeless (maximised for window
    // state 2) over the window that printed, and returned; other
    // destinations give null.
    QPointer<ReportPreview> run(const ReportRequest& request) const;

    // The laid-out report of a request without sending it anywhere.
    Document prepare(const ReportRequest& request) const;
    // The request's template, formulas and rows, ready to be laid out.
    std::unique_ptr<LayoutRun> start(const ReportRequest& request) const;

private:
    // The same with the rows still coming, once page 1 is laid out.
    std::unique_ptr<LayoutRun> startFirstPage(const ReportRequest& request) const;
    LayoutOptions layoutOptions() const;
    void tell(const QString& step) const;

    Options options_;
};

} // namespace qv::report
