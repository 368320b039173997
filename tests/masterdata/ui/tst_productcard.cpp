/*
 * Tests the product card from key presses down to the rows left in product, stockcard and
 * costhistory, together with the cost history window that follows it. Each test builds its own
 * Harness with a database, state, messenger, fixed clock and card, so nothing carries over between
 * tests. A test fills the boxes, presses a function key, then compares the boxes, the recorded
 * messages and the rows read over the harness's connection. Boxes go by number: 0 group, 1 code, 2
 * name, 3 unit, 4 cost, 5 to 8 prices, 9 quantity, 10 and 11 stock limits, 12 bin location, 13
 * PLU.
 */
#include "masterdata/ui/Cards.h"
#include "masterdata/ui/CostHistoryWindow.h"
#include "masterdata/ui/ProductCard.h"
#include "support/ShownWindow.h"
#include "support/TypeText.h"

#include "../ProductFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <thread>

using namespace qv;
using qv::test::historyRows;
using qv::test::ScriptedMessenger;
using qv::test::TestDatabase;

namespace {

// Put into the state and expected back as the title of the message that refuses a delete.
const QString kAppTitle = QStringLiteral("QuorvaneDemo");

// An up-to-date database with two groups, a stand-in main window, one card.
struct Harness {
    // The state is complete before a card can be made from it. The two groups are needed by nearly
    // every test: addProduct and fillNew both use 001, and 002 serves to show a change of group.
    explicit Harness(bool admin = true)
    {
        tdb = test::upgradedDatabase();
        state.connectionString = tdb->connectionString();
        state.isAdmin = admin;
        state.appTitle = kAppTitle;
        state.currentUserCode = QStringLiteral("U01");
        db = tdb->open();
        db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', 'เครื่องดื่ม'), ('002', 'ขนม')"));
    }
    // Runs before the members are destroyed, so the card goes while the state, messenger and clock
    // it was given still exist. A card that has already deleted itself on closing leaves the
    // QPointer null, and deleting null does nothing.
    ~Harness() { delete card.data(); }

