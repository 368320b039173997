#pragma once

#include <QString>

namespace qv {
class Db;
}

namespace qv::report {

// A server lock named after a scratch table (GET_LOCK), held from the first
// drop or delete of a print until the engine has read the staged rows, so
// two connections that stage into the same table (machines without a
// terminal row, the shared sticker table) never print each other's rows.
// The lock belongs to the staging connection and is released when this
// object goes or the connection closes. A lock not had within the wait
// throws ReportError(kErrStatement).
class ScratchLock {
public:
    ScratchLock(Db& db, const QString& dbName, const QString& table, int waitSeconds = 30);
    ~ScratchLock();
    ScratchLock(const ScratchLock&) = delete;
    ScratchLock& operator=(const ScratchLock&) = delete;

    // The lock's name on the server: "<database>.<table>", lower case.
    static QString lockName(const QString& dbName, const QString& table);

private:
    Db& db_;
    QString name_;
};

} // namespace qv::report
