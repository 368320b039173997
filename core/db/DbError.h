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
        Statement,        // any other refusal by the server or driver
        ConnectionLost,   // the server went away while a statement ran
        Timeout           // the server did not answer within the read or write time-out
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

// A driver's text with the value of every PWD= key replaced by "***"; a
// braced value runs to the brace that closes it ("}}" inside stands for "}").
QString scrubSecrets(QString text);

// The link to the server broke, or the server stopped answering: whatever
// was not committed is gone with the connection.
inline bool isConnectionLost(const DbError& e)
{
    return e.kind() == DbError::Kind::ConnectionLost || e.kind() == DbError::Kind::Timeout;
}

// A unit of work whose COMMIT got no answer (the link broke or the server
// stopped answering after the COMMIT went out), and whose outcome could not
// be learnt on a fresh connection: it may be stored, or not. Its kind is
// ConnectionLost or Timeout, so code that catches DbError reports it as a
// failure; userMessage() says the outcome is unknown.
class CommitOutcomeUnknown : public DbError {
public:
    explicit CommitOutcomeUnknown(const DbError& cause);
};

} // namespace qv
