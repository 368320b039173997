#pragma once

#include "core/Money.h"

#include <QString>
#include <vector>

namespace qv {

class Db;

// The two tables of sales lines: the sales invoice's (and the cashier
// screen's) `sales`, and the customer returns' `salesreturn`. Both hold one
// row per line and repeat the document's header on every row.
enum class SalesLineTable { Sales, Returns };

QString salesLineTableName(SalesLineTable table);

// The marks of a stored row, read from its columns: stamped by the
// cash-collection station (CashRegister "Y", RegDate set), and a credit line
// settled by a receipt (PaidFlg "1", CreditFlg -1).
bool collectedMark(const QString& cashRegister, const QString& regDate);
bool settledMark(const QString& paidFlg, qint64 creditFlg);

// One stored row of a document, as a posting reads it locked.
struct LockedSalesRow {
    qint64 id = 0;
    QString customerCode;
    QString productCode;
    qint64 quantity = 0; // hundredths
    Money price;
    Money amount;
    int cashFlg = 0;
    int creditFlg = 0;
    QString paidFlg;
    QString cashRegister;
    QString regDate;

    // Stamped by the cash-collection station (CashRegister "Y", RegDate set).
    bool collected() const;
    // A credit line settled by a receipt (PaidFlg "1", CreditFlg -1).
    bool settled() const;
    // A credit line not yet settled.
    bool openCredit() const;
};

// Every row under the number, any customer, in entry order, read with
// SELECT ... FOR UPDATE inside the caller's transaction: two terminals
// saving under one number wait for each other, and the marks read are the
// ones stored now. Failures throw DbError.
std::vector<LockedSalesRow> lockDocumentRows(Db& db, SalesLineTable table, const QString& docNo);

// Codes as the server compares them (its collation ignores case and
// trailing blanks).
bool sameSalesCode(const QString& a, const QString& b);

// Price times quantity, exact to the satang (half away from zero).
Money lineAmount(Money price, qint64 quantityHundredths);

} // namespace qv
