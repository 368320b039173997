#include "core/report/ScratchLock.h"

#include "core/db/Db.h"
#include "core/report/ReportError.h"

namespace qv::report {

QString ScratchLock::lockName(const QString& dbName, const QString& table)
{
    // The server keeps lock names to 64 characters.
    return (dbName + QLatin1Char('.') + table).toLower().left(64);
}

ScratchLock::ScratchLock(Db& db, const QString& dbName, const QString& table, int waitSeconds)
    : db_(db), name_(lockName(dbName, table))
{
    QVariant got;
    try {
        got = db_.scalar(QStringLiteral("SELECT GET_LOCK(?, ?)"), {name_, waitSeconds});
    } catch (const DbError& e) {
        throw ReportError::fromDb(e);
    }
    if (got.isNull() || got.toInt() != 1)
        throw ReportError(kErrStatement,
                          QStringLiteral("ตารางพิมพ์ ") + table
                              + QStringLiteral(" กำลังถูกใช้งานจากเครื่องอื่น กรุณาลองใหม่อีกครั้ง"));
    // The lock lives in this session: a link that breaks meanwhile must fail
    // the print, not reopen a session without the lock.
    db_.holdSession();
}

ScratchLock::~ScratchLock()
{
    try {
        db_.scalar(QStringLiteral("SELECT RELEASE_LOCK(?)"), {name_});
    } catch (...) {
        // A connection gone takes its locks with it.
    }
    db_.releaseSession();
}

} // namespace qv::report
