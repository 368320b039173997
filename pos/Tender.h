#pragma once

#include "core/Money.h"

#include <QString>

namespace qv {

// What the tender dialog hands back when the cashier has taken the cash.
struct TenderResult {
    QString typed;      // the cash as typed
    Money received;     // the cash received
    // The change as the screen writes it: the amount due minus the cash,
    // so negative or 0 ("-50.00" for 500 on 450).
    Money change;
    QString changeText; // the change label as shown, "0.00" for the exact amount
};

// The change label while the cashier types: empty while the cash does not
// pass the amount due, else the (negative) change with separators.
struct TenderView {
    QString changeText;
    Money received;
    Money change;
};

// The typed cash is read from its start as a number, thousands separators
// ignored: "1,000" is 1000.00, "500 baht" 500.00, "" 0.
TenderView tenderView(Money due, const QString& typed);

enum class TenderEnter {
    Stay,   // less than the amount due: the dialog stays open
    Accept, // enough cash: the bill is to be closed
    Cancel, // enough (a bill of 0 or less) but nothing typed: read as a cancel
};
TenderEnter tenderEnter(Money due, const QString& typed);

// The result of an accepted tender.
TenderResult tenderResult(Money due, const QString& typed);

} // namespace qv
