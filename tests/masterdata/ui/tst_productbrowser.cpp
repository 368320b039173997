/*
 * Drives the product browser dialog with real clicks and key presses against a database holding
 * the demo data, a fixture file and one extra group. The database is built once in initTestCase,
 * which puts its connection string into state_ before any dialog exists; open() then gives each
 * test a fresh dialog on that shared data. No slot changes the data afterwards, so the row numbers
 * and counts expected here hold in whatever order the tests run.
 */
#include "core/AppState.h"
#include "core/ui/Twips.h"
#include "masterdata/ui/ListViews.h"
#include "masterdata/ui/ProductBrowserDialog.h"
#include "support/ScriptedMessenger.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QBrush>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>

using namespace qv;

class TestProductBrowser : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    AppState state_;
    test::ScriptedMessenger messenger_;

    // The dialog comes back owned by the test and goes away at its end. Each test checks the
    // pointer before it uses the dialog.
    std::unique_ptr<ProductBrowserDialog> open()
    {
        return test::loadedAndShown(std::make_unique<ProductBrowserDialog>(state_, messenger_));
    }

    // visualRect answers in viewport coordinates, so the click is sent to the viewport and not to
    // the view itself. The row has to be laid out and in sight, which is why the dialog is shown
    // first.
    static void clickRow(QTreeView* view, int row)
    {
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Reads column 1 as the sample for the whole row. A role the model leaves unset gives a
    // default brush, which is black, so an unmarked row answers false.
    static bool redAndBold(const QAbstractItemModel* m, int row)
    {
        const QModelIndex i = m->index(row, 1);
        return m->data(i, Qt::ForegroundRole).value<QBrush>().color() == Qt::red
            && m->data(i, Qt::FontRole).value<QFont>().bold();
    }

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<test::TestDatabase>();
        tdb_->loadDemo();
        tdb_->loadFile(QStringLiteral("tests/masterdata/lists_fixture.sql"));
        // A group with no products, to get a count of 0. It is the sixth group and so sits in row
        // 5.
        tdb_->loadSql(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('006', 'กลุ่มว่าง');"));
        state_.connectionString = tdb_->connectionString();
    }

    void cleanupTestCase() { tdb_.reset(); }

    void groupsWithTheirCounts()
    {
        auto d = open();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QString("ค้นหาสินค้า"));
        const auto* g = d->groupModel();
        // Row 0 with 5 products stays plain, while row 5 with 0 is marked red and bold.
        QCOMPARE(g->rowCount(), 6);
        QCOMPARE(g->cell(0, 2), QString("5"));
        QCOMPARE(g->cell(5, 2), QString("0"));
        QVERIFY(redAndBold(g, 5));
        QVERIFY(!redAndBold(g, 0));
        QCOMPARE(d->productModel()->rowCount(), 0);
        QVERIFY(d->recordsLabel()->text().isEmpty());
        // 0.55 * 5685 is 3126.75, so the expected width is the rounded figure.
        QCOMPARE(d->groupList()->columnWidth(1), twips(3127)); // 0.55 of 5685
        QCOMPARE(d->productList()->columnWidth(1), twips(5940)); // 0.50 of 11880
    }

    void clickingAGroupListsItsProducts()
    {
        auto d = open();
        QVERIFY(d);
        clickRow(d->groupList(), 3);
        // This pointer is read again after the arrow key and the second click, so the dialog has
        // to refill the same model and not put a new one in its place.
        const auto* p = d->productModel();
        QCOMPARE(p->rowCount(), 5);
        QCOMPARE(p->cell(0, 0), QString("000012"));
        QCOMPARE(p->cell(4, 2), QString("1,235"));    // quantity as a whole number
        QCOMPARE(p->cell(4, 4), QString("1,234.50")); // price with two decimals
        QVERIFY(redAndBold(p, 3));                     // quantity -2
        QVERIFY(!redAndBold(p, 4));
        // Checked again with rows in the list: filling it must not disturb the column widths set
        // at opening.
        QCOMPARE(d->productList()->columnWidth(1), twips(5940));
        // The arrows select the next group and list it.
        QTest::keyClick(d->groupList(), Qt::Key_Down);
        QCOMPARE(p->rowCount(), 1);
        QCOMPARE(p->cell(0, 0), QString("000015"));
        // A group without products leaves the list empty.
        clickRow(d->groupList(), 5);
        QCOMPARE(p->rowCount(), 0);
    }

    void nameSearch()
    {
        auto d = open();
        QVERIFY(d);
        // Enter on an empty box changes nothing.
        d->searchBox()->setFocus();
        // Yellow marks the box that has the focus; it turns white again once a click on a group
        // takes the focus away.
        QCOMPARE(d->searchBox()->palette().color(QPalette::Base), QColor(255, 255, 0));
        QTest::keyClick(d->searchBox(), Qt::Key_Return);
        QVERIFY(d->recordsLabel()->text().isEmpty());
        test::typeText(d->searchBox(), QStringLiteral("ซอส"));
        QTest::keyClick(d->searchBox(), Qt::Key_Return);
        QCOMPARE(d->productModel()->rowCount(), 1);
        QVERIFY(!redAndBold(d->productModel(), 0)); // quantity 0, normal in a search
        QCOMPARE(d->recordsLabel()->text(), QString("1 รายการ"));
        // A click on a group keeps the count of the search.
        clickRow(d->groupList(), 0);
        QCOMPARE(d->productModel()->rowCount(), 5);
        QCOMPARE(d->recordsLabel()->text(), QString("1 รายการ"));
        QCOMPARE(d->searchBox()->palette().color(QPalette::Base), QColor(255, 255, 255));
        // Back in the box: the product list empties; typing empties the count.
        d->searchBox()->setFocus();
        // Getting the focus is enough to empty the list, before any key is pressed. The count of
        // the last search outlives that and goes with the first typed letter.
        QCOMPARE(d->productModel()->rowCount(), 0);
        QTest::keyClick(d->searchBox(), Qt::Key_A);
        QVERIFY(d->recordsLabel()->text().isEmpty());
        // The quotes belong to the text searched for. They must reach the query as plain
        // characters and still find the one product.
        d->searchBox()->setText(QStringLiteral("'ตราช้าง'"));
        QTest::keyClick(d->searchBox(), Qt::Key_Return);
        QCOMPARE(d->productModel()->rowCount(), 1);
        d->searchBox()->setText(QStringLiteral("ไม่มีสินค้านี้"));
        QTest::keyClick(d->searchBox(), Qt::Key_Return);
        QCOMPARE(d->productModel()->rowCount(), 0);
        // A search without a hit writes a count of 0, which differs from the empty label of a
        // dialog that has not searched.
        QCOMPARE(d->recordsLabel()->text(), QString("0 รายการ"));
    }

    // Escape and Enter usually end a Qt dialog, so both are tried, Escape from the box as well as
    // the list. Only close() may hide it.
    void noKeyCloses()
    {
        auto d = open();
        QVERIFY(d);
        QTest::keyClick(d->searchBox(), Qt::Key_Escape);
        QTest::keyClick(d->groupList(), Qt::Key_Escape);
        QTest::keyClick(d->groupList(), Qt::Key_Return);
        QVERIFY(d->isVisible());
        d->close();
        QVERIFY(!d->isVisible());
    }

    void browseProductsIsModal()
    {
        bool shown = false;
        // browseProducts does not return until its window is closed, so the check is queued
        // beforehand and runs inside the modal event loop. Closing the dialog there lets the call
        // below return.
        QTimer::singleShot(0, this, [&shown] {
            auto* d = qobject_cast<ProductBrowserDialog*>(QApplication::activeModalWidget());
            shown = d && d->groupModel()->rowCount() == 6;
            if (d)
                d->close();
        });
        browseProducts(nullptr, state_, messenger_);
        QVERIFY(shown);
    }
};

QTEST_MAIN(TestProductBrowser)
#include "tst_productbrowser.moc"
