#include "admin/OldDataPurge.h"

#include "core/DateText.h"

namespace qv {

namespace {

// Open credit documents stay, so no open balance changes.
constexpr char kOpenCredit[] = "COALESCE(CreditFlg, 0) = -1 AND COALESCE(PaidFlg, '-') = '-'";

// A billing note's row stays while the document it lists stays (a bill for
// "+", a credit note otherwise), so the note still lists every document that
// names it; a note goes once none of its documents is left.
constexpr char kListedDocumentStays[] =
    "EXISTS (SELECT 1 FROM sales d WHERE debitnote.DocType = '+' AND d.DocNo = debitnote.BillNumber"
    " AND d.customerCode = debitnote.customerCode)"
    " OR EXISTS (SELECT 1 FROM salesreturn d WHERE NOT (debitnote.DocType <=> '+')"
    " AND d.DocNo = debitnote.BillNumber AND d.customerCode = debitnote.customerCode)";

struct Step {
    const char* table;
    const char* stays; // the rows dated on or before the cut-off that stay; nullptr: none
};

// The billing notes come after the documents, so they see what is left.
const Step kPurgeSteps[OldDataPurge::kSteps] = {
    {"purchase", kOpenCredit}, {"purchaseback", kOpenCredit}, {"paidvender", nullptr}, {"sales", kOpenCredit},
    {"salesreturn", kOpenCredit}, {"paidcustomer", nullptr}, {"debitnote", kListedDocumentStays},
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
        if (s.stays)
            sql += QStringLiteral(" AND NOT (%1)").arg(QLatin1String(s.stays));
        db_.exec(sql, {sortable});
        if (stepDone)
            stepDone(i + 1);
    }
    work.commit();
}

} // namespace qv
