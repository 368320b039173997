#pragma once

#include "pos/Bill.h"
#include "pos/PosStore.h"

#include <QDate>
#include <optional>

namespace qv {

// The shop's walk-in customer that every new bill starts with.
struct DefaultCustomer {
    QString code;
    QString name;
    QString priceLevel;
};

// The rules of the bill's customer, level, payment mode and terms, on the
// header the cashier screen shows.

// The default customer loaded when the screen opens. Without a default
// customer the defaults are empty, the address and both type marks are
// cleared, and the code, name and level keep what they showed.
DefaultCustomer applyDefaultCustomer(BillHeader& header, const std::optional<PosCustomer>& row);

// A general customer ticks the retail mark, then a trade customer the
// wholesale one (a row with both ends as trade); a row with neither leaves
// the marks as they were.
void applyTypeMarks(BillHeader& header, bool retail, bool wholesale);

// A customer chosen from the pick-list and found: name, address, level,
// credit limit, type marks, and the term (30 days when the row gives 0) with
// its due date.
void applyChosenCustomer(BillHeader& header, const QString& chosenCode, const PosCustomer& row,
                         const QDate& today);

// The customer's credit figures, read once the customer is chosen.
void applyCreditFigures(BillHeader& header, const CreditFigures& figures);

// The pick-list closed without a choice: the bill has no customer and no level.
void clearCustomer(BillHeader& header);

// F9: CASH becomes CREDIT when the shop sells on credit at the point of sale,
// the customer is not the default one and has credit left; CREDIT becomes
// CASH under the first two conditions. Gives whether the mode changed.
bool switchPaymentMode(BillHeader& header, bool posCredit, const QString& defaultCustomerCode);

// A new bill: the default customer, CASH, no terms and no credit figures.
// The type marks and slip printing stay as they were.
void resetHeader(BillHeader& header, const DefaultCustomer& defaults);

} // namespace qv
