#include "admin/DuplicateSummaries.h"

#include "core/db/LockRetry.h"

namespace qv {

std::vector<DuplicateSummary> DuplicateSummaries::list()
{
    std::vector<DuplicateSummary> out;
    for (const Row& r : db_.query(QStringLiteral(
             "select min(id) as minid,docno,tdate,netamount,count(*) as reccount from salesummary"
             " group by docno having reccount > 1 order by reccount desc;"))) {
        DuplicateSummary d;
        d.docNo = r.text(QStringLiteral("docno"));
        d.date = r.text(QStringLiteral("tdate"));
        d.netAmount = r.money(QStringLiteral("netamount"));
        d.rowCount = r.integer(QStringLiteral("reccount"));
        d.minId = r.integer(QStringLiteral("minid"));
        out.push_back(d);
    }
    return out;
}

long long DuplicateSummaries::keepLowest(const QString& docNo)
{
    return withLockRetry([&] {
        UnitOfWork work(db_);
        // The lock on the number's rows keeps another terminal from adding
        // or removing one between the look and the delete.
        const auto ids = db_.query(
            QStringLiteral("SELECT id FROM salesummary WHERE DocNo = ? ORDER BY id FOR UPDATE"), {docNo});
        long long deleted = 0;
        if (!ids.empty())
            deleted = db_.exec(QStringLiteral("DELETE FROM salesummary WHERE DocNo = ? AND id <> ?"),
                               {docNo, ids.front().integer(QStringLiteral("id"))});
        // Should the COMMIT answer be lost: the number keeps its lowest row only.
        work.setCommitCheck(
            rowsAsLeft(db_, QStringLiteral("SELECT id FROM salesummary WHERE DocNo = ? ORDER BY id"), {docNo}));
        work.commit();
        return deleted;
    });
}

qint64 DuplicateSummaries::count(const QString& docNo)
{
    return db_.scalar(QStringLiteral("SELECT COUNT(*) AS reccount FROM salesummary WHERE DocNo = ?"), {docNo})
        .toLongLong();
}

} // namespace qv
