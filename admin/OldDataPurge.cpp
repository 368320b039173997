#include "admin/OldDataPurge.h"

#include "core/DateText.h"

namespace qv {

namespace {

struct Step {
    const char* table;
    bool keepsOpenCredit;
};

const Step kPurgeSteps[OldDataPurge::kSteps] = {
    {"purchase", true},  {"purchaseback", true}, {"paidvender", false}, {"sales", true},
    {"salesreturn", true}, {"paidcustomer", false}, {"debitnote", false},
};

} // namespace

QString OldDataPurge::table(int step)
{
    return step >= 1 && step <= kSteps ? QLatin1String(kPurgeSteps[step - 1].table) : QString();
}

void OldDataPurge::purge(const QDate& cutOff, const std::function<void(int)>& stepDone)
{
    const QString sortable = DateText::sortable(cutOff);
    UnitOfWork work(db_);
    for (int i = 0; i < kSteps; ++i) {
        const Step& s = kPurgeSteps[i];
        QString sql = QStringLiteral("DELETE FROM %1 WHERE TDateFormat <= ?").arg(QLatin1String(s.table));
        if (s.keepsOpenCredit)
            sql += QStringLiteral(" AND NOT (COALESCE(CreditFlg, 0) = -1 AND COALESCE(PaidFlg, '-') = '-')");
        db_.exec(sql, {sortable});
        if (stepDone)
            stepDone(i + 1);
    }
    work.commit();
}

} // namespace qv
