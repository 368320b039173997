#pragma once

#include <QString>
#include <stdexcept>

namespace qv {

// A failed database operation. The text never holds a statement's bound
// values or the connection string, so it may be shown or logged.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Connect,          // the connection could not be opened
        TextNotStorable,  // text the database character set cannot hold, or too long
        Duplicate,        // a unique key refused the row
        Identifier,       // a table or column name that is not a plain identifier
        Statement         // any other refusal by the server or driver
    };

    DbError(Kind kind, QString sqlState, int nativeCode, QString detail);

    Kind kind() const { return kind_; }
    const QString& sqlState() const { return sqlState_; }
    int nativeCode() const { return nativeCode_; }
    const QString& detail() const { return detail_; }
    // A Thai sentence for a message box, followed by the server's own words.
    QString userMessage() const;

private:
    Kind kind_;
    QString sqlState_;
    int nativeCode_;
    QString detail_;
};

} // namespace qv
