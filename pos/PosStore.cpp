/*
 * Reads products, customers and credit totals and turns rows into the structs of the cashier
 * screen. The column lists and the code that reads rows belong together: a field read by name must
 * also be selected. Product and customer look-ups return nothing when no row matches.
 */
#include "pos/PosStore.h"

#include "core/Tis620.h"
#include "core/db/Db.h"
#include "masterdata/OpenCredit.h"
#include "masterdata/ProductByCode.h"

namespace qv {

namespace {

const QString kProductColumns =
    QStringLiteral("Code, Name, Unit, UCost, BinLocation, NoCut, Price, Price2, Price3, Price4");

// The trailing space matters: callers append their WHERE clause directly.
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
    const auto row = productByCodeOrPlu(db_, text, kProductColumns);
    if (!row)
        return std::nullopt;
    BillProduct p;
    p.code = row->text(QStringLiteral("Code"));
    p.name = row->text(QStringLiteral("Name"));
    p.unit = row->text(QStringLiteral("Unit"));
    p.cost = row->money(QStringLiteral("UCost"));
    p.binLocation = row->text(QStringLiteral("BinLocation"));
    // Only a stored 1 sets the flag; any other number leaves it false.
    p.noStock = row->integer(QStringLiteral("NoCut")) == 1;
    p.prices = {row->money(QStringLiteral("Price")), row->money(QStringLiteral("Price2")),
                row->money(QStringLiteral("Price3")), row->money(QStringLiteral("Price4"))};
    return p;
}

std::optional<PosCustomer> PosStore::defaultCustomer()
{
    // If several customers are marked, the lowest Code wins, so the choice does not change between
    // calls.
    const auto row = db_.queryOne(kCustomerColumns + QStringLiteral("WHERE DefaultPos = 1 ORDER BY Code LIMIT 1"));
    if (!row)
        return std::nullopt;
    return customerFrom(*row);
}

std::optional<PosCustomer> PosStore::customer(const QString& code)
{
    // A code that cannot be stored cannot match a row, so it ends here without a query.
    if (!isStorableText(code))
        return std::nullopt;
    const auto row = db_.queryOne(kCustomerColumns + QStringLiteral("WHERE Code = ? LIMIT 1"), {code});
    if (!row)
        return std::nullopt;
    return customerFrom(*row);
}

CreditFigures PosStore::creditFigures(const QString& customerCode, Money creditLimit, const QDate& today)
{
    const OpenCredit open = openCredit(db_, customerCode, today);
    // Nothing stops the remainder at zero: a limit of 1000.00 with 1200.00 used gives -200.00.
    return CreditFigures{creditLimit - open.used(), open.overdue};
}

} // namespace qv
