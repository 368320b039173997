/*
 * Answers the return window's look-ups from salesreturn and returnsummary with plain reads that
 * take no row locks. What they return may be out of date by the time of a save, which is why
 * ReturnPosting reads the rows again under lock. Text that fails isStorableText() is answered as
 * not found, without a query.
 */
#include "sales/ReturnStore.h"

#include "core/Tis620.h"
#include "core/db/Db.h"
#include "sales/SalesDocumentRows.h"

namespace qv {

std::optional<SalesDocHeader> ReturnStore::document(const QString& docNo)
{
    if (!isStorableText(docNo))
        return std::nullopt;
    // One row speaks for the document. If two customers have rows under the number, the customer,
    // kind and marks shown are those of the oldest row, while the posting weighs all rows of the
    // customer it is given.
    const auto r = db_.queryOne(QStringLiteral("SELECT TDate, customerCode, CashFlg, CreditFlg, CashRegister, RegDate,"
                                               " PaidFlg FROM salesreturn WHERE DocNo = ? ORDER BY id LIMIT 1"),
                                {docNo});
    if (!r)
        return std::nullopt;
    SalesDocHeader h;
    h.date = r->text(QStringLiteral("TDate"));
    h.customerCode = r->text(QStringLiteral("customerCode"));
    // Any non-zero flag counts as set, so the stored -1 reads as true.
    h.cash = r->integer(QStringLiteral("CashFlg")) != 0;
    h.credit = r->integer(QStringLiteral("CreditFlg")) != 0;
    h.collected = collectedMark(r->text(QStringLiteral("CashRegister")), r->text(QStringLiteral("RegDate")));
    h.settled = settledMark(r->text(QStringLiteral("PaidFlg")), r->integer(QStringLiteral("CreditFlg")));
    return h;
}

std::optional<SalesStoredLine> ReturnStore::line(const QString& docNo, const QString& customerCode,
                                                 const QString& productCode)
{
    if (!isStorableText(docNo) || !isStorableText(customerCode) || !isStorableText(productCode))
        return std::nullopt;
    // With doubles of a product the lowest id wins, the same row that a change or deletion in
    // ReturnPosting picks.
    const auto r = db_.queryOne(QStringLiteral("SELECT id, productCode, Price, Qty, NetAmount FROM salesreturn"
                                               " WHERE DocNo = ? AND customerCode = ? AND productCode = ?"
                                               " ORDER BY id LIMIT 1"),
                                {docNo, customerCode, productCode});
    if (!r)
        return std::nullopt;
    SalesStoredLine l;
    l.id = r->integer(QStringLiteral("id"));
    l.productCode = r->text(QStringLiteral("productCode"));
    l.price = r->money(QStringLiteral("Price"));
    // Qty is read through the money type to get exact hundredths: 2.50 becomes 250.
    l.quantity = r->money(QStringLiteral("Qty")).satang();
    l.amount = r->money(QStringLiteral("NetAmount"));
    return l;
}

std::vector<ReturnListedLine> ReturnStore::lines(const QString& docNo, const QString& customerCode)
{
    std::vector<ReturnListedLine> out;
    if (!isStorableText(docNo) || !isStorableText(customerCode))
        return out;
    // The inner join leaves out a line whose product is gone, though line() can still find it
    // because it reads salesreturn alone.
    const auto rows = db_.query(QStringLiteral("SELECT r.productCode, p.Name, p.Unit, r.Price, r.Qty, r.NetAmount"
                                               " FROM salesreturn r INNER JOIN product p ON p.Code = r.productCode"
                                               " WHERE r.DocNo = ? AND r.customerCode = ? ORDER BY r.id"),
                                {docNo, customerCode});
    for (const Row& r : rows) {
        ReturnListedLine l;
        l.productCode = r.text(QStringLiteral("productCode"));
        l.name = r.text(QStringLiteral("Name"));
        l.unit = r.text(QStringLiteral("Unit"));
        l.price = r.money(QStringLiteral("Price"));
        l.quantity = r.money(QStringLiteral("Qty")).satang();
        l.amount = r.money(QStringLiteral("NetAmount"));
        out.push_back(l);
    }
    return out;
}

bool ReturnStore::hasSummary(const QString& docNo)
{
    if (!isStorableText(docNo))
        return false;
    // Existence is all that matters here, so no column is fetched and one row is enough.
    return db_.queryOne(QStringLiteral("SELECT 1 FROM returnsummary WHERE DocNo = ? LIMIT 1"), {docNo}).has_value();
}

} // namespace qv
