/*
 * Answers the sales windows' questions about stored documents, customers, products and quoted
 * prices. A look-up passes its typed values as bound parameters, reads the columns it named in its
 * SELECT and copies them into a plain struct, so callers never handle a database row. Where a
 * single record is asked for, an empty optional means that nothing was found. The store keeps no
 * state besides the connection, so its methods can be called in any order.
 */
#include "sales/SalesStore.h"

#include "core/Tis620.h"
#include "core/db/Db.h"
#include "sales/SalesDocumentRows.h"
#include "masterdata/OpenCredit.h"
#include "masterdata/ProductByCode.h"

namespace qv {

namespace {

// A LIKE pattern matching texts that begin with `prefix`, its own wildcards escaped.
QString startsWithPattern(const QString& prefix)
{
    // The backslash has to be doubled first: done last, it would also double the backslashes just
    // put before % and _, and those would act as wildcards again. "A_1" becomes "A\_1%"; an empty
    // prefix becomes "%", which matches every number.
    QString p = prefix;
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    p.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    p.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return p + QLatin1Char('%');
}

// The argument order fixes the array index: the first column lands at 0, which is price level A,
// and the fourth at 3, level D.
std::array<double, 4> fourPrices(const Row& r, const char* a, const char* b, const char* c, const char* d)
{
    return {r.number(QLatin1String(a)), r.number(QLatin1String(b)), r.number(QLatin1String(c)),
            r.number(QLatin1String(d))};
}

// The LEFT JOIN keeps a line whose product has been deleted; an inner join would drop it from the
// document. The text ends in a space because callers append their WHERE directly to it.
const QString kLineColumns = QStringLiteral(
    "SELECT s.id, s.productCode, p.Name, s.Price, s.Qty, s.NetAmount, s.Retail, s.WholeSale,"
    " s.PA, s.PB, s.PC, s.PD FROM sales s LEFT JOIN product p ON p.Code = s.productCode ");

// Expects a row selected with kLineColumns, since it reads the columns by those names.
SalesStoredLine lineFrom(const Row& r)
{
    SalesStoredLine l;
    l.id = r.integer(QStringLiteral("id"));
    l.productCode = r.text(QStringLiteral("productCode"));
    // A NULL Name leaves productName unset, which callers can tell apart from a product whose name
    // is merely empty.
    if (!r.isNull(QStringLiteral("Name")))
        l.productName = r.text(QStringLiteral("Name"));
    l.price = r.money(QStringLiteral("Price"));
    // The quantity is read as money to get exact hundredths: a Qty of 2.50 is kept as 250.
    l.quantity = r.money(QStringLiteral("Qty")).satang();
    l.amount = r.money(QStringLiteral("NetAmount"));
    l.retail = int(r.integer(QStringLiteral("Retail")));
    l.wholesale = int(r.integer(QStringLiteral("WholeSale")));
    l.levelPrices = fourPrices(r, "PA", "PB", "PC", "PD");
    return l;
}

} // namespace

std::optional<SalesDocHeader> SalesStore::document(const QString& docNo)
{
    // A number that cannot be stored cannot belong to a document, so it is answered without a
    // query.
    if (!isStorableText(docNo))
        return std::nullopt;
    // The header is repeated on the rows of a document; ordering by id makes the first one entered
    // the source each time, instead of whichever row the database happens to return.
    const auto r = db_.queryOne(
        QStringLiteral("SELECT TDate, customerCode, CashFlg, CreditFlg, TermDay, DuePaid, Delivery, CashRegister,"
                       " RegDate, PaidFlg FROM sales WHERE DocNo = ? ORDER BY id LIMIT 1"),
        {docNo});
    if (!r)
        return std::nullopt;
    SalesDocHeader h;
    h.date = r->text(QStringLiteral("TDate"));
    h.customerCode = r->text(QStringLiteral("customerCode"));
    h.cash = r->integer(QStringLiteral("CashFlg")) != 0;
    h.credit = r->integer(QStringLiteral("CreditFlg")) != 0;
    h.termDays = int(r->integer(QStringLiteral("TermDay")));
    h.dueDate = r->text(QStringLiteral("DuePaid"));
    h.delivery = r->integer(QStringLiteral("Delivery")) != 0;
    // Both marks are derived from a pair of columns, so neither column on its own tells whether
    // the document was collected or settled.
    h.collected = collectedMark(r->text(QStringLiteral("CashRegister")), r->text(QStringLiteral("RegDate")));
    h.settled = settledMark(r->text(QStringLiteral("PaidFlg")), r->integer(QStringLiteral("CreditFlg")));
    return h;
}

std::optional<QString> SalesStore::summaryRemark(const QString& docNo)
{
    const auto r = db_.queryOne(QStringLiteral("SELECT Remark FROM salesummary WHERE DocNo = ? ORDER BY id LIMIT 1"),
                                {docNo});
    // No summary row gives an empty optional, while a row with a blank remark still gives a text.
    if (!r)
        return std::nullopt;
    return r->text(QStringLiteral("Remark"));
}

bool SalesStore::hasTaxNumber(const QString& docNo)
{
    const auto r = db_.queryOne(QStringLiteral("SELECT TaxNo FROM salesummary WHERE DocNo = ? ORDER BY id LIMIT 1"),
                                {docNo});
    // The order of the tests matters: the row must exist before it is read, and NULL is ruled out
    // before the text is compared.
    return r && !r->isNull(QStringLiteral("TaxNo")) && r->text(QStringLiteral("TaxNo")) != QLatin1String("-");
}

std::optional<SalesCustomer> SalesStore::customer(const QString& code)
{
    if (!isStorableText(code))
        return std::nullopt;
    const auto r = db_.queryOne(
        QStringLiteral("SELECT Code, Name, Price, CreditLimit, Days, Retail, WholeSale FROM customer WHERE Code = ? LIMIT 1"),
        {code});
    if (!r)
        return std::nullopt;
    SalesCustomer c;
    c.code = r->text(QStringLiteral("Code"));
    c.name = r->text(QStringLiteral("Name"));
    c.priceLevel = r->text(QStringLiteral("Price"));
    c.creditLimit = r->money(QStringLiteral("CreditLimit"));
    c.days = int(r->integer(QStringLiteral("Days")));
    // Only the value 1 sets these customer flags, unlike the document flags above, where any
    // nonzero value counts.
    c.retail = r->integer(QStringLiteral("Retail")) == 1;
    c.wholesale = r->integer(QStringLiteral("WholeSale")) == 1;
    return c;
}

Money SalesStore::creditUsed(const QString& customerCode)
{
    return openCredit(db_, customerCode).used();
}

std::optional<SalesProduct> SalesStore::findProduct(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Every column read below has to be named in this list.
    const auto r = productByCodeOrPlu(
        db_, text, QStringLiteral("Code, Name, Unit, UCost, Price, Price2, Price3, Price4, Qty, NoCut, NoPrice, BinLocation"));
    if (!r)
        return std::nullopt;
    SalesProduct p;
    p.code = r->text(QStringLiteral("Code"));
    p.name = r->text(QStringLiteral("Name"));
    p.unit = r->text(QStringLiteral("Unit"));
    p.cost = r->money(QStringLiteral("UCost"));
    // The unnumbered Price column is level A; Price2 to Price4 are levels B to D.
    p.prices = fourPrices(*r, "Price", "Price2", "Price3", "Price4");
    p.quantity = r->money(QStringLiteral("Qty")).satang();
    p.noCut = r->integer(QStringLiteral("NoCut")) == 1;
    p.noPrice = r->integer(QStringLiteral("NoPrice")) == 1;
    p.binLocation = r->text(QStringLiteral("BinLocation"));
    return p;
}

std::optional<Money> SalesStore::quotedPrice(const QString& customerCode, const QString& productCode)
{
    const auto r = db_.queryOne(
        QStringLiteral("SELECT Price FROM cuscosthistory WHERE CusCode = ? AND productCode = ? LIMIT 1"),
        {customerCode, productCode});
    // No quote and a quote of zero are different answers: the first is an empty optional, the
    // second a Money of zero.
    if (!r)
        return std::nullopt;
    return r->money(QStringLiteral("Price"));
}

std::optional<SalesStoredLine> SalesStore::line(const QString& docNo, const QString& customerCode,
                                                const QString& productCode)
{
    if (!isStorableText(docNo) || !isStorableText(customerCode) || !isStorableText(productCode))
        return std::nullopt;
    // When the product was entered more than once on the document, the line with the lowest id is
    // returned.
    const auto r = db_.queryOne(
        kLineColumns + QStringLiteral("WHERE s.DocNo = ? AND s.customerCode = ? AND s.productCode = ? ORDER BY s.id LIMIT 1"),
        {docNo, customerCode, productCode});
    if (!r)
        return std::nullopt;
    return lineFrom(*r);
}

std::vector<SalesStoredLine> SalesStore::lines(const QString& docNo, const QString& customerCode, bool newestFirst)
{
    std::vector<SalesStoredLine> out;
    if (!isStorableText(docNo) || !isStorableText(customerCode))
        return out;
    // Lines must match the customer as well as the number, whereas document() goes by the number
    // alone. Only the choice between two fixed orderings is spliced into the text. With ids 1, 2,
    // 3 holding products B, A, B, newest first gives 3, 2, 1 and the other order gives 2, 1, 3.
    const auto rows = db_.query(kLineColumns + QStringLiteral("WHERE s.DocNo = ? AND s.customerCode = ? ORDER BY ")
                                    + (newestFirst ? QStringLiteral("s.id DESC") : QStringLiteral("s.productCode, s.id")),
                                {docNo, customerCode});
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.push_back(lineFrom(r));
    return out;
}

std::optional<QString> SalesStore::neighbourBill(const QString& terminalCode, const QString& docNo, bool previous)
{
    if (!isStorableText(docNo) || !isStorableText(terminalCode))
        return std::nullopt;
    // A range on the number index read from one end: one step whatever the
    // number of other bills.
    const QString sql = previous
        ? QStringLiteral("SELECT DocNo FROM sales WHERE DocNo LIKE ? AND DocNo < ? ORDER BY DocNo DESC LIMIT 1")
        : QStringLiteral("SELECT DocNo FROM sales WHERE DocNo LIKE ? AND DocNo > ? ORDER BY DocNo LIMIT 1");
    // The sort direction makes LIMIT 1 pick the nearest bill. With A10003, A10004 and A10007
    // stored and A10005 given, the previous one is A10004 and the next A10007; the given number
    // need not exist itself.
    const auto r = db_.queryOne(sql, {startsWithPattern(terminalCode), docNo});
    if (!r)
        return std::nullopt;
    return r->text(QStringLiteral("DocNo"));
}

std::optional<QString> SalesStore::previousBill(const QString& terminalCode, const QString& docNo)
{
    return neighbourBill(terminalCode, docNo, true);
}

std::optional<QString> SalesStore::nextBill(const QString& terminalCode, const QString& docNo)
{
    return neighbourBill(terminalCode, docNo, false);
}

} // namespace qv
