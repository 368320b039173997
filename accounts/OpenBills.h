#pragma once

#include "core/DateText.h"
#include "core/Money.h"

#include <QDate>
#include <QString>
#include <vector>

namespace qv {

class Db;

// One open credit document of a party, as the open-bill lists show it.
struct OpenItem {
    QString number;
    QString date;       // TDate of its first row
    QString due;        // DuePaid of its first row; "-" for a credit note
    Money amount;       // the sum of NetAmount over the party's rows of that number
    bool creditNote = false;
    bool overdue = false; // a bill whose due date lies before today
    QString amountText; // as the list shows it
    QString typeText;   // "บิลเงินเชื่อ" or "ใบลดหนี้"
};

// A customer's open sales bills, then the open sales returns, each in
// ascending number order. In billing-note mode (receiptMode false) only the
// documents on no billing note. Credit notes show their amount "######0.00".
std::vector<OpenItem> fillOpenReceivables(Db& db, const QString& customer, bool receiptMode, const QDate& today,
                                          const DateText& dates);
// A vendor's open purchases (a NULL PaidFlg counts as open), then the open
// returns to the vendor; every amount "###,###,##0.00".
std::vector<OpenItem> fillOpenPayables(Db& db, const QString& vendor, const QDate& today, const DateText& dates);

// What a pick from a list hands its caller's bill row.
struct PickedBill {
    QString number;
    QString date;
    QString amount; // plain: 1,500.00 gives "1500"; an empty cell "0"
    QString due;
    QString sign;   // "+" bill, "-" credit note and the empty row
};
PickedBill pickedBill(const QString& number, const QString& date, const QString& amountText, const QString& due,
                      const QString& typeText);

} // namespace qv
