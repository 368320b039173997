/*
 * Holds the rules that both sales line tables share: how a document's rows are locked and read,
 * what their marks mean, how codes compare and how an amount is rounded. The marks are free
 * functions so that plain look-ups and locked rows are judged alike.
 */
#include "sales/SalesDocumentRows.h"

#include "core/db/Db.h"
#include "masterdata/ProductByCode.h"

namespace qv {

QString salesLineTableName(SalesLineTable table)
{
    return table == SalesLineTable::Sales ? QStringLiteral("sales") : QStringLiteral("salesreturn");
}

bool collectedMark(const QString& cashRegister, const QString& regDate)
{
    // "Y" alone isn't enough: ReturnPosting writes it on a new cash line at once. An empty date or
    // "-" means not yet collected.
    return cashRegister == QLatin1String("Y") && !regDate.isEmpty() && regDate != QLatin1String("-");
}

bool settledMark(const QString& paidFlg, qint64 creditFlg)
{
    return creditFlg == -1 && paidFlg == QLatin1String("1");
}

bool LockedSalesRow::collected() const
{
    return collectedMark(cashRegister, regDate);
}

bool LockedSalesRow::settled() const
{
    return settledMark(paidFlg, creditFlg);
}

bool LockedSalesRow::openCredit() const
{
    // Not the opposite of settled(): a credit row with an empty PaidFlg is neither.
    return creditFlg == -1 && paidFlg == QLatin1String("-");
}

std::vector<LockedSalesRow> lockDocumentRows(Db& db, SalesLineTable table, const QString& docNo)
{
    std::vector<LockedSalesRow> out;
    // A table name can't be a bound parameter, so it is put into the text from the two fixed
    // names; the number is bound.
    const auto rows = db.query(
        QStringLiteral("SELECT id, customerCode, productCode, Price, Qty, NetAmount, CashFlg, CreditFlg, PaidFlg,"
                       " CashRegister, RegDate FROM %1 WHERE DocNo = ? ORDER BY id FOR UPDATE")
            .arg(salesLineTableName(table)),
        {docNo});
    out.reserve(rows.size());
    for (const Row& r : rows) {
        LockedSalesRow l;
        l.id = r.integer(QStringLiteral("id"));
        l.customerCode = r.text(QStringLiteral("customerCode"));
        l.productCode = r.text(QStringLiteral("productCode"));
        l.price = r.money(QStringLiteral("Price"));
        l.quantity = r.money(QStringLiteral("Qty")).satang();
        l.amount = r.money(QStringLiteral("NetAmount"));
        l.cashFlg = int(r.integer(QStringLiteral("CashFlg")));
        l.creditFlg = int(r.integer(QStringLiteral("CreditFlg")));
        l.paidFlg = r.text(QStringLiteral("PaidFlg"));
        l.cashRegister = r.text(QStringLiteral("CashRegister"));
        l.regDate = r.text(QStringLiteral("RegDate"));
        out.push_back(l);
    }
    return out;
}

bool sameSalesCode(const QString& a, const QString& b)
{
    return sameProductCode(a, b);
}

Money lineAmount(Money price, qint64 quantityHundredths)
{
    // satang x hundredths / 100, rounded half away from zero, in integers.
    const __int128 p = __int128(price.satang()) * quantityHundredths;
    // Integer division cuts toward zero, so a negative product is rounded as a positive one and
    // negated. 333 satang x 150 = 49950, plus 50, over 100 gives 500; -333 gives -500. The 128-bit
    // product can't overflow.
    const __int128 q = p >= 0 ? (p + 50) / 100 : -((-p + 50) / 100);
    return Money::fromSatang(qint64(q));
}

} // namespace qv
