/*
 * Builds the number and text by which a report failure is shown, including those that began as
 * database errors.
 */
#include "core/report/ReportError.h"

#include "core/db/DbError.h"

namespace qv::report {

// The base class is initialised first, so it copies the text before the member takes it by move.
ReportError::ReportError(int number, QString description)
    : std::runtime_error(description.toStdString()), number_(number),
      description_(std::move(description))
{
}

QString ReportError::message() const
{
    return QStringLiteral("Err : ") + QString::number(number_) + QStringLiteral(" Desc : ")
        + description_;
}

ReportError ReportError::fromDb(const DbError& e)
{
    // Zero means no server number: Kind::Identifier then gives 20011, while a nonzero code is
    // kept.
    int number = e.nativeCode();
    if (number == 0) {
        switch (e.kind()) {
        case DbError::Kind::Connect:
            number = kErrLogon;
            break;
        case DbError::Kind::Identifier:
            number = kErrIdentifier;
            break;
        default:
            number = kErrStatement;
            break;
        }
    }
    return ReportError(number, e.userMessage());
}

} // namespace qv::report
