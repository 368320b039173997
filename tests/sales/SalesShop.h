/*
 * Builds a demo shop database and brings its products, stock cards, number counters and customers
 * back to their starting rows on request. The constructor loads and upgrades the schema, then
 * copies those four tables into start_ tables, and reset() refills them from the copies and
 * empties the sales tables. The free functions make line entries ready for posting and read a
 * product's stock back as text.
 */
#pragma once

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/db/Db.h"
#include "sales/SalesPosting.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QString>
#include <memory>

namespace qv::test {

// The demo shop with the sales products and customers, upgraded as at
// login, and a copy of its starting rows so each case starts from them.
class SalesShop {
public:
    SalesShop()
    {
        tdb_ = std::make_unique<TestDatabase>();
        tdb_->loadDemo();
        tdb_->loadFile(QStringLiteral("tests/sales/sales_fixture.sql"));
        auto db = tdb_->open();
        upgradeSchema(*db);
        // This runs before the copies are taken, so C01 is without stock-card rows after a reset()
        // too.
        db->exec(QStringLiteral("DELETE FROM stockcard WHERE code = 'C01'"));
        for (const char* t : {"product", "stockcard", "digitset", "customer"})
            db->exec(QStringLiteral("CREATE TABLE start_%1 AS SELECT * FROM %1").arg(QLatin1String(t)));
    }

    TestDatabase& database() { return *tdb_; }
    std::unique_ptr<Db> open() const { return tdb_->open(); }

    void reset(Db& db) const
    {
        // These four have no start_ copy, so they are simply empty after a reset(), whatever the
        // fixture put in them.
        for (const char* t : {"sales", "salesreturn", "salesummary", "cuscosthistory"})
            db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (const char* t : {"product", "stockcard", "digitset", "customer"}) {
            db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
            // SELECT * matches columns by position, so a table altered after the constructor ran
            // would no longer fit its copy. The ids come back as copied, which keeps reads ordered
            // by id stable.
            db.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM start_%1").arg(QLatin1String(t)));
        }
    }

private:
    std::unique_ptr<TestDatabase> tdb_;
};

// A line as the window hands it over: a cash line of customer 0010 on
// P010000125, dated 05/03/2024, at the product's level-A price.
inline SalesLineEntry line(const QString& product, const QString& qty, const QString& price,
                           const QString& docNo = QStringLiteral("P010000125"),
                           const QString& customer = QStringLiteral("0010"))
{
    SalesLineEntry e;
    e.date = QStringLiteral("05/03/2024");
    e.docNo = docNo;
    e.customerCode = customer;
    e.customerName = QStringLiteral("ลูกค้า");
    e.productCode = product;
    e.productName = QStringLiteral("สินค้า");
    e.price = price;
    e.quantity = qty;
    e.amount = Money::fromDouble(price.toDouble()).times(qty.toDouble());
    e.customerType = QStringLiteral("ทั่วไป");
    e.cost = Money::fromSatang(800);
    e.levelPrices = {100, 40, 35, 0};
    e.noCut = product == QLatin1String("N01");
    e.noPrice = product == QLatin1String("V01");
    return e;
}

// The entry is taken by value, so the caller's line stays a cash line. The due date is fixed at
// 05/03 plus the default 15 days, and passing other days does not move it.
inline SalesLineEntry creditLine(SalesLineEntry e, const QString& days = QStringLiteral("15"))
{
    e.terms.cash = false;
    e.terms.credit = true;
    e.terms.termDays = days;
    e.terms.dueDate = QStringLiteral("20/03/2024");
    return e;
}

// The cast keeps the column's decimals, so tests compare with texts such as "32.00".
inline QString qtyOf(Db& db, const QString& code)
{
    return db.scalar(QStringLiteral("SELECT CAST(Qty AS CHAR) FROM product WHERE Code = ?"), {code}).toString();
}

} // namespace qv::test
