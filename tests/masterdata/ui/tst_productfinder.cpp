/*
 * Drives ProductFinderDialog with simulated keys and mouse events against a test database, and
 * reads the outcome from its model, its focus and the shared AppState. open() sets the user's
 * rights and starts a product pick before the dialog is built; the chosen code comes back in
 * lookupResult slot 2. One database serves the whole run, since the tests only read products,
 * while init() resets the message log and the font size between tests.
 */
#include "core/AppState.h"
#include "masterdata/PagedTableModel.h"
#include "masterdata/PickList.h"
#include "masterdata/ui/ListViews.h"
#include "masterdata/ui/PickListDialog.h"
#include "masterdata/ui/ProductFinderDialog.h"
#include "support/ScriptedMessenger.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <memory>

using namespace qv;

class TestProductFinder : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    AppState state_;
    test::ScriptedMessenger messenger_;

    // beginPick() has to come before the constructor, which receives only state_ and messenger_
    // and so finds the pick already set up. Callers check the pointer before using it.
    std::unique_ptr<ProductFinderDialog> open(bool admin = true)
    {
        state_.isAdmin = admin;
        beginPick(state_, PickKind::Products);
        return test::loadedAndShown(std::make_unique<ProductFinderDialog>(state_, messenger_));
    }

    static QStringList codes(const ProductFinderDialog& d)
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
        tdb_->loadDemo();
        tdb_->loadFile(QStringLiteral("tests/masterdata/lists_fixture.sql"));
        // The codes run from 900001 to 900060 (seq 7 gives 900007). They bring the table above the
        // 50 rows the finder lists, so that the limit shows.
        tdb_->loadSql(QStringLiteral("INSERT INTO product (Code, Name) SELECT CONCAT('9', LPAD(seq, 5, '0')), "
                                     "CONCAT('ทดสอบ ', seq) FROM seq_1_to_60;"));
        state_.connectionString = tdb_->connectionString();
    }

    void init()
    {
        messenger_.shown.clear();
        state_.lookupFontSize = kLookupFontStart;
    }

    void cleanupTestCase() { tdb_.reset(); }

    void opensEmptyWithTheSearchBoxGreen()
    {
        auto d = open();
        QVERIFY(d);
        QVERIFY(d->searchBox()->hasFocus());
        QCOMPARE(d->searchBox()->palette().color(QPalette::Base), QColor(191, 240, 192));
        // Before the first search there are no columns either; a search without matches does have
        // them, see noRowsNothingToChoose().
        QCOMPARE(d->model()->columnCount(), 0);
        QCOMPARE(d->model()->rowCount(), 0);
    }

    void filtersAtEveryKey()
    {
        auto d = open();
        QVERIFY(d);
        test::typeText(d->searchBox(), QStringLiteral("น"));
        const int afterOne = d->model()->rowCount();
        QVERIFY(afterOne > 0 && afterOne <= 50);
        test::typeText(d->searchBox(), QStringLiteral("้ำ"));
        // Text matches do not come in code order: 000002 stands before 000001, unlike the digit
        // search below.
        QCOMPARE(codes(*d), (QStringList{"000002", "000001", "000011", "000012", "000003"}));
        QCOMPARE(currentRow(d->list()), 0);
        QCOMPARE(d->model()->columnCount(), 8);
        QCOMPARE(d->list()->header()->count(), 8);
        // Digits list in code order.
        d->searchBox()->clear();
        QTest::keyClicks(d->searchBox(), QStringLiteral("0001"));
        QStringList c = codes(*d);
        QStringList sorted = c;
        sorted.sort();
        QCOMPARE(c, sorted);
        QCOMPARE(c.first(), QString("000001"));
        // Deleting the whole text lists the first 50 by code.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(d->searchBox(), Qt::Key_Backspace);
        QCOMPARE(d->model()->rowCount(), 50);
        QCOMPARE(d->model()->cell(0, 0), QString("000001"));
        // Row 49 is the 50th: 19 lower codes come first, then 900001 to 900031 fill the other 31
        // rows.
        QCOMPARE(d->model()->cell(49, 0), QString("900031"));
    }

    void apostropheIsMatchedAsTyped()
    {
        auto d = open();
        QVERIFY(d);
        // The quote has to reach the query as data; if it ended an SQL string, the search would
        // fail or list other rows.
        test::typeText(d->searchBox(), QStringLiteral("'ตรา"));
        QCOMPARE(codes(*d), QStringList{"000016"});
        QVERIFY(messenger_.shown.isEmpty());
    }

    void enterInTheBoxChoosesNothingDownThenEnterDoes()
    {
        auto d = open();
        QVERIFY(d);
        test::typeText(d->searchBox(), QStringLiteral("ขนม"));
        // Enter in the box must not take the current row of the list; the user has to go there
        // with Down first.
        QTest::keyClick(d->searchBox(), Qt::Key_Return);
        QVERIFY(d->isVisible());
        QVERIFY(state_.lookupResult[2].isEmpty());
        QTest::keyClick(d->searchBox(), Qt::Key_Down);
        QVERIFY(d->list()->hasFocus());
        QCOMPARE(d->searchBox()->palette().color(QPalette::Base), QColor(255, 255, 255));
        QTest::keyClick(d->list(), Qt::Key_Return);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(state_.lookupResult[2], QString("000019"));
    }

    void noRowsNothingToChoose()
    {
        auto d = open();
        QVERIFY(d);
        test::typeText(d->searchBox(), QStringLiteral("ไม่มีเลย"));
        QCOMPARE(d->model()->rowCount(), 0);
        QCOMPARE(d->model()->columnCount(), 8);
        QTest::keyClick(d->searchBox(), Qt::Key_Down);
        QTest::keyClick(d->list(), Qt::Key_Return);
        QVERIFY(d->isVisible());
    }

    void escGoesBackThenCloses()
    {
        // A leftover from an earlier pick. open() has to empty the slot, or a cancelled search
        // would look like a choice of the old code.
        state_.lookupResult[2] = QStringLiteral("old");
        auto d = open();
        QVERIFY(d);
        QVERIFY(state_.lookupResult[2].isEmpty());
        QTest::keyClick(d->searchBox(), Qt::Key_A);
        QTest::keyClick(d->searchBox(), Qt::Key_Down);
        // The first Escape only leads from the list back to the box; the second one, in the box,
        // rejects the dialog.
        QTest::keyClick(d->list(), Qt::Key_Escape);
        QVERIFY(d->isVisible());
        QVERIFY(d->searchBox()->hasFocus());
        QTest::keyClick(d->searchBox(), Qt::Key_Escape);
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(!d->isVisible());
        QVERIFY(state_.lookupResult[2].isEmpty());
    }

    void aCashierSeesLevelAOnly()
    {
        auto d = open(false);
        QVERIFY(d);
        test::typeText(d->searchBox(), QStringLiteral("ลดราคา"));
        // Three columns fewer than the eight an admin gets.
        QCOMPARE(d->model()->columnCount(), 5);
        QCOMPARE(d->model()->headerData(3, Qt::Horizontal).toString(), QString("ราคา@"));
        QCOMPARE(d->model()->cell(0, 3), QString("1,234.50"));
        QCOMPARE(d->model()->cell(0, 4), QString("1,234.60"));
    }

    void doubleClickChooses()
    {
        auto d = open();
        QVERIFY(d);
        QTest::keyClicks(d->searchBox(), QStringLiteral("00001"));
        const QRect r = d->list()->visualRect(d->model()->index(1, 0));
        // The view emits doubleClicked only if the press before it hit the same index; this click
        // provides that press.
        QTest::mouseClick(d->list()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(d->list()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(state_.lookupResult[2], d->model()->cell(1, 0));
    }

    // The finder always opens at 11 points; its icons set the size the
    // pick-list opens at.
    void fontSizeIsSharedWithThePickList()
    {
        {
            auto d = open();
            QVERIFY(d);
            QCOMPARE(d->list()->font().pointSize(), 11);
            d->header()->largerButton()->click();
            QCOMPARE(state_.lookupFontSize, 12);
            QVERIFY(d->list()->hasFocus());
        }
        {
            // state_.lookupFontSize is 12 by now, yet a new finder ignores it.
            auto d = open();
            QVERIFY(d);
            QCOMPARE(d->list()->font().pointSize(), 11);
        }
        beginPick(state_, PickKind::Groups);
        PickListDialog pick(state_, messenger_);
        QVERIFY(pick.load());
        QCOMPARE(pick.list()->font().pointSize(), 12);
    }

    void findProductIsModal()
    {
        state_.isAdmin = true;
        // findProduct() blocks until the dialog closes, so the keys are queued beforehand and run
        // inside the dialog's event loop.
        QTimer::singleShot(0, this, [] {
            auto* d = qobject_cast<ProductFinderDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTRY_VERIFY(QApplication::activeWindow() == d);
            test::typeText(d->searchBox(), QStringLiteral("ซอส"));
            QTest::keyClick(d->searchBox(), Qt::Key_Down);
            QTest::keyClick(d->list(), Qt::Key_Return);
        });
        QCOMPARE(findProduct(nullptr, state_, messenger_).value_or(QString()), QString("000016"));
        // Nothing here calls beginPick(), and the test before left the kind at Groups:
        // findProduct() sets it itself.
        QCOMPARE(currentPickKind(state_), 2);

        QTimer::singleShot(0, this, [] {
            auto* d = qobject_cast<ProductFinderDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTRY_VERIFY(QApplication::activeWindow() == d);
            d->header()->closeButton()->click();
        });
        // Closing without a choice gives an empty optional, not an empty code.
        QVERIFY(!findProduct(nullptr, state_, messenger_));
    }
};

QTEST_MAIN(TestProductFinder)
#include "tst_productfinder.moc"
