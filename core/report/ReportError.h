#pragma once

#include <QString>
#include <stdexcept>

namespace qv {
class DbError;
}

namespace qv::report {

// Numbers of the report engine's own failures. A refusal by the database
// carries the server's error number instead, when it gave one.
enum ReportErrorNumber : int {
    kErrCancelled = 20000,      // the run was stopped before its output was complete
    kErrTemplateOpen = 20001,   // the template file is missing or unreadable
    kErrTemplateSyntax = 20002, // the template has a line the engine cannot read
    kErrColumn = 20003,         // the template names a column the query does not give
    kErrFormula = 20004,        // a formula text the engine cannot read
    kErrLogon = 20005,          // the report data source refused the logon
    kErrStatement = 20006,      // a statement refused without a server error number
    kErrPrinter = 20007,        // no printer, or the printer refused the job
    kErrPdf = 20008,            // the PDF file cannot be written
    kErrPicture = 20009,        // a picture of the template cannot be loaded
    kErrBarcode = 20010,        // a value the barcode cannot encode
    kErrIdentifier = 20011,     // a scratch table or database name that is not plain
};

// A failure inside a print or report run: a number and a description,
// shown as "Err : <number> Desc : <description>". The description never
// holds a password or a statement's bound values.
class ReportError : public std::runtime_error {
public:
    ReportError(int number, QString description);

    int number() const { return number_; }
    const QString& description() const { return description_; }
    QString message() const;

    // A database failure: the server's error number when there is one.
    static ReportError fromDb(const DbError& e);

private:
    int number_;
    QString description_;
};

} // namespace qv::report
