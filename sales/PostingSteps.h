#pragma once

#include "core/db/Db.h"
#include "sales/SalesDocumentRows.h"
#include "sales/SalesPosting.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace qv::postingsteps {

using Kind = SalesPostingResult::Kind;

// Asked between the two runs of a change or a delete; never returned to a caller.
constexpr Kind kAskFirst = Kind(-1);

// A message to show; nothing was written.
SalesPostingResult refusal(const QString& title, const QString& text, SalesFocus focus = SalesFocus::Remembered);
// A result with nothing more to say than its kind.
SalesPostingResult outcome(Kind kind);

// Runs `once(false)` as a unit of work (again after a deadlock); when it
// stops at kAskFirst, asks `ask(title, text)` with no rows locked and, once
// confirmed, runs `once(true)` the same way. Not confirmed: Cancelled.
SalesPostingResult runConfirmed(const std::function<SalesPostingResult(bool confirmed)>& once, int attempts,
                                const SalesPosting::Confirm& ask, const QString& title, const QString& text);

// What a line posting runs once it has written the line's row: should the
// COMMIT answer be lost, whether the row stands as the posting left it. A
// new row is there under the id it took, a changed one holds the new price,
// quantity and amount, a deleted one is gone.
CommitCheck lineRowCheck(Db& db, SalesLineTable table, qint64 id);

} // namespace qv::postingsteps
