#pragma once

#include "core/db/Db.h"
#include "pos/Bill.h"
#include "pos/PosStore.h"
#include "support/HelperProcess.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QProcess>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace qv::test {

// The demo shop with the posting products, upgraded as at login, and a copy
// of its starting rows so each case can start from them again.
class PostingShop {
public:
    explicit PostingShop(const TestServer& server = TestServer::get())
    {
        tdb_ = std::make_unique<TestDatabase>(server);
        tdb_->loadDemo();
        tdb_->loadFile(QStringLiteral("tests/pos/posting_fixture.sql"));
        auto db = tdb_->open();
        upgradeSchema(*db);
        db->exec(QStringLiteral("DELETE FROM stockcard WHERE code = 'C01'"));
        for (const char* t : {"product", "stockcard", "digitset"})
            db->exec(QStringLiteral("CREATE TABLE start_%1 AS SELECT * FROM %1").arg(QLatin1String(t)));
    }

    TestDatabase& database() { return *tdb_; }

#ifdef POSTING_HELPER
    // A cashier terminal posting bills in a process of its own
    // (posting_helper.cpp); the connection string goes in its environment.
    QProcess* startTill(const QStringList& args, QObject* parent) const
    {
        return startHelper(parent, QStringLiteral(POSTING_HELPER), tdb_->connectionString(), args);
    }
#endif
    std::unique_ptr<Db> open() const { return tdb_->open(); }

    // Back to the starting rows: no sales, the counters and stock as loaded.
    void reset(Db& db) const
    {
        db.exec(QStringLiteral("DELETE FROM sales"));
        for (const char* t : {"product", "stockcard", "digitset"}) {
            db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
            db.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM start_%1").arg(QLatin1String(t)));
        }
    }

private:
    std::unique_ptr<TestDatabase> tdb_;
};

// Everything a bill could change, as one text to compare before and after.
inline QString shopState(Db& db)
{
    return db
        .scalar(QStringLiteral(
            "SELECT CONCAT_WS('|',"
            " (SELECT COUNT(*) FROM sales),"
            " (SELECT GROUP_CONCAT(BillNumber ORDER BY id) FROM digitset),"
            " (SELECT GROUP_CONCAT(Code, '=', Qty, '=', Last_Sale ORDER BY Code) FROM product),"
            " (SELECT COUNT(*) FROM stockcard), (SELECT MAX(id) FROM stockcard))"))
        .toString();
}

// A bill rung up as the screen does: each product found by its code and
// added at the level, with its quantity in hundredths.
inline BillSnapshot ringUp(Db& db, const std::vector<std::pair<QString, qint64>>& lines, bool credit = false,
                           const QString& level = QStringLiteral("A"))
{
    PosStore store(db);
    Bill bill;
    for (const auto& [code, hundredths] : lines) {
        const auto product = store.findProduct(code);
        if (!product || bill.add(*product, Quantity::fromHundredths(hundredths), level) != Bill::AddResult::Added)
            qFatal("cannot ring up %s", qPrintable(code));
    }
    BillSnapshot s;
    s.header.terminalCode = QStringLiteral("P01");
    s.header.billNumber = QStringLiteral("P010000001");
    s.header.customerCode = credit ? QStringLiteral("0001") : QStringLiteral("0000");
    s.header.customerName = credit ? QStringLiteral("คุณสมชาย รักดี") : QStringLiteral("ลูกค้าทั่วไป");
    s.header.priceLevel = level;
    s.header.credit = credit;
    s.header.retail = true;
    if (credit) {
        s.header.creditBalance = Money::fromSatang(500000);
        s.header.termDays = 15;
        s.header.dueDate = QDate(2024, 3, 20);
    }
    s.lines = bill.lines();
    s.total = bill.total();
    s.vatGoods = bill.vatGoods();
    s.noVatGoods = bill.noVatGoods();
    return s;
}

} // namespace qv::test
