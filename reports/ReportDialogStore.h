#pragma once

#include <QString>
#include <optional>

namespace qv {

class Db;

// The look-ups of a report dialog's code box.
class ReportDialogStore {
public:
    explicit ReportDialogStore(Db& db) : db_(db) {}

    // The Name of the row whose Code is `code` in the table of the pick-list
    // kind (1 product groups, 3 vendors, 4 customers); nothing when there is
    // no such row or the kind has no table. Throws DbError.
    std::optional<QString> codeName(int kind, const QString& code);

private:
    Db& db_;
};

} // namespace qv
