#include "masterdata/StockMovement.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Money.h"
#include "core/db/Db.h"
#include "masterdata/ProductByCode.h"

#include <algorithm>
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
    if (!r.isNull(QStringLiteral("newestCard")))
        p.cardBalance = r.number(QStringLiteral("newestCard"));
    return p;
}

// A product row locked, with its stock card's newest balance. The card is
// read as each row is locked (the row first), with a locking read, so it
// sees the newest committed row; no other terminal appends to the card of a
// product whose row is locked. The read goes down the card's code index
// (which the schema upgrade makes sure of by name): walking the table back
// from its newest row, as the server may choose while the table looks
// small, would lock the rows other terminals are appending.
const QString kLockedColumns = QStringLiteral(
    "SELECT Code, Qty, RelationCode, RelationQty,"
    " (SELECT s.amountnext FROM stockcard s FORCE INDEX (code) WHERE s.code = product.Code"
    " ORDER BY s.id DESC LIMIT 1 LOCK IN SHARE MODE) AS newestCard FROM product ");

// The newest balance of the stock card of a code that has no product row, as
// one part of the read of all such codes; a locking read, as above.
const QString kNewestCardRow = QStringLiteral(
    "(SELECT ? AS place, amountnext FROM stockcard FORCE INDEX (code) WHERE code = ?"
    " ORDER BY id DESC LIMIT 1 LOCK IN SHARE MODE)");

QString marksFor(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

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

LockedProducts StockMovement::lock(const QStringList& codes, Packs packs)
{
    LockedProducts locked;
    if (codes.isEmpty())
        return locked;
    QVariantList params;
    for (const QString& c : codes)
        params << c;
    // The packs are found first, by a plain read that locks nothing, so that
    // they are locked with the products, all in code order: a pack locked
    // after them would be taken out of that order.
    std::map<QString, QString> packOf; // product key -> first pack's code
    if (packs == Packs::First) {
        const auto rows = db_.query(QStringLiteral("SELECT RelationCode, MIN(Code) AS pack FROM product"
                                                   " WHERE RelationCode IN (%1) GROUP BY RelationCode")
                                        .arg(marksFor(codes.size())),
                                    params);
        for (const Row& r : rows) {
            packOf.emplace(productCodeKey(r.text(QStringLiteral("RelationCode"))), r.text(QStringLiteral("pack")));
            params << r.text(QStringLiteral("pack"));
        }
    }
    const auto rows = db_.query(
        kLockedColumns + QStringLiteral("WHERE Code IN (%1) ORDER BY Code FOR UPDATE").arg(marksFor(params.size())),
        params);
    for (const Row& r : rows) {
        LockedProduct p = lockedFrom(r);
        locked.emplace(productCodeKey(p.code), std::move(p));
    }
    // A pack whose RelationCode was changed before the lock holds this
    // product no more.
    for (const auto& [product, pack] : packOf) {
        const auto it = locked.find(product);
        const LockedProduct* p = find(locked, pack);
        if (it != locked.end() && p && productCodeKey(p->relationCode) == product)
            it->second.packCode = p->code;
    }
    return locked;
}

const LockedProduct* StockMovement::find(const LockedProducts& locked, const QString& code)
{
    const auto it = locked.find(productCodeKey(code));
    return it == locked.end() ? nullptr : &it->second;
}

void StockMovement::post(const std::vector<StockMove>& moves)
{
    QStringList codes;
    std::set<QString> seen;
    for (const StockMove& m : moves)
        if (!m.noCut && seen.insert(productCodeKey(m.productCode)).second)
            codes << m.productCode;
    if (codes.isEmpty())
        return;
    postLocked(moves, lock(codes));
}

void StockMovement::postLocked(const std::vector<StockMove>& moves, const LockedProducts& locked)
{
    std::vector<const StockMove*> live;
    for (const StockMove& m : moves)
        if (!m.noCut)
            live.push_back(&m);
    if (live.empty())
        return;
    updateQuantities(live, locked);
    appendCardRows(live, locked);
}

void StockMovement::updateQuantities(const std::vector<const StockMove*>& moves, const LockedProducts& locked)
{
    // One statement for all the products: each product's quantity changes by
    // the sum of its movements, and each last-movement pair takes the date of
    // the last movement that stamps it. A product is named by its code as
    // stored when it was locked, else as given (the server matches it).
    std::vector<std::pair<QString, qint64>> sums; // by product, in first-met order
    for (const StockMove* m : moves) {
        const LockedProduct* p = find(locked, m->productCode);
        const QString code = p ? p->code : m->productCode;
        const qint64 signedHundredths = m->direction == StockDirection::In ? m->hundredths : -m->hundredths;
        auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return sameProductCode(s.first, code); });
        if (it == sums.end())
            sums.emplace_back(code, signedHundredths);
        else
            it->second += signedHundredths;
    }
    QString sql = QStringLiteral("UPDATE product SET Qty = Qty");
    QVariantList params;
    for (const auto& [code, hundredths] : sums) {
        sql += QStringLiteral(" + IF(Code = ?, CAST(? AS DECIMAL(20,2)), 0)");
        params << code << hundredthsSql(hundredths);
    }
    for (LastMovement last : {LastMovement::Purchase, LastMovement::SendBack, LastMovement::Sale, LastMovement::Return}) {
        // The newest movement first: the first match wins.
        std::vector<const StockMove*> stamping;
        for (auto it = moves.rbegin(); it != moves.rend(); ++it)
            if ((*it)->last == last)
                stamping.push_back(*it);
        if (stamping.empty())
            continue;
        const QLatin1String column(lastColumn(last));
        for (const QString suffix : {QString(), QStringLiteral("_Format")}) {
            sql += QStringLiteral(", %1%2 = CASE").arg(column, suffix);
            for (const StockMove* m : stamping) {
                sql += QStringLiteral(" WHEN Code = ? THEN ?");
                params << m->productCode
                       << (suffix.isEmpty() ? dates_.date(m->lastDate) : DateText::sortable(m->lastDate));
            }
            sql += QStringLiteral(" ELSE %1%2 END").arg(column, suffix);
        }
    }
    for (const auto& s : sums)
        params << s.first;
    sql += QStringLiteral(" WHERE Code IN (%1)").arg(marksFor(qsizetype(sums.size())));
    db_.exec(sql, params);
}

