/*
 * Prints vouchers and billing notes and checks them at three levels: the rows staged in the
 * scratch table, the formulas in the report request, and the text of the PDF made from that
 * request. Before each test a receipt voucher P10000005 with two bills and a credit note is saved,
 * and tests of other papers add their own documents. Most tests pass in a callback that takes the
 * request in place of a preview, and the PDF is made from it either inside the callback or after
 * the print has returned. One test leaves the callback out and clicks through the real preview.
 */
#include "../AccountsShop.h"

#include "accounts/AccountPrints.h"
#include "accounts/BillingNoteStore.h"
#include "accounts/VoucherStore.h"
#include "accounts/ui/BillingNoteWindow.h"
#include "accounts/ui/VoucherWindow.h"
#include "core/BahtText.h"
#include "core/Clock.h"
#include "core/report/ReportError.h"
#include "core/report/ScratchLock.h"
#include "core/ui/report/ReportEngine.h"
#include "support/PreviewClicks.h"
#include "support/PrintedText.h"
#include "support/ScriptedMessenger.h"
#include "support/ShownWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using qv::test::AccountsShop;
using qv::test::ScriptedMessenger;

namespace {

// One fixed moment for the windows and the report engine, so nothing printed depends on the day
// the tests run.
const QDateTime kNow(QDate(2024, 2, 4), QTime(9, 0));

} // namespace

// The voucher and billing-note prints: what they stage, the formulas, and
// the text of the PDF the template gives.
class TestAccountPrints : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountsShop> shop_;
    AppState state_;
    // Collects the messages a window would show. An empty list after a click means the print
    // raised none, and its texts serve as the reason when a check fails.
    ScriptedMessenger messenger_;
    FixedClock clock_{kNow};
    // Lives as long as the test object. It takes the PDF, and it also serves as the program folder
    // that has no templates.
    QTemporaryDir dir_;

    QStringList staged(const QString& columns)
    {
        // Joins the asked columns of each staged row with bars, so that a whole table compares
        // with one list. CONCAT_WS leaves out NULL arguments, which would shift the columns
        // unseen, so a column that may be NULL has to be wrapped in IFNULL by the caller.
        QStringList out;
        for (const Row& r : shop_->db().query(QStringLiteral("SELECT CONCAT_WS('|', %1) AS t FROM zz_billtemp_p1").arg(columns)))
            out << r.text("t");
        return out;
    }

    // Runs the request into a PDF and gives its text.
    QString pdfOf(const report::ReportRequest& request)
    {
        // The destination is changed on a copy, so the request a test has captured stays as the
        // print made it.
        report::ReportRequest r = request;
        r.destination = report::Destination::PdfFile;
        r.pdfPath = dir_.filePath(QStringLiteral("print.pdf"));
        // Each print uses the same path. Without this a run that wrote nothing would leave the
        // text of the print before it to be read as its own.
        QFile::remove(r.pdfPath);
        report::ReportEngine::Options o;
        o.clock = &clock_;
        report::ReportEngine(o).run(r);
        return test::pdfText(r.pdfPath);
    }

