/*
 * Gives the accounts tests a database with known counters and parties, plus short ways to write
 * document rows and read back what the stores did to them. The constructor opens, upgrades and
 * seeds the database; a test then adds documents with line(), runs a store on db(), and compares
 * marks(), counter() and count(). These share the one connection in db_, so they also see changes
 * not yet committed on it. The free functions at the end build the entries that the stores save.
 */
#pragma once

#include "accounts/BillingNoteStore.h"
#include "accounts/VoucherStore.h"
#include "core/AppState.h"
#include "core/db/Db.h"
#include "support/LoggedInState.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QVariant>
#include <memory>

namespace qv::test {

// A shop database for the accounts tests: the base schema upgraded, one
// terminal row "P1" with its counters, two customers and two vendors. The
// documents of the sales and purchase windows are written here as their
// rows, directly.
class AccountsShop {
public:
    AccountsShop()
    {
        db_ = database_.open();
        // The upgrade comes before the inserts, so the seed rows land in the finished schema.
        upgradeSchema(*db_);
        // The counters hold the last number used, not the next one: with 0000004 the first receipt
        // of P1 is P10000005, and the first payment and note are P10000011 and P10000021. The
        // tests spell these numbers out, so a changed seed changes what they must expect.
        db_->exec(QStringLiteral("INSERT INTO digitset (ClientPos, ClientIP, ReceiveDocNo, PaidDocNo, NoteNumber)"
                                 " VALUES ('P1', '10.0.0.5', '0000004', '0000010', '0000020')"));
        db_->exec(QStringLiteral("INSERT INTO customer (Code, Name, Address) VALUES"
                                 " ('C001', 'ร้านสมใจ', '12 ถนนสุขุมวิท'), ('C002', 'ร้านมีสุข', '9 ถนนพระราม 4')"));
        db_->exec(QStringLiteral("INSERT INTO vender (Code, Name, Address) VALUES"
                                 " ('V001', 'บริษัท ค้าส่ง จำกัด', '1 ถนนเพชรบุรี'), ('V002', 'ห้างขายส่ง', '2 ถนนสีลม')"));
    }

    Db& db() { return *db_; }
    const TestDatabase& database() const { return database_; }
    std::unique_ptr<Db> open() const { return database_.open(); }

    // One line row of a document. `paid` NULL leaves PaidFlg NULL.
    void line(const QString& table, const QString& docNo, const QString& party, const QString& amount,
              int creditFlg = -1, const QVariant& paid = QStringLiteral("-"),
              const QString& date = QStringLiteral("05/01/2024"), const QString& due = QStringLiteral("04/02/2024"))
    {
        const bool vendor = table.startsWith(QLatin1String("purchase"));
        // Compares whole names, where the vendor check takes a prefix: the two return tables get
        // no DuePaid value, and `due` is ignored for them.
        const bool hasDue = table == QLatin1String("sales") || table == QLatin1String("purchase");
        // Cut by position, so `date` must be dd/mm/yyyy with leading zeros: "05/01/2024" gives
        // "20240105".
        const QString sortable = date.mid(6, 4) + date.mid(3, 2) + date.left(2);
        const QString partyColumn = vendor ? QStringLiteral("venderCode") : QStringLiteral("customerCode");
        QString columns = QStringLiteral("TDate, TDateFormat, DocNo, %1, NetAmount, CreditFlg, PaidFlg").arg(partyColumn);
        QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?");
        // The order must follow `columns`. An empty QVariant becomes a null of text type, which is
        // bound as SQL NULL.
        QVariantList values{date, sortable, docNo, party, amount, creditFlg,
                            paid.isNull() ? QVariant(QMetaType(QMetaType::QString)) : paid};
        if (hasDue) {
            columns += QStringLiteral(", DuePaid");
            marks += QStringLiteral(", ?");
            values << due;
        }
        db_->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks), values);
    }

    // The marks of a document's rows, "PaidFlg/PaidDocNo" each, in row order.
    QStringList marks(const QString& table, const QString& docNo, const QString& party = QString())
    {
        const bool vendor = table.startsWith(QLatin1String("purchase"));
        // CONCAT is NULL as soon as one part is, so a NULL flag is spelled out as "NULL" and stays
        // visible in the comparison.
        QString sql = QStringLiteral("SELECT CONCAT(IFNULL(PaidFlg, 'NULL'), '/', PaidDocNo) AS m FROM %1 WHERE DocNo = ?")
                          .arg(table);
        QVariantList params{docNo};
        if (!party.isEmpty()) {
            sql += vendor ? QStringLiteral(" AND venderCode = ?") : QStringLiteral(" AND customerCode = ?");
            params << party;
        }
        QStringList out;
        for (const Row& r : db_->query(sql + QStringLiteral(" ORDER BY id"), params))
            out << r.text(QStringLiteral("m"));
        return out;
    }

    QString counter(const QString& column)
    {
        return db_->scalar(QStringLiteral("SELECT %1 FROM digitset WHERE ClientPos = 'P1'").arg(column)).toString();
    }

    int count(const QString& sql, const QVariantList& params = {})
    {
        return db_->scalar(sql, params).toInt();
    }

    // The report connection's values, for prints and windows.
    AppState state() const
    {
        AppState s = loggedInState(database_, QStringLiteral("P1"));
        s.appTitle = QStringLiteral("Quorvane");
        s.shopSettings.receiptName = QStringLiteral("ร้านใจดี");
        s.shopSettings.receiptAddress = QStringLiteral("99 ถนนรามอินทรา");
        return s;
    }

private:
    // Declared before db_ and so destroyed after it: the connection goes while its database object
    // still exists.
    TestDatabase database_;
    std::unique_ptr<Db> db_;
};

// A bill row of a voucher dated 10/01/2024, paid in cash or by cheque.
inline VoucherEntry voucherEntry(const QString& number, const QString& party, const QString& bill,
                                 const QString& sign, bool cash = true, bool adding = false)
{
    VoucherEntry e;
    e.date = QStringLiteral("10/01/2024");
    // The same day as `date` in sortable form; the two are separate texts and must be changed
    // together.
    e.dateSortable = QStringLiteral("20240110");
    e.number = number;
    e.party = party;
    e.billNumber = bill;
    e.sign = sign;
    e.cash = cash;
    e.cheque = !cash;
    e.bankName = e.bankAccNo = e.chqNo = e.chqDate = QStringLiteral("-");
    e.adding = adding;
    return e;
}

// A bill row of a billing note dated 10/01/2024.
inline NoteEntry noteEntry(const QString& number, const QString& customer, const QString& bill, const QString& sign,
                           bool adding = false)
{
    // Filled by position, and six of the seven values are texts, so two swapped ones would still
    // compile.
    return NoteEntry{QStringLiteral("10/01/2024"), QStringLiteral("20240110"), number, customer, bill, sign, adding};
}

} // namespace qv::test
