#include "pos/PosStore.h"

#include "core/DateText.h"
#include "core/Tis620.h"
#include "core/db/Db.h"

namespace qv {

namespace {

// Both halves seek an index (the unique code key, the PLU key); the code
// half sorts first, so an exact code wins over another product's PLU.
const QString kProductSql = QStringLiteral(
    "(SELECT 0 AS ByPlu, Code, Name, Unit, UCost, BinLocation, NoCut, Price, Price2, Price3, Price4"
    " FROM product WHERE Code = ? LIMIT 1)"
    " UNION ALL"
    " (SELECT 1 AS ByPlu, Code, Name, Unit, UCost, BinLocation, NoCut, Price, Price2, Price3, Price4"
    " FROM product WHERE Plu = ? AND Plu <> '-' LIMIT 1)"
    " ORDER BY ByPlu LIMIT 1");

const QString kCustomerColumns = QStringLiteral(
    "SELECT Code, Name, Address, Price, CreditLimit, Retail, WholeSale, Days FROM customer ");

PosCustomer customerFrom(const Row& r)
{
    PosCustomer c;
    c.code = r.text(QStringLiteral("Code"));
    c.name = r.text(QStringLiteral("Name"));
    c.address = r.text(QStringLiteral("Address"));
    c.priceLevel = r.text(QStringLiteral("Price"));
    c.creditLimit = r.money(QStringLiteral("CreditLimit"));
    c.retail = r.integer(QStringLiteral("Retail")) == 1;
    c.wholesale = r.integer(QStringLiteral("WholeSale")) == 1;
    c.days = int(r.integer(QStringLiteral("Days")));
    return c;
}

} // namespace

std::optional<BillProduct> PosStore::findProduct(const QString& text)
{
    if (!isStorableText(text))
        return std::nullopt;
    const auto row = db_.queryOne(kProductSql, {text, text});
    if (!row)
        return std::nullopt;
    BillProduct p;
    p.code = row->text(QStringLiteral("Code"));
    p.name = row->text(QStringLiteral("Name"));
    p.unit = row->text(QStringLiteral("Unit"));
    p.cost = row->money(QStringLiteral("UCost"));
    p.binLocation = row->text(QStringLiteral("BinLocation"));
    p.noStock = row->integer(QStringLiteral("NoCut")) == 1;
    p.prices = {row->money(QStringLiteral("Price")), row->money(QStringLiteral("Price2")),
                row->money(QStringLiteral("Price3")), row->money(QStringLiteral("Price4"))};
    return p;
}

std::optional<PosCustomer> PosStore::defaultCustomer()
{
    const auto row = db_.queryOne(kCustomerColumns + QStringLiteral("WHERE DefaultPos = 1 ORDER BY Code LIMIT 1"));
    if (!row)
        return std::nullopt;
    return customerFrom(*row);
}

std::optional<PosCustomer> PosStore::customer(const QString& code)
{
    if (!isStorableText(code))
        return std::nullopt;
    const auto row = db_.queryOne(kCustomerColumns + QStringLiteral("WHERE Code = ? LIMIT 1"), {code});
    if (!row)
        return std::nullopt;
    return customerFrom(*row);
}

CreditFigures PosStore::creditFigures(const QString& customerCode, Money creditLimit, const QDate& today)
{
    // Only rows holding a due date as yyyymmdd can be overdue: sales invoices
    // leave DuePaidFormat at "-", which would otherwise sort before every date.
    const auto row = db_.queryOne(
        QStringLiteral(
            "SELECT"
            " (SELECT SUM(NetAmount) FROM sales"
            "   WHERE customerCode = ? AND PaidFlg = '-' AND CreditFlg = -1) AS OpenSales,"
            " (SELECT SUM(NetAmount) FROM salesreturn"
            "   WHERE customerCode = ? AND PaidFlg = '-' AND CreditFlg = -1) AS OpenReturns,"
            " (SELECT SUM(NetAmount) FROM sales"
            "   WHERE customerCode = ? AND PaidFlg = '-' AND CreditFlg = -1"
            "   AND DuePaidFormat REGEXP '^[0-9]{8}$' AND DuePaidFormat < ?) AS Overdue"),
        {customerCode, customerCode, customerCode, DateText::sortable(today)});
    CreditFigures f;
    f.remaining = creditLimit;
    if (row) {
        f.remaining = creditLimit - row->money(QStringLiteral("OpenSales"))
            + row->money(QStringLiteral("OpenReturns"));
        f.overdue = row->money(QStringLiteral("Overdue"));
    }
    return f;
}

} // namespace qv
