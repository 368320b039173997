#pragma once

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/SchemaUpgrade.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"

#include <QStringList>
#include <memory>

namespace qv::test {

// A database with the base schema brought up to date by the login-time
// upgrade: the product columns, the stock card and the cost history.
inline std::unique_ptr<TestDatabase> upgradedDatabase()
{
    auto tdb = std::make_unique<TestDatabase>();
    auto db = tdb->open();
    ScriptedMessenger messenger;
    FixedClock clock(QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
    DateText dates;
    SchemaUpgrade(*db, messenger, QStringLiteral("Quorvane"), QStringLiteral("admin"), clock, dates).run();
    return tdb;
}

// Empties the tables the product tests write, so each case starts clean.
inline void clearProductTables(Db& db)
{
    for (const char* t : {"product", "productgroup", "stockcard", "costhistory", "purchase", "purchaseback", "sales",
                          "salesreturn", "cuscosthistory", "vndcosthistory", "digitset"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

// The rows of `columns` of `table` for one code in `order`, as "a,b|c,d".
inline QString historyRows(Db& db, const QString& table, const QString& columns, const QString& code,
                           const QString& order = QStringLiteral("id"))
{
    QStringList out;
    for (const Row& r : db.query(QStringLiteral("SELECT %1 FROM %2 WHERE code = ? ORDER BY %3").arg(columns, table, order), {code})) {
        QStringList cells;
        for (int i = 0; i < r.size(); ++i) {
            const QVariant v = r.value(i);
            cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest)
                                                      : v.toString());
        }
        out << cells.join(QLatin1Char(','));
    }
    return out.join(QLatin1Char('|'));
}

} // namespace qv::test