void StockMovement::appendCardRows(const std::vector<const StockMove*>& moves,
                                   const LockedProducts& locked)
{
    // The newest balance of each product's card, none without a card: as
    // the lock read it, or for a code without a locked row, read here, all
    // such codes in one read. By productCodeKey().
    std::map<QString, std::optional<double>> newest;
    for (const auto& [k, product] : locked)
        newest.emplace(k, product.cardBalance);
    QStringList reads;
    QVariantList readParams;
    std::vector<QString> readKeys;
    for (const StockMove* m : moves) {
        const QString k = productCodeKey(m->productCode);
        if (newest.try_emplace(k).second) {
            reads << kNewestCardRow;
            readParams << qlonglong(readKeys.size()) << m->productCode;
            readKeys.push_back(k);
        }
    }
    if (!reads.isEmpty())
        for (const Row& r : db_.query(reads.join(QStringLiteral(" UNION ALL ")), readParams))
            newest[readKeys.at(r.integer(QStringLiteral("place")))] = r.number(QStringLiteral("amountnext"));

    const QDateTime now = clock_.now();
    const QString date = dates_.date(now.date());
    const QString sortable = DateText::sortable(now.date());
    const QString stamp = dates_.dateTime(now);
    // A plain insert of known rows: the server numbers them without holding
    // the table's numbering lock while a row waits for another terminal.
    const QString rounded = QStringLiteral("ROUND(? + CAST(? AS DECIMAL(20,2)), 2)");
    std::map<QString, qint64> movedBefore; // what the earlier movements moved
    QStringList rows;
    QVariantList params;
    for (const StockMove* m : moves) {
        const QString k = productCodeKey(m->productCode);
        const std::optional<double> base = newest.at(k);
        if (!base)
            continue; // no stock card: no row
        const qint64 signedHundredths = m->direction == StockDirection::In ? m->hundredths : -m->hundredths;
        const auto [moved, first] = movedBefore.try_emplace(k, 0);
        const qint64 before = moved->second;
        moved->second += signedHundredths;
        // The first row starts at the newest balance as stored; a later one
        // where the row before it ends.
        rows << QStringLiteral("(?, ?, ?, ?, ?, ?, %1, ?, ?, %2, ?)").arg(first ? QStringLiteral("?") : rounded, rounded);
        const LockedProduct* p = find(locked, m->productCode);
        const double quantity = double(m->hundredths) / 100.0;
        params << (p ? p->code : m->productCode) << date << sortable << stamp << m->docNo
               << m->description << *base;
        if (!first)
            params << hundredthsSql(before);
        params << (m->direction == StockDirection::In ? quantity : 0.0)
               << (m->direction == StockDirection::Out ? quantity : 0.0) << *base
               << hundredthsSql(moved->second) << userCode_;
    }
    if (rows.isEmpty())
        return;
    db_.exec(QStringLiteral("INSERT INTO stockcard (code, tdate, tdateformat, tdatetime, docno, docdesc,"
                            " amountbeg, amountin, amountout, amountnext, usercode) VALUES ")
                 + rows.join(QStringLiteral(", ")),
             params);
}

} // namespace qv
