#pragma once

#include "core/report/ReportRequest.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

namespace qv {

class Db;
struct AppState;
namespace report {
class ScratchLock;
}

// What a report dialog hands its report: the date range as typed and as
// "yyyyMMdd" bounds, the code filter (empty: every code) and the options.
struct ReportInputs {
    QString dateBeg;    // Text1 as typed
    QString dateEnd;    // Text2 as typed
    QString beginBound; // "yyyyMMdd"
    QString endBound;
    QString code;       // only when both the code box and its name label are filled
                        // (a pick-only box: its text, whatever it holds)
    QString codeText;   // the code box as it stands
    QString codeLabel;  // its name label
    QString station;    // the point-of-sale box as typed
    QString days;       // the number-of-days box as typed
    bool checked = false;  // Check1
    QList<bool> checks;    // Check1, Check2, ... where a dialog has several
    int option = 1;        // Option1 (1) or Option2 (2)
    QDate today;           // the dialog's clock
};

// One report of the report menu, without its window: it stages its scratch
// tables on the server and gives the request for the report engine. Each
// step runs on its own; a failure throws ReportError (or DbError) and leaves
// what was done before it in place.
class ReportJob {
public:
    virtual ~ReportJob() = default;
    virtual report::ReportRequest prepare(Db& db, const AppState& state, const ReportInputs& inputs,
                                          const QString& programFolder) = 0;
    // Error numbers that end the print without a message.
    virtual QList<int> silentErrors() const { return {}; }
    // The server lock a print holds from its first drop until the engine has
    // read the staged rows (none: the report shares no table).
    virtual std::unique_ptr<report::ScratchLock> lockScratch(Db& db, const AppState& state);
};

} // namespace qv
