#include "sales/PostingSteps.h"

#include "core/db/LockRetry.h"

namespace qv::postingsteps {

SalesPostingResult refusal(const QString& title, const QString& text, SalesFocus focus)
{
    SalesPostingResult r;
    r.kind = Kind::Refused;
    r.title = title;
    r.text = text;
    r.focus = focus;
    return r;
}

SalesPostingResult outcome(Kind kind)
{
    SalesPostingResult r;
    r.kind = kind;
    return r;
}

void beginReadCommitted(Db& db)
{
    if (!db.inTransaction())
        db.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
}

SalesPostingResult runConfirmed(const std::function<SalesPostingResult(bool confirmed)>& once, int attempts,
                                const SalesPosting::Confirm& ask, const QString& title, const QString& text)
{
    SalesPostingResult r = withLockRetry([&] { return once(false); }, attempts);
    if (r.kind != kAskFirst)
        return r;
    if (!ask || !ask(title, text))
        return outcome(Kind::Cancelled);
    return withLockRetry([&] { return once(true); }, attempts);
}

CommitCheck lineRowCheck(SalesLineTable table, qint64 id, std::optional<QVariantList> values)
{
    const QString name = salesLineTableName(table);
    return [name, id, values](Db& fresh) {
        if (!values)
            return !fresh.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE id = ?").arg(name), {id}).isValid();
        QVariantList params{id};
        params += *values;
        return fresh
            .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE id = ? AND Price = ? AND Qty = ? AND NetAmount = ?")
                        .arg(name),
                    params)
            .isValid();
    };
}

} // namespace qv::postingsteps
