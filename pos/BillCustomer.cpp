/*
 * Writes the customer part of a bill header in place: code, name, address, price level, trade
 * marks, credit balance and terms. The defaults returned when the screen opens are what
 * resetHeader later puts into a new bill, so the caller has to keep them. The credit balance set
 * for a chosen customer, first from the row's limit and then from the credit figures, is what
 * switchPaymentMode tests.
 */
#include "pos/BillCustomer.h"

namespace qv {

DefaultCustomer applyDefaultCustomer(BillHeader& header, const std::optional<PosCustomer>& row)
{
    header.customerAddress.clear();
    if (!row) {
        header.retail = false;
        header.wholesale = false;
        return {};
    }
    header.customerCode = row->code;
    header.customerName = row->name;
    header.priceLevel = row->priceLevel;
    applyTypeMarks(header, row->retail, row->wholesale);
    return {row->code, row->name, row->priceLevel};
}

void applyTypeMarks(BillHeader& header, bool retail, bool wholesale)
{
    // Wholesale is tested second and so wins when both flags are true.
    if (retail) {
        header.retail = true;
        header.wholesale = false;
    }
    if (wholesale) {
        header.wholesale = true;
        header.retail = false;
    }
}

void applyChosenCustomer(BillHeader& header, const QString& chosenCode, const PosCustomer& row,
                         const QDate& today)
{
    header.customerCode = chosenCode;
    header.customerName = row.name;
    header.customerAddress = row.address;
    header.priceLevel = row.priceLevel;
    header.creditBalance = row.creditLimit;
    applyTypeMarks(header, row.retail, row.wholesale);
    // With days 0 and today 10 March, the term becomes 30 and the due date 9 April.
    const int days = row.days != 0 ? row.days : 30;
    header.termDays = days;
    header.dueDate = today.addDays(days);
}

void applyCreditFigures(BillHeader& header, const CreditFigures& figures)
{
    header.creditBalance = figures.remaining;
    header.overdue = figures.overdue;
}

void clearCustomer(BillHeader& header)
{
    header.customerCode.clear();
    header.customerName.clear();
    header.customerAddress.clear();
    header.priceLevel.clear();
    header.creditBalance.reset();
    header.termDays.reset();
    header.dueDate.reset();
}

bool switchPaymentMode(BillHeader& header, bool posCredit, const QString& defaultCustomerCode)
{
    if (!posCredit || header.customerCode == defaultCustomerCode)
        return false;
    // Going back to cash is decided before the balance is looked at, so a credit bill can return
    // to cash with no credit left.
    if (header.credit) {
        header.credit = false;
        return true;
    }
    // A balance that was never read counts as 0 and keeps the bill on cash.
    if (header.creditBalance.value_or(Money()).satang() <= 0)
        return false;
    header.credit = true;
    return true;
}

void resetHeader(BillHeader& header, const DefaultCustomer& defaults)
{
    header.billNumber.clear();
    header.customerCode = defaults.code;
    header.customerName = defaults.name;
    header.priceLevel = defaults.priceLevel;
    header.customerAddress.clear();
    header.credit = false;
    header.creditBalance.reset();
    header.termDays.reset();
    header.dueDate.reset();
}

} // namespace qv
