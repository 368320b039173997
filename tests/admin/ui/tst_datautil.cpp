#include "admin/ui/DataUtilWindow.h"
#include "core/db/Db.h"
#include "masterdata/PagedTableModel.h"
#include "support/ScriptedMessenger.h"
#include "support/ShownWindow.h"
#include "support/TableSnapshot.h"
#include "support/TestDatabase.h"
#include "support/TypeText.h"
#include "support/UpgradedSchema.h"
#include "support/TypedNumberRows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace qv;

class TestDataUtil : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    std::unique_ptr<Db> db_;
    AppState state_;
    test::ScriptedMessenger messenger_;

    std::unique_ptr<DataUtilWindow> open(const QString& order)
    {
        state_.scratchValue[1] = order;
        return test::loadedAndShown(std::make_unique<DataUtilWindow>(state_, messenger_));
    }

    static void clickRow(DataUtilWindow& w, int row)
    {
        const QModelIndex at = w.gridModel()->index(row, 1);
        w.grid()->scrollTo(at);
        QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, w.grid()->visualRect(at).center());
    }

    static void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        test::typeText(box, text);
    }

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<test::TestDatabase>();
        tdb_->loadDemo();
        db_ = tdb_->open();
        test::upgradeSchema(*db_);
        test::keepTables(*db_, {"product"});
        state_.connectionString = tdb_->connectionString();
        state_.appTitle = QStringLiteral("QuorvaneDemo");
        state_.currentUserCode = QStringLiteral("admin");
    }
    void cleanupTestCase()
    {
        db_.reset();
        tdb_.reset();
    }
    void init()
    {
        test::restoreTables(*db_, {"product"});
        messenger_.shown.clear();
    }

    void gridOrder_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("first"); // the code of the first row
        QTest::newRow("by name") << "ByName"
                                 << db_->scalar(QStringLiteral("SELECT Code FROM product ORDER BY Name, Code LIMIT 1")).toString();
        QTest::newRow("by code") << "ByCode" << QStringLiteral("000001");
        QTest::newRow("no switch") << "" << QStringLiteral("000001");
    }

    void gridOrder()
    {
        QFETCH(QString, order);
        QFETCH(QString, first);
        auto w = open(order);
        QVERIFY(w);
        QCOMPARE(w->gridModel()->columnCount(), 6);
        QCOMPARE(w->gridModel()->headerData(5, Qt::Horizontal).toString(), QString::fromUtf8("คงเหลือ"));
        QCOMPARE(w->gridModel()->cell(0, 0), first);
        QVERIFY(w->gridModel()->cell(0, 3).contains(QLatin1Char('.')));
    }

    // A click fills the boxes; a store writes what was changed, shows it in
    // the row and empties the boxes; a second store does nothing.
    void pickAndStore()
    {
        auto w = open(QStringLiteral("ByCode"));
        QVERIFY(w);
        clickRow(*w, 0);
        QCOMPARE(w->box(0)->text(), QStringLiteral("000001"));
        QVERIFY(w->box(0)->isReadOnly());
        const QString qty = w->box(5)->text();
        QVERIFY(!qty.contains(QLatin1Char('.')) || !qty.endsWith(QLatin1Char('0')));
        retype(w->box(4), QStringLiteral("1,500"));
        QTest::mouseClick(w->storeButton(), Qt::LeftButton);
        QVERIFY(messenger_.shown.isEmpty());
        QCOMPARE(db_->scalar(QStringLiteral("SELECT Price FROM product WHERE Code = '000001'")).toDouble(), 1500.0);
        QCOMPARE(w->gridModel()->cell(0, 4), QStringLiteral("1500.00"));
        for (int i = 0; i < 6; ++i)
            QVERIFY(w->box(i)->text().isEmpty());
        QTest::mouseClick(w->storeButton(), Qt::LeftButton);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT Price FROM product WHERE Code = '000001'")).toDouble(), 1500.0);
    }

    // The price box reads as every number box does: the stored price, or a
    // message naming the box with the row left as it was.
    void typedPrices_data()
    {
        test::addTypedNumberRows([](qint64 h) { return test::decimalText(h); },
                                 QString(), QStringLiteral("ขาย มีค่ามากเกินกว่าที่ระบบบันทึกได้ ยังไม่ได้บันทึกข้อมูล"));
    }
    void typedPrices()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        const QString price = QStringLiteral("SELECT CONCAT(Price) FROM product WHERE Code = '000001'");
        const QString before = db_->scalar(price).toString();
        auto w = open(QStringLiteral("ByCode"));
        QVERIFY(w);
        clickRow(*w, 0);
        retype(w->box(4), typed);
        QTest::mouseClick(w->storeButton(), Qt::LeftButton);
        QCOMPARE(messenger_.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(db_->scalar(price).toString(), stored.isEmpty() ? before : stored);
        if (!message.isEmpty())
            QVERIFY(w->box(4)->hasFocus());
    }

    void vanishedProductIsSaid()
    {
        auto w = open(QStringLiteral("ByCode"));
        QVERIFY(w);
        clickRow(*w, 0);
        db_->exec(QStringLiteral("DELETE FROM product WHERE Code = '000001'"));
        retype(w->box(3), QStringLiteral("9"));
        QTest::mouseClick(w->storeButton(), Qt::LeftButton);
        QCOMPARE(messenger_.shown.size(), 1);
        QVERIFY(messenger_.shown[0].text.contains(QStringLiteral("000001")));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM product WHERE Code = '000001'")).toInt(), 0);
    }

    void emptyTable()
    {
        db_->exec(QStringLiteral("DELETE FROM product"));
        auto w = open(QStringLiteral("ByName"));
        QVERIFY(w);
        QCOMPARE(w->gridModel()->rowCount(), 1);
        clickRow(*w, 0);
        QVERIFY(w->box(0)->text().isEmpty());
        QTest::mouseClick(w->storeButton(), Qt::LeftButton);
        QVERIFY(messenger_.shown.isEmpty());
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM product")).toInt(), 0);
    }

    void closeEnablesTheMainWindow()
    {
        QWidget main;
        main.setEnabled(false);
        state_.scratchValue[1] = QStringLiteral("ByName");
        auto* w = createDataUtilWindow(state_, messenger_, &main);
        QVERIFY(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QTest::mouseClick(static_cast<DataUtilWindow*>(w)->closeButton(), Qt::LeftButton);
        QVERIFY(main.isEnabled());
    }
};

QTEST_MAIN(TestDataUtil)
#include "tst_datautil.moc"
