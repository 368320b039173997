#include "masterdata/ui/Cards.h"
#include "masterdata/ui/CustomerCard.h"
#include "masterdata/ui/GroupCard.h"
#include "masterdata/ui/VendorCard.h"
#include "support/ScriptedMessenger.h"
#include "support/ShownWindow.h"
#include "support/TestDatabase.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace qv;
using qv::test::ScriptedMessenger;
using qv::test::TestDatabase;

namespace {

// A database with the customer columns, a stand-in main window, and one card.
struct Harness {
    explicit Harness(bool admin = true)
    {
        tdb.loadFile(QStringLiteral("tests/masterdata/customer_columns.sql"));
        // The card finds the database through this string in the shared state, so it has to be set
        // before a card is created.
        state.connectionString = tdb.connectionString();
        // Decides whether the customer card shows the default mark and lets the credit limit be
        // changed.
        state.isAdmin = admin;
        db = tdb.open();
    }
    // The pointer is null once a card has closed and deleted itself, and deleting null does
    // nothing. A card still open goes here, before the state and messenger it was built with.
    ~Harness() { delete card.data(); }

    template <typename Card>
    Card* open()
    {
        // Disabled as it would be while a card is open, so that a test can see the card enable it
        // again on closing.
        mainWindow.setEnabled(false);
        auto* c = new Card(state, messenger);
        c->setOpener(&mainWindow);
        // Has to be set before show(), which works on this member.
        card = c;
        show();
        return c;
    }
    void show()
    {
        // key() and type() act on the application's focus widget, and there is none unless one of
        // its windows is active.
        QVERIFY(test::showActive(card));
    }
    // For one-line boxes only. The address, box 2, takes several lines and is read through
    // boxText().
    QLineEdit* box(int i) const { return card->box(i); }
    static QWidget* focus() { return QApplication::focusWidget(); }
    // Gives the position among the card's input boxes, or -1 when the focus is on something else,
    // such as an option button.
    int focused() const { return card->inputBoxes().indexOf(focus()); }
    void key(Qt::Key k) const { QTest::keyClick(focus(), k); }
    void type(const QString& s) const { qv::test::typeText(focus(), s); }
    // Buttons are found by object name, so renaming one breaks the tests. Those used here are
    // CommandLine0 for the pick-list, 1 for save, 2 for delete and 5 for close, with Command2 and
    // Command3 for the previous and next record.
    void click(const char* button) const
    {
        auto* b = card->findChild<QToolButton*>(QLatin1String(button));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    int rows(const QString& sql, const QVariantList& params = {}) const { return db->scalar(sql, params).toInt(); }
    QString text(const QString& sql, const QVariantList& params = {}) const { return db->scalar(sql, params).toString(); }

    // Declared first and so destroyed last, after the connection below has been closed.
    TestDatabase tdb;
    AppState state;
    ScriptedMessenger messenger;
    QWidget mainWindow;
    std::unique_ptr<Db> db;
    // Becomes null by itself when the card is deleted, which is how the tests see that closing
    // also frees it.
    QPointer<MasterCard> card;
};

} // namespace

class TestCards : public QObject {
    Q_OBJECT

private slots:
    // Enter moves, F2 saves and proposes the next code, Esc closes and enables the main window.
    void groupCardByKeys()
    {
        Harness h;
        h.db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('006', 'เดิม')"));
        auto* card = h.open<GroupCard>();
        QSignalSpy closed(card, &MasterCard::closed);
        // Opening the card leaves the width of its codes in the shared state; the proposal further
        // down, "008", is padded to these three digits.
        QCOMPARE(h.state.codeWidth.toInt(), 3);
        QCOMPARE(h.focused(), 0);
        QVERIFY(h.box(0)->text().isEmpty()); // no proposal at load
        h.type(QStringLiteral("007"));
        h.key(Qt::Key_Return);
        QCOMPARE(h.focused(), 1);
        h.box(1)->setText(QStringLiteral("ขนมปัง"));
        h.key(Qt::Key_Return); // nothing on the last box, and no save
        QCOMPARE(h.focused(), 1);
        // Still only the seeded row: Enter on the last box has not saved anything.
        QCOMPARE(h.rows(QStringLiteral("SELECT COUNT(*) FROM productgroup")), 1);
        h.key(Qt::Key_F2);
        QCOMPARE(h.text(QStringLiteral("SELECT Name FROM productgroup WHERE Code = '007'")), QStringLiteral("ขนมปัง"));
        // The next code is the highest stored one plus one: 007 has just been saved, so 008 is
        // proposed.
        QCOMPARE(h.box(0)->text(), QStringLiteral("008"));
        QVERIFY(h.box(1)->text().isEmpty());
        QCOMPARE(h.focused(), 0);
        QVERIFY(h.messenger.shown.isEmpty());
        h.key(Qt::Key_Up); // nothing before box 0
        QCOMPARE(h.focused(), 0);
        QVERIFY(!h.mainWindow.isEnabled());
        h.key(Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
        QVERIFY(h.mainWindow.isEnabled());
        // The card is not deleted within the key press but later from the event loop, so the check
        // has to wait for it.
        QTRY_VERIFY(h.card.isNull());
    }

    void escButtonClosesToo()
    {
        Harness h;
        h.open<VendorCard>();
        h.click("CommandLine5");
        QVERIFY(h.mainWindow.isEnabled());
        QTRY_VERIFY(h.card.isNull());
    }

    // Leaving the code box loads the record; the group card writes the stored code back.
    // A look-up runs only when the focus moves between the card's own boxes.
    void lookUpWhenLeavingTheCodeBox()
    {
        Harness h;
        h.db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('ABC', 'กลุ่มเอ'), ('001', 'หนึ่ง')"));
        h.open<GroupCard>();
        // Typing "abc" finds the record stored as "ABC", and the box then shows the stored
        // spelling.
        h.type(QStringLiteral("abc"));
        h.key(Qt::Key_Return);
        QCOMPARE(h.box(0)->text(), QStringLiteral("ABC"));
        QCOMPARE(h.box(1)->text(), QStringLiteral("กลุ่มเอ"));
        h.key(Qt::Key_Up);
        QCOMPARE(h.focused(), 0);
        // Changes the code without moving the focus, so the card still shows the record of "ABC"
        // until a look-up runs.
        h.box(0)->setText(QStringLiteral("001"));
        // Another window taking the focus is no leaving.
        QWidget other;
        QVERIFY(test::showActive(&other));
        QCOMPARE(h.box(1)->text(), QStringLiteral("กลุ่มเอ"));
        // Qt gives the focus back to the code box when the card becomes active again, and that
        // must not count as leaving it either.
        h.card->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.card));
        QCOMPARE(h.focused(), 0);
        QCOMPARE(h.box(1)->text(), QStringLiteral("กลุ่มเอ"));
        // Only now does the focus go from the code box to another box of the card, and the record
        // of 001 is loaded.
        h.key(Qt::Key_Down);
        QCOMPARE(h.box(1)->text(), QStringLiteral("หนึ่ง"));
        // A typed code that does not exist leaves the other boxes as they are.
        h.key(Qt::Key_Up);
        h.box(0)->setText(QStringLiteral("999"));
        h.key(Qt::Key_Return);
        QCOMPARE(h.box(1)->text(), QStringLiteral("หนึ่ง"));
        QVERIFY(h.messenger.shown.isEmpty());
    }

