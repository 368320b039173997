#pragma once

#include "../PurchasingShop.h"

#include "core/AppState.h"
#include "core/Settings.h"

#include <QLineEdit>
#include <QTest>

namespace qv::test {

// The program-wide state a window of the test shop opens with: an
// administrator logged in at terminal P01.
inline AppState windowState(const TestDatabase& tdb)
{
    AppState s;
    const ConnectionSettings c = tdb.settings();
    s.dbName = c.name;
    s.dbUser = c.user;
    s.dbPassword = c.password;
    s.connectionString = tdb.connectionString();
    s.terminalCode = QStringLiteral("P01");
    s.appTitle = QStringLiteral("Quorvane");
    s.currentUserCode = QStringLiteral("U01");
    s.isAdmin = true;
    s.shopSettings.receiptName = QStringLiteral("ร้าน 'ป้าแดง' ของชำ");
    s.shopSettings.receiptAddress = QStringLiteral("9 ถนนสายหนึ่ง");
    return s;
}

// Puts the text into the box as typed and leaves it with Enter.
inline void enterBox(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Types into the box without leaving it.
inline void typeBox(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace qv::test
