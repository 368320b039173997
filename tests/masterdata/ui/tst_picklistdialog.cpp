/*
 * Drives the pick-list dialog through key presses and mouse clicks and checks what it shows and
 * what it hands back. One demo database with extra fixture rows serves most tests, and one
 * application state carries the connection string, the result slots and the font size. Opening a
 * list of some kind empties its slot in the state; choosing a row closes the window and fills that
 * slot. Two tests build a state of their own, one for a much longer list and one for a database
 * that can't be reached. Near the end, the blocking call that callers use is tested with the modal
 * window itself.
 */
#include "core/AppState.h"
#include "core/ui/Twips.h"
#include "masterdata/PagedTableModel.h"
#include "masterdata/PickList.h"
#include "masterdata/ui/ListViews.h"
#include "masterdata/ui/PickListDialog.h"
#include "support/ScriptedMessenger.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <memory>

using namespace qv;

// Qt Test runs the private slots in the order they are declared: initTestCase once at the start,
// init before each test function and each data row, cleanupTestCase once at the end.
class TestPickListDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    // Shared by the tests that don't declare their own. Only the font size is reset between tests,
    // so the result slots keep what an earlier test picked until a list of that kind is opened
    // again.
    AppState state_;
    test::ScriptedMessenger messenger_;

    // An opened pick-list of `kind`, shown and active.
    std::unique_ptr<PickListDialog> open(int kind, QStringList args = {})
    {
        // Comes before the dialog is built, because the dialog takes no kind of its own: it gets
        // only the state, the messenger and the arguments.
        beginPick(state_, kind);
        return test::loadedAndShown(std::make_unique<PickListDialog>(state_, messenger_, std::move(args)));
    }

    // Reads the rows the model has loaded so far, which for a paged list may be fewer than the
    // database holds. Row order is kept, so a comparison also checks the sorting.
    QStringList firstCells(const PickListDialog& d)
    {
        QStringList out;
        for (int i = 0; i < d.model()->rowCount(); ++i)
            out << d.model()->cell(i, 0);
        return out;
    }

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<test::TestDatabase>();
        // The demo data alone has 15 products, as the long-list test shows by reaching 1015 after
        // adding 1000. The fixture file loaded next brings this database to the 19 that the search
        // test counts.
        tdb_->loadDemo();
        tdb_->loadFile(QStringLiteral("tests/masterdata/lists_fixture.sql"));
        state_.connectionString = tdb_->connectionString();
    }

    void init()
    {
        // Without this, messages from an earlier test would be counted by a test that expects
        // exactly one.
        messenger_.shown.clear();
        state_.lookupFontSize = kLookupFontStart;
    }

    void cleanupTestCase() { tdb_.reset(); }

    void enterRightAfterOpeningChoosesTheFirstRow()
    {
        auto d = open(PickKind::Vendors);
        QVERIFY(d);
        QCOMPARE(d->titleLabel()->text(), QString("ข้อมูลผู้ขายสินค้าทั้งหมด"));
        QCOMPARE(d->model()->columnCount(), 2);
        // A widget reports focus only while its window is active, so this also relies on the
        // dialog having been shown and activated.
        QVERIFY(d->list()->hasFocus());
        QTest::keyClick(d->list(), Qt::Key_Return);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(state_.lookupResult[3], QString("0001"));
    }

    void arrowsMoveTheChoice()
    {
        auto d = open(PickKind::Groups);
        QVERIFY(d);
        // The choice starts on row 0 and goes 1, 2, 1, 2, so Enter takes the third row. The step
        // up shows that both directions work.
        QTest::keyClick(d->list(), Qt::Key_Down);
        QTest::keyClick(d->list(), Qt::Key_Down);
        QTest::keyClick(d->list(), Qt::Key_Up);
        QTest::keyClick(d->list(), Qt::Key_Down);
        QTest::keyClick(d->list(), Qt::Key_Enter);
        QCOMPARE(state_.lookupResult[1], QString("003"));
        QVERIFY(d->isHidden());
    }

    void documentKindsReturnTheNumber()
    {
        auto d = open(PickKind::SalesBills);
        QVERIFY(d);
        QTest::keyClick(d->list(), Qt::Key_Down);
        QTest::keyClick(d->list(), Qt::Key_Return);
        // For a document list the slot receives column 1, not the first column. One step down from
        // row 0 selects row 1, which is why the party is compared with cell(1, 2) below.
        QCOMPARE(state_.lookupResult[7], QString("S005"));
        // The whole entry, its party beside its number.
        QCOMPARE(d->chosenEntry().value(1), QString("S005"));
        QCOMPARE(d->chosenEntry().size(), d->model()->columnCount());
        QCOMPARE(d->chosenEntry().value(2), d->model()->cell(1, 2));
    }

    void priceHistoryReturnsTheShownPrice()
    {
        auto d = open(PickKind::VendorProductPurchases, {QStringLiteral("0001"), QStringLiteral("000001")});
        QVERIFY(d);
        QCOMPARE(d->model()->rowCount(), 3);
        QTest::keyClick(d->list(), Qt::Key_Return);
        // The slot holds the text as displayed, with thousands separator and two decimals, so a
        // caller needing a number must parse it.
        QCOMPARE(state_.lookupResult[13], QString("1,250.00"));
    }

    void doubleClickChooses()
    {
        auto d = open(PickKind::Customers);
        QVERIFY(d);
        // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the
        // view itself. Index 2 is the third row.
        const QRect r = d->list()->visualRect(d->model()->index(2, 0));
        QTest::mouseClick(d->list()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(d->list()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(state_.lookupResult[4], QString("0002"));
    }

    void closeIconLeavesTheSlotEmpty()
    {
        // A leftover value shows that opening, not closing, empties the slot: it is checked once
        // before the close icon is clicked and once after.
        state_.lookupResult[1] = QStringLiteral("old");
        auto d = open(PickKind::Groups);
        QVERIFY(d);
        QVERIFY(state_.lookupResult[1].isEmpty());
        d->header()->closeButton()->click();
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(state_.lookupResult[1].isEmpty());
    }

    void escInTheListDoesNotClose()
    {
        auto d = open(PickKind::Groups);
        QVERIFY(d);
        QTest::keyClick(d->list(), Qt::Key_Escape);
        QVERIFY(d->isVisible());
        QVERIFY(d->searchFrame()->isHidden());
    }

    // Keys the list keeps leave the search closed; every other key opens it.
    void keysThatOpenTheSearch_data()
    {
        // Qt Test pairs this function with the test of the same name without "_data". Each row
        // below gets a freshly opened dialog, so one key can't affect the next.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("shift alone") << int(Qt::Key_Shift) << true;
        QTest::newRow("letter") << int(Qt::Key_A) << true;
        QTest::newRow("digit") << int(Qt::Key_5) << true;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << true;
        QTest::newRow("delete") << int(Qt::Key_Delete) << true;
        QTest::newRow("F5") << int(Qt::Key_F5) << true;
        QTest::newRow("tab") << int(Qt::Key_Tab) << true;
        QTest::newRow("esc") << int(Qt::Key_Escape) << false;
        QTest::newRow("space") << int(Qt::Key_Space) << false;
        QTest::newRow("down") << int(Qt::Key_Down) << false;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << false;
        QTest::newRow("home") << int(Qt::Key_Home) << false;
        QTest::newRow("ctrl") << int(Qt::Key_Control) << false;
        QTest::newRow("alt") << int(Qt::Key_Alt) << false;
    }

    void keysThatOpenTheSearch()
    {
        QFETCH(int, key);
        QFETCH(bool, opens);
        auto d = open(PickKind::Groups);
        QVERIFY(d);
        QTest::keyClick(d->list(), Qt::Key(key));
        // Visibility and focus must change together: a key that opens the search also moves typing
        // into the box, and any other key leaves focus where it was.
        QCOMPARE(d->searchFrame()->isVisible(), opens);
        QCOMPARE(d->searchBox()->hasFocus(), opens);
        QVERIFY(d->isVisible());
    }

    void searchNarrowsAndEmptySearchBringsAllBack()
    {
        auto d = open(PickKind::Products);
        QVERIFY(d);
        QCOMPARE(d->model()->rowCount(), 19);
        // The first character goes to the list, which opens the search; the rest goes to the box.
        test::typeText(d->list(), QStringLiteral("น"));
        test::typeText(d->searchBox(), QStringLiteral("้ำ"));
        QVERIFY(d->searchFrame()->isVisible());
        QCOMPARE(d->searchBox()->text(), QString("น้ำ")); // the opening key is typed too
        QCOMPARE(d->searchBox()->palette().color(QPalette::Base), QColor(255, 255, 0));
        QTest::keyClick(d->searchBox(), Qt::Key_Return);
        QVERIFY(d->searchFrame()->isHidden());
        QVERIFY(d->list()->hasFocus());
        // The matches don't come in code order, so a change in how search results are sorted fails
        // here too.
        QCOMPARE(firstCells(*d), (QStringList{"000002", "000001", "000011", "000012", "000003"}));
        QCOMPARE(currentRow(d->list()), 0);
        QCOMPARE(d->model()->columnCount(), 8);

        // A search that finds nothing: Enter chooses nothing.
        QTest::keyClick(d->list(), Qt::Key_X);
        test::typeText(d->searchBox(), QStringLiteral("ไม่มี"));
        QTest::keyClick(d->searchBox(), Qt::Key_Return);
        QCOMPARE(d->model()->rowCount(), 0);
        QCOMPARE(d->model()->columnCount(), 8);
        QTest::keyClick(d->list(), Qt::Key_Return);
        QVERIFY(d->isVisible());
        QVERIFY(state_.lookupResult[2].isEmpty());

        // Opening the search again and confirming the emptied box: the full list.
        QTest::keyClick(d->list(), Qt::Key_Backspace);
        // The previous search text is gone by now, so confirming straight away runs an empty
        // search.
        QVERIFY(d->searchBox()->text().isEmpty());
        QTest::keyClick(d->searchBox(), Qt::Key_Return);
        QCOMPARE(d->model()->rowCount(), 19);
        QCOMPARE(d->model()->cell(0, 0), QString("000001"));
    }

    void escInTheSearchKeepsTheList()
    {
        auto d = open(PickKind::Groups);
        QVERIFY(d);
        // Shift opens the search without typing a character, so the box holds only the text typed
        // next. That text is never confirmed, and all 5 groups stay listed.
        QTest::keyClick(d->list(), Qt::Key_Shift);
        test::typeText(d->searchBox(), QStringLiteral("ขนม"));
        QTest::keyClick(d->searchBox(), Qt::Key_Escape);
        QVERIFY(d->searchFrame()->isHidden());
        QVERIFY(d->list()->hasFocus());
        QCOMPARE(d->model()->rowCount(), 5);
        QVERIFY(d->isVisible());
    }

    void aKindWithoutListShowsTheDesign()
    {
        // Loading still succeeds for such a kind: the window opens with a placeholder title and no
        // columns, and Enter has no row to choose.
        auto d = open(5);
        QVERIFY(d);
        QCOMPARE(d->titleLabel()->text(), QString("........................"));
        QCOMPARE(d->model()->columnCount(), 0);
        QCOMPARE(d->model()->rowCount(), 0);
        QTest::keyClick(d->list(), Qt::Key_Return);
        QVERIFY(d->isVisible());
    }

    void sizesAndColumnWidths()
    {
        auto groups = open(PickKind::Groups);
        QVERIFY(groups);
        QCOMPARE(groups->size(), QSize(twips(14970), twips(8955)));
        // The two columns share the width one to four: 4 x 2907 = 11628. Expected values go
        // through twips() so that they are converted to pixels like the dialog's own.
        QCOMPARE(groups->list()->columnWidth(0), twips(2907));
        QCOMPARE(groups->list()->columnWidth(1), twips(11628));
        // Copied by value because the dialog it comes from is destroyed on the next line.
        const QRect frame = groups->searchFrame()->geometry();
        groups.reset();

        auto bills = open(PickKind::SalesBills);
        QVERIFY(bills);
        QCOMPARE(bills->size(), QSize(twips(17970), twips(9465)));
        QCOMPARE(bills->listWidthTwips(), 17835);
        QCOMPARE(bills->list()->columnWidth(3), twips(7891));
        // The search frame stays where the designed size puts it.
        QCOMPARE(bills->searchFrame()->geometry(), frame);
        QVERIFY(frame.center().x() < bills->width() / 2);
    }

    void repeatedSearchesKeepTheColumnsOnce()
    {
        auto d = open(PickKind::Customers);
        QVERIFY(d);
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(d->list(), Qt::Key_A);
            QTest::keyClick(d->searchBox(), Qt::Key_Return);
            QCOMPARE(d->model()->columnCount(), 3);
            // The view's header is counted as well as the model's columns, since sections added
            // again on each reload would show up there.
            QCOMPARE(d->list()->header()->count(), 3);
        }
    }

    void fontIconsCarryOverToTheNextOpening()
    {
        {
            // The inner block destroys this dialog before the next one opens, so the size of 13
            // can only come from the shared state.
            auto d = open(PickKind::Groups);
            QVERIFY(d);
            QCOMPARE(d->list()->font().pointSize(), 11);
            d->header()->largerButton()->click();
            d->header()->largerButton()->click();
            QCOMPARE(d->list()->font().pointSize(), 13);
            QCOMPARE(state_.lookupFontSize, 13);
            QVERIFY(d->list()->hasFocus());
        }
        auto again = open(PickKind::Groups);
        QVERIFY(again);
        QCOMPARE(again->list()->font().pointSize(), 13);
        // Forty steps down from 13 would pass zero, so the size must stop at the minimum. The rows
        // must survive all these font changes.
        for (int i = 0; i < 40; ++i)
            again->header()->smallerButton()->click();
        QCOMPARE(state_.lookupFontSize, kLookupFontMin);
        QCOMPARE(again->model()->rowCount(), 5);
    }

    // A long list shows its first page at once and reads on as it scrolls.
    void longListsReadAsTheyScroll()
    {
        // A separate database keeps the thousand extra products out of the lists the other tests
        // count.
        test::TestDatabase big;
        big.loadDemo();
        // seq_1_to_1000 is a virtual table of MariaDB's Sequence engine. The codes run from 900001
        // to 901000: for 1000, LPAD gives 01000 and the leading 9 makes 901000.
        big.loadSql(QStringLiteral("INSERT INTO product (Code, Name) SELECT CONCAT('9', LPAD(seq, 5, '0')), "
                                   "CONCAT('สินค้า ', seq) FROM seq_1_to_1000;"));
        AppState state;
        state.connectionString = big.connectionString();
        beginPick(state, PickKind::Products);
        PickListDialog d(state, messenger_);
        QVERIFY(d.load());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const int shown = d.model()->rowCount();
        QVERIFY(shown >= PagedTableModel::kFirstPage);
        QVERIFY(shown < 1015);
        QVERIFY(d.model()->canFetchMore({}));
        // End moves to the last row loaded so far, and reaching the bottom makes the view ask the
        // model for more.
        QTest::keyClick(d.list(), Qt::Key_End);
        QVERIFY(d.model()->rowCount() > shown);
        while (d.model()->canFetchMore({}))
            QTest::keyClick(d.list(), Qt::Key_End);
        QCOMPARE(d.model()->rowCount(), 1015);
        // The last read added rows below the current one, so one more End is needed to reach the
        // real last row before choosing it.
        QTest::keyClick(d.list(), Qt::Key_End);
        QTest::keyClick(d.list(), Qt::Key_Return);
        QCOMPARE(state.lookupResult[2], QString("901000"));
    }

    // The protocol as a caller uses it, with the modal window.
    void pickFromListIsModal()
    {
        // pickFromList blocks in its own event loop until the window closes, so the key presses
        // are queued beforehand and run inside that loop.
        QTimer::singleShot(0, this, [] {
            auto* d = qobject_cast<PickListDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTRY_VERIFY(QApplication::activeWindow() == d);
            QTest::keyClick(d->list(), Qt::Key_Down);
            QTest::keyClick(d->list(), Qt::Key_Return);
        });
        const auto code = pickFromList(nullptr, state_, messenger_, PickRequest{PickKind::Vendors, {}});
        // No pick would give an empty string here, so the comparison fails plainly instead of
        // reading an empty optional.
        QCOMPARE(code.value_or(QString()), QString("0002"));
        QCOMPARE(currentPickKind(state_), 3);

        QTimer::singleShot(0, this, [] {
            auto* d = qobject_cast<PickListDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTRY_VERIFY(QApplication::activeWindow() == d);
            // Escape alone leaves the list open, so the close icon is what ends this call. It
            // returns no value, and slot 3, which held 0002 from the first pick, is empty again.
            QTest::keyClick(d->list(), Qt::Key_Escape);
            d->header()->closeButton()->click();
        });
        QVERIFY(!pickFromList(nullptr, state_, messenger_, PickRequest{PickKind::Vendors, {}}));
        QVERIFY(state_.lookupResult[3].isEmpty());
    }

    void unreachableDatabaseShowsAMessage()
    {
        AppState state;
        state.connectionString = QStringLiteral("DRIVER={MySQL ODBC 5.1 Driver};SERVER=127.0.0.1;PORT=1;DATABASE=x;UID=u;PWD=secret;");
        // No timer is queued here: with the connection failing, the call has to return by itself
        // after reporting the error, without a window waiting to be closed.
        const auto code = pickFromList(nullptr, state, messenger_, PickRequest{PickKind::Groups, {}});
        QVERIFY(!code);
        QCOMPARE(messenger_.shown.size(), 1);
        QCOMPARE(messenger_.shown[0].kind, QString("critical"));
        // The connection string contains a password, which must not appear in the text shown to
        // the user.
        QVERIFY(!messenger_.shown[0].text.contains(QStringLiteral("secret")));
    }
};

// Creates the QApplication that the windows need and runs the tests. The moc output is included
// below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPickListDialog)
#include "tst_picklistdialog.moc"
