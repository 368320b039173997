#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace qv {

class Db;

// A customer's open credit: the credit sales and credit returns not yet
// settled (CreditFlg -1, PaidFlg "-"), as the cashier screen and the sales
// invoice count it against the credit limit.
struct OpenCredit {
    Money sales;   // open credit sales
    Money returns; // open credit returns
    Money overdue; // open credit sales due before the day asked for
    // The credit in use: open sales less open returns.
    Money used() const { return sales - returns; }
};

// One statement on the open-bill index. With `dueBefore`, the sales among
// them whose due date (yyyymmdd) lies before that day are summed as overdue.
OpenCredit openCredit(Db& db, const QString& customerCode, std::optional<QDate> dueBefore = std::nullopt);

} // namespace qv
