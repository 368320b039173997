/*
 * Builds the lists of a party's unsettled credit documents and turns a picked list row into the
 * values for a bill row. Each fill function queries the bills and then the credit notes through
 * openDocuments, which sums a document's rows, and append turns the results into display items.
 * The lists take no locks, so an item may be settled before it is saved; Settlement's locked reads
 * check the document again.
 */
#include "accounts/OpenBills.h"

#include "accounts/Settlement.h"
#include "core/db/Db.h"
#include "masterdata/ListFormat.h"

namespace qv {

namespace {

const QString kBillType = QStringLiteral("บิลเงินเชื่อ");
const QString kCreditType = QStringLiteral("ใบลดหนี้");

// One row per document number: its sum over the party's open rows, and the
// date and due date of its first such row.
std::vector<Row> openDocuments(Db& db, const DocumentTable& t, const QString& party, const QString& condition)
{
    const QString table = quoteIdentifier(t.table);
    // For one number with rows id 5 (100.00) and id 8 (50.00), the inner query gives First 5 and
    // Amount 150.00, and the join takes the dates from row 5. The condition sits inside the inner
    // query, so only open rows count towards the sum and the first row.
    return db.query(QStringLiteral("SELECT g.DocNo, g.Amount, f.TDate, %1 AS Due FROM"
                                   " (SELECT DocNo, MIN(id) AS First, SUM(NetAmount) AS Amount FROM %2"
                                   "  WHERE %3 = ? AND CreditFlg = -1 AND %4 GROUP BY DocNo) g"
                                   " INNER JOIN %2 f ON f.id = g.First ORDER BY g.DocNo")
                        .arg(t.hasDue ? QStringLiteral("f.DuePaid") : QStringLiteral("'-'"), table,
                             quoteIdentifier(t.partyColumn), condition),
                    {party});
}

void append(std::vector<OpenItem>& out, const std::vector<Row>& rows, bool creditNote, bool plainCredit,
            const QDate& today, const DateText& dates)
{
    // Computed once, so all rows of the list are judged against the same day.
    const QString todaySortable = DateText::sortable(today);
    for (const Row& r : rows) {
        OpenItem item;
        item.number = r.text(QStringLiteral("DocNo"));
        item.date = r.text(QStringLiteral("TDate"));
        item.due = creditNote ? QStringLiteral("-") : r.text(QStringLiteral("Due"));
        item.amount = r.money(QStringLiteral("Amount"));
        item.creditNote = creditNote;
        if (!creditNote) {
            // A due text that is no date is never overdue.
            const auto due = dates.read(item.due);
            // The comparison is strict: a bill due today is not overdue yet.
            item.overdue = due && DateText::sortable(*due) < todaySortable;
        }
        // An amount of 1500 shows as "1500.00" for a customer's credit note and as "1,500.00" for
        // bills and for returns to a vendor.
        item.amountText = creditNote && plainCredit ? item.amount.toSql() : item.amount.toText();
        item.typeText = creditNote ? kCreditType : kBillType;
        out.push_back(item);
    }
}

} // namespace

std::vector<OpenItem> fillOpenReceivables(Db& db, const QString& customer, bool receiptMode, const QDate& today,
                                          const DateText& dates)
{
    // Receipt mode leaves DebitNoteCode untested, so a document already on a billing note can
    // still be picked for payment.
    const QString condition = receiptMode ? QStringLiteral("PaidFlg = '-'")
                                          : QStringLiteral("DebitNoteCode = '-' AND PaidFlg = '-'");
    std::vector<OpenItem> out;
    append(out, openDocuments(db, salesBills(), customer, condition), false, true, today, dates);
    append(out, openDocuments(db, salesCredits(), customer, condition), true, true, today, dates);
    return out;
}

std::vector<OpenItem> fillOpenPayables(Db& db, const QString& vendor, const QDate& today, const DateText& dates)
{
    std::vector<OpenItem> out;
    // The two conditions differ as nullPaidIsOpen does in paymentSide: a NULL PaidFlg is open for
    // purchases only. They must stay in step with it, or the list would offer documents that
    // lockOpen refuses.
    append(out, openDocuments(db, paymentSide().bills, vendor, QStringLiteral("(PaidFlg IS NULL OR PaidFlg = '-')")),
           false, false, today, dates);
    append(out, openDocuments(db, paymentSide().credits, vendor, QStringLiteral("PaidFlg = '-'")), true, false, today,
           dates);
    return out;
}

PickedBill pickedBill(const QString& number, const QString& date, const QString& amountText, const QString& due,
                      const QString& typeText)
{
    PickedBill p;
    p.number = number;
    p.date = date;
    p.due = due;
    // Text that does not parse as money counts as zero, like an empty cell.
    p.amount = listfmt::plain(Money::parse(amountText).value_or(Money()).toDouble());
    // Only the length is compared: the bill text has 12 UTF-16 units, the credit note text 8 and
    // an empty row 0. A new wording of either text must keep the lengths different.
    p.sign = typeText.size() == kBillType.size() ? QStringLiteral("+") : QStringLiteral("-");
    return p;
}

} // namespace qv
