/*
 * Checks the month calendar dialog in two ways: built directly with a date, and opened by
 * showUnder beneath a line edit. The direct tests read the table, its headers and its current cell
 * while the dialog stands open. showUnder returns once its dialog is closed, so those tests post a
 * zero timer first, whose lambda inspects and ends the dialog from inside that call. Where today's
 * date decides the result, a FixedClock is passed in, so the day of the run does not matter.
 */
#include "core/ui/MonthCalendar.h"

#include "core/ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace qv;

// The month calendar dialog, offscreen.
class TestMonthCalendar : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls a test slot once per row added by the slot of the same name with _data. QFETCH
    // finds a column by name and type, so a change to either must be made in both slots.
    void drawsMonth_data();
    void drawsMonth();
    void keysOnlyMoveTheCell();
    void invalidDateShowsToday();
    void opensUnderTheBox_data();
    void opensUnderTheBox();
    void readsTheBoxText_data();
    void readsTheBoxText();
};

void TestMonthCalendar::drawsMonth_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("heightTwips");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // Weeks start on Monday and each week adds 300 twips. February 2021 fills 4 rows (1875),
    // February 2024 needs 5 (2175), and August 2021, with 6 blank cells before its 31 days, needs
    // 37 cells and so 6 rows (2475).
    QTest::newRow("28 days from Monday") << QDate(2021, 2, 1) << 1875 << 0 << 0;
    QTest::newRow("31 days from Sunday") << QDate(2021, 8, 1) << 2475 << 0 << 6;
    // 1 February 2024 is a Thursday, column 3, so the 29th is cell 3 + 28 = 31, which is row 4,
    // column 3.
    QTest::newRow("leap day") << QDate(2024, 2, 29) << 2175 << 4 << 3;
}

void TestMonthCalendar::drawsMonth()
{
    QFETCH(QDate, shown);
    QFETCH(int, heightTwips);
    QFETCH(int, row);
    QFETCH(int, column);
    MonthCalendar dialog(shown);
    dialog.show();
    QTableWidget* t = dialog.table();
    // The designed size, grown by as much as the month's title pushes the
    // grid down.
    const int below = t->y() - twips(300);
    QVERIFY(below >= 0);
    QCOMPARE(dialog.size(), QSize(twips(5550), twips(heightTwips) + below));
    const QLabel* month = dialog.findChild<QLabel*>(QStringLiteral("LabelMonth"));
    QVERIFY(month && month->geometry().bottom() < t->y());
    QCOMPARE(t->columnCount(), 7);
    QCOMPARE(t->horizontalHeaderItem(0)->text(), QString::fromUtf8("จันทร์"));
    // Column 0 is Monday, so column 5 is Saturday, in blue, and column 6 is Sunday, in red.
    QCOMPARE(t->horizontalHeaderItem(5)->foreground().color(), QColor(0, 0, 255));
    QCOMPARE(t->horizontalHeaderItem(6)->foreground().color(), QColor(255, 0, 0));
    QCOMPARE(t->item(row, column)->text(), QString::number(shown.day()));
    QVERIFY(t->item(row, column)->font().bold());
    QCOMPARE(t->item(row, column)->background().color(), QColor(0x76, 0xC0, 0xFE));
    // The marked cell is the current cell too, so arrow keys start from the shown date.
    QCOMPARE(t->currentRow(), row);
    QCOMPARE(t->currentColumn(), column);
    // Adding 1 - day goes back to the first of the month, for the 29th by 28 days. The top left
    // cell is blank exactly when that first day is no Monday.
    QCOMPARE(t->item(0, 0)->text().isEmpty(), shown.addDays(1 - shown.day()).dayOfWeek() != 1);
    QCOMPARE(dialog.monthLabel()->text(), monthTitle(shown));
}

