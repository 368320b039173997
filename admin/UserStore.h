#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace qv {

class Db;

// A user as the user editor shows it; the password is never read back.
struct UserRecord {
    QString code;
    QString name;
    QString depart;
    QString position;
};

// One item of the rights tree and whether the user holds it.
struct RightsItem {
    QString code; // "02.05", "02.02.01"
    QString name;
    bool granted = false;
};

struct RightsGroup {
    QString code; // "01"
    QString name;
    std::vector<RightsItem> items;
};

// The mark in front of an item's name in the tree: "[ X ] " or "[   ] ".
QString rightsMark(bool granted);

// Users (userfile) and their rights (userauthorize) for the user editor and
// the password change. Every value is a bound parameter. Failures throw
// DbError (Duplicate when another terminal created the same code first).
class UserStore {
public:
    // `builtInCode` is the built-in administrator's code ([admin] user_code).
    UserStore(Db& db, QString builtInCode);

    // Whether a code is the built-in administrator's as the server compares
    // codes: without regard to case or trailing blanks ("qembr", "QEMBR ").
    bool isBuiltIn(const QString& code) const;

    // The user with this code; nothing for none or for the built-in code.
    std::optional<UserRecord> lookup(const QString& code);

    enum class SaveResult { Saved, BuiltIn, NoUser };
    // Inserts a new user, or with `existing` updates the user's name,
    // department, position and password. The password is stored as its
    // hash. NoUser: an update found no row (deleted meanwhile).
    SaveResult save(const UserRecord& user, const QString& password, bool existing);

    enum class DeleteResult { Deleted, BuiltIn, LastAdministrator, NoUser };
    // Deletes the user and, in the same transaction, his rights rows, so a
    // later user of the same code starts with none. The last administrator
    // is kept: no window can make another.
    DeleteResult remove(const QString& code);

    // The groups and items of the menu catalogue (groups of code "04" left
    // out), each item marked as the user's rows grant it.
    std::vector<RightsGroup> rightsTree(const QString& userCode);

    // One row per item, granted or not: in one transaction that locks the
    // user's row first, so two saves of one user's rights run one after the
    // other and leave one row per item. False when the user has no row.
    bool saveRights(const QString& userCode, const std::vector<RightsItem>& items);
    // Deletes every rights row of the user.
    void revokeAllRights(const QString& userCode);

    // The logged-in user's own password: the old one checked by the login's
    // scheme, the new one stored as its hash. False when the old password
    // does not match or the user has no row.
    bool changePassword(const QString& userCode, const QString& oldPassword, const QString& newPassword);

private:
    Db& db_;
    QString builtInCode_;
};

} // namespace qv
