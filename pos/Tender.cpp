/*
 * Reads the cash through leadingAmount throughout, so the label, the decision on Enter and the
 * final result agree on one number.
 */
#include "pos/Tender.h"

#include "pos/QuantityPrefix.h"

namespace qv {

TenderView tenderView(Money due, const QString& typed)
{
    TenderView v;
    v.received = leadingAmount(typed);
    const Money left = due - v.received;
    if (left.satang() < 0) {
        v.change = left;
        v.changeText = left.toText();
    }
    return v;
}

TenderEnter tenderEnter(Money due, const QString& typed)
{
    if (leadingAmount(typed) < due)
        return TenderEnter::Stay;
    // Only empty text cancels: on a bill of 0, "0" is accepted although it reads as the same
    // amount.
    return typed.isEmpty() ? TenderEnter::Cancel : TenderEnter::Accept;
}

TenderResult tenderResult(Money due, const QString& typed)
{
    const TenderView v = tenderView(due, typed);
    TenderResult r;
    r.typed = typed;
    r.received = v.received;
    r.change = v.change;
    r.changeText = v.changeText.isEmpty() ? Money().toText() : v.changeText;
    return r;
}

} // namespace qv
