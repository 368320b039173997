#pragma once

#include "SalesShop.h"

#include "core/db/Db.h"
#include "sales/SalesPosting.h"

#include <QString>

namespace qv::test {

// A return line as the window hands it over: a cash refund to customer 0010
// under R-number P010000041 (the counter stands at 40), dated 05/03/2024.
inline SalesLineEntry returnLine(const QString& product, const QString& qty, const QString& price,
                                 const QString& docNo = QStringLiteral("P010000041"),
                                 const QString& customer = QStringLiteral("0010"))
{
    SalesLineEntry e = line(product, qty, price, docNo, customer);
    e.amount = Money();
    e.cost = Money::fromSatang(800);
    return e;
}

inline SalesLineEntry debtLine(SalesLineEntry e)
{
    e.terms.cash = false;
    e.terms.credit = true;
    return e;
}

// The return counter of terminal P01 at 40, and product S06's stock card
// ending at its quantity 30.
inline void prepareReturns(Db& db)
{
    db.exec(QStringLiteral("UPDATE digitset SET DiscCustomer = '0000040' WHERE ClientPos = 'P01'"));
    db.exec(QStringLiteral("UPDATE product SET Qty = 30 WHERE Code = 'S06'"));
    db.exec(QStringLiteral("INSERT INTO stockcard (code, tdate, tdateformat, tdatetime, docno, docdesc, amountbeg,"
                           " amountin, amountout, amountnext, usercode) VALUES ('S06', '01/03/2024', '20240301',"
                           " '01/03/2024 08:00:00', '-', 'ยอดยกมา', 6, 24, 0, 30, 'U01')"));
}

inline QString returnRows(Db& db, const QString& columns, const QString& where = QStringLiteral("1"))
{
    return db
        .scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', %1) ORDER BY id SEPARATOR ' | ') FROM salesreturn"
                               " WHERE %2")
                    .arg(columns, where))
        .toString();
}

} // namespace qv::test
