#pragma once

#include "sales/SalesPosting.h"

#include <QString>

namespace qv {

class Clock;
class Db;
class DateText;

// The posting of the customer return's lines (a credit note: goods taken back
// into stock, the cash paid out at the collection station or the customer's
// debt lowered). The window hands over the same line entry as the sales
// invoice; `terms.cash` is the cash refund, `terms.credit` the debt
// reduction. Each save, change and deletion is one unit of work (run again
// after a deadlock): the number's rows are read locked, so the collection
// and settled marks of that number and customer are the stored ones and two
// terminals never put two customers under one number; the line, its stock
// movements and the counter are written together or not at all. A change or
// a deletion is confirmed first, between two runs, never while rows are
// locked. Failures throw DbError, with nothing written.
class ReturnPosting {
public:
    using Confirm = SalesPosting::Confirm;

    ReturnPosting(Db& db, const Clock& clock, const DateText& dates, QString userCode, QString terminalCode);

    // F2: a new line, or (after its confirmation) the change of the
    // document's line of this product.
    SalesPostingResult save(const SalesLineEntry& entry, const Confirm& ask);
    // F6: the document's line of the product, after its confirmation.
    SalesPostingResult remove(const SalesDocKey& doc, const QString& productCode, bool noCut, const Confirm& ask);

    static constexpr int kAttempts = SalesPosting::kAttempts;
    static constexpr int kMaxFreshNumbers = 1000;

private:
    SalesPostingResult saveOnce(const SalesLineEntry& entry, bool confirmed);
    SalesPostingResult removeOnce(const SalesDocKey& doc, const QString& productCode, bool noCut, bool confirmed);

    Db& db_;
    const Clock& clock_;
    const DateText& dates_;
    QString userCode_;
    QString terminalCode_;
};

} // namespace qv
