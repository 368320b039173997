#pragma once

#include "core/db/Db.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace qv::test {

// The demo shop upgraded as at login, with the documents of purchasing
// emptied, and helpers that put a product in the state a case needs.
class PurchasingShop {
public:
    PurchasingShop()
    {
        tdb_ = std::make_unique<TestDatabase>();
        tdb_->loadDemo();
        auto db = tdb_->open();
        upgradeSchema(*db);
        clear(*db);
    }

    TestDatabase& database() { return *tdb_; }
    std::unique_ptr<Db> open() const { return tdb_->open(); }

    // No purchases, returns, history or stock card; P01's return counter at 0.
    static void clear(Db& db)
    {
        for (const char* t : {"purchase", "purchaseback", "costhistory", "stockcard", "backsummary", "purcsummary"})
            db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS card_refused"));
        db.exec(QStringLiteral("UPDATE digitset SET DiscVender = '0000000' WHERE ClientPos = 'P01'"));
    }

    // A product with this cost and quantity; with a card balance, a stock
    // card whose only row is an opening one ending there.
    static void product(Db& db, const QString& code, const QString& cost, const QString& qty,
                        const QString& cardBalance = QString(), int noCut = 0, int noPrice = 0,
                        const QString& plu = QStringLiteral("-"))
    {
        db.exec(QStringLiteral("DELETE FROM product WHERE Code = ?"), {code});
        db.exec(QStringLiteral("DELETE FROM stockcard WHERE code = ?"), {code});
        db.exec(QStringLiteral("INSERT INTO product (Code, Name, Unit, UCost, Price, Price2, Price3, Price4, Qty,"
                               " NoCut, NoPrice, Plu) VALUES (?, ?, 'ชิ้น', ?, 20, 19, 18, 17, ?, ?, ?, ?)"),
                {code, QStringLiteral("สินค้า ") + code, cost, qty, noCut, noPrice, plu});
        if (!cardBalance.isEmpty())
            db.exec(QStringLiteral("INSERT INTO stockcard (code, docno, docdesc, amountbeg, amountin, amountout,"
                                   " amountnext) VALUES (?, '*', 'เริ่มต้นใช้งาน', 0, ?, 0, ?)"),
                    {code, cardBalance, cardBalance});
    }

    // The stock-card rows of a product after its first, "beg/in/out/next".
    static QStringList cardRows(Db& db, const QString& code)
    {
        QStringList rows;
        const auto all = db.query(QStringLiteral("SELECT amountbeg, amountin, amountout, amountnext FROM stockcard"
                                                 " WHERE code = ? ORDER BY id"),
                                  {code});
        for (size_t i = 1; i < all.size(); ++i)
            rows << QStringLiteral("%1/%2/%3/%4")
                        .arg(all[i].number(QStringLiteral("amountbeg")))
                        .arg(all[i].number(QStringLiteral("amountin")))
                        .arg(all[i].number(QStringLiteral("amountout")))
                        .arg(all[i].number(QStringLiteral("amountnext")));
        return rows;
    }

    static QString text(Db& db, const QString& sql, const QVariantList& params = {})
    {
        return db.scalar(sql, params).toString();
    }

    // A product's Qty and UCost as "qty/cost".
    static QString stock(Db& db, const QString& code)
    {
        return text(db, QStringLiteral("SELECT CONCAT(CAST(Qty AS CHAR), '/', CAST(UCost AS CHAR)) FROM product"
                                       " WHERE Code = ?"),
                    {code});
    }

    // Makes the next stock-card insert fail, as a refusing server would.
    static void refuseCardRows(Db& db)
    {
        db.exec(QStringLiteral("CREATE TRIGGER card_refused BEFORE INSERT ON stockcard FOR EACH ROW"
                               " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'card refused'"));
    }

private:
    std::unique_ptr<TestDatabase> tdb_;
};

} // namespace qv::test