    // Builds the card without showing it, so a test can set its hooks before the first box gets
    // the focus. Meant for one card per harness, as the pointer kept for the destructor is
    // overwritten by the next call.
    ProductCard* make()
    {
        auto* c = new ProductCard(state, messenger, clock);
        c->setOpener(&mainWindow);
        card = c;
        return c;
    }
    ProductCard* open()
    {
        mainWindow.setEnabled(false);
        ProductCard* c = card ? card.data() : make();
        if (!test::showActive(c))
            qWarning("card not active");
        return c;
    }
    // A product as another program or an earlier session left it.
    void addProduct(const QString& code, const QString& extra = {}, const QString& values = {}) const
    {
        // Further columns and their values go in at the two marks, each text starting with its own
        // comma, such as ", NoCut" with ", 0". The PLU is derived from the code, so P1 gets PLUP1.
        // Tests rely on the fixed values: cost 10, prices 20 down to 17, quantity 10.
        db->exec(QStringLiteral("INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Price2, Price3, Price4, "
                                "Qty, MinQty, MaxQty, BinLocation, Plu%1) VALUES ('001', ?, 'สินค้า', 'ชิ้น', 10, 20, "
                                "19, 18, 17, 10, 2, 50, 'A-1', ?%2)")
                     .arg(extra, values),
                 {code, QStringLiteral("PLU") + code});
    }
    QLineEdit* box(int i) const { return card->box(i); }
    static QWidget* focus() { return QApplication::focusWidget(); }
    // Gives the focus as a box number, so that a test can state where a key or a message left the
    // user.
    int focused() const { return card->inputBoxes().indexOf(qobject_cast<QLineEdit*>(focus())); }
    // Goes to whatever has the focus, as a keyboard does. A card that moves the focus wrongly
    // therefore fails in the following steps too.
    void key(Qt::Key k) const { QTest::keyClick(focus(), k); }
    // Types at the cursor of the focused box; a test that wants to replace a value selects it
    // first.
    void type(const QString& s) const { test::typeText(focus(), s); }
    // Buttons are found by object name. QVERIFY leaves just this helper, so a wrong name is
    // recorded as a failure while the calling test runs on.
    void click(const char* button) const
    {
        auto* b = card->findChild<QToolButton*>(QLatin1String(button));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Puts the focus into box i the way the user does, running the leave step
    // of the box it comes from.
    void goTo(int i) const { card->inputBoxes().focusBox(i); }
    // Reads one value as an integer, which serves for single columns such as Qty as well as for
    // COUNT(*).
    int count(const QString& sql, const QVariantList& params = {}) const { return db->scalar(sql, params).toInt(); }
    QString text(const QString& sql, const QVariantList& params = {}) const { return db->scalar(sql, params).toString(); }
    // Puts the rows of one product into one text, with commas between columns and a bar between
    // rows. "เริ่มต้นใช้งาน,0,12,0,12" reads as description, 0 before, 12 in, 0 out, 12 after. An
    // empty text means no rows.
    QString stock(const QString& code) const
    {
        return historyRows(*db, QStringLiteral("stockcard"),
                           QStringLiteral("docdesc, amountbeg, amountin, amountout, amountnext"), code);
    }
    // The same form for the cost history: "เริ่มต้นใช้งาน,12,1250.5,20" is the description, the
    // quantity, the cost and price A.
    QString costs(const QString& code) const
    {
        return historyRows(*db, QStringLiteral("costhistory"), QStringLiteral("docdesc, qty_new, cost_new, price"), code);
    }
    // Fills the card for a new product in group 001, from the group box.
    void fillNew(const QString& code) const
    {
        // Group and code are each set while their box has the focus, so going on to the next box
        // runs their leave steps. The later boxes are filled without being entered, and the focus
        // stays in box 2, which some tests check.
        goTo(0);
        box(0)->setText(QStringLiteral("001"));
        goTo(1);
        box(1)->setText(code);
        goTo(2);
        box(2)->setText(QStringLiteral("น้ำดื่ม"));
        box(4)->setText(QStringLiteral("1,250.50"));
        // Boxes 5 to 8 get 20, 19, 18 and 17, four different prices, so that a mix-up of columns
        // would show.
        for (int i = 5; i <= 8; ++i)
            box(i)->setText(QString::number(25 - i));
        box(9)->setText(QStringLiteral("12"));
        box(10)->setText(QStringLiteral("2"));
        box(11)->setText(QStringLiteral("50"));
    }

    // Declared first and so destroyed last, after the connection in db has been closed.
    std::unique_ptr<TestDatabase> tdb;
    AppState state;
    // Records each message in shown and takes replies from answers. With no reply queued a
    // question counts as yes, which is how the updates and the second delete click go through.
    ScriptedMessenger messenger;
    // Stands on 5 March 2024, so that texts counted in days from today come out the same on every
    // run.
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    QWidget mainWindow;
    // A connection of the test's own, for preparing rows and for reading back what was really
    // stored.
    std::unique_ptr<Db> db;
    // Turns null by itself when the card is deleted, which the closing test waits for.
    QPointer<ProductCard> card;
};

} // namespace

// Has no members: each slot sets up its own Harness. A slot ending in _data supplies the rows, and
// the slot of the same name without that ending runs once for each.
class TestProductCard : public QObject {
    Q_OBJECT

private slots:
    // A new product with the keys: the opening rows, the prepared boxes, the
    // card kept as it is with the focus in the code box.
    void saveANewProduct()
    {
        Harness h;
        auto* card = h.open();
        // The width is in the state once the card has opened. Proposed codes are padded to it, as
        // in 000001.
        QCOMPARE(h.state.codeWidth.toInt(), 6);
        QCOMPARE(h.focused(), 0);
        QVERIFY(h.box(1)->text().isEmpty()); // no proposal at load
        QVERIFY(!card->costHistoryButton()->isVisible());
        QCOMPARE(card->lastMovementLabel(2)->text(), QStringLiteral("-"));
        h.type(QStringLiteral("001"));
        h.key(Qt::Key_Return);
        // Enter leaves the group box, and leaving it looks the group up and shows its name.
        QCOMPARE(card->groupNameLabel()->text(), QStringLiteral("เครื่องดื่ม"));
        QCOMPARE(h.focused(), 1);
        h.type(QStringLiteral("P0001"));
        h.key(Qt::Key_Return);
        h.box(2)->setText(QStringLiteral("น้ำดื่ม"));
        h.key(Qt::Key_Return);
        // The second Enter passes the unit box without filling it, so the save has to supply the
        // "-" expected further down.
        h.key(Qt::Key_Return);
        QCOMPARE(h.focused(), 4);
        h.type(QStringLiteral("1,250.50"));
        for (int i = 5; i <= 8; ++i) {
            h.key(Qt::Key_Return);
            // The same prices as in fillNew, 20 down to 17, but typed one by one with Enter
            // between them.
            h.type(QString::number(25 - i));
        }
        h.key(Qt::Key_Return);
        h.type(QStringLiteral("12"));
        // Pressed in the quantity box with both limits, the bin location and the PLU still empty;
        // none of these stops a save.
        h.key(Qt::Key_F2);
        QVERIFY(h.messenger.shown.isEmpty());
        const auto row = h.db->queryOne(QStringLiteral("SELECT * FROM product WHERE Code = 'P0001'"));
        QVERIFY(row);
        QCOMPARE(row->number("Qty"), 12.0);
        QCOMPARE(row->number("UCost"), 1250.5);
        QCOMPARE(row->number("Price4"), 17.0);
        QCOMPARE(row->text("Unit"), QStringLiteral("-"));
        QCOMPARE(row->text("Plu"), QStringLiteral("-"));
        // A chosen unit option is stored as -1 and the other as 0. A card on which nobody touched
        // the options saves the big unit.
        QCOMPARE(row->integer("BigUnit"), -1);
        QCOMPARE(row->integer("SmallUnit"), 0);
        // The opening row starts at 0 and takes the typed 12 as incoming stock.
        QCOMPARE(h.stock(QStringLiteral("P0001")), QStringLiteral("เริ่มต้นใช้งาน,0,12,0,12"));
        QCOMPARE(h.costs(QStringLiteral("P0001")), QStringLiteral("เริ่มต้นใช้งาน,12,1250.5,20"));
        QCOMPARE(h.box(9)->text(), QStringLiteral("12"));
        // The save leaves the number as it was understood, so the typed "1,250.50" now reads
        // "1250.5". Loading a product shows the other form, with separators and two decimals.
        QCOMPARE(h.box(4)->text(), QStringLiteral("1250.5"));
        QCOMPARE(h.box(3)->text(), QStringLiteral("-"));
        QCOMPARE(h.box(2)->text(), QStringLiteral("น้ำดื่ม"));
        QCOMPARE(h.focused(), 1);
        // Saved again unchanged, it is an update that leaves the stock card alone.
        h.key(Qt::Key_F2);
        // The first save asked nothing, so the only message is the question of the second one.
        QCOMPARE(h.messenger.shown.size(), 1);
        QCOMPARE(h.messenger.shown.at(0).title, QStringLiteral("ยืนยันการปรับปรุงข้อมูล"));
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM product")), 1);
        QCOMPARE(h.stock(QStringLiteral("P0001")), QStringLiteral("เริ่มต้นใช้งาน,0,12,0,12"));
        // An update adds a cost history row even when nothing has changed; the stock card gets one
        // only for a changed quantity.
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM costhistory")), 2);
    }

    // The two marks empty their boxes before the save; the boxes show it.
    void marksEmptyTheirBoxes_data()
    {
        QTest::addColumn<bool>("noCut");
        QTest::addColumn<bool>("noPrice");
        QTest::addColumn<QString>("boxes"); // boxes 4 to 11 afterwards
        QTest::addColumn<QString>("stockRows");
        QTest::addColumn<QString>("costRows");
        QTest::newRow("stock and price") << false << false << "1250.5,20,19,18,17,12,2,50"
                                         << "เริ่มต้นใช้งาน,0,12,0,12" << "เริ่มต้นใช้งาน,12,1250.5,20";
        // Without stock keeping the quantity and both limits become 0 while cost and prices stay.
        // Neither a stock card row nor a cost history row is written.
        QTest::newRow("no stock keeping") << true << false << "1250.5,20,19,18,17,0,0,0" << "" << "";
        // Without a price the cost and four prices become 0, but the stock is still kept. Both
        // opening rows are written, the cost row with 12 pieces at cost 0 and price 0.
        QTest::newRow("no price") << false << true << "0,0,0,0,0,12,2,50" << "เริ่มต้นใช้งาน,0,12,0,12"
                                  << "เริ่มต้นใช้งาน,12,0,0";
        QTest::newRow("neither") << true << true << "0,0,0,0,0,0,0,0" << "" << "";
    }
    void marksEmptyTheirBoxes()
    {
        QFETCH(bool, noCut);
        QFETCH(bool, noPrice);
        QFETCH(QString, boxes);
        QFETCH(QString, stockRows);
        QFETCH(QString, costRows);
        Harness h;
        auto* card = h.open();
        h.fillNew(QStringLiteral("P1"));
        // The marks are set after the boxes were filled, so there are values for the save to
        // empty.
        if (noCut)
            QTest::mouseClick(card->noCutBox(), Qt::LeftButton);
        if (noPrice)
            QTest::mouseClick(card->noPriceBox(), Qt::LeftButton);
        QCOMPARE(h.focused(), 2); // a click gives the focus back
        // A mark that is set shows in a larger font, 13 points against 11.
        QCOMPARE(card->noCutBox()->font().pointSize(), noCut ? 13 : 11);
        h.key(Qt::Key_F2);
        QStringList shown;
        for (int i = 4; i <= 11; ++i)
            shown << h.box(i)->text();
        QCOMPARE(shown.join(QLatin1Char(',')), boxes);
        QCOMPARE(h.stock(QStringLiteral("P1")), stockRows);
        QCOMPARE(h.costs(QStringLiteral("P1")), costRows);
        // Both marks in one number: no stock keeping alone gives 10, no price alone 1, both 11.
        QCOMPARE(h.count(QStringLiteral("SELECT NoCut * 10 + NoPrice FROM product")), int(noCut) * 10 + int(noPrice));
    }

