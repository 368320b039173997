/*
 * Feeds the product data grid page by page and writes back the cost, price and quantity of one
 * row. The reader formats numbers to two decimals; store brings the shown and the typed texts to
 * the same plain form and writes only the columns that differ. The write, and the restart of the
 * stock card that a changed quantity can call for, share one transaction on the locked product
 * row.
 */
#include "admin/ProductGridStore.h"

#include "core/db/Db.h"
#include "core/db/LockRetry.h"
#include "masterdata/ProductStore.h"

namespace qv {

ProductGridStore::ProductGridStore(Db& db, const Clock& clock, const DateText& dates, QString userCode)
    : db_(db), clock_(clock), dates_(dates), userCode_(std::move(userCode))
{
}

QVector<ListColumn> ProductGridStore::columns()
{
    return {{QStringLiteral("รหัสสินค้า"), Qt::AlignLeft},  {QStringLiteral("ชื่อสินค้า"), Qt::AlignLeft},
            {QStringLiteral("หน่วยนับ"), Qt::AlignLeft},   {QStringLiteral("ราคาทุน"), Qt::AlignRight},
            {QStringLiteral("ราคาขาย"), Qt::AlignRight}, {QStringLiteral("คงเหลือ"), Qt::AlignRight}};
}

QString ProductGridStore::gridNumber(double value)
{
    return QString::number(value, 'f', 2);
}

QString ProductGridStore::boxNumber(const QString& cell)
{
    return ProductStore::plainNumber(cell);
}

PageReader ProductGridStore::reader(const QString& order)
{
    // The order text only chooses between two fixed phrases and never enters the SQL itself.
    const QString by = order == QLatin1String("ByName") ? QStringLiteral("Name, Code") : QStringLiteral("Code");
    const QString sql = QStringLiteral("SELECT Code, Name, Unit, UCost, Price, Qty FROM product ORDER BY %1").arg(by);
    // Captures the connection by reference and the SQL by copy, but not this object, so the reader
    // may outlive the store but not the connection.
    return [&db = db_, sql](int offset, int limit) {
        std::vector<ListRow> rows;
        // Our own numbers, not user input: written into the statement.
        for (const Row& r : db.query(sql + QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(offset)))
            rows.push_back({{r.text(QStringLiteral("Code")), r.text(QStringLiteral("Name")),
                             r.text(QStringLiteral("Unit")), gridNumber(r.number(QStringLiteral("UCost"))),
                             gridNumber(r.number(QStringLiteral("Price"))), gridNumber(r.number(QStringLiteral("Qty")))},
                            false});
        // Only for the first page: an empty later page stays empty, so no blank row follows the
        // last product.
        if (rows.empty() && offset == 0)
            rows.push_back({QStringList(6, QString()), false});
        return rows;
    };
}

ProductGridStore::StoreOutcome ProductGridStore::store(const QString& code, const GridNumbers& shown,
                                                       const GridNumbers& typed)
{
    StoreOutcome out;
    if (code.isEmpty())
        return out;
    const GridNumbers plain{ProductStore::plainNumber(typed.cost), ProductStore::plainNumber(typed.price),
                            ProductStore::plainNumber(typed.qty)};
    out.stored = plain;
    // Both sides are made plain before comparing: shown "30.00" and typed "30" are both "30", so
    // nothing is written.
    out.wroteCost = plain.cost != ProductStore::plainNumber(shown.cost);
    out.wrotePrice = plain.price != ProductStore::plainNumber(shown.price);
    out.wroteQty = plain.qty != ProductStore::plainNumber(shown.qty);

    // The texts and flags are worked out once, outside the part that may be repeated.
    return withLockRetry([&] {
        UnitOfWork work(db_);
        const auto row = db_.queryOne(QStringLiteral("SELECT * FROM product WHERE Code = ? LIMIT 1 FOR UPDATE"), {code});
        if (!row) {
            out.result = StoreResult::Vanished;
            return out;
        }
        // Tested after the row lookup, so a deleted product is reported as Vanished even when no
        // number was changed.
        if (!out.wroteCost && !out.wrotePrice && !out.wroteQty) {
            out.result = StoreResult::Unchanged;
            return out;
        }
        // The code as the row holds it, which can differ from the one passed in where the column's
        // collation ignores case.
        const QString stored = row->text(QStringLiteral("Code"));
        QStringList written;
        QVariantList params;
        if (out.wroteCost) {
            written << QStringLiteral("UCost");
            params << plain.cost;
        }
        if (out.wrotePrice) {
            written << QStringLiteral("Price");
            params << plain.price;
        }
        if (out.wroteQty) {
            written << QStringLiteral("Qty");
            params << plain.qty;
        }
        params << stored;
        // With cost and quantity changed this reads "SET UCost = ?, Qty = ? WHERE Code = ?", with
        // the code as last parameter. The return above guarantees at least one column.
        db_.exec(QStringLiteral("UPDATE product SET %1 = ? WHERE Code = ?").arg(written.join(QStringLiteral(" = ?, "))),
                 params);
        // A product keeps stock unless NoCut is exactly 1; a missing column or NULL counts as
        // keeping it.
        const bool keepsStock = !row->has(QStringLiteral("NoCut")) || row->isNull(QStringLiteral("NoCut"))
            || row->integer(QStringLiteral("NoCut")) != 1;
        // Done before the commit, so the new quantity and its stock card are stored together.
        if (out.wroteQty && keepsStock)
            ProductStore(db_, clock_, dates_, userCode_).restartStockCard(stored, plain.qty);
        // Should the COMMIT answer be lost: the columns written hold the new numbers.
        work.setCommitCheck(rowsAsLeft(
            db_, QStringLiteral("SELECT %1 FROM product WHERE Code = ?").arg(written.join(QStringLiteral(", "))),
            {stored}));
        work.commit();
        out.result = StoreResult::Stored;
        return out;
    });
}

} // namespace qv
