#pragma once

#include "core/db/Db.h"

#include <QString>

namespace qv {

// The user a code and password were accepted for.
struct LoginUser {
    QString code;
    QString name;
    bool isAdmin = false;
};

struct LoginCheck {
    enum class Outcome {
        Accepted,
        UnknownUser,   // no userfile row has exactly this code
        WrongPassword, // the row's password does not match
    };
    Outcome outcome = Outcome::UnknownUser;
    LoginUser user; // filled when accepted

    bool accepted() const { return outcome == Outcome::Accepted; }
};

// The data work of the login window. Every failing statement throws DbError,
// so a database failure is never taken for a wrong password.
class LoginStore {
public:
    explicit LoginStore(Db& db) : db_(db) {}

    // Writes this computer's address and host name into its terminal row: the
    // rows whose ClientMac equals the machine identity. A missing identity, or
    // one that is "-" (the mark of no value), registers nothing, and the shop
    // row is never touched. Gives the number of rows changed.
    long long registerTerminal(const QString& machineId, const QString& ipAddress,
                               const QString& hostName);

    // Checks a user code and password against userfile. The code is compared
    // exactly as typed (case and trailing blanks count); the first row found
    // counts. A row still holding a plain password is accepted by exact
    // comparison and its password replaced with its hash.
    LoginCheck check(const QString& code, const QString& password);

    // The terminal registration, then the check: what one login attempt does.
    LoginCheck attempt(const QString& machineId, const QString& ipAddress, const QString& hostName,
                       const QString& code, const QString& password);

    // Whether the code and password are an administrator's (AdminFlg 1): the
    // check before a window that changes data for every terminal opens.
    bool isAdministrator(const QString& code, const QString& password);

private:
    Db& db_;
};

} // namespace qv
