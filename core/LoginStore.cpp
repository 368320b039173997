#include "core/LoginStore.h"

#include "core/Passwords.h"
#include "core/Tis620.h"

namespace qv {

namespace {

// The server's collation ignores case and trailing blanks; the code must
// match as typed, so it is compared byte for byte.
const char* const kExactCode = "CONVERT(Code USING utf8mb4) COLLATE utf8mb4_nopad_bin = ?";

} // namespace

long long LoginStore::registerTerminal(const QString& machineId, const QString& ipAddress,
                                       const QString& hostName)
{
    if (machineId.isEmpty() || machineId == QLatin1String("-"))
        return 0;
    return db_.exec(QStringLiteral("UPDATE digitset SET ClientIP = ?, ClientName = ? "
                                   "WHERE ClientMac = ? AND ClientMac <> '-' AND ClientMac <> '' "
                                   "AND (ClientIP IS NULL OR ClientIP <> 'localhost')"),
                    {ipAddress, hostName, machineId});
}

LoginCheck LoginStore::check(const QString& code, const QString& password)
{
    LoginCheck result;
    // A code the table's character set cannot hold is nobody's code.
    if (!isStorableText(code)) {
        result.outcome = LoginCheck::Outcome::UnknownUser;
        return result;
    }
    const auto row = db_.queryOne(
        QStringLiteral("SELECT Code, Name, Password, AdminFlg FROM userfile WHERE %1 LIMIT 1")
            .arg(QLatin1String(kExactCode)),
        {code});
    if (!row) {
        result.outcome = LoginCheck::Outcome::UnknownUser;
        return result;
    }
    const QString stored = row->text(QStringLiteral("Password"));
    if (!verifyPassword(password, stored)) {
        result.outcome = LoginCheck::Outcome::WrongPassword;
        return result;
    }
    if (!isHash(stored)) {
        // Only while the row still holds the same plain password: a password
        // changed meanwhile on another terminal is left alone.
        db_.exec(QStringLiteral("UPDATE userfile SET Password = ? WHERE %1 AND "
                                "CONVERT(Password USING utf8mb4) COLLATE utf8mb4_nopad_bin = ?")
                     .arg(QLatin1String(kExactCode)),
                 {hashPassword(password), code, stored});
    }
    result.outcome = LoginCheck::Outcome::Accepted;
    // The row's code equals the typed one byte for byte.
    result.user.code = code;
    result.user.name = row->text(QStringLiteral("Name"));
    const QVariant flag = row->value(QStringLiteral("AdminFlg"));
    bool ok = false;
    result.user.isAdmin = !flag.isNull() && flag.toLongLong(&ok) == 1 && ok;
    return result;
}

LoginCheck LoginStore::attempt(const QString& machineId, const QString& ipAddress,
                               const QString& hostName, const QString& code,
                               const QString& password)
{
    registerTerminal(machineId, ipAddress, hostName);
    return check(code, password);
}

bool LoginStore::isAdministrator(const QString& code, const QString& password)
{
    const LoginCheck c = check(code, password);
    return c.accepted() && c.user.isAdmin;
}

} // namespace qv