void TestMonthCalendar::keysOnlyMoveTheCell()
{
    QLineEdit box("15/01/2024");
    MonthCalendar dialog(QDate(2024, 1, 15));
    dialog.show();
    // The keys below go to a shown window, so wait until it is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget* t = dialog.table();
    QCOMPARE(t->item(t->currentRow(), t->currentColumn())->text(), QStringLiteral("15"));
    QTest::keyClick(t, Qt::Key_Right);
    QCOMPARE(t->item(t->currentRow(), t->currentColumn())->text(), QStringLiteral("16"));
    // A QDialog commonly accepts on Return, and an item view takes a typed digit as the start of
    // an edit or a search. Here neither may close the dialog or move the cell from 16.
    QTest::keyClick(t, Qt::Key_Return);
    QTest::keyClick(t, Qt::Key_Enter);
    QTest::keyClick(t, Qt::Key_5);
    QVERIFY(dialog.isVisible());
    QCOMPARE(t->item(t->currentRow(), t->currentColumn())->text(), QStringLiteral("16"));
    QCOMPARE(box.text(), QStringLiteral("15/01/2024"));
    QTest::keyClick(t, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestMonthCalendar::invalidDateShowsToday()
{
    // A null QDate is invalid, so the dialog falls back to the clock's day. The clock is declared
    // first and so outlives the dialog that was given it.
    FixedClock clock(QDateTime(QDate(2025, 6, 18), QTime(9, 0)));
    MonthCalendar dialog(QDate(), nullptr, clock);
    QCOMPARE(dialog.shownDate(), QDate(2025, 6, 18));
    QCOMPARE(dialog.table()->item(dialog.grid().markedRow, dialog.grid().markedColumn)->text(), QStringLiteral("18"));
}

void TestMonthCalendar::opensUnderTheBox_data()
{
    QTest::addColumn<int>("caller");
    QTest::addColumn<int>("offset");
    QTest::newRow("enquiry from-date") << 1 << twips(15);
    QTest::newRow("enquiry to-date") << 2 << twips(15);
    QTest::newRow("purchase date in its frame") << 3 << 0;
}

void TestMonthCalendar::opensUnderTheBox()
{
    QFETCH(int, caller);
    QFETCH(int, offset);
    QWidget window;
    window.resize(800, 500);
    window.move(40, 30);
    QWidget frame(&window);
    frame.setGeometry(0, twips(510), 800, 200);
    // The box sits inside a frame that is itself 510 twips down the window, so its own position is
    // not its position in the window. The children are declared after their parents and are
    // destroyed before them, so no parent deletes an object on the stack.
    QLineEdit box(&frame);
    box.setGeometry(twips(2655), twips(225), twips(1920), twips(435));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    AppState state;
    state.lookupKind = caller;
    QPoint where;
    // Posted before showUnder, which blocks in the dialog's own event loop; the timer fires in
    // that loop. Escape then closes the dialog and lets showUnder return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<MonthCalendar*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        where = dialog->pos();
        QTest::keyClick(dialog->table(), Qt::Key_Escape);
    });
    MonthCalendar::showUnder(state, &box, QDate(2024, 1, 15));
    // The expected point is the box's lower left corner in screen coordinates, moved right by 15
    // twips for callers 1 and 2 and not at all for caller 3.
    QCOMPARE(where, box.mapToGlobal(QPoint(0, box.height())) + QPoint(offset, 0));
}

void TestMonthCalendar::readsTheBoxText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("shown");
    QTest::newRow("a date") << "29/02/2024" << QDate(2024, 2, 29);
    QTest::newRow("blanks around it") << " 01/08/2021 " << QDate(2021, 8, 1);
    // February has no 31st, so this text counts as no date and the clock's day is shown, as for an
    // empty box.
    QTest::newRow("no date: today") << "31/02/2024" << QDate(2025, 6, 18);
    QTest::newRow("empty: today") << "" << QDate(2025, 6, 18);
}

void TestMonthCalendar::readsTheBoxText()
{
    QFETCH(QString, text);
    QFETCH(QDate, shown);
    FixedClock clock(QDateTime(QDate(2025, 6, 18), QTime(9, 0)));
    QWidget window;
    QLineEdit box(&window);
    box.setText(text);
    window.show();
    AppState state;
    state.lookupKind = 1;
    QDate seen;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<MonthCalendar*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        seen = dialog->shownDate();
        // Rejecting ends the modal loop, so the checks after showUnder run.
        dialog->reject();
    });
    MonthCalendar::showUnder(state, &box, DateText(), clock);
    QCOMPARE(seen, shown);
    // Opening and leaving the calendar must not rewrite the box: even the blanks around "
    // 01/08/2021 " stay.
    QCOMPARE(box.text(), text);
}

// QTEST_MAIN supplies main() and the application object that widgets need. The .moc include after
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestMonthCalendar)
#include "tst_monthcalendar.moc"
