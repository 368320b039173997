/*
 * Builds posting results and runs a change or delete in up to two passes, with the user's question
 * between them.
 */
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

SalesPostingResult runConfirmed(const std::function<SalesPostingResult(bool confirmed)>& once, int attempts,
                                const SalesPosting::Confirm& ask, const QString& title, const QString& text)
{
    SalesPostingResult r = withLockRetry([&] { return once(false); }, attempts);
    if (r.kind != kAskFirst)
        return r;
    if (!ask || !ask(title, text))
        return outcome(Kind::Cancelled);
    // Starts over from the beginning, since rows may have changed while the question was open; it
    // gets the full `attempts` again.
    return withLockRetry([&] { return once(true); }, attempts);
}

// The table name is put into the text because a placeholder can stand only for a value.
CommitCheck lineRowCheck(Db& db, SalesLineTable table, qint64 id)
{
    return rowsAsLeft(
        db, QStringLiteral("SELECT Price, Qty, NetAmount FROM %1 WHERE id = ?").arg(salesLineTableName(table)), {id});
}

} // namespace qv::postingsteps
