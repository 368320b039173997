/*
 * Drives the shop settings window through its widgets against a test database and compares three
 * things: the boxes, the messages the scripted messenger recorded and the stored digitset row. One
 * database serves the whole run; before each test the digitset table goes back to a snapshot and
 * the messages, queued answers and cached shop settings are cleared. A test opens a window, types,
 * clicks Save and reads the 'localhost' row back by SQL, so it checks what was written and not
 * merely what is displayed. Boxes are addressed by index, 0 to 16, and the order of those indexes
 * is part of what the tests fix.
 */
#include "admin/ui/DigitSettingWindow.h"
#include "core/db/Db.h"
#include "support/ScriptedMessenger.h"
#include "support/ShownWindow.h"
#include "support/TableSnapshot.h"
#include "support/TestDatabase.h"
#include "support/TypeText.h"
#include "support/UpgradedSchema.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace qv;

class TestDigitSetting : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    // Declared after tdb_, so it is destroyed before it even when cleanupTestCase() has not run:
    // members go in reverse order.
    std::unique_ptr<Db> db_;
    AppState state_;
    test::ScriptedMessenger messenger_;

    // The window keeps working with this object's state_ and messenger_, so a test can read its
    // effects from both. Callers check the pointer before using it.
    std::unique_ptr<DigitSettingWindow> open()
    {
        return test::loadedAndShown(std::make_unique<DigitSettingWindow>(state_, messenger_));
    }

    // The column name is spliced into the statement because a placeholder cannot stand for an
    // identifier; pass literals only.
    QString shop(const char* column)
    {
        return db_->scalar(QStringLiteral("SELECT %1 FROM digitset WHERE ClientIP = 'localhost'").arg(QLatin1String(column)))
            .toString();
    }

    // Types into a box as the keyboard does.
    static void type(DigitSettingWindow& w, int box, const QString& text)
    {
        // Emptied first, so the typed text replaces what was loaded instead of being added to it.
        w.setBoxText(box, QString());
        w.box(box)->setFocus();
        test::typeText(w.box(box), text);
    }

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<test::TestDatabase>();
        tdb_->loadDemo();
        db_ = tdb_->open();
        test::upgradeSchema(*db_);
        // The snapshot is taken after the upgrade, so the rows that init() puts back fit the
        // upgraded table. Rows changed before this line would become part of the starting state of
        // the tests.
        test::keepTables(*db_, {"digitset"});
        state_.connectionString = tdb_->connectionString();
        state_.appTitle = QStringLiteral("QuorvaneDemo");
    }
    void cleanupTestCase()
    {
        // The connection goes before the database it is connected to.
        db_.reset();
        tdb_.reset();
    }
    void init()
    {
        test::restoreTables(*db_, {"digitset"});
        messenger_.shown.clear();
        // An answer that one test queued and did not use would otherwise reply to a question in
        // the next one.
        messenger_.answers.clear();
        // A successful save fills these settings, so values left from an earlier test could make a
        // later check pass by accident.
        state_.shopSettings = ShopSettings{};
    }

    void loadShowsTheShopRowAndTheTerminals()
    {
        auto w = open();
        QVERIFY(w);
        QCOMPARE(w->boxText(0), QStringLiteral("3"));
        QCOMPARE(w->boxText(10), QString::fromUtf8("ร้านสุขใจมินิมาร์ท"));
        QVERIFY(w->boxText(11).startsWith(QString::fromUtf8("88/8")));
        QVERIFY(w->check(4)->isChecked() && !w->check(0)->isChecked());
        // One entry only: the terminal P01. The 'localhost' row fills the boxes and is not listed
        // as a terminal.
        QCOMPARE(w->stationList()->topLevelItemCount(), 1);
        const QTreeWidgetItem* row = w->stationList()->topLevelItem(0);
        QCOMPARE((QStringList{row->text(0), row->text(1), row->text(2)}),
                 (QStringList{"DEMO-MACHINE-01", "P01", "demo"}));
        // Enter in an address box makes no line break.
        QWidget* address = w->box(13);
        w->setBoxText(13, QString());
        address->setFocus();
        test::typeText(address, QStringLiteral("ab"));
        // Both forms are tried because a Qt text edit makes a new paragraph of Return and a line
        // separator of Shift+Return. Neither may get between "ab" and "cd".
        QTest::keyClick(address, Qt::Key_Return);
        QTest::keyClick(address, Qt::Key_Return, Qt::ShiftModifier);
        test::typeText(address, QStringLiteral("cd"));
        QCOMPARE(w->boxText(13), QStringLiteral("abcd"));
    }

    void emptyOrBadBoxesAreRefused()
    {
        auto w = open();
        QVERIFY(w);
        // Two boxes are empty, yet one message is expected, the one for box 4: the check stops at
        // the first bad box and puts the focus there.
        w->setBoxText(4, QString());
        w->setBoxText(6, QString());
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QCOMPARE(messenger_.texts(), QStringList{"กรุณาใส่หมายเลขบิลสำหรับการขาย"});
        QCOMPARE(messenger_.shown[0].title, QString::fromUtf8("ข้อมูลไม่ครบ"));
        QVERIFY(w->box(4)->hasFocus());
        messenger_.shown.clear();
        // The sixth character is a capital letter O, so the text has the full seven characters but
        // is not a number. Box 6 is filled properly, which leaves box 4 as the one cause of the
        // refusal.
        type(*w, 4, QStringLiteral("00000O1"));
        type(*w, 6, QStringLiteral("0000000"));
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QCOMPARE(messenger_.shown.size(), 1);
        QCOMPARE(messenger_.shown[0].kind, QStringLiteral("critical"));
        QVERIFY(w->box(4)->hasFocus());
        // Still the stored value after two refused saves, so nothing is written before the checks
        // have passed.
        QCOMPARE(shop("BillNumber"), QStringLiteral("0000000"));
    }

    // Too long for its column: a line box takes no more than the column
    // holds, an address box is refused with a message naming it, and the
    // stored row stays as it was.
    void textsTooLong_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("message"); // empty: the box takes the first `length` letters
        QTest::newRow("receipt name") << 10 << 150 << "";
        QTest::newRow("tax number") << 14 << 30 << "";
        QTest::newRow("cash bill title") << 15 << 50 << "";
        QTest::newRow("receipt address") << 11 << 255 << "ที่อยู่ ยาวเกิน 255 ตัวอักษร ยังไม่ได้บันทึกข้อมูล";
        QTest::newRow("tax address") << 13 << 255 << "ที่อยู่ ยาวเกิน 255 ตัวอักษร ยังไม่ได้บันทึกข้อมูล";
    }
    void textsTooLong()
    {
        QFETCH(int, box);
        QFETCH(int, length);
        QFETCH(QString, message);
        // Five columns in one string, so a write to any one of them shows in the comparison at the
        // end.
        const QString before = db_->scalar(QStringLiteral("SELECT CONCAT_WS('|', ReceiptName, ReceiptAddress, TaxID,"
                                                          " TaxAddress, BillCash) FROM digitset WHERE ClientIP = 'localhost'"))
                                   .toString();
        auto w = open();
        QVERIFY(w);
        // One letter more than the column holds. This Thai letter takes three bytes in UTF-8, so a
        // limit counted in bytes would show up: 255 letters are 765 bytes.
        const QString typed(length + 1, QChar(0x0E01));
        w->setBoxText(box, typed);
        // A line box has already cut the text, for example 151 letters to 150, so there is nothing
        // to refuse and no save is tried.
        if (message.isEmpty()) {
            QCOMPARE(w->boxText(box), typed.left(length));
            return;
        }
        // Consent is queued, so the row cannot have stayed the same through a declined question.
        // The single message expected below also shows that the question is not reached.
        messenger_.answers << true;
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QCOMPARE(messenger_.texts(), QStringList{message});
        QCOMPARE(messenger_.shown[0].title, QStringLiteral("บันทึกไม่ได้"));
        QVERIFY(w->box(box)->hasFocus());
        QCOMPARE(db_->scalar(QStringLiteral("SELECT CONCAT_WS('|', ReceiptName, ReceiptAddress, TaxID, TaxAddress,"
                                            " BillCash) FROM digitset WHERE ClientIP = 'localhost'"))
                     .toString(),
                 before);
    }

    // The first save inserts the shop row without a word; the next asks and
    // updates. The bill titles and switches act at once.
    void insertThenUpdateAfterTheQuestion()
    {
        // With no shop row the window has nothing to load, and the save has to take the insert
        // path.
        db_->exec(QStringLiteral("DELETE FROM digitset WHERE ClientIP = 'localhost'"));
        auto w = open();
        QVERIFY(w);
        for (int i = 0; i < 17; ++i)
            QVERIFY(w->boxText(i).isEmpty());
        // The position is the box index: 0 to 3 take small numbers, 4 to 9 the seven-digit
        // counters, 10 to 16 the texts. The quotes in the shop name would break a statement that
        // had the text pasted into it.
        const char* const texts[17] = {"3", "6", "4", "4", "0000000", "0000000", "0000000", "0000000", "0000000",
                                       "0000000", "ร้าน 'ใหม่'", "ที่อยู่", "-", "-", "-", "บิลสด", "บิลเชื่อ"};
        for (int i = 0; i < 17; ++i)
            type(*w, i, QString::fromUtf8(texts[i]));
        QTest::mouseClick(w->check(1), Qt::LeftButton);
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QVERIFY(messenger_.shown.isEmpty());
        QCOMPARE(shop("ReceiptName"), QString::fromUtf8("ร้าน 'ใหม่'"));
        QCOMPARE(shop("RealShow"), QStringLiteral("1"));
        // The same save has refreshed the shared settings, without the window being opened again.
        QCOMPARE(state_.shopSettings.billCash, QString::fromUtf8("บิลสด"));
        QVERIFY(state_.shopSettings.realShow && !state_.shopSettings.posCredit);

        // Declined: nothing written, nothing more said.
        type(*w, 16, QStringLiteral("x"));
        messenger_.answers = {false};
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QCOMPARE(messenger_.texts(), QStringList{"ต้องการปรับปรุงข้อมูลนี้หรือไม่"});
        QCOMPARE(shop("BillCredit"), QString::fromUtf8("บิลเชื่อ"));
        // Accepted: updated, and said so.
        messenger_.shown.clear();
        // The queued refusal is used up; with no answer waiting the messenger agrees, as the two
        // messages below show.
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QCOMPARE(messenger_.texts(), (QStringList{"ต้องการปรับปรุงข้อมูลนี้หรือไม่", "ปรับปรุงข้อมูลเรียบร้อย"}));
        QCOMPARE(messenger_.shown[0].title, QString::fromUtf8("ยืนยันการปรับปรุงข้อมูล"));
        QCOMPARE(messenger_.shown[1].title, QString::fromUtf8("ปรับปรุงเรียบร้อย"));
        QCOMPARE(shop("BillCredit"), QStringLiteral("x"));
        QCOMPARE(state_.shopSettings.billCredit, QStringLiteral("x"));
        // Still a single shop row, so the second save did not insert another.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM digitset WHERE ClientIP = 'localhost'")).toInt(), 1);
    }

    // A till's bill taken while the window is open stays; a seed typed in
    // the box is written.
    void countersWrittenOnlyWhenTyped()
    {
        // An address stored with CR LF keeps its line breaks through a save.
        db_->exec(QStringLiteral("UPDATE digitset SET ReceiptAddress = ? WHERE ClientIP = 'localhost'"),
                  {QStringLiteral("บรรทัด 1\r\nบรรทัด 2")});
        auto w = open();
        QVERIFY(w);
        // Changed behind the open window, whose box 4 still holds the number it loaded. Writing
        // all boxes back would put the old number over 0000077.
        db_->exec(QStringLiteral("UPDATE digitset SET BillNumber = '0000077' WHERE ClientIP = 'localhost'"));
        type(*w, 10, QStringLiteral("ร้านสุขใจ"));
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QCOMPARE(shop("BillNumber"), QStringLiteral("0000077"));
        QCOMPARE(shop("ReceiptName"), QString::fromUtf8("ร้านสุขใจ"));
        QCOMPARE(shop("ReceiptAddress"), QStringLiteral("บรรทัด 1\r\nบรรทัด 2"));
        // Now box 4 itself has been typed in, so its text wins over the stored 0000077.
        type(*w, 4, QStringLiteral("0001000"));
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QCOMPARE(shop("BillNumber"), QStringLiteral("0001000"));
    }

    void closeEnablesTheMainWindow()
    {
        QWidget main;
        // Disabled by hand here, so that only the closing of the window can account for its being
        // enabled at the end.
        main.setEnabled(false);
        auto* w = createDigitSettingWindow(state_, messenger_, &main);
        QVERIFY(w);
        // The window deletes itself once closed, so w must not be used after the click below.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QTest::mouseClick(static_cast<DigitSettingWindow*>(w)->closeButton(), Qt::LeftButton);
        QVERIFY(main.isEnabled());
    }
};

QTEST_MAIN(TestDigitSetting)
#include "tst_digitsetting.moc"
