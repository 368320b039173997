#include "masterdata/StockMovement.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Money.h"
#include "core/db/Db.h"

#include <set>

namespace qv {

const char* const StockMovement::kPosSale = "ขายสินค้า Pos";
const char* const StockMovement::kUnitChange = "แปลงหน่วย";
const char* const StockMovement::kSale = "ขายสินค้า";
const char* const StockMovement::kSaleDeleted = "ยกเลิกขายสินค้าจากการลบ";
const char* const StockMovement::kSaleChangeUndone = "ยกเลิกขายสินค้าจากการปรับปรุง";
const char* const StockMovement::kSaleChanged = "ขายสินค้าหลังการปรับปรุง";
const char* const StockMovement::kReturn = "รับคืนสินค้า";
const char* const StockMovement::kReturnDeleted = "ยกเลิกรับคืนสินค้าจากการลบ";
const char* const StockMovement::kReturnChangeUndone = "ยกเลิกรับคืนสินค้าจากการปรับปรุง";
const char* const StockMovement::kReturnChanged = "รับคืนสินค้าหลังการปรับปรุง";

namespace {

const char* lastColumn(LastMovement last)
{
    switch (last) {
    case LastMovement::Purchase:
        return "Last_purchase";
    case LastMovement::SendBack:
        return "Last_SendBack";
    case LastMovement::Sale:
        return "Last_Sale";
    case LastMovement::Return:
        return "Last_Return";
    case LastMovement::None:
        break;
    }
    return nullptr;
}

LockedProduct lockedFrom(const Row& r)
{
    LockedProduct p;
    p.code = r.text(QStringLiteral("Code"));
    p.qtyHundredths = r.money(QStringLiteral("Qty")).satang();
    p.relationCode = r.text(QStringLiteral("RelationCode"));
    if (!r.isNull(QStringLiteral("RelationQty")))
        p.relationHundredths = r.money(QStringLiteral("RelationQty")).satang();
    return p;
}

const QString kLockedColumns = QStringLiteral("SELECT Code, Qty, RelationCode, RelationQty FROM product ");

// The newest row of the product's stock card is read and the next one
// appended in one statement: no row, nothing appended. The read is a locking
// one, so it sees the newest committed row whatever the transaction read
// before. The balance is kept to the hundredth, the precision of quantities.
const QString kAppendCardRow = QStringLiteral(
    "INSERT INTO stockcard (code, tdate, tdateformat, tdatetime, docno, docdesc,"
    " amountbeg, amountin, amountout, amountnext, usercode)"
    " SELECT ?, ?, ?, ?, ?, ?, amountnext, ?, ?, ROUND(amountnext + ? - ?, 2), ?"
    " FROM stockcard WHERE code = ? ORDER BY id DESC LIMIT 1");

} // namespace

QString hundredthsSql(qint64 hundredths)
{
    // Quantities have the two decimals of amounts, so they share their form.
    return Money::fromSatang(hundredths).toSql();
}

StockMovement::StockMovement(Db& db, const Clock& clock, const DateText& dates, QString userCode)
    : db_(db), clock_(clock), dates_(dates), userCode_(std::move(userCode))
{
}

std::map<QString, LockedProduct> StockMovement::lock(const QStringList& codes)
{
    std::map<QString, LockedProduct> locked;
    if (codes.isEmpty())
        return locked;
    QStringList marks;
    QVariantList params;
    for (const QString& c : codes) {
        marks << QStringLiteral("?");
        params << c;
    }
    const auto rows = db_.query(
        kLockedColumns + QStringLiteral("WHERE Code IN (%1) ORDER BY Code FOR UPDATE").arg(marks.join(QLatin1Char(','))),
        params);
    for (const Row& r : rows) {
        LockedProduct p = lockedFrom(r);
        locked.emplace(p.code, std::move(p));
    }
    return locked;
}

std::optional<LockedProduct> StockMovement::lockPackOf(const QString& code)
{
    const auto row =
        db_.queryOne(kLockedColumns + QStringLiteral("WHERE RelationCode = ? ORDER BY Code LIMIT 1 FOR UPDATE"), {code});
    if (!row)
        return std::nullopt;
    return lockedFrom(*row);
}

void StockMovement::post(const std::vector<StockMove>& moves)
{
    std::vector<const StockMove*> live;
    QStringList codes;
    std::set<QString> seen;
    for (const StockMove& m : moves) {
        if (m.noCut)
            continue;
        live.push_back(&m);
        if (seen.insert(m.productCode).second)
            codes << m.productCode;
    }
    if (live.empty())
        return;

    // Every product of the document is locked first, in code order, so two
    // postings of the same products never wait on each other in a circle.
    const auto locked = lock(codes);

    const QDateTime now = clock_.now();
    const QString date = dates_.date(now.date());
    const QString sortable = DateText::sortable(now.date());
    const QString stamp = dates_.dateTime(now);

    for (const StockMove* m : live) {
        const qint64 signedHundredths = m->direction == StockDirection::In ? m->hundredths : -m->hundredths;
        QString sql = QStringLiteral("UPDATE product SET Qty = Qty + CAST(? AS DECIMAL(20,2))");
        QVariantList params{hundredthsSql(signedHundredths)};
        if (const char* column = lastColumn(m->last)) {
            sql += QStringLiteral(", %1 = ?, %1_Format = ?").arg(QLatin1String(column));
            params << dates_.date(m->lastDate) << DateText::sortable(m->lastDate);
        }
        sql += QStringLiteral(" WHERE Code = ?");
        params << m->productCode;
        db_.exec(sql, params);

        const auto it = locked.find(m->productCode);
        const QString code = it != locked.end() ? it->second.code : m->productCode;
        const double quantity = double(m->hundredths) / 100.0;
        const double in = m->direction == StockDirection::In ? quantity : 0.0;
        const double out = m->direction == StockDirection::Out ? quantity : 0.0;
        db_.exec(kAppendCardRow, {code, date, sortable, stamp, m->docNo, m->description, in, out, in, out,
                                  userCode_, m->productCode});
    }
}

} // namespace qv