    void missingInput_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("box");
        QTest::newRow("no group") << "" << "P1" << "n" << "กรุณาใส่ข้อมูลรหัสกลุ่มสินค้า" << 0;
        // A group that does not exist counts as no group at all: same message, same box.
        QTest::newRow("unknown group") << "009" << "P1" << "n" << "กรุณาใส่ข้อมูลรหัสกลุ่มสินค้า" << 0;
        QTest::newRow("no code") << "001" << "" << "n" << "กรุณาใส่ข้อมูลรหัสสินค้า" << 1;
        // The name is a single blank, which has to count as empty.
        QTest::newRow("no name") << "001" << "P1" << " " << "กรุณาใส่ข้อมูลชื่อสินค้า" << 2;
    }
    void missingInput()
    {
        QFETCH(QString, group);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, box);
        Harness h;
        h.open();
        h.type(group);
        h.key(Qt::Key_Return);
        h.type(code);
        h.key(Qt::Key_Return);
        h.box(2)->setText(name);
        // Saving and updating run the same checks, so each case is tried with both keys. The focus
        // is first sent to box 11, far from the faulty box, so that finding it there afterwards
        // proves the card moved it. The messages are cleared because they would add up over the
        // two rounds.
        for (Qt::Key k : {Qt::Key_F2, Qt::Key_F4}) {
            h.goTo(11);
            h.messenger.shown.clear();
            h.key(k);
            QCOMPARE(h.messenger.shown.size(), 1);
            QCOMPARE(h.messenger.shown.at(0).kind, QStringLiteral("critical"));
            QCOMPARE(h.messenger.shown.at(0).title, QStringLiteral("ข้อมูลไม่ครบ"));
            QCOMPARE(h.messenger.shown.at(0).text, message);
            QCOMPARE(h.focused(), box);
            // A prepared card would show "-" in the unit box, as after a successful save. Still
            // empty, it proves that the refusal came before the boxes were touched.
            QVERIFY(h.box(3)->text().isEmpty()); // nothing prepared
        }
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM product")), 0);
    }

    // Every number box refuses a value too large for any column it is written
    // to (the product's own, or its cost history row's) before any statement,
    // the message naming that box; nothing is stored, the focus is in it.
    void numbersTooLargeAreRefused_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        const QString tooLarge = QStringLiteral("99999999999999");
        // Within the product's columns, beyond the cost history's.
        const QString beyondHistory = QStringLiteral("100,000,000");
        QTest::newRow("cost") << 4 << tooLarge << "ทุน";
        QTest::newRow("price A") << 5 << tooLarge << "ขาย-A";
        QTest::newRow("price A, history") << 5 << beyondHistory << "ขาย-A";
        QTest::newRow("price B") << 6 << beyondHistory << "ขาย-B";
        QTest::newRow("price C") << 7 << beyondHistory << "ขาย-C";
        // Thai digits have to be read as a number as well, so that the limit applies to them too.
        QTest::newRow("price C in thai digits") << 7 << QStringLiteral("๑๐๐๐๐๐๐๐๐") << "ขาย-C";
        QTest::newRow("price D") << 8 << beyondHistory << "ขาย-D";
        QTest::newRow("stock") << 9 << beyondHistory << "จำนวนคงเหลือ";
        QTest::newRow("reorder point") << 10 << tooLarge << "จุดสั่งซื้อ";
        QTest::newRow("most") << 11 << tooLarge << "จุดสูงสุด";
    }
    // Each case starts from a card that could be saved and spoils one box, so the message can only
    // be about that box.
    void numbersTooLargeAreRefused()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        Harness h;
        h.open();
        h.fillNew(QStringLiteral("P1"));
        h.goTo(box);
        // Without the selection the digits would be added to the valid value already in the box.
        h.box(box)->selectAll();
        h.type(typed);
        h.key(Qt::Key_F2);
        // Comparing the whole list also shows that no second message and no question came up.
        QCOMPARE(h.messenger.texts(), QStringList{name + QStringLiteral(" มีค่ามากเกินกว่าที่ระบบบันทึกได้ ยังไม่ได้บันทึกข้อมูล")});
        QCOMPARE(h.messenger.shown.at(0).title, QStringLiteral("บันทึกไม่ได้"));
        QCOMPARE(h.focused(), box);
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM product")), 0);
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM costhistory")), 0);
    }

    // F2 while the focus is still in the group box looks the group up first.
    void saveFromTheGroupBox()
    {
        Harness h;
        h.open();
        h.fillNew(QStringLiteral("P1"));
        h.goTo(0);
        // fillNew has already looked up group 001. This text is still in the focused box when F2
        // is pressed, so 002 in the stored row proves that the save ran the leave step itself.
        h.box(0)->setText(QStringLiteral("002"));
        h.key(Qt::Key_F2);
        QVERIFY(h.messenger.shown.isEmpty());
        QCOMPARE(h.text(QStringLiteral("SELECT GCode FROM product WHERE Code = 'P1'")), QStringLiteral("002"));
    }

    // F2 on a stored code asks for the update; Cancel writes nothing and ends in the code box.
    void saveOfAStoredCode()
    {
        Harness h;
        h.addProduct(QStringLiteral("P1"));
        h.open();
        h.goTo(1);
        // Typed in small letters on purpose: the lookup ignores case, and the card takes over the
        // spelling that is stored.
        h.type(QStringLiteral("p1"));
        h.key(Qt::Key_Return);
        QCOMPARE(h.box(1)->text(), QStringLiteral("P1")); // the stored code is written back
        h.box(2)->setText(QStringLiteral("ชื่อใหม่"));
        h.goTo(5);
        // Queued before the key, since the question is asked and answered while F2 is being
        // handled.
        h.messenger.answers = {false};
        h.key(Qt::Key_F2);
        QCOMPARE(h.messenger.shown.size(), 1);
        QCOMPARE(h.messenger.shown.at(0).kind, QStringLiteral("ask"));
        QCOMPARE(h.messenger.shown.at(0).text, QStringLiteral("ต้องการปรับปรุงข้อมูลนี้หรือไม่"));
        QCOMPARE(h.text(QStringLiteral("SELECT Name FROM product")), QStringLiteral("สินค้า"));
        QCOMPARE(h.focused(), 1);
        // addProduct writes no stock card row, so any row here would come from the cancelled save.
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM stockcard")), 0);
    }

    // Another terminal saves the proposed code after the card checked it: the
    // save waits for it, then takes the update road; one row only.
    void saveMeetsACodeSavedMeanwhile()
    {
        Harness h;
        h.open();
        h.goTo(0);
        h.box(0)->setText(QStringLiteral("001"));
        h.key(Qt::Key_F8);
        // With no products yet, the proposal starts at 1, padded to six digits.
        QCOMPARE(h.box(1)->text(), QStringLiteral("000001"));
        h.fillNew(QStringLiteral("000001"));
        // Set by the other thread and read by this one, hence atomic.
        std::atomic<bool> inserted{false};
        std::thread other([&] {
            // The thread opens its own connection. Its insert stays uncommitted, so the row is
            // invisible to the card but its key is taken, and an INSERT of the same code has to
            // wait.
            auto db2 = h.tdb->open();
            db2->begin();
            db2->exec(QStringLiteral("INSERT INTO product (GCode, Code, Name, Qty) VALUES ('002', '000001', 'ของเขา', 3)"));
            inserted = true;
            // Committed once the card's save has sent its INSERT, which
            // waits for this row.
            QElapsedTimer waited;
            waited.start();
            // Looks in the server's process list for the waiting INSERT of another connection on
            // this database. Committing earlier would let the card meet a finished row and miss
            // the wait. The limit of 30 seconds ends the loop if no such statement turns up.
            while (db2->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST"
                                              " WHERE DB = DATABASE() AND ID <> CONNECTION_ID()"
                                              " AND INFO LIKE 'INSERT INTO product %'"))
                           .toInt()
                       == 0
                   && waited.elapsed() < 30000)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            db2->commit();
        });
        // F2 must not be pressed before the other row is in, or the card could win the race and
        // save without meeting it.
        while (!inserted)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // This call blocks in the card's INSERT until the other thread commits.
        h.key(Qt::Key_F2);
        // Joined before the first check, because a failed QCOMPARE returns at once and destroying
        // a running thread would end the program.
        other.join();
        QCOMPARE(h.messenger.shown.size(), 1);
        // The duplicate turns into the question about updating. Nothing is queued in answers, so
        // the update goes ahead.
        QCOMPARE(h.messenger.shown.at(0).kind, QStringLiteral("ask"));
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM product")), 1);
        QCOMPARE(h.text(QStringLiteral("SELECT Name FROM product")), QStringLiteral("น้ำดื่ม"));
        // The other terminal stored 3 pieces and no history. The card's 12 counts as a new
        // quantity, so the stock card starts from 0 with 12 in, described as an adjustment.
        QCOMPARE(h.stock(QStringLiteral("000001")), QStringLiteral("เริ่มต้นใช้งานจากการปรับปรุงยอด,0,12,0,12"));
        QCOMPARE(h.focused(), 1);
        // F8 proposes past it.
        h.key(Qt::Key_F8);
        QCOMPARE(h.box(1)->text(), QStringLiteral("000002"));
    }

    // A sale on another terminal between the card's load and its update stays.
    void updateKeepsASaleMadeMeanwhile()
    {
        Harness h;
        h.open();
        h.fillNew(QStringLiteral("P1"));
        h.key(Qt::Key_F2);
        h.goTo(1);
        h.key(Qt::Key_Return); // loads it
        // Two decimals show that the box was loaded from the database; straight after the save it
        // read "12".
        QCOMPARE(h.box(9)->text(), QStringLiteral("12.00"));
        auto pos = h.tdb->open();
        // Stock goes from 12 to 11 behind the card's back, while its box still shows 12.00.
        pos->exec(QStringLiteral("UPDATE product SET Qty = Qty - 1 WHERE Code = 'P1'"));
        h.box(2)->setText(QStringLiteral("น้ำดื่มเย็น"));
        h.key(Qt::Key_F4);
        QCOMPARE(h.text(QStringLiteral("SELECT Name FROM product")), QStringLiteral("น้ำดื่มเย็น"));
        // The quantity box was not edited, so the update must leave the column alone. Writing the
        // 12 on the card would bring the sold piece back.
        QCOMPARE(h.count(QStringLiteral("SELECT Qty FROM product")), 11);
        QCOMPARE(h.stock(QStringLiteral("P1")), QStringLiteral("เริ่มต้นใช้งาน,0,12,0,12"));
        // The new cost row carries 11, the stock as it stands in the table and not as the card
        // shows it.
        QCOMPARE(h.costs(QStringLiteral("P1")),
                 QStringLiteral("เริ่มต้นใช้งาน,12,1250.5,20|ปรับปรุงข้อมูล,11,1250.5,20"));
        QCOMPARE(h.focused(), 2); // the focus stays
        // A counted quantity typed on the card is written, and the stock card starts again from it.
        pos->exec(QStringLiteral("UPDATE product SET Qty = Qty - 1, UCost = 1300 WHERE Code = 'P1'"));
        h.box(9)->setText(QStringLiteral("20"));
        h.key(Qt::Key_F4);
        QCOMPARE(h.count(QStringLiteral("SELECT Qty FROM product")), 20);
        QCOMPARE(h.count(QStringLiteral("SELECT UCost FROM product")), 1300); // the purchase's cost stays
        QCOMPARE(h.stock(QStringLiteral("P1")),
                 QStringLiteral("เริ่มต้นใช้งาน,0,12,0,12|เริ่มต้นใช้งานจากการปรับปรุงยอด,0,20,0,20"));
        // Unchanged since, the next update writes no stock-card row.
        h.key(Qt::Key_F4);
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM stockcard")), 2);
        // One row from the first save and one from each of the three updates, although the last
        // changed nothing.
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM costhistory")), 4);
    }

    // The product disappears between the load and F4. The update has to notice that no row is
    // left, and must not leave history rows for a product that does not exist.
    void updateOfACodeThatIsGone()
    {
        Harness h;
        h.addProduct(QStringLiteral("P1"));
        auto* card = h.open();
        card->openOnCode(QStringLiteral("P1"));
        h.db->exec(QStringLiteral("DELETE FROM product"));
        h.box(2)->setText(QStringLiteral("ใหม่"));
        h.key(Qt::Key_F4);
        // The first message is the usual question, the second the refusal. The missing row comes
        // to light only after the user has agreed.
        QCOMPARE(h.messenger.shown.size(), 2);
        QCOMPARE(h.messenger.shown.at(1).kind, QStringLiteral("critical"));
        QCOMPARE(h.messenger.shown.at(1).text, QStringLiteral("ไม่พบรหัสสินค้านี้ในระบบ ยังไม่ได้ปรับปรุงข้อมูล"));
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM product")), 0);
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM stockcard")), 0);
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM costhistory")), 0);
        // What was typed stays on the card.
        QCOMPARE(h.box(2)->text(), QStringLiteral("ใหม่"));
    }

    // The name contains a character outside the database's character set. The save is refused with
    // a message naming the box, instead of storing an altered name.
    void textTheCharacterSetCannotHold()
    {
        Harness h;
        h.open();
        h.fillNew(QStringLiteral("P1"));
        h.box(2)->setText(QStringLiteral("น้ำ 🍹"));
        h.key(Qt::Key_F2);
        QCOMPARE(h.messenger.shown.size(), 1);
        QCOMPARE(h.messenger.shown.at(0).kind, QStringLiteral("critical"));
        QVERIFY2(h.messenger.shown.at(0).text.startsWith(QStringLiteral("ช่อง \"ชื่อสินค้า\" มีอักขระที่ระบบบันทึกไม่ได้")),
                 qPrintable(h.messenger.shown.at(0).text));
        // Counts cannot be negative, so a sum of 0 means both tables are empty.
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM product")) + h.count(QStringLiteral("SELECT COUNT(*) FROM stockcard")), 0);
        QCOMPARE(h.box(2)->text(), QStringLiteral("น้ำ 🍹"));
    }

    // 000007 appears in a sales return and so counts as used. 000008 has nothing but its own stock
    // card and cost history rows; those do not block a delete and go with the product.
    void deleteRefusedThenDone()
    {
        Harness h;
        h.addProduct(QStringLiteral("000007"));
        h.addProduct(QStringLiteral("000008"));
        h.db->exec(QStringLiteral("INSERT INTO stockcard (code, docno) VALUES ('000008', '*')"));
        h.db->exec(QStringLiteral("INSERT INTO costhistory (code, docno) VALUES ('000008', '*')"));
        h.db->exec(QStringLiteral("INSERT INTO salesreturn (productCode, DocNo) VALUES ('000007', 'R1')"));
        auto* card = h.open();
        h.goTo(1);
        h.key(Qt::Key_F6); // empty code box: nothing
        QVERIFY(h.messenger.shown.isEmpty());
        card->openOnCode(QStringLiteral("000007"));
        h.key(Qt::Key_F6);
        QCOMPARE(h.messenger.shown.size(), 1);
        QCOMPARE(h.messenger.shown.at(0).kind, QStringLiteral("critical"));
        QCOMPARE(h.messenger.shown.at(0).title, kAppTitle);
        QCOMPARE(h.messenger.shown.at(0).text, QStringLiteral("ไม่สามารถลบสินค้านี้ได้ เนื่องจากมีการใช้งานในระบบแล้ว"));
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM product")), 2);
        card->openOnCode(QStringLiteral("000008"));
        h.messenger.shown.clear();
        // One refusal is queued. The first click uses it up, and the second click is then answered
        // with yes.
        h.messenger.answers = {false};
        h.click("CommandLine2");
        QCOMPARE(h.messenger.shown.at(0).title, QStringLiteral("ยืนยันการลบข้อมูล"));
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM product")), 2);
        QCOMPARE(h.box(1)->text(), QStringLiteral("000008"));
        h.click("CommandLine2");
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM product")), 1);
        // The two rows prepared for 000008 are gone too, so a new product under that code would
        // not inherit them.
        QCOMPARE(h.count(QStringLiteral("SELECT COUNT(*) FROM stockcard")) + h.count(QStringLiteral("SELECT COUNT(*) FROM costhistory")), 0);
        // Cleared but for the group, with the next code.
        QCOMPARE(h.box(0)->text(), QStringLiteral("001"));
        QCOMPARE(card->groupNameLabel()->text(), QStringLiteral("เครื่องดื่ม"));
        // Not the deleted product still on show: 000007 is the highest code left, so the next
        // proposal is 000008 again.
        QCOMPARE(h.box(1)->text(), QStringLiteral("000008"));
        QVERIFY(h.box(2)->text().isEmpty());
        QCOMPARE(h.focused(), 1);
    }

    // A user who is not an administrator: the cost as asterisks, no typing in
    // the cost, prices and quantity, no marks; an update keeps them.
    void forAUserWhoIsNoAdministrator()
    {
        Harness h(false);
        h.addProduct(QStringLiteral("P1"), QStringLiteral(", NoCut"), QStringLiteral(", 0"));
        auto* card = h.open();
        card->openOnCode(QStringLiteral("P1"));
        QCOMPARE(h.box(4)->text(), QStringLiteral("10.00"));
        // The box keeps the real text and hides it in the display only, one asterisk for each of
        // the five characters of "10.00".
        QCOMPARE(h.box(4)->displayText(), QString(5, QLatin1Char('*')));
        // The lock covers cost, four prices and quantity, boxes 4 to 9. The others stay open, so
        // names, limits, bin and PLU can still be kept up.
        for (int i = 4; i <= 9; ++i)
            QVERIFY(card->inputBoxes().isLocked(h.box(i)));
        for (int i : {0, 1, 2, 3, 10, 11, 12, 13})
            QVERIFY(!card->inputBoxes().isLocked(h.box(i)));
        QVERIFY(!card->noCutBox()->isEnabled());
        QVERIFY(!card->noPriceBox()->isEnabled());
        // A locked box can still take the focus. It shows grey then and ignores the typed 9.
        h.goTo(5);
        QCOMPARE(h.box(5)->palette().color(QPalette::Base), QColor(224, 224, 224));
        h.type(QStringLiteral("9"));
        QCOMPARE(h.box(5)->text(), QStringLiteral("20.00"));
        // Another terminal's purchase moves the cost and the stock; a name edit keeps both.
        h.db->exec(QStringLiteral("UPDATE product SET UCost = 12, Qty = 15"));
        h.box(2)->setText(QStringLiteral("ใหม่"));
        h.key(Qt::Key_F4);
        auto row = h.db->queryOne(QStringLiteral("SELECT * FROM product WHERE Code = 'P1'"));
        QCOMPARE(row->text("Name"), QStringLiteral("ใหม่"));
        // The card still held cost 10 and quantity 10 when F4 was pressed. Finding 12 and 15 shows
        // that the update did not write its outdated values back.
        QCOMPARE(row->number("UCost"), 12.0);
        QCOMPARE(row->number("Qty"), 15.0);
        QCOMPARE(row->number("Price"), 20.0);
        // A new product of such a user has cost, prices and quantity 0.
        h.key(Qt::Key_F8);
        h.goTo(2);
        h.box(2)->setText(QStringLiteral("ของใหม่"));
        h.key(Qt::Key_F2);
        row = h.db->queryOne(QStringLiteral("SELECT * FROM product WHERE Code = '000001'"));
        QVERIFY(row);
        QCOMPARE(row->number("UCost") + row->number("Price") + row->number("Price4") + row->number("Qty"), 0.0);
    }

    // The colour follows the number the text stands for, and is judged anew on each change of the
    // text, typed or set by code.
    void negativeStockShowsRed()
    {
        Harness h;
        h.addProduct(QStringLiteral("P1"));
        h.db->exec(QStringLiteral("UPDATE product SET Qty = -3"));
        auto* card = h.open();
        card->openOnCode(QStringLiteral("P1"));
        QCOMPARE(h.box(9)->text(), QStringLiteral("-3.00"));
        QCOMPARE(h.box(9)->palette().color(QPalette::Text), QColor(255, 0, 0));
        h.goTo(9);
        h.box(9)->selectAll();
        h.type(QStringLiteral("5"));
        QCOMPARE(h.box(9)->palette().color(QPalette::Text), QColor(0, 0, 0));
        h.type(QStringLiteral("-")); // "5-" reads as 5
        QCOMPARE(h.box(9)->palette().color(QPalette::Text), QColor(0, 0, 0));
        // Blanks around the sign and the thousands comma are skipped, so this reads as -1000 and
        // turns red.
        h.box(9)->setText(QStringLiteral(" - 1,000"));
        QCOMPARE(h.box(9)->palette().color(QPalette::Text), QColor(255, 0, 0));
    }

    // Loading shows the values formatted, the marks, the movements with their days.
    void loadingAProduct()
    {
        Harness h;
        // Sets a last sale with its sortable form, a last purchase of "-" for none, the small unit
        // chosen (-1) and the no price mark.
        h.addProduct(QStringLiteral("P1"),
                     QStringLiteral(", Last_Sale, Last_Sale_format, Last_purchase, SmallUnit, BigUnit, NoPrice"),
                     QStringLiteral(", '23/02/2024', '20240223', '-', -1, 0, 1"));
        h.db->exec(QStringLiteral("UPDATE product SET UCost = 1234.5"));
        auto* card = h.open();
        // Taken before the load, which brings up hidden buttons. Events are processed before the
        // comparison, so that a delayed layout change would be caught.
        const QRect opened = card->frameGeometry();
        h.goTo(1);
        h.type(QStringLiteral("P1"));
        h.key(Qt::Key_Return);
        QCOMPARE(h.box(4)->text(), QStringLiteral("1,234.50"));
        // The loaded product shows its buttons within the card's size and place.
        QCoreApplication::processEvents();
        QCOMPARE(card->frameGeometry(), opened);
        QCOMPARE(h.box(12)->text(), QStringLiteral("A-1"));
        QCOMPARE(h.box(13)->text(), QStringLiteral("PLUP1"));
        QCOMPARE(card->groupNameLabel()->text(), QStringLiteral("เครื่องดื่ม"));
        // From 23 February to 5 March 2024 are 11 days, 6 to the end of the leap-year February and
        // 5 more.
        QCOMPARE(card->lastMovementLabel(2)->text(), QStringLiteral("23/02/2024 (11)"));
        QCOMPARE(card->lastMovementLabel(0)->text(), QStringLiteral("-"));
        QVERIFY(card->unitOption(1)->isChecked());
        QVERIFY(!card->unitOption(0)->isChecked());
        QVERIFY(!card->bigUnitPicture()->isVisibleTo(card));
        QVERIFY(card->noPriceBox()->isChecked());
        QCOMPARE(card->noPriceBox()->font().pointSize(), 13);
        QVERIFY(card->costHistoryButton()->isVisible());
        QVERIFY(card->stockCardButton()->isVisible());
        // Saved, the small unit stays.
        h.key(Qt::Key_F4);
        // SmallUnit -1 times 10 plus BigUnit 0 gives -10. Had the update gone back to the big
        // unit, it would be -1.
        QCOMPARE(h.count(QStringLiteral("SELECT SmallUnit * 10 + BigUnit FROM product")), -10);
        // A code without a product keeps the boxes, hides the buttons, forgets the movements.
        h.goTo(1);
        h.box(1)->setText(QStringLiteral("P2"));
        // The button goes as soon as the code text changes, before Enter looks anything up. It
        // would otherwise offer the history of a product whose code is no longer in the box.
        QVERIFY(!card->costHistoryButton()->isVisible());
        h.key(Qt::Key_Return);
        QCOMPARE(h.box(2)->text(), QStringLiteral("สินค้า"));
        QCOMPARE(card->lastMovementLabel(2)->text(), QStringLiteral("-"));
        QVERIFY(!card->costHistoryButton()->isVisible());
        // Typing in the group box empties its name until the box is left.
        h.goTo(0);
        h.type(QStringLiteral("2"));
        QVERIFY(card->groupNameLabel()->text().isEmpty());
    }

    // F8 keeps the group and proposes from the codes of exactly the width.
    void newProductKeepsTheGroup()
    {
        Harness h;
        // 12345 has five digits and must be ignored. Counted as a number it would be the highest
        // and lead to 12346, whereas the six-digit codes lead to 000124.
        for (const char* c : {"000122", "000123", "12345"})
            h.addProduct(QLatin1String(c));
        // Gives the card a group other than the usual one to keep and a mark to clear.
        h.db->exec(QStringLiteral("UPDATE product SET GCode = '002', NoCut = 1"));
        auto* card = h.open();
        card->openOnCode(QStringLiteral("000123"));
        QVERIFY(card->noCutBox()->isChecked());
        h.click("CommandLine4");
        QCOMPARE(h.box(1)->text(), QStringLiteral("000124"));
        QCOMPARE(h.box(0)->text(), QStringLiteral("002"));
        QCOMPARE(card->groupNameLabel()->text(), QStringLiteral("ขนม"));
        for (int i = 2; i <= 13; ++i)
            QVERIFY(h.box(i)->text().isEmpty());
        QVERIFY(!card->noCutBox()->isChecked());
        QVERIFY(card->unitOption(0)->isChecked());
        // The big unit is the choice of an empty card, and its picture is shown again with it.
        QVERIFY(card->bigUnitPicture()->isVisibleTo(card));
        QCOMPARE(h.focused(), 1);
    }

    // Page Down lists groups in box 0 and bin locations in box 12, nothing elsewhere;
    // F1 lists products.
    void pickLists()
    {
        Harness h;
        h.addProduct(QStringLiteral("P2"));
        auto* card = h.open();
        QList<int> kinds;
        // Takes the place of the pick list: instead of showing a window it writes a choice where
        // the card looks for one. The card puts the kind into the state beforehand: 1 for groups,
        // 14 for bin locations, 2 for products.
        card->setPickListOpener([&](QWidget* parent) {
            QCOMPARE(parent, card);
            const int kind = h.state.lookupKind.toInt();
            kinds << kind;
            QVERIFY(h.state.lookupResult[kind].isEmpty());
            h.state.lookupResult[kind] = kind == 1 ? QStringLiteral("002") : kind == 14 ? QStringLiteral("B-2") : QStringLiteral("P2");
        });
        // Left over from an earlier choice. The card has to clear it before opening the list, or a
        // list closed without a choice would hand over the old value.
        h.state.lookupResult[1] = QStringLiteral("stale");
        h.key(Qt::Key_PageDown);
        QCOMPARE(h.box(0)->text(), QStringLiteral("002"));
        QCOMPARE(card->groupNameLabel()->text(), QStringLiteral("ขนม"));
        QCOMPARE(h.focused(), 0);
        h.goTo(2);
        h.key(Qt::Key_PageDown);
        // Still one entry: Page Down in the name box opened nothing.
        QCOMPARE(kinds, QList<int>{1});
        h.goTo(12);
        h.key(Qt::Key_PageDown);
        QCOMPARE(h.box(12)->text(), QStringLiteral("B-2"));
        QCOMPARE(h.focused(), 12);
        h.key(Qt::Key_F1);
        QCOMPARE(kinds, (QList<int>{1, 14, 2}));
        // A chosen product is loaded at once, which also sets the group back from 002 to the
        // product's own 001.
        QCOMPARE(h.box(1)->text(), QStringLiteral("P2"));
        QCOMPARE(h.box(2)->text(), QStringLiteral("สินค้า"));
        QCOMPARE(h.box(0)->text(), QStringLiteral("001"));
        // Nothing chosen: nothing changes.
        card->setPickListOpener([](QWidget*) {});
        h.goTo(0);
        h.key(Qt::Key_PageDown);
        QCOMPARE(h.box(0)->text(), QStringLiteral("001"));
    }

    void pluSearch()
    {
        Harness h;
        h.addProduct(QStringLiteral("P1"));
        h.addProduct(QStringLiteral("P2"));
        // Different groups make the two steps visible: the group box stays on 001 after the search
        // and changes to 002 only when Enter loads the product.
        h.db->exec(QStringLiteral("UPDATE product SET GCode = '002' WHERE Code = 'P2'"));
        auto* card = h.open();
        card->openOnCode(QStringLiteral("P1"));
        h.goTo(13);
        // "-" is what a product without a PLU has stored, so it is no search term, and the card
        // stays as it is.
        h.box(13)->setText(QStringLiteral("-"));
        QTest::mouseClick(card->pluSearchButton(), Qt::LeftButton);
        QCOMPARE(h.box(1)->text(), QStringLiteral("P1"));
        QCOMPARE(h.box(2)->text(), QStringLiteral("สินค้า"));
        QCOMPARE(card->pluSearchButton()->toolTip(), QStringLiteral("ค้นหาสินค้าตาม PLU"));
        h.box(13)->setText(QStringLiteral("PLUP2"));
        QTest::mouseClick(card->pluSearchButton(), Qt::LeftButton);
        // Emptied but for the group, the found code in the code box.
        QCOMPARE(h.box(1)->text(), QStringLiteral("P2"));
        QCOMPARE(h.box(0)->text(), QStringLiteral("001"));
        QVERIFY(h.box(2)->text().isEmpty());
        QCOMPARE(h.focused(), 1);
        h.key(Qt::Key_Return);
        QCOMPARE(h.box(0)->text(), QStringLiteral("002"));
        QCOMPARE(h.box(2)->text(), QStringLiteral("สินค้า"));
        QVERIFY(h.messenger.shown.isEmpty());
    }

    void previousAndNext()
    {
        Harness h;
        // Added out of order and in mixed case. The server sorts a1, B1, C1 without regard to
        // case; an order by character value would put a1 last.
        for (const char* c : {"B1", "a1", "C1"})
            h.addProduct(QLatin1String(c));
        auto* card = h.open();
        h.click("Command2"); // previous with an empty box: nothing
        QVERIFY(h.box(1)->text().isEmpty());
        // Next from an empty code box begins with the first product.
        h.click("Command3");
        QCOMPARE(h.box(1)->text(), QStringLiteral("a1")); // the server's text order
        QVERIFY(card->costHistoryButton()->isVisible());
        h.click("Command3");
        QCOMPARE(h.box(1)->text(), QStringLiteral("B1"));
        card->showNextProduct();
        QCOMPARE(h.box(1)->text(), QStringLiteral("C1"));
        h.click("Command3"); // past the last: nothing
        QCOMPARE(h.box(1)->text(), QStringLiteral("C1"));
        QCOMPARE(h.box(2)->text(), QStringLiteral("สินค้า"));
        // Three steps back from C1, through the method and through the button: to B1, to a1, and a
        // last one that finds nothing and stays.
        card->showPreviousProduct();
        h.click("Command2");
        h.click("Command2");
        QCOMPARE(h.box(1)->text(), QStringLiteral("a1"));
        QCOMPARE(h.focused(), 1);
    }

    void usKeyboard_data()
    {
        QTest::addColumn<bool>("autoSwitch");
        QTest::addColumn<int>("switches");
        // Three of the boxes entered ask for the switch: group, code and PLU. The name box does
        // not.
        QTest::newRow("shop asks for it") << true << 3;
        QTest::newRow("shop does not") << false << 0;
    }
    void usKeyboard()
    {
        QFETCH(bool, autoSwitch);
        QFETCH(int, switches);
        Harness h;
        h.state.shopSettings.autoSwitch = autoSwitch;
        // Made but not yet shown, so that the hook is in place when box 0 gets its first focus.
        // Set after open(), it would miss that switch.
        auto* card = h.make();
        QList<int> seen;
        // Notes the box that has the focus at the moment of the call, so the switch must come
        // after the focus has moved.
        card->setKeyboardSwitch([&] { seen << h.focused(); });
        h.open(); // box 0 takes the focus
        h.key(Qt::Key_Return); // box 1
        h.key(Qt::Key_Return); // box 2: no switch
        h.goTo(13);
        QCOMPARE(seen.size(), switches);
        if (switches)
            QCOMPARE(seen, (QList<int>{0, 1, 13}));
    }

    void stockCardButton()
    {
        Harness h;
        h.addProduct(QStringLiteral("P1"));
        auto* card = h.open();
        card->openOnCode(QStringLiteral("P1"));
        // With no opener set there is nothing the button could do, so it is disabled; setting one
        // enables it at once.
        QVERIFY(!card->stockCardButton()->isEnabled());
        QString opened;
        card->setStockCardOpener([&](QWidget* parent, const QString& code) {
            QCOMPARE(parent, card);
            opened = code;
        });
        QVERIFY(card->stockCardButton()->isEnabled());
        QTest::mouseClick(card->stockCardButton(), Qt::LeftButton);
        QCOMPARE(opened, QStringLiteral("P1"));
    }

    // The cost history follows the card: newest first, the card moved by its arrows.
    void costHistoryWindow()
    {
        Harness h;
        for (const char* c : {"P1", "P2", "P3"})
            h.addProduct(QLatin1String(c));
        // The days come from i % 10, so they repeat, and B10 and B20 even get day 00. B20 on top
        // therefore shows that the newest entry counts, not the highest date text.
        for (int i = 1; i <= 20; ++i)
            h.db->exec(QStringLiteral("INSERT INTO costhistory (code, tdatetime, docno, docdesc, qty_purc, cost_purc, qty_new, cost_new) "
                                      "VALUES ('P2', ?, ?, 'ซื้อ', 1234.5, 1234.5, ?, 10)"),
                       {QStringLiteral("0%1/03/2024 09:00:00").arg(i % 10), QStringLiteral("B%1").arg(i), i});
        // Declared after the harness and so destroyed before the main window it belongs to. The
        // history window below likewise goes before its parent, the card, which keeps either from
        // being deleted twice.
        QStatusBar bar(&h.mainWindow);
        bar.setFixedHeight(20);
        auto* card = h.open();
        card->openOnCode(QStringLiteral("P2"));
        CostHistoryWindow window(h.state, h.messenger, *card, card);
        QVERIFY(window.load());
        QCOMPARE(window.windowTitle(), QStringLiteral("ประวัติราคาทุน (COST HISTORY)"));
        QTableWidget* grid = window.grid();
        QCOMPARE(grid->columnCount(), 13);
        QCOMPARE(grid->horizontalHeaderItem(5)->text(), QStringLiteral("จำนวนใหม่"));
        QCOMPARE(grid->rowCount(), 20); // under the header row
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("B20"));
        QCOMPARE(grid->item(19, 1)->text(), QStringLiteral("B1"));
        // Quantity and cost were both stored as 1234.5. The quantity is shown as it is, the cost
        // with a separator and two decimals.
        QCOMPARE(grid->item(0, 5)->text(), QStringLiteral("1234.5"));
        QCOMPARE(grid->item(0, 6)->text(), QStringLiteral("1,234.50"));
        // The rows left these two columns out, and they show as zeros, not as blanks.
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("0"));
        QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("0.00"));
        QCOMPARE(window.shownCode(), QStringLiteral("P2"));
        // The window's button moves the card, and the window then shows the code the card has
        // arrived at. Both are compared, as they must not drift apart.
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("Command3")), Qt::LeftButton);
        QCOMPARE(h.box(1)->text(), QStringLiteral("P3"));
        QCOMPARE(window.shownCode(), QStringLiteral("P3"));
        QCOMPARE(grid->rowCount(), 1); // the header and one empty row
        // No item exists in the empty row, so item() gives null.
        QVERIFY(!grid->item(0, 0));
        window.nextProduct(); // the last product: the same again
        QCOMPARE(h.box(1)->text(), QStringLiteral("P3"));
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("Command2")), Qt::LeftButton);
        QCOMPARE(window.shownCode(), QStringLiteral("P2"));
        QCOMPARE(grid->rowCount(), 20);
        QVERIFY(h.messenger.shown.isEmpty());
        // Placed centred near the bottom, two status-bar heights above the edge.
        QCOMPARE(CostHistoryWindow::placement(QRect(0, 0, 1920, 1080), QSize(1127, 318), 20), QPoint(396, 722));
    }

    // The card's button shows the window modally; Esc closes it.
    void costHistoryFromTheCard()
    {
        Harness h;
        h.addProduct(QStringLiteral("P1"));
        auto* card = h.open();
        card->openOnCode(QStringLiteral("P1"));
        // No grid has -1 rows, so the value shows whether the check below ran at all.
        int rows = -1;
        bool modal = false;
        // Queued before the click, because the click returns only once the modal window is closed.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<CostHistoryWindow*>(QApplication::activeModalWidget());
            QVERIFY(w);
            modal = true;
            rows = w->grid()->rowCount();
            // Sent to the grid, where the focus would be in use, so the key must get through from
            // there to the window.
            QTest::keyClick(w->grid(), Qt::Key_Escape);
        });
        QTest::mouseClick(card->costHistoryButton(), Qt::LeftButton);
        QVERIFY(modal);
        QCOMPARE(rows, 1);
        QVERIFY(card->isVisible());
    }

    // The factory's card stands alone: it has no parent although the main window is passed,
    // deletes itself on closing, and has neither title bar text nor a close button.
    void factoryAndClosing()
    {
        Harness h;
        QWidget* w = createProductCard(h.state, h.messenger, &h.mainWindow, {});
        QVERIFY(w);
        QVERIFY(qobject_cast<ProductCard*>(w));
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(!w->parentWidget());
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(w->windowFlags() & Qt::WindowTitleHint));
        // From here open() shows this card instead of making another, and the harness deletes it
        // should the test stop early.
        h.card = static_cast<ProductCard*>(w);
        h.open();
        h.key(Qt::Key_Escape);
        QVERIFY(h.mainWindow.isEnabled());
        // Deletion on closing waits for the event loop, so the check is repeated until the pointer
        // turns null.
        QTRY_VERIFY(h.card.isNull());
        // No database: a message and no window.
        h.state.connectionString = QStringLiteral("DRIVER={MySQL ODBC 5.1 Driver};SERVER=127.0.0.1;PORT=1;DATABASE=x;UID=x;PWD=x;");
        QVERIFY(!createProductCard(h.state, h.messenger));
        QCOMPARE(h.messenger.shown.size(), 1);
    }
};

QTEST_MAIN(TestProductCard)
#include "tst_productcard.moc"
