#pragma once

#include "core/report/Layout.h"
#include "core/report/ReportRequest.h"

#include <QPointer>
#include <QString>
#include <functional>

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
// before the first page goes out, so nothing is ever printed half.
class ReportEngine {
public:
    struct Options {
        const Clock* clock = nullptr;   // the print date; the system clock when null
        QString datePattern;            // {date} in templates; empty: dd/MM/yyyy
        Messenger* messenger = nullptr; // failures of a print started from the preview
        QString printerName;            // empty: the default printer
        std::function<bool()> keepGoing; // asked between pages; false stops the run
    };

    ReportEngine();
    explicit ReportEngine(Options options);

    // Throws ReportError. A preview is shown modeless (maximised for window
    // state 2) and returned; other destinations give null.
    QPointer<ReportPreview> run(const ReportRequest& request) const;

    // The laid-out report of a request without sending it anywhere.
    Document prepare(const ReportRequest& request) const;

private:
    Options options_;
};

} // namespace qv::report
