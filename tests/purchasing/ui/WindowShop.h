#pragma once

#include "../PurchasingShop.h"

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/ui/MainWindow.h"
#include "support/LoggedInState.h"
#include "support/MenuWindow.h"
#include "support/ShownWindow.h"
#include "support/TypeText.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace qv::test {

// The program-wide state a window of the test shop opens with: an
// administrator logged in at terminal P01.
inline AppState windowState(const TestDatabase& tdb)
{
    AppState s = loggedInState(tdb);
    s.appTitle = QStringLiteral("Quorvane");
    s.currentUserCode = QStringLiteral("U01");
    s.isAdmin = true;
    s.shopSettings.receiptName = QStringLiteral("ร้าน 'ป้าแดง' ของชำ");
    s.shopSettings.receiptAddress = QStringLiteral("9 ถนนสายหนึ่ง");
    return s;
}

// A window of the test shop, loaded, shown and active; null when it failed.
template <class Window>
std::unique_ptr<Window> openWindow(AppState& state, Messenger& messenger, const Clock& clock)
{
    return loadedAndShown(std::make_unique<Window>(state, messenger, clock));
}

// A grid cell's text, empty where there is none.
inline QString cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* i = grid->item(row, column);
    return i ? i->text() : QString();
}

// Puts the text into the box as typed and leaves it with Enter.
inline void enterBox(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    typeText(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Types into the box without leaving it.
inline void typeBox(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    typeText(box, text);
}

} // namespace qv::test
