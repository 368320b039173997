/*
 * Builds the sales enquiry per product from three queries. Returns are grouped first into a hash
 * by product code; the sales query then drives the rows, each looking up its returns to get its
 * net figures, and the bill summaries give the discount last. Sums arrive as text and become
 * integer hundredths, so none passes through floating point.
 */
#include "sales/SalesEnquiry.h"

#include "core/db/Db.h"

#include <QHash>

namespace qv {

namespace {

// A DECIMAL sum read as its exact text.
Money exactSum(const Row& r, const QString& column)
{
    if (r.isNull(column))
        return Money();
    return Money::parse(r.text(column)).value_or(Money());
}

} // namespace

EnquiryResult runSalesEnquiry(Db& db, const QString& from, const QString& to, const std::optional<QString>& customer,
                              EnquiryOrder order)
{
    // The order matches the placeholders: from, to, then the customer code. All three queries bind
    // this same list.
    QVariantList params{from, to};
    QString customerTest;
    if (customer) {
        customerTest = QStringLiteral(" AND customerCode = ?");
        params << *customer;
    }

    // The returns of the range, per product, in one grouped query.
    QHash<QString, std::pair<qint64, Money>> returned;
    // Quantities go through Money too: its satang are hundredths, so 12.50 becomes 1250. Keys are
    // upper-cased here and at the look-up, so letter case does not part a return from its sale.
    for (const Row& r : db.query(QStringLiteral("SELECT productCode, CAST(SUM(Qty) AS CHAR) AS RQty,"
                                                " CAST(SUM(NetAmount) AS CHAR) AS RAmount FROM salesreturn"
                                                " WHERE TDateFormat BETWEEN ? AND ?%1 GROUP BY productCode")
                                     .arg(customerTest),
                                 params))
        returned.insert(r.text(QStringLiteral("productCode")).toUpper(),
                        {exactSum(r, QStringLiteral("RQty")).satang(), exactSum(r, QStringLiteral("RAmount"))});

    // ORDER BY takes no bound value, so the text comes from fixed strings. Both descending orders
    // rank by sales before returns.
    QString orderBy;
    switch (order) {
    case EnquiryOrder::ByCode: orderBy = QStringLiteral("x.productCode"); break;
    case EnquiryOrder::ByQuantity: orderBy = QStringLiteral("x.q DESC, x.productCode"); break;
    case EnquiryOrder::ByAmount: orderBy = QStringLiteral("x.a DESC, x.productCode"); break;
    }
    // The lines are summed per product inside the customer and date index
    // (it holds the product, quantity and amount too) before the product
    // names are joined: the walk-in customer's year is mostly index reading.
    const QString sql =
        QStringLiteral("SELECT x.productCode, p.Name, p.Unit, CAST(x.q AS CHAR) AS NetQty, CAST(x.a AS CHAR) AS NetAmount"
                       " FROM (SELECT productCode, SUM(Qty) AS q, SUM(NetAmount) AS a FROM sales"
                       " WHERE TDateFormat BETWEEN ? AND ?%1 GROUP BY productCode) x"
                       " INNER JOIN product p ON x.productCode = p.Code ORDER BY %2")
            .arg(customerTest, orderBy);

    EnquiryResult out;
    for (const Row& r : db.query(sql, params)) {
        EnquiryRow e;
        e.productCode = r.text(QStringLiteral("productCode"));
        e.name = r.text(QStringLiteral("Name"));
        e.unit = r.text(QStringLiteral("Unit"));
        e.soldQuantity = exactSum(r, QStringLiteral("NetQty")).satang();
        e.soldAmount = exactSum(r, QStringLiteral("NetAmount"));
        if (e.soldQuantity > 0) {
            // amount / quantity to the satang, half away from zero, in integers.
            const __int128 num = __int128(e.soldAmount.satang()) * 100;
            // Both values are hundredths, hence the factor of 100: 0.25 for 2.00 pieces is (2500 +
            // 100) / 200 = 13, so 0.13. A negative amount is rounded as a positive one and gets
            // its sign back, since integer division truncates toward zero.
            const __int128 q = num >= 0 ? (num + e.soldQuantity / 2) / e.soldQuantity
                                        : -((-num + e.soldQuantity / 2) / e.soldQuantity);
            e.averagePrice = Money::fromSatang(qint64(q));
        }
        // A product without returns gets zeros. Rows come from the sales alone, so returns of a
        // product not sold in the range do not reach the total.
        const auto back = returned.value(e.productCode.toUpper(), {0, Money()});
        e.netQuantity = e.soldQuantity - back.first;
        e.netAmount = e.soldAmount - back.second;
        out.total += e.netAmount;
        out.rows.push_back(e);
    }

    // Without GROUP BY there is one row even when no bill matches; D is then NULL and counts as
    // zero.
    const auto d = db.queryOne(QStringLiteral("SELECT CAST(SUM(Discount) AS CHAR) AS D FROM salesummary"
                                              " WHERE TDateFormat BETWEEN ? AND ?%1")
                                   .arg(customerTest),
                               params);
    if (d)
        out.discount = exactSum(*d, QStringLiteral("D"));
    return out;
}

} // namespace qv
