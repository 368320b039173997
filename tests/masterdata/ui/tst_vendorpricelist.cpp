/*
 * Drives VendorPriceListWindow with simulated keys and clicks, and checks each save and delete
 * both on screen and in the table vndcosthistory. Typing a vendor fills the grid, leaving the
 * product box looks the product up and proposes a price, and F2 or button 1 saves. The tests write
 * to the database, so init() builds a new one for each of them and cleanup() drops it. Answers to
 * the window's questions are scripted in messenger_ before the key that raises the question.
 */
#include "core/AppState.h"
#include "core/db/Db.h"
#include "masterdata/PagedTableModel.h"
#include "masterdata/PickList.h"
#include "masterdata/ui/PickListDialog.h"
#include "masterdata/ui/ProductFinderDialog.h"
#include "masterdata/ui/VendorPriceListWindow.h"
#include "support/ScriptedMessenger.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>

using namespace qv;

class TestVendorPriceList : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    std::unique_ptr<Db> db_;
    AppState state_;
    test::ScriptedMessenger messenger_;

    std::unique_ptr<VendorPriceListWindow> open()
    {
        return test::loadedAndShown(std::make_unique<VendorPriceListWindow>(state_, messenger_));
    }

    // Reads past the window through the test's own connection, so it sees what was really saved
    // and not what the boxes show. A null value converts to 0.0 as well, so a check for 0 needs
    // rows() beside it.
    double stored(const QString& vendor, const QString& product)
    {
        return db_->scalar(QStringLiteral("SELECT Price FROM vndcosthistory WHERE venderCode = ? AND productCode = ?"),
                           {vendor, product})
            .toDouble();
    }

    int rows() { return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM vndcosthistory")).toInt(); }

    // Vendor in box 0, product in box 1 (left with Enter), price in box 2.
    static void enter(VendorPriceListWindow& w, const QString& vendor, const QString& product,
                      const QString& price = QString(), bool typePrice = false)
    {
        w.box(0)->setFocus();
        QTest::keyClicks(w.box(0), vendor);
        // Return moves the focus on to the next box. For box 1 this matters most: leaving it is
        // what looks the product up.
        QTest::keyClick(w.box(0), Qt::Key_Return);
        QTest::keyClicks(w.box(1), product);
        QTest::keyClick(w.box(1), Qt::Key_Return);
        if (typePrice) {
            // Leaving box 1 may have put a proposed price here, which would otherwise mix with the
            // typed one.
            w.box(2)->clear();
            QTest::keyClicks(w.box(2), price);
        }
    }

private slots:
    void init()
    {
        tdb_ = std::make_unique<test::TestDatabase>();
        tdb_->loadDemo();
        db_ = tdb_->open();
        state_.connectionString = tdb_->connectionString();
        // messenger_ outlives the single test, so old messages and unused answers would otherwise
        // reach the next one.
        messenger_.shown.clear();
        messenger_.answers.clear();
    }

    void cleanup()
    {
        // The connection goes before the database it was opened on.
        db_.reset();
        tdb_.reset();
    }

    void unknownVendorIsRefused()
    {
        auto w = open();
        QVERIFY(w);
        QVERIFY(w->box(0)->hasFocus());
        QTest::keyClicks(w->box(0), QStringLiteral("000"));
        // The label and the grid are checked while the focus is still in the box: an unknown code
        // shows nothing and raises no message until the save.
        QVERIFY(w->label(0)->text().isEmpty());
        QCOMPARE(w->gridModel()->rowCount(), 0);
        QTest::keyClick(w->box(0), Qt::Key_F2);
        QCOMPARE(messenger_.texts(), QStringList{"กรุณาใส่ข้อมูลรหัสร้านค้า/ผู้จำหน่าย"});
        QCOMPARE(messenger_.shown[0].title, QString("ข้อมูลไม่ครบ"));
        QVERIFY(w->box(0)->hasFocus());
        QCOMPARE(rows(), 0);
    }

    void saveAPriceThenTheNext()
    {
        auto w = open();
        QVERIFY(w);
        enter(*w, QStringLiteral("0001"), QStringLiteral("000001"));
        QCOMPARE(w->label(0)->text(), QString("บริษัท น้ำดื่มใสสะอาด จำกัด"));
        QCOMPARE(w->label(1)->text(), QString("น้ำดื่ม 600 มล."));
        QCOMPARE(w->label(2)->text(), QString("ขวด"));
        QCOMPARE(w->box(2)->text(), QString("7")); // the level-A price proposed
        QVERIFY(w->box(2)->hasFocus());
        w->box(2)->clear();
        // The comma is accepted as a thousands separator: 1,250.50 is stored as 1250.5 and comes
        // back in the grid as 1,250.50.
        QTest::keyClicks(w->box(2), QStringLiteral("1,250.50"));
        QTest::keyClick(w->box(2), Qt::Key_F2);
        // A new pair of vendor and product is saved without a question; only replacing a stored
        // price asks, see aStoredPriceIsProposedAndUpdatedAfterConfirmation().
        QVERIFY(messenger_.shown.isEmpty());
        QCOMPARE(stored("0001", "000001"), 1250.5);
        // The vendor stays; the product fields empty; the focus waits in box 1.
        QCOMPARE(w->box(0)->text(), QString("0001"));
        QCOMPARE(w->label(0)->text(), QString("บริษัท น้ำดื่มใสสะอาด จำกัด"));
        QVERIFY(w->box(1)->text().isEmpty());
        QVERIFY(w->box(2)->text().isEmpty());
        QVERIFY(w->label(1)->text().isEmpty());
        QVERIFY(w->box(1)->hasFocus());
        QCOMPARE(w->gridModel()->rowCount(), 1);
        QCOMPARE(w->gridModel()->cell(0, 1), QString("น้ำดื่ม 600 มล."));
        QCOMPARE(w->gridModel()->cell(0, 3), QString("1,250.50"));
        // Checked after the save, so the column width has to survive the refresh of the grid.
        QCOMPARE(w->grid()->columnWidth(1), 500);

        // An empty price is stored as 0.
        QTest::keyClicks(w->box(1), QStringLiteral("000002"));
        QTest::keyClick(w->box(1), Qt::Key_Return);
        w->box(2)->clear();
        // Button 1 saves just as F2 does.
        w->button(1)->click();
        QCOMPARE(stored("0001", "000002"), 0.0);
        QCOMPARE(w->gridModel()->rowCount(), 2);
        // The count proves that the second row exists, which the price 0.0 alone would not.
        QCOMPARE(rows(), 2);
    }

    void aStoredPriceIsProposedAndUpdatedAfterConfirmation()
    {
        db_->exec(QStringLiteral("INSERT INTO vndcosthistory (venderCode, productCode, Price) VALUES ('0001', '000003', 10.5)"));
        auto w = open();
        QVERIFY(w);
        enter(*w, QStringLiteral("0001"), QStringLiteral("000003"));
        // The vendor's stored price is proposed when there is one; the level-A price, as in
        // saveAPriceThenTheNext(), serves a pair without a row.
        QCOMPARE(w->box(2)->text(), QString("10.5"));
        w->box(2)->clear();
        QTest::keyClicks(w->box(2), QStringLiteral("11.00"));
        // A refusal has to leave both the row and the boxes alone, so that the second F2 below can
        // save without anything being typed again.
        messenger_.answers = {false};
        QTest::keyClick(w->box(2), Qt::Key_F2);
        QCOMPARE(messenger_.texts(), QStringList{"ต้องการปรับปรุงข้อมูลนี้หรือไม่"});
        QCOMPARE(messenger_.shown[0].title, QString("ยืนยันการปรับปรุงข้อมูล"));
        QCOMPARE(stored("0001", "000003"), 10.5);
        QCOMPARE(w->box(1)->text(), QString("000003"));
        QCOMPARE(w->box(2)->text(), QString("11")); // in its plain form
        messenger_.answers = {true};
        QTest::keyClick(w->box(2), Qt::Key_F2);
        QCOMPARE(stored("0001", "000003"), 11.0);
        // Still one row: the save changed the existing price and did not insert a second one for
        // the same pair.
        QCOMPARE(rows(), 1);
        QVERIFY(w->box(1)->text().isEmpty());
    }

    void deleteAsksAndRemoves()
    {
        db_->exec(QStringLiteral("INSERT INTO vndcosthistory (venderCode, productCode, Price) VALUES ('0001', '000003', 10.5)"));
        auto w = open();
        QVERIFY(w);
        enter(*w, QStringLiteral("0001"), QString());
        // With an empty product box: asks, removes nothing.
        QTest::keyClick(w->box(2), Qt::Key_F6);
        QCOMPARE(messenger_.texts(), QStringList{"ต้องการลบข้อมูลนี้หรือไม่"});
        QCOMPARE(rows(), 1);
        messenger_.shown.clear();
        QTest::keyClicks(w->box(1), QStringLiteral("000003"));
        messenger_.answers = {false};
        // F6 works on the code as typed, with the focus still in box 1. After the refusal the code
        // stays, so the next F6 deletes that same row.
        QTest::keyClick(w->box(1), Qt::Key_F6);
        QCOMPARE(rows(), 1);
        messenger_.answers = {true};
        QTest::keyClick(w->box(1), Qt::Key_F6);
        QCOMPARE(rows(), 0);
        QCOMPARE(w->gridModel()->rowCount(), 0);
        QVERIFY(w->box(1)->hasFocus());
    }

    // F2 with a new product code still in its box stores the price under that
    // code only when it names a product.
    void aTypedCodeIsLookedUpBeforeTheSave()
    {
        auto w = open();
        QVERIFY(w);
        // This first lookup succeeds and leaves 000001 as the known product. The save below must
        // not fall back on it once the box says something else.
        enter(*w, QStringLiteral("0001"), QStringLiteral("000001"));
        w->box(1)->setFocus();
        w->box(1)->clear();
        QTest::keyClicks(w->box(1), QStringLiteral("99999"));
        // The focus never left box 1, so leaving the box cannot have triggered the lookup; the
        // save has to do it before it writes.
        QTest::keyClick(w->box(1), Qt::Key_F2);
        QCOMPARE(messenger_.texts(), QStringList{"กรุณาใส่ข้อมูลรหัสสินค้า"});
        QVERIFY(w->label(1)->text().isEmpty());
        QCOMPARE(rows(), 0);

        // A code put in the box without leaving it (as a pick or a program
        // would) is looked up at the save too.
        messenger_.shown.clear();
        w->box(1)->setText(QStringLiteral("000001"));
        QTest::keyClick(w->box(1), Qt::Key_Return);
        // With the focus in box 2, the setText() that follows involves no key and no focus change
        // in box 1. click() does not move the focus either, so only the save itself can find out
        // that 88888 is no product.
        w->box(2)->setFocus();
        w->box(1)->setText(QStringLiteral("88888"));
        w->button(1)->click();
        QCOMPARE(messenger_.texts(), QStringList{"กรุณาใส่ข้อมูลรหัสสินค้า"});
        QCOMPARE(rows(), 0);
    }

    void clearAndClose()
    {
        QWidget mainWindow;
        // Stands in for what openVendorPriceList() does, so that closing the window has something
        // to enable again.
        mainWindow.setEnabled(false);
        // Declared after mainWindow and therefore destroyed first, while the window it was given
        // still exists.
        auto w = std::make_unique<VendorPriceListWindow>(state_, messenger_, &mainWindow);
        QVERIFY(w->load());
        QVERIFY(test::showActive(w.get()));
        enter(*w, QStringLiteral("0001"), QStringLiteral("000001"));
        // F8 empties the vendor too, whereas a save keeps it for the next product.
        QTest::keyClick(w->box(2), Qt::Key_F8);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(w->box(i)->text().isEmpty());
            QVERIFY(w->label(i)->text().isEmpty());
        }
        QVERIFY(w->box(0)->hasFocus());
        QTest::keyClick(w->box(0), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QVERIFY(mainWindow.isEnabled());
    }

    void gridDoubleClickTakesTheProduct()
    {
        db_->exec(QStringLiteral("INSERT INTO vndcosthistory (venderCode, productCode, Price) VALUES "
                                 "('0002', '000006', 14), ('0002', '000007', 7.25), ('0002', 'gone', 1)"));
        auto w = open();
        QVERIFY(w);
        // No Return follows: the grid fills from the typed vendor code alone.
        QTest::keyClicks(w->box(0), QStringLiteral("0002"));
        QCOMPARE(w->gridModel()->rowCount(), 2); // the row of a missing product is left out
        // Row 1 is product 000007 at 7.25. The double click has to bring its code, price and name
        // into the boxes and labels together.
        const QRect r = w->grid()->visualRect(w->gridModel()->index(1, 1));
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(w->grid()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(w->box(1)->text(), QString("000007"));
        QCOMPARE(w->box(2)->text(), QString("7.25"));
        QCOMPARE(w->label(1)->text(), QString("ข้าวเกรียบกุ้ง 60 กรัม"));
        QVERIFY(w->box(1)->hasFocus());
    }

    void pageDownPicksThroughTheDialogs()
    {
        auto w = open();
        QVERIFY(w);
        // Page Down blocks in the modal dialog until a choice is made, so the keys for the dialog
        // are queued before it is pressed.
        QTimer::singleShot(0, this, [] {
            auto* d = qobject_cast<PickListDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTRY_VERIFY(QApplication::activeWindow() == d);
            // End goes to the last vendor in the list, 0004.
            QTest::keyClick(d->list(), Qt::Key_End);
            QTest::keyClick(d->list(), Qt::Key_Return);
        });
        QTest::keyClick(w->box(0), Qt::Key_PageDown);
        QCOMPARE(w->box(0)->text(), QString("0004"));
        QCOMPARE(w->label(0)->text(), QString("โรงสีข้าวทองเจริญ"));
        // focusWidget() tells which box holds the focus inside the window even while the window is
        // inactive; hasFocus() would be false until it is active again.
        QCOMPARE(w->focusWidget(), w->box(0));
        w->activateWindow(); // as the window manager does when the pick closes
        QVERIFY(QTest::qWaitForWindowActive(w.get()));

        QTest::keyClick(w->box(0), Qt::Key_Return);
        QTimer::singleShot(0, this, [] {
            auto* d = qobject_cast<ProductFinderDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTRY_VERIFY(QApplication::activeWindow() == d);
            QTest::keyClicks(d->searchBox(), QStringLiteral("000010"));
            QTest::keyClick(d->searchBox(), Qt::Key_Down);
            QTest::keyClick(d->list(), Qt::Key_Return);
        });
        QTest::keyClick(w->box(1), Qt::Key_PageDown);
        QCOMPARE(w->box(1)->text(), QString("000010"));
        QCOMPARE(w->label(1)->text(), QString("ข้าวหอมมะลิ 5 กก."));
        // A picked product is looked up at once: the name and the price arrive without Return in
        // box 1.
        QCOMPARE(w->box(2)->text(), QString("210"));
        QCOMPARE(w->focusWidget(), w->box(1));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));

        // A pick closed without a choice leaves the box as it was.
        QTimer::singleShot(0, this, [] {
            auto* d = qobject_cast<ProductFinderDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTRY_VERIFY(QApplication::activeWindow() == d);
            QTest::keyClick(d->searchBox(), Qt::Key_Escape);
        });
        QTest::keyClick(w->box(1), Qt::Key_PageDown);
        QCOMPARE(w->box(1)->text(), QString("000010"));
        QCOMPARE(w->box(2)->text(), QString("210"));
    }

    void openVendorPriceListDisablesTheMainWindow()
    {
        QWidget mainWindow;
        mainWindow.show();
        // The window deletes itself, so a QPointer is used, which turns null at that moment
        // instead of dangling.
        QPointer<VendorPriceListWindow> w = openVendorPriceList(&mainWindow, state_, messenger_);
        QVERIFY(w);
        QVERIFY(!mainWindow.isEnabled());
        w->button(4)->click();
        QVERIFY(mainWindow.isEnabled());
        // The main window is enabled as soon as the click returns, but the deletion may wait for
        // the event loop, which QTRY_VERIFY keeps running.
        QTRY_VERIFY(!w); // deleted on close
    }
};

QTEST_MAIN(TestVendorPriceList)
#include "tst_vendorpricelist.moc"