private slots:
    void init()
    {
        shop_ = std::make_unique<AccountsShop>();
        state_ = shop_->state();
        // The messenger outlives the single test, unlike the shop, so its list is emptied here.
        messenger_.shown.clear();
        // The three documents come to 1000.00 + 500.50 - 250.00 = 1250.50, which is the 125050
        // satang that the receipt tests expect in words. A change to an amount here has to be
        // carried into those tests.
        shop_->line("sales", "S02", "C001", "1000.00", -1, "-", "05/01/2024");
        shop_->line("sales", "S01", "C001", "500.50", -1, "-", "12/12/2023");
        shop_->line("salesreturn", "R01", "C001", "250.00", -1, "-", "20/01/2024");
        VoucherStore store(shop_->db(), receiptSide(), "P1");
        QCOMPARE(store.save(qv::test::voucherEntry("P10000005", "C001", "S02", "+", true, false)).result, VoucherSave::Result::Saved);
        // The last argument is false for the first document saved under a number and true for
        // those added to that same voucher.
        QCOMPARE(store.save(qv::test::voucherEntry("P10000005", "C001", "S01", "+", true, true)).result, VoucherSave::Result::Saved);
        QCOMPARE(store.save(qv::test::voucherEntry("P10000005", "C001", "R01", "-", true, true)).result, VoucherSave::Result::Saved);
    }
    void cleanup() { shop_.reset(); }

    // Receipt rows by bill date as text, the party left-joined: a row whose
    // customer has no master row still prints, and the words match the rows.
    void receiptVoucher()
    {
        // The voucher's rows stay while its customer goes, so the name can only come out as NULL,
        // and an inner join would lose all three rows.
        shop_->db().exec("DELETE FROM customer WHERE Code = 'C001'");
        AccountPrints prints(shop_->db(), state_, QStringLiteral(QV_PROGRAM_DIR));
        report::ReportRequest r;
        // Another print into the same scratch table waits while this one runs.
        auto other = shop_->open();
        // Set only when the second lock throws. It starts false, so a callback that never ran
        // would fail the check as well.
        bool held = false;
        prints.printVoucher(receiptSide(), "P10000005", "C001", [&](const report::ReportRequest& run) {
            // Copied out, because the PDF is made after printVoucher() has returned. The staged
            // rows must therefore outlast the print call.
            r = run;
            try {
                // Tried from another connection while the print is still inside its callback, the
                // point at which the scratch table must not change hands.
                report::ScratchLock second(*other, state_.dbName, prints.scratchTable(), 0);
            } catch (const report::ReportError&) {
                held = true;
            }
        });
        QVERIFY(held);
        // Taking the lock without an exception is the check that the print has let go of it. It
        // stays held to the end of the test, while the shop's connection reads the staged rows.
        report::ScratchLock afterwards(*other, state_.dbName, prints.scratchTable(), 0);
        // Compared as text, the dates sort by day first: 05/01/2024, 12/12/2023, 20/01/2024. That
        // puts S02 ahead of S01, although S01 is the older bill.
        QCOMPARE(staged("BillNumber, BillDate, BillType, BillAmount, IFNULL(Name, 'NULL')"),
                 (QStringList{"S02|05/01/2024|+|1000.00|NULL", "S01|12/12/2023|+|500.50|NULL",
                              "R01|20/01/2024|-|250.00|NULL"}));
        QCOMPARE(r.windowTitle, QStringLiteral("พิมพ์ใบสำคัญรับ"));
        QCOMPARE(r.reportFileName, QStringLiteral(QV_PROGRAM_DIR "/_paidcustomer.Rpt"));
        // The order matters, since other tests pick formulas by position: on a voucher 2 is the
        // words, 3 the payment kind and 4 the total, while on a billing note 2 is the count and 3
        // the words.
        QCOMPARE(r.formulas, (QStringList{"OrgName='ร้านใจดี';", "OrgAddress='99 ถนนรามอินทรา';",
                                          "xBaht='('+'" + bahtText(Money::fromSatang(125050)) + "'+')'",
                                          "xPayKind='เงินสด';", "xTotal=1250.50;"}));
        QVERIFY(r.sqlQuery.startsWith("SELECT zz_billtemp1.`TDate`, zz_billtemp1.`DocNo`, zz_billtemp1.`BillType`,"
                                      " zz_billtemp1.`customerCode`, zz_billtemp1.`Name`"));
        const QString text = pdfOf(r);
        for (const QString& e : {QStringLiteral("ใบสำคัญรับ"), QStringLiteral("P10000005"), QStringLiteral("S01"),
                                 QStringLiteral("R01"), QStringLiteral("1,000.00"), bahtText(Money::fromSatang(125050))})
            QVERIFY2(test::containsThai(text, e), qPrintable(e + "\n---\n" + text));
        // The total as a figure on the line of its words; the payment kind in
        // words, never the raw marks.
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Gives the first line holding the caption, or an empty string when there is none, which
        // then fails the checks that look for something on it.
        const auto line = [&lines](const QString& caption) {
            for (const QString& l : lines)
                if (test::containsThai(l, caption))
                    return l;
            return QString();
        };
        QVERIFY2(line(QStringLiteral("รวมเงิน")).contains(QStringLiteral("1,250.50")), qPrintable(text));
        QVERIFY2(test::containsThai(line(QStringLiteral("รวมเงิน")), bahtText(Money::fromSatang(125050))),
                 qPrintable(text));
        QVERIFY2(test::containsThai(line(QStringLiteral("ชำระโดย")), QStringLiteral("เงินสด")), qPrintable(text));
        // The check above has already shown that the line is there, so this one cannot pass on an
        // empty string.
        QVERIFY2(!line(QStringLiteral("ชำระโดย")).contains(QStringLiteral("-1")), qPrintable(text));
    }

    // The kind of payment the voucher was saved with, in words on its paper.
    void paymentKindInWords_data()
    {
        QTest::addColumn<bool>("cash");
        QTest::addColumn<QString>("words");
        QTest::newRow("cash") << true << QStringLiteral("เงินสด");
        QTest::newRow("cheque") << false << QStringLiteral("เช็ค");
    }
    void paymentKindInWords()
    {
        QFETCH(bool, cash);
        QFETCH(QString, words);
        // A payment settles a purchase of a vendor, where the receipt settles a sale to a
        // customer. One bill of 80.00 gives the total expected below.
        shop_->line("purchase", "B01", "V001", "80.00");
        VoucherStore store(shop_->db(), paymentSide(), "P1");
        QCOMPARE(store.save(qv::test::voucherEntry("P10000012", "V001", "B01", "+", cash)).result,
                 VoucherSave::Result::Saved);
        AccountPrints prints(shop_->db(), state_, QStringLiteral(QV_PROGRAM_DIR));
        report::ReportRequest r;
        prints.printVoucher(paymentSide(), "P10000012", "V001", [&](const report::ReportRequest& run) { r = run; });
        QCOMPARE(r.formulas.value(3), QStringLiteral("xPayKind='%1';").arg(words));
        QCOMPARE(r.formulas.value(4), QStringLiteral("xTotal=80.00;"));
        const QString text = pdfOf(r);
        QVERIFY2(test::containsThai(text, words) && test::containsThai(text, QStringLiteral("ชำระโดย")), qPrintable(text));
    }

    // The payment print through its window's button; a voucher of credit
    // notes only has no words.
    void paymentVoucherFromWindow()
    {
        // With a credit note as its one document the voucher has no positive total to put into
        // words, so the words formula is expected with nothing between its quotes.
        shop_->line("purchaseback", "RB1", "V001", "80.00");
        VoucherStore store(shop_->db(), paymentSide(), "P1");
        VoucherEntry e = qv::test::voucherEntry("P10000011", "V001", "RB1", "-");
        QCOMPARE(store.save(e).result, VoucherSave::Result::Saved);

        VoucherWindow w(state_, messenger_, paymentSide(), clock_);
        QString pdf;
        // A QCOMPARE that fails in here leaves the lambda, not the test function, but the test is
        // still marked as failed. The PDF is made first, so its text is there for the checks after
        // the click.
        w.runner = [&](const report::ReportRequest& r) { pdf = pdfOf(r); QCOMPARE(r.formulas.value(2), QStringLiteral("xBaht='('+''+')'")); };
        w.setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
        QVERIFY(w.load());
        // Box 1 takes the document number and box 2 the code of the customer or vendor, on the
        // voucher as on the billing note.
        w.box(1)->setText("P10000011");
        w.box(2)->setText("V001");
        w.printButton()->click();
        // A print that fails ends in a message, so this comes before the PDF checks and gives the
        // reason in place of a missing text.
        QVERIFY2(messenger_.shown.isEmpty(), qPrintable(messenger_.texts().join('\n')));
        for (const QString& s : {QStringLiteral("ใบสำคัญจ่าย"), QStringLiteral("RB1"), QStringLiteral("บริษัท ค้าส่ง จำกัด")})
            QVERIFY2(test::containsThai(pdf, s), qPrintable(s + "\n---\n" + pdf));
    }

    // The voucher's preview over its modal window takes its own clicks; the
    // box that had the keys before the print has them again once it closes.
    void voucherPreviewOverItsModalWindow()
    {
        // No runner is set on this window, so its print button opens the real preview.
        VoucherWindow w(state_, messenger_, receiptSide(), clock_);
        w.setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
        QVERIFY(w.load());
        // An application-modal window shuts out input to windows that do not belong to it, which
        // is what the clicks in the preview put to the test.
        w.setWindowModality(Qt::ApplicationModal);
        QVERIFY(test::showActive(&w));
        w.box(1)->setFocus();
        w.box(1)->clear();
        QTest::keyClicks(w.box(1), "P10000005");
        QTest::keyClick(w.box(1), Qt::Key_Return);
        // Return loads the voucher and moves the focus on. Which box it lands on is left open; it
        // must be another one in this window, and it is remembered for the check at the end.
        QWidget* box = QApplication::focusWidget();
        QVERIFY(box && box != w.box(1) && box->window() == &w);
        test::windowClick(w.printButton());
        QVERIFY2(messenger_.shown.isEmpty(), qPrintable(messenger_.texts().join('\n')));
        const QString failure = test::clickThroughPreview(test::shownPreview(), false);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The focus comes back through the event loop, possibly after the preview has closed, so
        // the comparison is repeated until it holds or times out.
        QTRY_COMPARE(QApplication::focusWidget(), box);
    }

    // A number typed and not yet left is loaded before the print, so the
    // print is of that voucher and its customer.
    void printAfterTypingANumber()
    {
        VoucherWindow w(state_, messenger_, receiptSide(), clock_);
        report::ReportRequest printed;
        w.runner = [&](const report::ReportRequest& r) { printed = r; };
        w.setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
        QVERIFY(w.load());
        QVERIFY(test::showActive(&w));
        // The window proposes the number after the saved P10000005. Unless the typed number is
        // loaded, the print would be of a voucher that has no rows.
        QCOMPARE(w.box(1)->text(), QStringLiteral("P10000006"));
        w.box(1)->setFocus();
        w.box(1)->clear();
        QTest::keyClicks(w.box(1), "P10000005");
        // click() does not move the focus, so the number box is never left and the print itself
        // has to see to the loading.
        w.printButton()->click();
        QVERIFY2(messenger_.shown.isEmpty(), qPrintable(messenger_.texts().join('\n')));
        QCOMPARE(w.box(2)->text(), QStringLiteral("C001"));
        QCOMPARE(staged("BillNumber"), (QStringList{"S02", "S01", "R01"}));
        QCOMPARE(printed.formulas.value(2), "xBaht='('+'" + bahtText(Money::fromSatang(125050)) + "'+')'");
    }

    // A settled credit note's amount prints with its minus sign on the three
    // papers, so the column adds up to the total in words; bills print as
    // they are.
    void creditNoteAmountsCarryTheirSign_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("note");
        QTest::addColumn<qint64>("totalSatang");
        // The totals are worked out from the documents: 1000.00 + 500.50 - 250.00 = 1250.50 here,
        // 405.00 - 67.50 = 337.50 for the payment and 1500.00 - 250.00 = 1250.00 for the note.
        QTest::newRow("receipt voucher") << "receipt" << "1,000.00" << "-250.00" << qint64(125050);
        QTest::newRow("payment voucher") << "payment" << "405.00" << "-67.50" << qint64(33750);
        QTest::newRow("billing note") << "note" << "1,500.00" << "-250.00" << qint64(125000);
    }
    void creditNoteAmountsCarryTheirSign()
    {
        QFETCH(QString, paper);
        QFETCH(QString, bill);
        QFETCH(QString, note);
        QFETCH(qint64, totalSatang);
        AccountPrints prints(shop_->db(), state_, QStringLiteral(QV_PROGRAM_DIR));
        QString text;
        // The PDF is made inside the callback here, while the print is still under way, so one
        // callback serves all three papers.
        const auto run = [&](const report::ReportRequest& r) { text = pdfOf(r); };
        if (paper == "receipt") {
            prints.printVoucher(receiptSide(), "P10000005", "C001", run);
        } else if (paper == "payment") {
            shop_->line("purchase", "PB1", "V001", "405.00");
            shop_->line("purchaseback", "RB1", "V001", "67.50");
            VoucherStore store(shop_->db(), paymentSide(), "P1");
            QCOMPARE(store.save(qv::test::voucherEntry("P10000011", "V001", "PB1", "+")).result, VoucherSave::Result::Saved);
            QCOMPARE(store.save(qv::test::voucherEntry("P10000011", "V001", "RB1", "-", true, true)).result,
                     VoucherSave::Result::Saved);
            prints.printVoucher(paymentSide(), "P10000011", "V001", run);
        } else {
            BillingNoteStore notes(shop_->db(), "P1");
            shop_->line("sales", "S03", "C001", "1500.00");
            shop_->line("salesreturn", "R03", "C001", "250.00");
            QCOMPARE(notes.save(qv::test::noteEntry("P10000021", "C001", "S03", "+")).result, NoteSave::Result::Saved);
            QCOMPARE(notes.save(qv::test::noteEntry("P10000021", "C001", "R03", "-", true)).result, NoteSave::Result::Saved);
            prints.printBillingNote("P10000021", "C001", run);
        }
        const QStringList lines = text.split(QLatin1Char('\n'));
        const auto lineOf = [&](const QString& number) {
            for (const QString& l : lines)
                if (l.contains(number))
                    return l.simplified();
            return QString();
        };
        const QString noteNumber = paper == "receipt" ? "R01" : paper == "payment" ? "RB1" : "R03";
        const QString billNumber = paper == "receipt" ? "S02" : paper == "payment" ? "PB1" : "S03";
        // The blank in front of the amount makes the sign count: a line ending in "-250.00" does
        // not end in " 250.00". The bill's check on the next line shows in the same way that it
        // has no minus.
        QVERIFY2(lineOf(noteNumber).endsWith(" " + note), qPrintable(text));
        QVERIFY2(lineOf(billNumber).endsWith(" " + bill), qPrintable(text));
        QVERIFY2(test::containsThai(text, bahtText(Money::fromSatang(totalSatang))), qPrintable(text));
    }

    // The billing note: count and words, PDF text; a missing template ends
    // in the "Err : " message.
    void billingNote()
    {
        BillingNoteStore notes(shop_->db(), "P1");
        shop_->line("sales", "S03", "C001", "1500.00");
        const NoteEntry n = qv::test::noteEntry("P10000021", "C001", "S03", "+");
        QCOMPARE(notes.save(n).result, NoteSave::Result::Saved);

        BillingNoteWindow w(state_, messenger_, clock_);
        QString pdf;
        QStringList formulas;
        w.runner = [&](const report::ReportRequest& r) { formulas = r.formulas; pdf = pdfOf(r); };
        w.setProgramFolder(QStringLiteral(QV_PROGRAM_DIR));
        QVERIFY(w.load());
        // The note is looked up by a bill it lists, not by its own number, so the search has to
        // fill in box 1 before the print.
        w.box(7)->setText("S03");
        w.searchButton()->click();
        QCOMPARE(w.box(1)->text(), QStringLiteral("P10000021"));
        w.printButton()->click();
        QVERIFY2(messenger_.shown.isEmpty(), qPrintable(messenger_.texts().join('\n')));
        QCOMPARE(formulas.value(2), QStringLiteral("xQty='1'"));
        QCOMPARE(formulas.value(3), "xBaht='('+'" + bahtText(Money::fromSatang(150000)) + "'+')'");
        for (const QString& s : {QStringLiteral("ใบวางบิล"), QStringLiteral("S03"), QStringLiteral("ร้านสมใจ"),
                                 QStringLiteral("1,500.00"), bahtText(Money::fromSatang(150000))})
            QVERIFY2(test::containsThai(pdf, s), qPrintable(s + "\n---\n" + pdf));

        // The same window prints again with the note still loaded. No message had come before, so
        // the one counted below belongs to this print, and the failure must end in a message and
        // not in an exception out of the click.
        w.setProgramFolder(dir_.path()); // no templates there
        w.printButton()->click();
        QCOMPARE(messenger_.shown.size(), 1);
        QVERIFY2(messenger_.shown[0].text.startsWith("Err : 20001 Desc : "), qPrintable(messenger_.shown[0].text));
    }
};

QTEST_MAIN(TestAccountPrints)
#include "tst_accountprints.moc"
