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
// are read on a thread of their own while the windows stay painted; a
// preview shows its first page as soon as it is laid out and lays out the
// rest while it is read.
class ReportEngine {
public:
    struct Options {
        const Clock* clock = nullptr;   // the print date; the system clock when null
        QString datePattern;            // {date} in templates; empty: dd/MM/yyyy
        Messenger* messenger = nullptr; // failures of a print started from the preview
        QString printerName;            // empty: the default printer
        std::function<bool()> keepGoing; // asked between pages; false stops the run
        std::function<void(const QString&)> progress; // told each step of the run, in Thai
    };

    ReportEngine();
    explicit ReportEngine(Options options);

    // Throws ReportError. A preview is shown modeless (maximised for window
    // state 2) and returned; other destinations give null.
    QPointer<ReportPreview> run(const ReportRequest& request) const;

    // The laid-out report of a request without sending it anywhere.
    Document prepare(const ReportRequest& request) const;
    // The request's template, formulas and rows, ready to be laid out.
    std::unique_ptr<LayoutRun> start(const ReportRequest& request) const;

private:
    Options options_;
};

} // namespace qv::report