    void missingInput_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("nameText");
        QTest::newRow("group") << "group" << "กรุณาใส่ข้อมูลชื่อกลุ่มสินค้า";
        QTest::newRow("vendor") << "vendor" << "กรุณาใส่ข้อมูลชื่อผู้จำหน่าย";
        QTest::newRow("customer") << "customer" << "กรุณาใส่ข้อมูลชื่อลูกค้า";
    }
    void missingInput()
    {
        QFETCH(QString, kind);
        QFETCH(QString, nameText);
        Harness h;
        if (kind == QLatin1String("group"))
            h.open<GroupCard>();
        else if (kind == QLatin1String("vendor"))
            h.open<VendorCard>();
        else
            h.open<CustomerCard>();
        // Moves away from the code box first, so that finding the focus there after F2 shows that
        // the card put it back.
        h.key(Qt::Key_Down);
        // Save and update refuse a missing code with the same single message, before any question
        // is asked.
        for (Qt::Key k : {Qt::Key_F2, Qt::Key_F4}) {
            h.messenger.shown.clear();
            h.key(k);
            QCOMPARE(h.messenger.shown.size(), 1);
            QCOMPARE(h.messenger.shown.at(0).kind, QStringLiteral("critical"));
            QCOMPARE(h.messenger.shown.at(0).title, QStringLiteral("ข้อมูลไม่ครบ"));
            QCOMPARE(h.messenger.shown.at(0).text, QStringLiteral("กรุณาใส่ข้อมูลรหัส"));
            QCOMPARE(h.focused(), 0);
        }
        h.type(QStringLiteral("X1"));
        h.key(Qt::Key_Return);
        // Blanks alone count as no name. The code is filled in by now, so the message is about the
        // name and the focus stays in its box.
        h.box(1)->setText(QStringLiteral("   "));
        h.messenger.shown.clear();
        h.key(Qt::Key_F2);
        QCOMPARE(h.messenger.texts(), QStringList{nameText});
        QCOMPARE(h.focused(), 1);
        // One sum over the three tables serves whichever card is open: no card may have stored
        // anything.
        QCOMPARE(h.rows(QStringLiteral("SELECT COUNT(*) FROM productgroup")) + h.rows(QStringLiteral("SELECT COUNT(*) FROM vender"))
                     + h.rows(QStringLiteral("SELECT COUNT(*) FROM customer")),
                 0);
    }

    // F2 on an existing code takes the update road: one confirmation, Cancel stores nothing.
    void updateConfirmation()
    {
        Harness h;
        h.db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', 'เดิม')"));
        h.open<GroupCard>();
        h.type(QStringLiteral("001"));
        h.key(Qt::Key_Return);
        h.box(1)->setText(QStringLiteral("ใหม่"));
        // false is the Cancel answer to the next question.
        h.messenger.answers = {false};
        h.key(Qt::Key_F2);
        QCOMPARE(h.messenger.shown.size(), 1);
        QCOMPARE(h.messenger.shown.at(0).kind, QStringLiteral("ask"));
        QCOMPARE(h.messenger.shown.at(0).title, QStringLiteral("ยืนยันการปรับปรุงข้อมูล"));
        QCOMPARE(h.messenger.shown.at(0).text, QStringLiteral("ต้องการปรับปรุงข้อมูลนี้หรือไม่"));
        QCOMPARE(h.text(QStringLiteral("SELECT Name FROM productgroup")), QStringLiteral("เดิม"));
        QCOMPARE(h.focused(), 0); // the group card ends a save in the code box
        // Leaving the code box loads the stored record again.
        h.key(Qt::Key_Return);
        QCOMPARE(h.box(1)->text(), QStringLiteral("เดิม"));
        // F4 from the name box: Cancel goes back to that box.
        h.box(1)->setText(QStringLiteral("ใหม่"));
        h.messenger.answers = {false};
        h.key(Qt::Key_F4);
        QCOMPARE(h.focused(), 1);
        QCOMPARE(h.box(1)->text(), QStringLiteral("ใหม่"));
        h.messenger.answers = {true};
        h.key(Qt::Key_F4);
        QCOMPARE(h.text(QStringLiteral("SELECT Name FROM productgroup")), QStringLiteral("ใหม่"));
        // After a confirmed update the card is cleared and proposes the code after the highest,
        // 001 + 1 = 002, just as after a new record.
        QCOMPARE(h.box(0)->text(), QStringLiteral("002"));
        QCOMPARE(h.focused(), 0);
        // F4 on a code that does not exist asks, stores nothing and clears the card.
        h.box(0)->setText(QStringLiteral("050"));
        h.key(Qt::Key_Return);
        h.box(1)->setText(QStringLiteral("ไม่มี"));
        h.messenger.shown.clear();
        h.key(Qt::Key_F4);
        QCOMPARE(h.messenger.shown.size(), 1);
        // Nothing was inserted under 050: the update only touches existing rows. The proposal is
        // therefore still 002.
        QCOMPARE(h.rows(QStringLiteral("SELECT COUNT(*) FROM productgroup")), 1);
        QCOMPARE(h.box(0)->text(), QStringLiteral("002"));
        QVERIFY(h.box(1)->text().isEmpty());
    }

    void deleteRefusedThenDone()
    {
        Harness h;
        h.db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', 'ใช้อยู่'), ('002', 'ว่าง')"));
        // This one product belongs to group 001, which puts that group in use; 002 stays free to
        // delete.
        h.db->exec(QStringLiteral("INSERT INTO product (GCode, Code, Name) VALUES ('001', '000001', 'น้ำ')"));
        h.open<GroupCard>();
        h.key(Qt::Key_F6); // empty code box: nothing
        QVERIFY(h.messenger.shown.isEmpty());
        h.type(QStringLiteral("001"));
        h.key(Qt::Key_Return);
        h.key(Qt::Key_F6);
        // A group in use is refused at once. The only message is the refusal, with no question
        // before it.
        QCOMPARE(h.messenger.shown.size(), 1);
        QCOMPARE(h.messenger.shown.at(0).kind, QStringLiteral("critical"));
        QCOMPARE(h.messenger.shown.at(0).title, QStringLiteral("ลบไม่ได้"));
        QCOMPARE(h.messenger.shown.at(0).text, QStringLiteral("ไม่สามารถลบได้ ถูกใช้แล้วในระบบ"));
        QCOMPARE(h.focused(), 1);
        QCOMPARE(h.rows(QStringLiteral("SELECT COUNT(*) FROM productgroup WHERE Code = '001'")), 1);
        h.key(Qt::Key_Up);
        // The code is set without leaving the box, so the name box still shows group 001. Deleting
        // goes by the code in the box, and 002 is the one removed.
        h.box(0)->setText(QStringLiteral("002"));
        h.messenger.shown.clear();
        h.messenger.answers = {false};
        h.click("CommandLine2");
        QCOMPARE(h.messenger.shown.at(0).title, QStringLiteral("ยืนยันการลบข้อมูล"));
        QCOMPARE(h.messenger.shown.at(0).text, QStringLiteral("ต้องการลบข้อมูลนี้หรือไม่"));
        QCOMPARE(h.rows(QStringLiteral("SELECT COUNT(*) FROM productgroup")), 2);
        h.messenger.answers = {true};
        h.click("CommandLine2");
        QCOMPARE(h.rows(QStringLiteral("SELECT COUNT(*) FROM productgroup")), 1);
        QCOMPARE(h.box(0)->text(), QStringLiteral("002")); // highest is 001 again
        QCOMPARE(h.focused(), 0);
    }

    void previousAndNextButtons()
    {
        Harness h;
        h.db->exec(QStringLiteral("INSERT INTO vender (Code, Name) VALUES ('0001', 'หนึ่ง'), ('0002', 'สอง')"));
        h.open<VendorCard>();
        h.click("Command2"); // previous with an empty box: nothing
        QVERIFY(h.box(0)->text().isEmpty());
        // From an empty code box "next" goes to the first record, while "previous" above did
        // nothing.
        h.click("Command3");
        QCOMPARE(h.box(0)->text(), QStringLiteral("0001"));
        QCOMPARE(h.box(1)->text(), QStringLiteral("หนึ่ง"));
        h.click("Command3");
        QCOMPARE(h.box(1)->text(), QStringLiteral("สอง"));
        h.click("Command3"); // past the last: nothing
        QCOMPARE(h.box(0)->text(), QStringLiteral("0002"));
        h.click("Command2");
        // The first click goes back from 0002 to 0001; the second finds nothing before it and
        // leaves the record in place.
        h.click("Command2");
        QCOMPARE(h.box(0)->text(), QStringLiteral("0001"));
        QCOMPARE(h.focused(), 0);
    }

    // Empty address and telephone are saved as "-"; Enter in the address moves on.
    void vendorDashesAndTypedCodes()
    {
        Harness h;
        // The width of vendor codes comes from this table, so the proposal after the save is
        // "0001" with four digits.
        h.db->exec(QStringLiteral("INSERT INTO digitset (ClientIP, VenderCode) VALUES ('localhost', '4')"));
        h.open<VendorCard>();
        QCOMPARE(h.card->codeWidth(), 4);
        // Quote, backslash and percent sign have a meaning in SQL texts or patterns; here they
        // have to pass through saving and loading as plain characters.
        const QString code = QStringLiteral("O'1\\%");
        h.type(code);
        h.key(Qt::Key_Return);
        h.box(1)->setText(QStringLiteral("บริษัท ทดสอบ"));
        h.key(Qt::Key_Return);
        // The first Enter goes from the name to the address, the second from the address to the
        // telephone, without putting a line break into the address.
        h.key(Qt::Key_Return);
        QCOMPARE(h.focused(), 3);
        QVERIFY(h.card->boxText(2).isEmpty());
        h.key(Qt::Key_F2);
        const auto row = h.db->queryOne(QStringLiteral("SELECT * FROM vender WHERE Code = ?"), {code});
        QVERIFY(row);
        QCOMPARE(row->text("Address"), QStringLiteral("-"));
        QCOMPARE(row->text("Telephone"), QStringLiteral("-"));
        // The only stored code is not a number, so the numbering starts at 1.
        QCOMPARE(h.box(0)->text(), QStringLiteral("0001"));
        // Loaded again it shows "-"; a new code saved after it takes its fields.
        h.box(0)->setText(code);
        h.key(Qt::Key_Return);
        QCOMPARE(h.card->boxText(2), QStringLiteral("-"));
        h.key(Qt::Key_Up);
        // V9 is not stored, so leaving the box keeps the fields of the record shown before. F2
        // then saves them as a new vendor without asking.
        h.box(0)->setText(QStringLiteral("V9"));
        h.key(Qt::Key_Return);
        QCOMPARE(h.box(1)->text(), QStringLiteral("บริษัท ทดสอบ"));
        h.key(Qt::Key_F2);
        QCOMPARE(h.text(QStringLiteral("SELECT Name FROM vender WHERE Code = 'V9'")), QStringLiteral("บริษัท ทดสอบ"));
        QVERIFY(h.messenger.shown.isEmpty());
    }

    // The address box of both cards takes several lines: Shift+Enter and
    // Ctrl+Enter start a line, Enter moves on to the telephone box; what is
    // typed is stored and loaded back byte for byte, and a stored address
    // with CR LF keeps them through an update.
    void addressOfSeveralLines_data()
    {
        QTest::addColumn<bool>("customer");
        QTest::newRow("vendor card") << false;
        QTest::newRow("customer card") << true;
    }
    void addressOfSeveralLines()
    {
        QFETCH(bool, customer);
        Harness h;
        const QString table = customer ? QStringLiteral("customer") : QStringLiteral("vender");
        if (customer)
            h.open<CustomerCard>();
        else
            h.open<VendorCard>();
        h.type(QStringLiteral("A1"));
        h.key(Qt::Key_Return);
        h.type(QStringLiteral("ร้านสามบรรทัด"));
        h.key(Qt::Key_Return);
        QCOMPARE(h.focused(), 2);
        h.type(QStringLiteral("99/1 หมู่ 4"));
        // Sent directly because key() takes no modifier; a plain Enter would leave the box.
        QTest::keyClick(h.focus(), Qt::Key_Return, Qt::ShiftModifier);
        h.type(QStringLiteral("ตำบลบางรัก"));
        QTest::keyClick(h.focus(), Qt::Key_Return, Qt::ControlModifier);
        h.type(QStringLiteral("กรุงเทพฯ 10500"));
        h.key(Qt::Key_Return);
        QCOMPARE(h.focused(), 3);
        // Both key combinations produce a bare line feed, with no carriage return.
        const QString address = QStringLiteral("99/1 หมู่ 4\nตำบลบางรัก\nกรุงเทพฯ 10500");
        QCOMPARE(h.card->boxText(2), address);
        h.key(Qt::Key_F2);
        QVERIFY(h.messenger.shown.isEmpty());
        // Comparing hex compares bytes, so differences that a text comparison might pass over,
        // such as case or trailing blanks, would show. The expected text is converted by the same
        // server.
        const QString sql = QStringLiteral("SELECT HEX(Address) FROM %1 WHERE Code = 'A1'").arg(table);
        QCOMPARE(h.text(sql), h.text(QStringLiteral("SELECT HEX(CONVERT(? USING tis620))"), {address}));

        // Loads the record again from the database, so the comparison does not rest on what was
        // left in the box.
        h.card->openOnCode(QStringLiteral("A1"));
        QCOMPARE(h.card->boxText(2), address);

        const QString crlf = QStringLiteral("1 ถนนสุขุมวิท\r\nคลองเตย");
        // Written by SQL because typing in the box produces only line feeds.
        h.db->exec(QStringLiteral("UPDATE %1 SET Address = ? WHERE Code = 'A1'").arg(table), {crlf});
        h.card->openOnCode(QStringLiteral("A1"));
        QCOMPARE(h.card->boxText(2), crlf);
        h.messenger.answers = {true};
        // The address is not touched before the update, so a box that turned CR LF into LF would
        // show up as a changed address.
        h.key(Qt::Key_F4);
        QCOMPARE(h.text(QStringLiteral("SELECT Address FROM %1 WHERE Code = 'A1'").arg(table)), crlf);
    }

    // The proposed code was saved by another terminal in the meantime: the
    // save says so and overwrites nothing.
    void proposalTakenMeanwhile()
    {
        Harness h;
        h.db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', 'หนึ่ง')"));
        h.open<GroupCard>();
        h.key(Qt::Key_F8);
        QCOMPARE(h.box(0)->text(), QStringLiteral("002"));
        h.key(Qt::Key_Return);
        h.box(1)->setText(QStringLiteral("ของเรา"));
        // Inserted only after the code box has been left: the look-up has found nothing by then,
        // and it is the save that has to notice the new row.
        h.db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('002', 'ของเขา')"));
        h.key(Qt::Key_F2);
        QCOMPARE(h.messenger.shown.size(), 1);
        // An error and not the update question. A typed code that exists leads to an update, but a
        // proposed one was meant for a new record, so the other terminal's row must not be offered
        // for changing.
        QCOMPARE(h.messenger.shown.at(0).kind, QStringLiteral("critical"));
        QVERIFY(h.messenger.shown.at(0).text.startsWith(QStringLiteral("มีรหัสนี้อยู่แล้วในระบบ")));
        QCOMPARE(h.text(QStringLiteral("SELECT Name FROM productgroup WHERE Code = '002'")), QStringLiteral("ของเขา"));
        // The typed name stays in place, so it can still be saved under another code.
        QCOMPARE(h.box(1)->text(), QStringLiteral("ของเรา"));
        // F8 proposes past it.
        h.key(Qt::Key_F8);
        QCOMPARE(h.box(0)->text(), QStringLiteral("003"));
    }

    // Refused before any statement: the message names the box, not the text.
    void textTheDatabaseCannotHold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString box = QStringLiteral("ช่อง \"ชื่อกลุ่มสินค้า\" มีอักขระที่ระบบบันทึกไม่ได้");
        QTest::newRow("emoji") << QStringLiteral("ขนม 🍪") << box;
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << box;
        QTest::newRow("escape") << QStringLiteral("ขนม\x1b") << box;
        // A line break is refused here although the address box takes several lines; the name is a
        // one-line field.
        QTest::newRow("line break in a one-line box") << QStringLiteral("ขนม\nปัง") << box;
    }
    void textTheDatabaseCannotHold()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        Harness h;
        h.open<GroupCard>();
        h.type(QStringLiteral("001"));
        h.key(Qt::Key_Return);
        h.box(1)->setText(name);
        h.key(Qt::Key_F2);
        QCOMPARE(h.messenger.shown.size(), 1);
        QCOMPARE(h.messenger.shown.at(0).kind, QStringLiteral("critical"));
        QVERIFY2(h.messenger.shown.at(0).text.startsWith(message), qPrintable(h.messenger.shown.at(0).text));
        // The message must not repeat the text, since it holds just those characters that cannot
        // be handled.
        QVERIFY(!h.messenger.shown.at(0).text.contains(name));
        QCOMPARE(h.rows(QStringLiteral("SELECT COUNT(*) FROM productgroup")), 0);
        // Code and name stay as entered, so the user can correct them instead of typing all over
        // again.
        QCOMPARE(h.box(0)->text(), QStringLiteral("001"));
        QCOMPARE(h.box(1)->text(), name);
    }

    // Every line box takes no more characters than its column holds.
    void boxesTakeTheirColumnsWidth_data()
    {
        QTest::addColumn<int>("card"); // 0 group, 1 customer, 2 vendor
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("length");
        QTest::newRow("group code") << 0 << 0 << 20;
        QTest::newRow("group name") << 0 << 1 << 100;
        QTest::newRow("customer name") << 1 << 1 << 100;
        QTest::newRow("customer telephone") << 1 << 3 << 50;
        QTest::newRow("vendor name") << 2 << 1 << 100;
        QTest::newRow("vendor telephone") << 2 << 3 << 50;
    }
    void boxesTakeTheirColumnsWidth()
    {
        QFETCH(int, card);
        QFETCH(int, box);
        QFETCH(int, length);
        Harness h;
        if (card == 0)
            h.open<GroupCard>();
        else if (card == 1)
            h.open<CustomerCard>();
        else
            h.open<VendorCard>();
        h.box(box)->setFocus();
        // Types three characters more than fit: for a name, 103 are typed and the first 100 stay.
        // The letter is Thai, so the limit counts characters and not the bytes of some encoding.
        h.type(QString(length + 3, QChar(0x0E01)));
        QCOMPARE(h.box(box)->text(), QString(length, QChar(0x0E01)));
    }

    // What no box can hold is refused before any statement with a Thai
    // message naming the box; nothing is stored and no driver text shows.
    void valuesTooWideAreRefused_data()
    {
        QTest::addColumn<int>("card"); // 1 customer, 2 vendor
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // One character more than the 255 the message speaks of, the smallest length that has to
        // fail.
        const QString address(256, QChar(0x0E01));
        QTest::newRow("customer address") << 1 << 2 << address << "ที่อยู่ ยาวเกิน 255 ตัวอักษร ยังไม่ได้บันทึกข้อมูล";
        QTest::newRow("vendor address") << 2 << 2 << address << "ที่อยู่ ยาวเกิน 255 ตัวอักษร ยังไม่ได้บันทึกข้อมูล";
        QTest::newRow("credit limit") << 1 << 4 << "99999999999999"
                                      << "วงเงิน มีค่ามากเกินกว่าที่ระบบบันทึกได้ ยังไม่ได้บันทึกข้อมูล";
        QTest::newRow("days") << 1 << 5 << "99999999999"
                              << "จำนวนวัน มีค่ามากเกินกว่าที่ระบบบันทึกได้ ยังไม่ได้บันทึกข้อมูล";
    }
    void valuesTooWideAreRefused()
    {
        QFETCH(int, card);
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Harness h;
        const QString table = card == 1 ? QStringLiteral("customer") : QStringLiteral("vender");
        // The two card types do not convert to each other, so one side is cast to the common base
        // and the other then follows.
        MasterCard* c = card == 1 ? static_cast<MasterCard*>(h.open<CustomerCard>()) : h.open<VendorCard>();
        h.box(0)->setText(QStringLiteral("0001"));
        h.box(1)->setText(QStringLiteral("ร้านทดสอบ"));
        // Sets the value by position for one-line boxes and the several-line address alike.
        c->setBoxText(box, typed);
        // The focus starts in the name box, so ending in the refused box shows that the card moved
        // it there.
        h.box(1)->setFocus();
        h.key(Qt::Key_F2);
        QCOMPARE(h.messenger.texts(), QStringList{message});
        QCOMPARE(h.messenger.shown.at(0).title, QStringLiteral("บันทึกไม่ได้"));
        // A table name cannot be passed as a parameter, so it is joined to the statement; it is
        // one of two fixed names.
        QCOMPARE(h.rows(QStringLiteral("SELECT COUNT(*) FROM ") + table), 0);
        QCOMPARE(h.focused(), box);
    }

    // A code the database cannot hold, typed into the code box: not found,
    // with no error, and the card stays empty.
    void codeTheDatabaseCannotHoldIsNotFound_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("emoji") << QStringLiteral("😀");
        // The code must be compared as a whole. If it were cut at the NUL it would match the
        // stored 001 and load that record.
        QTest::newRow("NUL after a stored code") << QStringLiteral("001") + QChar(0);
    }
    void codeTheDatabaseCannotHoldIsNotFound()
    {
        QFETCH(QString, code);
        Harness h;
        h.db->exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('001', 'ขนม')"));
        h.open<GroupCard>();
        h.box(0)->setText(code);
        h.key(Qt::Key_Return);
        QVERIFY2(h.messenger.shown.isEmpty(), qPrintable(h.messenger.texts().join(QLatin1Char('\n'))));
        QCOMPARE(h.box(1)->text(), QString());
    }

    // F1 hands the kind to the pick-list and loads the code it gives back.
    void browseThroughThePickList()
    {
        Harness h;
        h.db->exec(QStringLiteral("INSERT INTO vender (Code, Name) VALUES ('0002', 'สอง')"));
        auto* card = h.open<VendorCard>();
        QVariant kindSeen;
        // Stands in for the pick-list window. The card says what it wants in lookupKind, and the
        // pick goes into lookupResult at that same index, 3 for vendors.
        card->setPickListOpener([&](QWidget* parent) {
            QCOMPARE(parent, card);
            kindSeen = h.state.lookupKind;
            // The old result has to be gone before the list opens; otherwise closing it without a
            // pick would load the earlier one.
            QVERIFY(h.state.lookupResult[3].isEmpty());
            h.state.lookupResult[3] = QStringLiteral("0002");
        });
        // Leaves an old pick behind, which the check inside the opener expects to be cleared.
        h.state.lookupResult[3] = QStringLiteral("stale");
        h.key(Qt::Key_Down);
        h.key(Qt::Key_F1);
        QCOMPARE(kindSeen.toInt(), 3);
        QCOMPARE(h.box(0)->text(), QStringLiteral("0002"));
        QCOMPARE(h.box(1)->text(), QStringLiteral("สอง"));
        QCOMPARE(h.focused(), 0); // the vendor card lands in the code box after a pick
        // Nothing picked: nothing changes.
        card->setPickListOpener([](QWidget*) {});
        h.click("CommandLine0");
        QCOMPARE(h.box(0)->text(), QStringLiteral("0002"));
    }

    // Typing a code empties the other fields at once but keeps "Default Pos".
    void customerCodeEditEmptiesFields()
    {
        Harness h;
        h.db->exec(QStringLiteral("INSERT INTO customer (Code, Name, Address, Telephone, Price, CreditLimit, Retail, WholeSale, Days, DefaultPos) "
                                  "VALUES ('0000', 'ลูกค้าทั่วไป', 'ที่อยู่', '02', 'C', 1500.5, 0, 1, 15, 1)"));
        auto* card = h.open<CustomerCard>();
        QVERIFY(card->defaultPos()->isVisible());
        // A freshly opened card has price level A chosen but no customer type.
        QVERIFY(!card->typeOption(0)->isChecked() && !card->typeOption(1)->isChecked());
        QVERIFY(card->priceOption(0)->isChecked());
        h.type(QStringLiteral("0000"));
        h.key(Qt::Key_Return);
        QCOMPARE(h.box(1)->text(), QStringLiteral("ลูกค้าทั่วไป"));
        QCOMPARE(h.box(4)->text(), QStringLiteral("1500.5"));
        QCOMPARE(h.box(5)->text(), QStringLiteral("15"));
        // The levels A to D are options 0 to 3, so the stored C is option 2. The chosen one stands
        // out by bold type and a larger size, 13 against 11.
        QVERIFY(card->priceOption(2)->isChecked());
        QVERIFY(card->priceOption(2)->font().bold());
        QCOMPARE(card->priceOption(2)->font().pointSize(), 13);
        QCOMPARE(card->priceOption(0)->font().pointSize(), 11);
        QVERIFY(card->typeOption(1)->isChecked());
        QVERIFY(card->defaultPos()->isChecked());
        h.key(Qt::Key_Up);
        // Puts the cursor behind the loaded code, so the typed 1 makes "00001" out of "0000" and
        // does not replace it.
        h.key(Qt::Key_End);
        h.type(QStringLiteral("1"));
        for (int i = 1; i <= 5; ++i)
            QVERIFY(h.card->boxText(i).isEmpty());
        QVERIFY(card->priceOption(0)->isChecked());
        // Emptying the fields chooses the first type, unlike at opening, where neither was chosen.
        QVERIFY(card->typeOption(0)->isChecked());
        QVERIFY(card->defaultPos()->isChecked());
        // Saved right away, the new customer keeps the default mark.
        h.key(Qt::Key_Return);
        h.box(1)->setText(QStringLiteral("ใหม่"));
        h.key(Qt::Key_F2);
        const auto row = h.db->queryOne(QStringLiteral("SELECT * FROM customer WHERE Code = '00001'"));
        QVERIFY(row);
        QCOMPARE(row->integer("DefaultPos"), 1);
        QCOMPARE(row->text("Price"), QStringLiteral("A"));
        QCOMPARE(row->integer("Retail"), 1);
        QCOMPARE(row->integer("WholeSale"), 0);
        QCOMPARE(row->text("Address"), QStringLiteral("-"));
        // An empty credit limit is stored as 0, while the empty address above is stored as "-".
        QCOMPARE(row->number("CreditLimit"), 0.0);
        // The card is cleared: F8's fields, default mark off, next code.
        QVERIFY(!card->defaultPos()->isChecked());
        // The highest code counts as the number 1, so the next is 2, written with the customer
        // card's six digits whatever the width of the stored codes.
        QCOMPARE(h.box(0)->text(), QStringLiteral("000002"));
    }

    // Clicking a level leaves the code box (the record loads first); the save
    // button then stores the clicked level without loading the record again.
    void customerLevelClickedThenSavedByTheButton()
    {
        Harness h;
        h.db->exec(QStringLiteral("INSERT INTO customer (Code, Name, Price) VALUES ('0001', 'เดิม', 'A')"));
        auto* card = h.open<CustomerCard>();
        h.type(QStringLiteral("0001"));
        // The option takes the focus when the mouse button goes down and is checked when it comes
        // up. So the record with its level A loads first, and the click then sets B.
        QTest::mouseClick(card->priceOption(1), Qt::LeftButton);
        QCOMPARE(h.box(1)->text(), QStringLiteral("เดิม"));
        QVERIFY(card->priceOption(1)->isChecked());
        // Loading the record again at this point would put level A back before the save.
        h.click("CommandLine1");
        // No answer was prepared, and the update still goes through: the messenger agrees to a
        // question unless told otherwise.
        QCOMPARE(h.messenger.shown.size(), 1); // the update confirmation
        QCOMPARE(h.text(QStringLiteral("SELECT Price FROM customer WHERE Code = '0001'")), QStringLiteral("B"));
        QCOMPARE(h.box(0)->text(), QStringLiteral("000002"));
        QCOMPARE(h.focused(), 0);
    }

    void customerLoadsLevelAndType_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("retail");
        QTest::addColumn<int>("wholesale");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("type");
        QTest::newRow("general, D") << "D" << 1 << 0 << 3 << 0;
        QTest::newRow("trade, B") << "B" << 0 << 1 << 1 << 1;
        // When both marks are set, the trade mark decides.
        QTest::newRow("both marks: trade") << "A" << 1 << 1 << 0 << 1;
        QTest::newRow("no marks: general from the code") << "C" << 0 << 0 << 2 << 0;
        // A level the card does not know is shown as A, option 0, and loading goes on without an
        // error.
        QTest::newRow("level outside A to D") << "Z" << 0 << 1 << 0 << 1;
        // Levels are compared with their case, so "b" counts as unknown and gives option 0, not
        // option 1.
        QTest::newRow("lower-case level") << "b" << 1 << 0 << 0 << 0;
    }
    void customerLoadsLevelAndType()
    {
        QFETCH(QString, price);
        QFETCH(int, retail);
        QFETCH(int, wholesale);
        QFETCH(int, level);
        QFETCH(int, type);
        Harness h;
        h.db->exec(QStringLiteral("INSERT INTO customer (Code, Name, Price, Retail, WholeSale) VALUES ('C1', 'n', ?, ?, ?)"),
                   {price, retail, wholesale});
        auto* card = h.open<CustomerCard>();
        // Loads the record by code without any keys, so neither focus nor typing plays a part in
        // the result.
        card->openOnCode(QStringLiteral("C1"));
        QCOMPARE(h.box(1)->text(), QStringLiteral("n"));
        QVERIFY(card->priceOption(level)->isChecked());
        QVERIFY(card->typeOption(type)->isChecked());
    }

    // Credit boxes are stored as their plain numeric value, shown so even after Cancel.
    void customerNumbers()
    {
        Harness h;
        h.open<CustomerCard>();
        h.type(QStringLiteral("C1"));
        h.key(Qt::Key_Return);
        h.box(1)->setText(QStringLiteral("ร้านทดสอบ"));
        // The thousands comma is dropped and 1,500.50 becomes 1500.5; a text that is no number,
        // such as "abc", becomes 0.
        h.box(4)->setText(QStringLiteral("1,500.50"));
        h.box(5)->setText(QStringLiteral("abc"));
        h.messenger.answers = {false};
        // The boxes are rewritten before the question is asked, so Cancel stores nothing but
        // leaves the cleaned values on the card.
        h.key(Qt::Key_F4);
        QCOMPARE(h.card->boxText(2), QStringLiteral("-"));
        QCOMPARE(h.box(4)->text(), QStringLiteral("1500.5"));
        QCOMPARE(h.box(5)->text(), QStringLiteral("0"));
        QCOMPARE(h.rows(QStringLiteral("SELECT COUNT(*) FROM customer")), 0);
        // C1 is not stored, so F2 adds it without a question, using the values now in the boxes.
        h.key(Qt::Key_F2);
        const auto row = h.db->queryOne(QStringLiteral("SELECT * FROM customer WHERE Code = 'C1'"));
        QVERIFY(row);
        QCOMPARE(row->number("CreditLimit"), 1500.5);
        QCOMPARE(row->integer("Days"), 0);
    }

    // A user who is not an administrator cannot see "Default Pos" nor change
    // the credit limit, and an update keeps both as loaded.
    void customerForAUserWhoIsNoAdministrator()
    {
        // Without administrator rights, to see which fields are hidden or locked.
        Harness h(false);
        h.db->exec(QStringLiteral("INSERT INTO customer (Code, Name, CreditLimit, DefaultPos, Days) VALUES ('0001', 'เดิม', 5000, 1, 15)"));
        auto* card = h.open<CustomerCard>();
        QVERIFY(!card->defaultPos()->isVisible());
        QVERIFY(h.box(4)->isReadOnly());
        h.type(QStringLiteral("0001"));
        // Four times Enter goes from the code box through name, address and telephone to the
        // credit limit. The first one also loads the record.
        for (int i = 0; i < 4; ++i)
            h.key(Qt::Key_Return);
        QCOMPARE(h.focused(), 4);
        QCOMPARE(h.box(4)->palette().color(QPalette::Base), QColor(224, 224, 224));
        // The box can take the focus, but typing must not change it.
        h.type(QStringLiteral("9"));
        QCOMPARE(h.box(4)->text(), QStringLiteral("5000"));
        h.box(1)->setText(QStringLiteral("ใหม่"));
        h.key(Qt::Key_F4);
        auto row = h.db->queryOne(QStringLiteral("SELECT * FROM customer WHERE Code = '0001'"));
        QCOMPARE(row->text("Name"), QStringLiteral("ใหม่"));
        // The update stores the loaded credit limit and default mark again, although this user
        // could change neither.
        QCOMPARE(row->number("CreditLimit"), 5000.0);
        QCOMPARE(row->integer("DefaultPos"), 1);
        // A new customer of such a user has credit limit 0.
        h.key(Qt::Key_Return);
        h.box(1)->setText(QStringLiteral("ลูกค้าใหม่"));
        h.key(Qt::Key_F2);
        row = h.db->queryOne(QStringLiteral("SELECT * FROM customer WHERE Code = '000002'"));
        QVERIFY(row);
        QCOMPARE(row->number("CreditLimit"), 0.0);
        QCOMPARE(row->integer("DefaultPos"), 0);
    }

    void deletingACustomerWithSales()
    {
        Harness h;
        h.db->exec(QStringLiteral("INSERT INTO customer (Code, Name) VALUES ('0001', 'a'), ('0002', 'b')"));
        // A single sales return is enough to count as used; the customer needs no other document.
        h.db->exec(QStringLiteral("INSERT INTO salesreturn (customerCode, DocNo) VALUES ('0001', 'R1')"));
        auto* card = h.open<CustomerCard>();
        card->openOnCode(QStringLiteral("0001"));
        h.key(Qt::Key_F6);
        // The refusal is the only message, so the question about deleting was not asked.
        QCOMPARE(h.messenger.texts(), QStringList{QStringLiteral("ไม่สามารถลบได้ ถูกใช้แล้วในระบบ")});
        card->openOnCode(QStringLiteral("0002"));
        h.key(Qt::Key_F6);
        QCOMPARE(h.rows(QStringLiteral("SELECT COUNT(*) FROM customer")), 1);
        // 0001 is the only customer left and so the highest code, which makes 2 the next number.
        QCOMPARE(h.box(0)->text(), QStringLiteral("000002"));
    }

    // Opened by the sales window: the card hands control back to it, not to the main window.
    void customerCardFromTheSalesWindow()
    {
        Harness h;
        h.db->exec(QStringLiteral("INSERT INTO customer (Code, Name) VALUES ('0003', 'ร้านสาม')"));
        // Disabled here by hand, because open() is not used; at the end it has to be disabled
        // still.
        h.mainWindow.setEnabled(false);
        QWidget sales;
        CustomerCard* card = openCustomerCardFrom(&sales, h.state, h.messenger, QStringLiteral("0003"));
        QVERIFY(card);
        // Given to the harness so that box() and key() work on this card and it is deleted even
        // when a check fails.
        h.card = card;
        // The function has already shown the card, so the test only waits for it to appear.
        QVERIFY(QTest::qWaitForWindowExposed(card));
        QVERIFY(!sales.isEnabled());
        QCOMPARE(h.box(1)->text(), QStringLiteral("ร้านสาม"));
        QSignalSpy closed(card, &MasterCard::closed);
        // The Esc key below goes to the focus widget, which needs the card to be the active
        // window.
        card->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(card));
        h.key(Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
        QVERIFY(sales.isEnabled());
        // The card enables only the window that opened it, so the main window stays locked behind
        // the sales window.
        QVERIFY(!h.mainWindow.isEnabled());
        QTRY_VERIFY(h.card.isNull());
    }

    void factoriesOpenEachCard()
    {
        Harness h;
        // The three factories share one signature, so a single loop can check them all.
        for (auto create : {&createGroupCard, &createVendorCard, &createCustomerCard}) {
            QWidget* w = create(h.state, h.messenger, &h.mainWindow, {});
            QVERIFY(w);
            QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
            // The main window is handed in as the one to return to, not as the Qt parent; the card
            // is a window of its own.
            QVERIFY(!w->parentWidget());
            // With no close button in the title bar, the card is left by its own key or button,
            // which also gives control back to the opener.
            QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
            // The card was never closed, so its delete-on-close setting has not run.
            delete w;
        }
        // No database: a message and no window.
        h.state.connectionString = QStringLiteral("DRIVER={MySQL ODBC 5.1 Driver};SERVER=127.0.0.1;PORT=1;DATABASE=x;UID=x;PWD=x;");
        QWidget caller;
        QVERIFY(!openCustomerCardFrom(&caller, h.state, h.messenger));
        // The caller must stay usable: disabled, and without a card to enable it again, it would
        // be locked for good.
        QVERIFY(caller.isEnabled());
        QCOMPARE(h.messenger.shown.size(), 1);
        QCOMPARE(h.messenger.shown.at(0).kind, QStringLiteral("critical"));
    }
};

QTEST_MAIN(TestCards)
#include "tst_cards.moc"
