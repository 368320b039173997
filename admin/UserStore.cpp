/*
 * Keeps the users, their passwords and their menu rights in userfile and userauthorize. Lookup,
 * save and delete first turn away the built-in code, which is compared the way the server compares
 * codes. Each write runs in its own UnitOfWork and sets a commit check before the commit; delete
 * and the saving of rights also run under withLockRetry(), so their whole body can be repeated.
 * rightsTree() reads the groups and items that saveRights() takes back as a flat list of items.
 */
#include "admin/UserStore.h"

#include "core/LoginStore.h"
#include "core/Passwords.h"
#include "core/db/LockRetry.h"
#include "core/db/Db.h"

#include <QHash>

namespace qv {

namespace {

// The server compares codes without regard to case or trailing blanks.
QString comparable(const QString& code)
{
    // Only blanks at the end go, so "Admin  " and "admin" compare equal while " admin" stays
    // different.
    qsizetype end = code.size();
    while (end > 0 && code.at(end - 1) == QLatin1Char(' '))
        --end;
    return code.left(end).toCaseFolded();
}

} // namespace

QString rightsMark(bool granted)
{
    // Both marks are six characters long, so the names behind them start at the same position.
    return granted ? QStringLiteral("[ X ] ") : QStringLiteral("[   ] ");
}

UserStore::UserStore(Db& db, QString builtInCode) : db_(db), builtInCode_(std::move(builtInCode)) {}

bool UserStore::isBuiltIn(const QString& code) const
{
    // An empty built-in code matches nobody; without the first test, an empty or all-blank code
    // would count as built in.
    return !comparable(builtInCode_).isEmpty() && comparable(code) == comparable(builtInCode_);
}

std::optional<UserRecord> UserStore::lookup(const QString& code)
{
    // The built-in code looks the same to the caller as a code that does not exist.
    if (isBuiltIn(code))
        return std::nullopt;
    const auto row =
        db_.queryOne(QStringLiteral("SELECT Code, Name, Depart, Position FROM userfile WHERE Code = ? LIMIT 1"), {code});
    if (!row)
        return std::nullopt;
    return UserRecord{row->text(QStringLiteral("Code")), row->text(QStringLiteral("Name")),
                      row->text(QStringLiteral("Depart")), row->text(QStringLiteral("Position"))};
}

UserStore::SaveResult UserStore::save(const UserRecord& user, const QString& password, bool existing)
{
    if (isBuiltIn(user.code))
        return SaveResult::BuiltIn;
    // Hashed before the transaction opens, so no row lock is held meanwhile. Both branches below
    // write the hash, so a save always replaces the stored password, even when just the name was
    // edited.
    const QString hash = hashPassword(password);
    UnitOfWork work(db_);
    if (existing) {
        // An UPDATE that matches no row is not an error in SQL, so the user is looked up first;
        // the lock keeps the row there until the commit.
        if (!db_.queryOne(QStringLiteral("SELECT Code FROM userfile WHERE Code = ? FOR UPDATE"), {user.code}))
            return SaveResult::NoUser;
        // AdminFlg is not among the columns, so an administrator remains one after a save.
        db_.exec(QStringLiteral("UPDATE userfile SET Name = ?, Depart = ?, Position = ?, Password = ? WHERE Code = ?"),
                 {user.name, user.depart, user.position, hash, user.code});
    } else {
        db_.exec(QStringLiteral("INSERT INTO userfile (Code, Name, Depart, Position, Password) VALUES (?, ?, ?, ?, ?)"),
                 {user.code, user.name, user.depart, user.position, hash});
    }
    // Should the COMMIT answer be lost: the record holds what was written.
    work.setCommitCheck(rowsAsLeft(db_,
                                   QStringLiteral("SELECT Code, Name, Depart, Position, Password FROM userfile"
                                                  " WHERE Code = ?"),
                                   {user.code}));
    work.commit();
    return SaveResult::Saved;
}

UserStore::DeleteResult UserStore::remove(const QString& code)
{
    if (isBuiltIn(code))
        return DeleteResult::BuiltIn;
    return withLockRetry([&] {
        // The transaction and all reads are inside the retried body, so a repeat decides on fresh
        // rows instead of those of the failed attempt.
        UnitOfWork work(db_);
        // The administrators are locked first, so two deletes cannot each
        // leave the other as the last one and end with none.
        const auto admins = db_.query(QStringLiteral("SELECT Code FROM userfile WHERE AdminFlg = 1 FOR UPDATE"));
        const auto row = db_.queryOne(QStringLiteral("SELECT Code, AdminFlg FROM userfile WHERE Code = ? FOR UPDATE"),
                                      {code});
        if (!row)
            return DeleteResult::NoUser;
        // A NULL flag counts as no administrator.
        const bool admin = !row->isNull(QStringLiteral("AdminFlg")) && row->integer(QStringLiteral("AdminFlg")) == 1;
        // The count includes the user being deleted, so 1 means nobody else is left. With two
        // administrators, the first delete sees 2 and goes on; a second one at the same time waits
        // for the lock, then sees 1 and is refused.
        if (admin && admins.size() <= 1)
            return DeleteResult::LastAdministrator;
        db_.exec(QStringLiteral("DELETE FROM userfile WHERE Code = ?"), {code});
        // In the same transaction as the user, so a code given out again later does not inherit
        // the old rights.
        db_.exec(QStringLiteral("DELETE FROM userauthorize WHERE UserCode = ?"), {code});
        // Should the COMMIT answer be lost: the record and its rights are gone.
        work.setCommitCheck(rowsAsLeft(db_,
                                       QStringLiteral("SELECT Code FROM userfile WHERE Code = ? UNION ALL"
                                                      " SELECT UserCode FROM userauthorize WHERE UserCode = ?"),
                                       {code, code}));
        work.commit();
        return DeleteResult::Deleted;
    });
}

std::vector<RightsGroup> UserStore::rightsTree(const QString& userCode)
{
    // The first row of each item counts, as the tree has always read them.
    QHash<QString, bool> granted;
    for (const Row& r : db_.query(QStringLiteral("SELECT MenuCode, AllowFlg FROM userauthorize WHERE UserCode = ? "
                                                 "ORDER BY id"),
                                  {userCode})) {
        const QString menu = r.text(QStringLiteral("MenuCode"));
        // With two rows for one menu, allow 0 at id 5 and allow 1 at id 9, the item is not
        // granted: the lower id is read first and the later row is ignored. A NULL flag counts as
        // not granted.
        if (!granted.contains(menu))
            granted.insert(menu, !r.isNull(QStringLiteral("AllowFlg")) && r.integer(QStringLiteral("AllowFlg")) == 1);
    }
    std::vector<RightsGroup> groups;
    for (const Row& g : db_.query(QStringLiteral("SELECT Code, Name FROM menudesc WHERE Major = 1 "
                                                 "AND Code NOT LIKE '04%' ORDER BY Code"))) {
        RightsGroup group{g.text(QStringLiteral("Code")), g.text(QStringLiteral("Name")), {}};
        // Items belong to a group by the first two characters of the code: group 0200 takes 0201
        // but not 0301.
        for (const Row& i : db_.query(QStringLiteral("SELECT Code, Name FROM menudesc WHERE Major = 0 "
                                                     "AND LEFT(Code, 2) = LEFT(?, 2) ORDER BY Code"),
                                      {group.code})) {
            const QString code = i.text(QStringLiteral("Code"));
            // An item without a userauthorize row shows as not granted.
            group.items.push_back({code, i.text(QStringLiteral("Name")), granted.value(code, false)});
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

bool UserStore::saveRights(const QString& userCode, const std::vector<RightsItem>& items)
{
    return withLockRetry([&] {
        UnitOfWork work(db_);
        // Besides proving that the user exists, the lock makes two saves for the same user take
        // turns, so they cannot both miss a row below and insert it twice.
        if (!db_.queryOne(QStringLiteral("SELECT Code FROM userfile WHERE Code = ? FOR UPDATE"), {userCode}))
            return false;
        // Menus that are not in the list keep the rows they have; an empty list changes nothing
        // and still gives true.
        for (const RightsItem& item : items) {
            const int allow = item.granted ? 1 : 0;
            if (db_.queryOne(QStringLiteral("SELECT id FROM userauthorize WHERE UserCode = ? AND MenuCode = ? LIMIT 1"),
                             {userCode, item.code}))
                db_.exec(QStringLiteral("UPDATE userauthorize SET AllowFlg = ? WHERE UserCode = ? AND MenuCode = ?"),
                         {allow, userCode, item.code});
            else
                db_.exec(QStringLiteral("INSERT INTO userauthorize (UserCode, MenuCode, AllowFlg) VALUES (?, ?, ?)"),
                         {userCode, item.code, allow});
        }
        // Should the COMMIT answer be lost: the user's rights hold what was written.
        work.setCommitCheck(rowsAsLeft(db_,
                                       QStringLiteral("SELECT id, MenuCode, AllowFlg FROM userauthorize"
                                                      " WHERE UserCode = ? ORDER BY id"),
                                       {userCode}));
        work.commit();
        return true;
    });
}

void UserStore::revokeAllRights(const QString& userCode)
{
    UnitOfWork work(db_);
    // Deleting is enough to withdraw the rights, since rightsTree() reads a missing row as not
    // granted. A user without rows is no error.
    db_.exec(QStringLiteral("DELETE FROM userauthorize WHERE UserCode = ?"), {userCode});
    // Should the COMMIT answer be lost: the user's rights are gone.
    work.setCommitCheck(
        rowsAsLeft(db_, QStringLiteral("SELECT id FROM userauthorize WHERE UserCode = ?"), {userCode}));
    work.commit();
}

bool UserStore::changePassword(const QString& userCode, const QString& oldPassword, const QString& newPassword)
{
    // The old password is checked before the transaction opens; when it is not accepted, nothing
    // is written.
    if (!LoginStore(db_).check(userCode, oldPassword).accepted())
        return false;
    const QString hash = hashPassword(newPassword);
    // The code as the login took it: byte for byte.
    const QString sameCode = QStringLiteral("CONVERT(Code USING utf8mb4) COLLATE utf8mb4_nopad_bin = ?");
    UnitOfWork work(db_);
    // The binary comparison keeps the new hash off a row whose code differs only in case or
    // trailing blanks, such as "Ann" for "ann". The hash is bound first because SET comes before
    // WHERE.
    db_.exec(QStringLiteral("UPDATE userfile SET Password = ? WHERE %1").arg(sameCode), {hash, userCode});
    // Should the COMMIT answer be lost: the row holds the new hash.
    work.setCommitCheck(rowsAsLeft(db_, QStringLiteral("SELECT Password FROM userfile WHERE %1").arg(sameCode), {userCode}));
    work.commit();
    return true;
}

} // namespace qv
