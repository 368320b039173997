/*
 * Plays whole sales on the cashier screen and checks what each one leaves in the database, the
 * drawer log, the printed PDFs and the screen itself. One shop serves the run and its data is
 * reset before each test and each data row, so row counts and bill numbers start afresh. Every
 * test builds its own Road, whose screen has a connection of its own. The checks read through db_,
 * a second connection, and so see what the screen has committed.
 */
#include "PosRoad.h"

using namespace qv;
using qv::test::PostingShop;
using qv::test::ScriptedMessenger;
using qv::test::Road;
using qv::test::readAll;

// The cashier's whole road offscreen: ring up, close, post, drawer, slip,
// result window and the next bill.
class TestPosClosing : public QObject {
    Q_OBJECT

    std::unique_ptr<PostingShop> shop_;
    // Kept apart from the screen's connection; some tests also use it to change data behind the
    // screen's back. It is closed before the shop that opened it.
    std::unique_ptr<Db> db_;

    // The quantity is compared as the database's own decimal text, such as "9.00", so no floating
    // point rounding comes in.
    QString qty(const QString& code)
    {
        return db_->scalar(QStringLiteral("SELECT CAST(Qty AS CHAR) FROM product WHERE Code = ?"), {code}).toString();
    }
    int count(const QString& sql) { return db_->scalar(sql).toInt(); }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<PostingShop>();
        db_ = shop_->open();
    }
    void cleanupTestCase()
    {
        db_.reset();
        shop_.reset();
    }
    void init() { shop_->reset(*db_); }

    // Three lines scanned, closed with cash: the rows, the counter, the
    // stock with a pack opened, the drawer, the slip and the next bill.
    void cashBillEndToEnd()
    {
        Road r(*shop_);
        QVERIFY(r.open(*shop_));
        // The device is opened with the screen, before the first sale.
        QCOMPARE(readAll(r.drawerLog), QStringLiteral("OpenUSBcr\n"));
        // A proposal only: the terminal code P01 and the counter plus one, in seven digits. The
        // counter moves to 0000001 when the bill is posted.
        QCOMPARE(r.label("billNo"), QStringLiteral("P010000001"));
        // A number and "*" before a code set the quantity. U10 costs 12.00 and two U09 make 20.00,
        // so the seven U05 bring 42.00 to the total of 74.00.
        r.type(QStringLiteral("U10\n7*U05\n2*U09\n"));
        QCOMPARE(r.label("total"), QStringLiteral("74.00"));
        r.closeWithCash(QStringLiteral("200"));

        // The database.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sales WHERE DocNo = 'P010000001' AND CashFlg = -1"
                                      " AND CashRegister = 'Y'")),
                 3);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = 'P01'")).toString(),
                 QStringLiteral("0000001"));
        QCOMPARE(qty(QStringLiteral("U10")), QStringLiteral("9.00"));
        // Seven U05 are sold and ten remain, because a pack was opened to fill the stock; K05
        // shows what is left of the packs.
        QCOMPARE(qty(QStringLiteral("U05")), QStringLiteral("10.00"));
        QCOMPARE(qty(QStringLiteral("K05")), QStringLiteral("1.00"));
        QCOMPARE(qty(QStringLiteral("U09")), QStringLiteral("2.00"));
        // More rows than the three lines sold, since opening the pack is written to the stock card
        // as well.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stockcard WHERE docno = 'P010000001'")), 5);
        // The drawer: kicked once, after the posting.
        QCOMPARE(readAll(r.drawerLog), QStringLiteral("OpenUSBcr\nDrawerOpen 7\n"));
        // The slip.
        QCOMPARE(r.titles, QStringList{QStringLiteral("พิมพ์ใบเสร็จรับเงิน")});
        const QString slip = test::pdfText(r.prints.value(0));
        // The totals on the slip count 3 lines and 1 + 7 + 2 = 10 units, and the amount is
        // repeated in words.
        for (const QString& e : {QStringLiteral("ร้านสุขใจมินิมาร์ท"), QStringLiteral("P010000001"),
                                 QStringLiteral("0000 - ลูกค้าทั่วไป"), QStringLiteral("05/03/2024 (14:07:09)"),
                                 QStringLiteral("สบู่ก้อน"), QStringLiteral("ยาสระผมซอง"), QStringLiteral("ถ่านไฟฉาย"),
                                 QStringLiteral("จำนวน 3 รายการ"), QStringLiteral("รวม 10 หน่วย"), QStringLiteral("74.00"),
                                 QStringLiteral("=เจ็ดสิบสี่บาทถ้วน="), QStringLiteral("200.00")})
            QVERIFY2(test::containsThai(slip, e), qPrintable(e + QStringLiteral("\n---\n") + slip));
        // On paper the change is handed over: a positive amount after its
        // caption; the screen keeps its minus sign.
        const QStringList slipLines = slip.split(QLatin1Char('\n'));
        // Looks for the line with the change caption, so that the sign is checked on that line
        // alone: 200 - 74 = 126.00.
        const auto changeLine = std::find_if(slipLines.cbegin(), slipLines.cend(), [](const QString& l) {
            return test::containsThai(l, QStringLiteral("เงินทอน"));
        });
        QVERIFY2(changeLine != slipLines.cend(), qPrintable(slip));
        QVERIFY2(changeLine->contains(QStringLiteral("126.00")) && !changeLine->contains(QLatin1Char('-')),
                 qPrintable(*changeLine));
        // The result window over the disabled screen; its key starts the next bill.
        ResultWindow* result = r.w->resultWindow();
        QVERIFY(result);
        // The screen stays disabled while the result window is up, so no key can reach the
        // finished bill.
        QVERIFY(!r.w->isEnabled());
        QCOMPARE(result->receivedLabel()->text(), QStringLiteral("200"));
        QCOMPARE(result->changeLabel()->text(), QStringLiteral("-126.00"));
        QCOMPARE(r.label("waiting"), QStringLiteral("..... บันทึกข้อมูลแล้ว ....."));
        // The result window finishes on this key and must not be used afterwards; the screen is
        // ready again as soon as the call returns.
        QTest::keyClick(result, Qt::Key_Space);
        QVERIFY(r.w->isEnabled());
        QVERIFY(r.w->codeBox()->isVisible());
        QCOMPARE(r.label("billNo"), QStringLiteral("P010000002"));
        QCOMPARE(r.label("total"), QStringLiteral("0.00"));
        QVERIFY(r.messenger.shown.isEmpty());
        // The device is released with the screen.
        delete r.w.data();
        QCOMPARE(readAll(r.drawerLog), QStringLiteral("OpenUSBcr\nDrawerOpen 7\nCloseUSBcr\n"));
    }

    // A credit bill: confirmed, posted open, the delivery note printed, no drawer.
    void creditBillPrintsTheDeliveryNote()
    {
        Road r(*shop_);
        // The customer is queued before the keys that make the screen ask for one.
        r.customers << QStringLiteral("0001");
        QVERIFY(r.open(*shop_));
        QTest::keyClick(r.w->codeBox(), Qt::Key_F4);
        QTest::keyClick(r.w->codeBox(), Qt::Key_F9);
        QCOMPARE(r.label("mode"), QStringLiteral("CREDIT"));
        r.type(QStringLiteral("U10\nU09\n"));
        r.closeWithConfirmation();
        // The customer's term of 15 days counts from the fixed clock: 5 March 2024 gives 20240320.
        // CashRegister is 'N' here and 'Y' for a cash bill.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sales WHERE customerCode = '0001' AND CreditFlg = -1"
                                      " AND CashRegister = 'N' AND TermDay = 15 AND DuePaidFormat = '20240320'")),
                 2);
        // Only the opening of the device is logged: no cash comes in, so the drawer stays shut.
        QCOMPARE(readAll(r.drawerLog), QStringLiteral("OpenUSBcr\n"));
        QCOMPARE(r.titles, QStringList{QStringLiteral("พิมพ์ใบส่งของชั่วคราว")});
        const QString note = test::pdfText(r.prints.value(0));
        for (const QString& e : {QStringLiteral("ใบส่งของชั่วคราว"), QStringLiteral("คุณสมชาย รักดี"),
                                 QStringLiteral("P010000001"), QStringLiteral("สบู่ก้อน"), QStringLiteral("22.00"),
                                 QStringLiteral("(ยี่สิบสองบาทถ้วน)"), QStringLiteral("ครบกำหนด : 20/03/2024"),
                                 QStringLiteral("รับสินค้าเอง")})
            QVERIFY2(test::containsThai(note, e), qPrintable(e + QStringLiteral("\n---\n") + note));
        QVERIFY(r.w->resultWindow() && r.w->resultWindow()->isCredit());
    }

    // A credit bill past the customer's credit is refused on the notice
    // line; F9 back to cash takes the refusal away, and the bill closes.
    void creditRefusalGoesWithCash()
    {
        // IGNORE lets the insert pass if the customer is already there. The credit limit of 10 is
        // below the 12.00 of a single U10, so one line is enough to be refused.
        db_->exec(QStringLiteral("INSERT IGNORE INTO customer (Code, Name, Address, Price, CreditLimit, Days)"
                                 " VALUES ('0091', 'ร้านวงเงินน้อย', '-', 'A', 10, 7)"));
        Road r(*shop_);
        r.customers << QStringLiteral("0091");
        QVERIFY(r.open(*shop_));
        QTest::keyClick(r.w->codeBox(), Qt::Key_F4);
        QTest::keyClick(r.w->codeBox(), Qt::Key_F9);
        QCOMPARE(r.label("mode"), QStringLiteral("CREDIT"));
        // The first Enter adds the product, the second, on the empty box, asks to close. The
        // refusal comes before any dialog, so plain keys do and no timer is needed.
        r.type(QStringLiteral("U10\n\n"));
        QCOMPARE(r.label("notice"), QStringLiteral("*** วงเงินไม่พอขายเงินเชื่อ ***"));
        QTest::keyClick(r.w->codeBox(), Qt::Key_F9);
        QCOMPARE(r.label("mode"), QStringLiteral("CASH"));
        QCOMPARE(r.label("notice"), QString());
        r.closeWithCash(QStringLiteral("20"));
        // The customer stays on the bill, which is now stored as a cash sale.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sales WHERE customerCode = '0091' AND CreditFlg = 0")), 1);
    }

    // With "printform.ini" holding 10, a note of 25 lines prints three pages
    // of 10, 10 and 5 lines; only the last carries the amounts and the words.
    void pagedDeliveryNote()
    {
        Road r(*shop_);
        // Written and closed before the screen opens, so that the 10 is on disk by the time it is
        // looked for.
        QFile f(r.folder.filePath(QStringLiteral("printform.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("10\n");
        f.close();
        r.customers << QStringLiteral("0001");
        QVERIFY(r.open(*shop_));
        QTest::keyClick(r.w->codeBox(), Qt::Key_F4);
        QTest::keyClick(r.w->codeBox(), Qt::Key_F9);
        // 24 lines of U10 and a last one of U09: 24 x 12 + 10 = 298.00.
        for (int i = 0; i < 25; ++i)
            r.type(i == 24 ? QStringLiteral("U09\n") : QStringLiteral("U10\n"));
        r.closeWithConfirmation();
        // Checked first, as the loop below indexes the list and would run past the end of a
        // shorter one.
        QCOMPARE(r.prints.size(), 3);
        for (int p = 0; p < 3; ++p) {
            const QString page = test::pdfText(r.prints[p]);
            QVERIFY2(test::containsThai(page, QStringLiteral("หน้า %1 / 3").arg(p + 1)), qPrintable(page));
            // U10 fills the first two pages with 10 lines each; the third has 4 of them and the
            // U09 line.
            QCOMPARE(test::thaiSkeleton(page).count(test::thaiSkeleton(QStringLiteral("สบู่ก้อน"))), p < 2 ? 10 : 4);
            // Compared with p == 2, so the check also fails if the total turns up on an early
            // page.
            QCOMPARE(test::containsThai(page, QStringLiteral("รวมเงินทั้งสิ้น 298.00")), p == 2);
            QCOMPARE(test::containsThai(page, QStringLiteral("(สองร้อยเก้าสิบแปดบาทถ้วน)")), p == 2);
            QVERIFY(test::containsThai(page, QStringLiteral("12 ซอยวัดกลาง")));
        }
        QCOMPARE(r.titles, QStringList(3, QStringLiteral("พิมพ์ใบส่งของ (PRINT FORM)")));
    }

    // Printing switched off (F12): posting, counter, drawer and stock as usual.
    void printingOff()
    {
        Road r(*shop_);
        QVERIFY(r.open(*shop_));
        QTest::keyClick(r.w->codeBox(), Qt::Key_F12);
        r.type(QStringLiteral("U10\n"));
        // The exact price of one U10; the drawer is kicked even when there is no change to give.
        r.closeWithCash(QStringLiteral("12"));
        QVERIFY(r.prints.isEmpty());
        QCOMPARE(qty(QStringLiteral("U10")), QStringLiteral("9.00"));
        QCOMPARE(readAll(r.drawerLog), QStringLiteral("OpenUSBcr\nDrawerOpen 7\n"));
    }

    // Refusals leave the bill as it was and write nothing.
    void refusals_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("notice");
        // With no keys of its own, this row sends just the closing Enter to an empty bill.
        QTest::newRow("empty bill") << "" << "*** ยังไม่มีรายการสินค้าในบิล ***";
        // A return of two with nothing sold against it leaves the product at -2, and the notice
        // names the product and that quantity.
        QTest::newRow("product below zero") << "-2*U09\n" << "U09 (-2)";
    }
    void refusals()
    {
        QFETCH(QString, keys);
        QFETCH(QString, notice);
        Road r(*shop_);
        QVERIFY(r.open(*shop_));
        // The added Enter asks to close. No timer is queued because a refusal must open no dialog.
        r.type(keys + QStringLiteral("\n"));
        QCOMPARE(r.label("notice"), notice);
        QVERIFY(r.w->codeBox()->isVisible());
        QVERIFY(r.w->codeBox()->isEnabled());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 0);
        QVERIFY(!r.w->resultWindow());
    }

    // The tender cancelled: nothing written; closing again posts the lines once.
    void cancelledTenderThenClosedAgain()
    {
        Road r(*shop_);
        QVERIFY(r.open(*shop_));
        r.type(QStringLiteral("U10\n"));
        // Esc on the tender must leave the U10 line on the bill. U09 is added to that same bill,
        // so two rows in the end show that U10 was neither lost nor stored twice.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TenderDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTest::keyClick(d->cashBox(), Qt::Key_Escape);
        });
        r.type(QStringLiteral("\n"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 0);
        QVERIFY(r.w->codeBox()->isVisible());
        r.type(QStringLiteral("U09\n"));
        r.closeWithCash(QStringLiteral("100"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 2);
    }

    // A posting that fails is reported and stores nothing; the bill stays
    // on the screen and closes once the fault is gone. A deadlock on every
    // run (after the posting's retries) and a lock wait that runs out say in
    // Thai that another terminal holds the rows.
    void failedPostingKeepsTheBill_data()
    {
        // "fault" picks how the posting is made to fail; "says" is the line that must follow the
        // fixed opening of the message.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("says");
        QTest::newRow("refused by the server") << "refused" << "ฐานข้อมูลแจ้งข้อผิดพลาด";
        QTest::newRow("deadlock on every run") << "deadlock" << "เครื่องอื่นกำลังบันทึกข้อมูลชุดเดียวกันอยู่";
        QTest::newRow("lock wait ran out") << "wait" << "เครื่องอื่นกำลังบันทึกข้อมูลชุดเดียวกันอยู่";
    }
    void failedPostingKeepsTheBill()
    {
        QFETCH(QString, fault);
        QFETCH(QString, says);
        Road r(*shop_);
        auto screenDb = shop_->open();
        // Set for the session, so only the screen's connection gives up after one second; this is
        // why the test opens that connection itself.
        screenDb->exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        QVERIFY(r.open(std::move(screenDb)));
        r.type(QStringLiteral("U10\nU09\n"));
        std::unique_ptr<Db> holder;
        // A second connection locks the U10 row and keeps its transaction open, so the posting
        // waits until its time runs out.
        if (fault == QLatin1String("wait")) {
            holder = shop_->open();
            holder->begin();
            holder->query(QStringLiteral("SELECT Qty FROM product WHERE Code = 'U10' FOR UPDATE"));
        } else {
            // The trigger fails the stock card insert for U10. With error 1213 the server's answer
            // looks like a deadlock, and it comes back on every retry because the trigger stays in
            // place.
            const QString signal = fault == QLatin1String("deadlock")
                ? QStringLiteral("SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, MESSAGE_TEXT = 'Deadlock found'")
                : QStringLiteral("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
            // The trigger's body contains semicolons, so another delimiter has to end the
            // statement.
            shop_->database().loadSql(QStringLiteral("DELIMITER //\nCREATE TRIGGER fail_card BEFORE INSERT ON stockcard"
                                                     " FOR EACH ROW IF NEW.code = 'U10' THEN %1; END IF//\nDELIMITER ;\n")
                                          .arg(signal));
        }
        r.closeWithCash(QStringLiteral("100"));
        // The fault is removed before anything is checked: a failed check leaves the function at
        // once and would otherwise pass the trigger on to the next tests.
        if (holder)
            holder->rollback();
        else
            shop_->database().loadSql(QStringLiteral("DROP TRIGGER fail_card;"));
        QCOMPARE(r.messenger.shown.size(), 1);
        const QString shown = r.messenger.shown.first().text;
        QVERIFY2(shown.startsWith(QStringLiteral("บันทึกบิลไม่สำเร็จ ยังไม่มีรายการใดของบิลนี้ถูกบันทึก\n") + says),
                 qPrintable(shown));
        // Nothing may remain of the posting, including what was done for U09: its quantity is
        // still 4.00.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 0);
        QCOMPARE(qty(QStringLiteral("U09")), QStringLiteral("4.00"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stockcard WHERE docno <> '*'")), 0);
        QCOMPARE(readAll(r.drawerLog), QStringLiteral("OpenUSBcr\n"));
        QVERIFY(r.prints.isEmpty());
        QVERIFY(r.w->codeBox()->isVisible());
        QCOMPARE(r.label("total"), QStringLiteral("22.00"));
        // The same bill closes now without being typed again. The message count stays at 1, and
        // U09 goes from 4.00 to 3.00.
        r.closeWithCash(QStringLiteral("100"));
        QCOMPARE(r.messenger.shown.size(), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 2);
        QCOMPARE(qty(QStringLiteral("U09")), QStringLiteral("3.00"));
    }

    // A print that fails is reported after the posting, which stays whole.
    void failedPrintIsReported()
    {
        Road r(*shop_);
        // Removes the link in the test's own folder, so the slip has no template to print from.
        QFile::remove(r.folder.filePath(QStringLiteral("_SlipBill.rpt")));
        QVERIFY(r.open(*shop_));
        r.type(QStringLiteral("U10\n"));
        r.closeWithCash(QStringLiteral("12"));
        QCOMPARE(r.messenger.shown.size(), 1);
        QVERIFY(r.messenger.shown.first().text.startsWith(QStringLiteral("Err : 20001 Desc : ")));
        // The sale was posted before the print was tried, so its row and the stock stand and the
        // result window still comes up.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sales")), 1);
        QCOMPARE(qty(QStringLiteral("U10")), QStringLiteral("9.00"));
        QVERIFY(r.w->resultWindow());
    }

    // The number proposed at the screen was taken meanwhile by another
    // terminal on the same row: the bill is saved under the next one, and
    // the screen says which.
    void takenNumberIsShown()
    {
        Road r(*shop_);
        QVERIFY(r.open(*shop_));
        // Plays the other terminal: the screen already shows its proposal when the counter jumps
        // to 7. The posting reads the counter again and saves the bill as number 8.
        db_->exec(QStringLiteral("UPDATE digitset SET BillNumber = '0000007' WHERE ClientPos = 'P01'"));
        r.type(QStringLiteral("U10\n"));
        r.closeWithCash(QStringLiteral("12"));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT DISTINCT DocNo FROM sales")).toString(), QStringLiteral("P010000008"));
        QCOMPARE(r.label("notice"), QStringLiteral("บิลนี้บันทึกเป็นเลขที่ P010000008"));
        // The slip must carry the number the bill was saved under, not the one first proposed.
        QVERIFY(test::containsThai(test::pdfText(r.prints.value(0)), QStringLiteral("P010000008")));
    }
};

QTEST_MAIN(TestPosClosing)
#include "tst_posclosing.moc"
