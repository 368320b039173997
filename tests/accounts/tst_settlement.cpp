/*
 * Drives VoucherStore and BillingNoteStore against a real database and checks what they leave in
 * the document, voucher, note and counter rows. A test writes documents with line(), saves or
 * removes them through a store, then compares the returned result with the rows themselves, so a
 * right answer with wrong data still fails. Receipts and payments use the same store class and
 * differ by the VoucherSide passed in. Each test starts from a new shop, which is why the same
 * numbers, such as P10000005, recur throughout.
 */
#include "AccountsShop.h"

#include "accounts/BillingNoteStore.h"
#include "accounts/Settlement.h"
#include "accounts/VoucherStore.h"
#include "core/db/Db.h"

#include <QTest>

using namespace qv;
using qv::test::AccountsShop;
using qv::test::noteEntry;
using qv::test::voucherEntry;

// Lets the result enum pass through a test data column, which stores its values as QVariant. The
// macro has to stand outside any namespace and ahead of the first use of the type there.
Q_DECLARE_METATYPE(VoucherSave::Result)

// Settling and reopening documents through the vouchers and the billing
// note, on a real database.
class TestSettlement : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountsShop> shop_;

private slots:
    // Runs before every data row as well as every plain test, so marks, raised counters and
    // triggers never carry over from one case to the next.
    void init() { shop_ = std::make_unique<AccountsShop>(); }
    void cleanup() { shop_.reset(); }

    // One document put on a voucher and taken off again, on both sides.
    void settleAndReopen_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("docParty");
        // A QVariant rather than a text, so that a row can ask for SQL NULL; line() writes an
        // empty QVariant as NULL.
        QTest::addColumn<QVariant>("paidFlg");
        QTest::addColumn<int>("creditFlg");
        QTest::addColumn<QString>("voucherParty");
        QTest::addColumn<VoucherSave::Result>("result");

        const QVariant open = QStringLiteral("-");
        const QVariant null;
        const auto saved = VoucherSave::Result::Saved;
        const auto notOpen = VoucherSave::Result::NotOpen;
        QTest::newRow("sales bill") << true << "sales" << "+" << "C001" << open << -1 << "C001" << saved;
        QTest::newRow("customer return") << true << "salesreturn" << "-" << "C001" << open << -1 << "C001" << saved;
        QTest::newRow("purchase") << false << "purchase" << "+" << "V001" << open << -1 << "V001" << saved;
        // A NULL flag counts as open for a purchase but not for a vendor return, as the row
        // "vendor return NULL flag" shows. The lists of open payables draw the same line, so what
        // can be picked there can also be saved.
        QTest::newRow("purchase NULL flag") << false << "purchase" << "+" << "V001" << null << -1 << "V001" << saved;
        QTest::newRow("vendor return") << false << "purchaseback" << "-" << "V001" << open << -1 << "V001" << saved;
        QTest::newRow("vendor return NULL flag") << false << "purchaseback" << "-" << "V001" << null << -1 << "V001"
                                                 << notOpen;
        QTest::newRow("already settled") << true << "sales" << "+" << "C001" << QVariant(QStringLiteral("1")) << -1
                                         << "C001" << notOpen;
        // A CreditFlg of 0 alone makes the bill unfit for a voucher, although its PaidFlg still
        // says "-".
        QTest::newRow("cash bill") << true << "sales" << "+" << "C001" << open << 0 << "C001" << notOpen;
        // The document belongs to C002 and the voucher to C001: finding the number is not enough,
        // the party has to match too.
        QTest::newRow("other customer's bill") << true << "sales" << "+" << "C002" << open << -1 << "C001" << notOpen;
        QTest::newRow("other vendor's purchase") << false << "purchase" << "+" << "V002" << open << -1 << "V001"
                                                 << notOpen;
    }
    void settleAndReopen()
    {
        QFETCH(bool, receipt);
        QFETCH(QString, table);
        QFETCH(QString, sign);
        QFETCH(QString, docParty);
        QFETCH(QVariant, paidFlg);
        QFETCH(int, creditFlg);
        QFETCH(QString, voucherParty);
        QFETCH(VoucherSave::Result, result);

        // Two lines under one number, so the voucher has to add them up (600.25 + 400.50 =
        // 1000.75) and has to mark both.
        shop_->line(table, QStringLiteral("D100"), docParty, QStringLiteral("600.25"), creditFlg, paidFlg);
        shop_->line(table, QStringLiteral("D100"), docParty, QStringLiteral("400.50"), creditFlg, paidFlg);
        // Read before the save because the starting flag differs from row to row ("-", "1" or
        // NULL); a refusal must leave exactly this.
        const QStringList before = shop_->marks(table, QStringLiteral("D100"));
        const VoucherSide& side = receipt ? receiptSide() : paymentSide();
        const QString vouchers = side.voucherTable;
        // The terminal's name followed by its counter plus one, in seven digits: 0000004 gives
        // P10000005 for a receipt, 0000010 gives P10000011 for a payment.
        const QString number = receipt ? QStringLiteral("P10000005") : QStringLiteral("P10000011");
        VoucherStore store(shop_->db(), side, QStringLiteral("P1"));

        const VoucherSave s = store.save(voucherEntry(number, voucherParty, QStringLiteral("D100"), sign));
        QCOMPARE(s.result, result);
        // A refused save must have no effect at all: the marks are as before, the voucher table is
        // empty and the counter still has its seed.
        if (result != VoucherSave::Result::Saved) {
            QCOMPARE(shop_->marks(table, QStringLiteral("D100")), before);
            QCOMPARE(shop_->count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(vouchers)), 0);
            QCOMPARE(shop_->counter(receipt ? "ReceiveDocNo" : "PaidDocNo"),
                     receipt ? QStringLiteral("0000004") : QStringLiteral("0000010"));
            return;
        }
        QCOMPARE(s.number, number);
        // Both lines carry the flag and the voucher's number. The number is what later tells a
        // removal which marks belong to this voucher.
        QCOMPARE(shop_->marks(table, QStringLiteral("D100")), QStringList(2, QStringLiteral("1/") + number));
        // The amount is the document's own sum, read when saving.
        const auto lines = store.lines(number, voucherParty);
        QCOMPARE(int(lines.size()), 1);
        // The entry passed to save() holds no amount, so this value can only come from the
        // document's lines. 100075 satang is 1000.75, and its text has no thousands separator.
        QCOMPARE(lines[0].amount, Money::fromSatang(100075));
        QCOMPARE(lines[0].amountText, QStringLiteral("1000.75"));
        QCOMPARE(lines[0].sign, sign);
        // The return tables are filled without a due date, so their voucher rows show "-" instead.
        QCOMPARE(lines[0].due, table == QLatin1String("sales") || table == QLatin1String("purchase")
                                   ? QStringLiteral("04/02/2024")
                                   : QStringLiteral("-"));
        QCOMPARE(shop_->counter(receipt ? "ReceiveDocNo" : "PaidDocNo"),
                 receipt ? QStringLiteral("0000005") : QStringLiteral("0000011"));

        // A row that is not on the voucher (other sign) changes nothing.
        const QString other = sign == QLatin1String("+") ? QStringLiteral("-") : QStringLiteral("+");
        // The sign is part of what identifies a voucher row: the right number, party and bill with
        // the wrong sign match nothing.
        QCOMPARE(store.remove(number, voucherParty, QStringLiteral("D100"), other), VoucherStore::Removal::NotOnVoucher);
        QCOMPARE(shop_->marks(table, QStringLiteral("D100")), QStringList(2, QStringLiteral("1/") + number));

        QCOMPARE(store.remove(number, voucherParty, QStringLiteral("D100"), sign), VoucherStore::Removal::Removed);
        // Reopening writes "-" into both columns and does not bring back the old value: the
        // purchase that started with a NULL flag ends with "-".
        QCOMPARE(shop_->marks(table, QStringLiteral("D100")), QStringList(2, QStringLiteral("-/-")));
        // The document was the voucher's only row, so nothing of the voucher remains once it is
        // taken off.
        QCOMPARE(shop_->count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(vouchers)), 0);
        // The counter is never lowered.
        QCOMPARE(shop_->counter(receipt ? "ReceiveDocNo" : "PaidDocNo"),
                 receipt ? QStringLiteral("0000005") : QStringLiteral("0000011"));
    }

    // Two vendors' invoices with one number stay apart, and a removal
    // reopens only what this voucher marked.
    void sharedNumbersStayApart()
    {
        shop_->line(QStringLiteral("purchase"), QStringLiteral("INV1"), QStringLiteral("V001"), QStringLiteral("100"));
        // The amounts differ widely so that a mix-up shows: a sum over both vendors would be 1000
        // instead of 100.
        shop_->line(QStringLiteral("purchase"), QStringLiteral("INV1"), QStringLiteral("V002"), QStringLiteral("900"));
        VoucherStore store(shop_->db(), paymentSide(), QStringLiteral("P1"));
        QCOMPARE(store.save(voucherEntry("P10000011", "V001", "INV1", "+")).result, VoucherSave::Result::Saved);
        // The first save raised PaidDocNo to 0000011, so 12 is the next number and is used as
        // typed.
        QCOMPARE(store.save(voucherEntry("P10000012", "V002", "INV1", "+")).result, VoucherSave::Result::Saved);
        QCOMPARE(shop_->marks("purchase", "INV1", "V001"), QStringList{"1/P10000011"});
        QCOMPARE(shop_->marks("purchase", "INV1", "V002"), QStringList{"1/P10000012"});
        QCOMPARE(store.lines("P10000011", "V001")[0].amount, Money::fromSatang(10000));

        // Removing V001's row through a voucher that never held it does nothing.
        QCOMPARE(store.remove("P10000012", "V001", "INV1", "+"), VoucherStore::Removal::NotOnVoucher);
        QCOMPARE(store.remove("P10000011", "V001", "INV1", "+"), VoucherStore::Removal::Removed);
        QCOMPARE(shop_->marks("purchase", "INV1", "V001"), QStringList{"-/-"});
        // V002's invoice keeps its mark, although the removal named the same invoice number.
        QCOMPARE(shop_->marks("purchase", "INV1", "V002"), QStringList{"1/P10000012"});
    }

    // A sales bill and a customer return often share a number: the
    // duplicate check and the removal tell them apart by their type.
    void billAndReturnShareANumber()
    {
        shop_->line("sales", "S77", "C001", "1000.00");
        shop_->line("salesreturn", "S77", "C001", "250.00");
        VoucherStore store(shop_->db(), receiptSide(), QStringLiteral("P1"));
        QCOMPARE(store.save(voucherEntry("P10000005", "C001", "S77", "+")).result, VoucherSave::Result::Saved);
        // Same voucher, same number, but sign "-", so it is no duplicate. The last two arguments
        // are cash and adding; adding is true because this row joins a voucher that already
        // exists.
        QCOMPARE(store.save(voucherEntry("P10000005", "C001", "S77", "-", true, true)).result, VoucherSave::Result::Saved);
        // The same row once more, now with an equal sign: this is the duplicate that the check has
        // to catch.
        QCOMPARE(store.save(voucherEntry("P10000005", "C001", "S77", "-", true, true)).result,
                 VoucherSave::Result::AlreadyOnVoucher);
        const auto lines = store.lines("P10000005", "C001");
        QCOMPARE(int(lines.size()), 2);
        // The return counts against the bill: 1000.00 - 250.00 = 750.00, or 75000 satang.
        QCOMPARE(linesTotal(lines), Money::fromSatang(75000));

        // Only the sign says which of the two S77 rows to take off; the return must keep both its
        // row and its mark.
        QCOMPARE(store.remove("P10000005", "C001", "S77", "+"), VoucherStore::Removal::Removed);
        QCOMPARE(shop_->marks("sales", "S77"), QStringList{"-/-"});
        QCOMPARE(shop_->marks("salesreturn", "S77"), QStringList{"1/P10000005"});
        // With the bill gone only the return is left, and the total goes below zero instead of
        // stopping there.
        QCOMPARE(linesTotal(store.lines("P10000005", "C001")), Money::fromSatang(-25000));
    }

    // Numbers: a first row raises the counter, later rows leave it; a number
    // of another party, or used meanwhile, gives way to the next free one.
    void numbering_data()
    {
        QTest::addColumn<QString>("counter");    // ReceiveDocNo before
        QTest::addColumn<QString>("existing");   // a voucher row already under the typed number, "party:number"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<bool>("terminalRow");
        QTest::addColumn<QString>("used");       // empty: refused
        QTest::addColumn<QString>("counterAfter");

        // The number used is above the counter, so the counter follows it, from 0000004 to
        // 0000005.
        QTest::newRow("first row of a proposed number") << "0000004" << "" << "P10000005" << false << true
                                                        << "P10000005" << "0000005";
        // A free number below the counter is accepted as typed, and the counter stays at 0000004;
        // lowering it to 2 would propose used numbers again.
        QTest::newRow("typed lower than the counter") << "0000004" << "" << "P10000002" << false << true << "P10000002"
                                                      << "0000004";
        QTest::newRow("further row of own voucher") << "0000005" << "C001:P10000005" << "P10000005" << true << true
                                                    << "P10000005" << "0000005";
        // Adding to a voucher only works on one's own: the number belongs to C002, so C001's row
        // moves on to 6 and takes the counter along.
        QTest::newRow("number of another customer") << "0000005" << "C002:P10000005" << "P10000005" << true << true
                                                    << "P10000006" << "0000006";
        // Even under the same customer the row does not join the existing voucher when `adding` is
        // false: the window believed the number to be new, so a new one is taken.
        QTest::newRow("used meanwhile, same customer") << "0000005" << "C001:P10000005" << "P10000005" << false << true
                                                       << "P10000006" << "0000006";
        // The search does not stop at the first step: 5, 6 and 7 are taken, so 8 is used and the
        // counter jumps there from 5.
        QTest::newRow("next numbers taken too") << "0000005" << "C002:P10000005,C002:P10000006,C002:P10000007"
                                                << "P10000005" << false << true << "P10000008" << "0000008";
        // Without a counter row a free number can still be used as typed. A taken one cannot be
        // replaced, since there is no counter to take the next number from, and the save is
        // refused.
        QTest::newRow("no terminal row, number free") << "" << "" << "X9" << false << false << "X9" << "";
        QTest::newRow("no terminal row, number taken") << "" << "C002:X9" << "X9" << false << false << "" << "";
    }
    void numbering()
    {
        QFETCH(QString, counter);
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(bool, adding);
        QFETCH(bool, terminalRow);
        QFETCH(QString, used);
        QFETCH(QString, counterAfter);

        if (terminalRow)
            shop_->db().exec(QStringLiteral("UPDATE digitset SET ReceiveDocNo = ? WHERE ClientPos = 'P1'"), {counter});
        // Skipping empty parts matters for rows with no existing voucher: an empty text would
        // otherwise give one part without a colon, and parts[1] would be out of range.
        for (const QString& e : existing.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList parts = e.split(QLatin1Char(':'));
            // The text is "party:number" while the columns are number first, hence the swapped
            // indexes. The bill is 'OLD', never S1, so the duplicate check plays no part in these
            // cases.
            shop_->db().exec(QStringLiteral("INSERT INTO paidcustomer (DocNo, customerCode, BillNumber) VALUES (?, ?, 'OLD')"),
                             {parts[1], parts[0]});
        }
        shop_->line("sales", "S1", "C001", "10");
        // P9 has no row in digitset, which is how the cases without a terminal row come about; the
        // row of P1 is still there but is not this store's.
        VoucherStore store(shop_->db(), receiptSide(), terminalRow ? QStringLiteral("P1") : QStringLiteral("P9"));
        // Counted after the existing vouchers went in, so the refusal is measured against them and
        // not against zero.
        const int rowsBefore = shop_->count(QStringLiteral("SELECT COUNT(*) FROM paidcustomer"));
        const VoucherSave s = store.save(voucherEntry(typed, "C001", "S1", "+", true, adding));
        if (used.isEmpty()) {
            QCOMPARE(s.result, VoucherSave::Result::NoTerminalRow);
            QCOMPARE(shop_->count(QStringLiteral("SELECT COUNT(*) FROM paidcustomer")), rowsBefore);
            QCOMPARE(shop_->marks("sales", "S1"), QStringList{"-/-"});
            return;
        }
        QCOMPARE(s.result, VoucherSave::Result::Saved);
        QCOMPARE(s.number, used);
        // The bill must carry the number finally used, not the typed one; otherwise a later
        // removal would not find its mark.
        QCOMPARE(shop_->marks("sales", "S1"), QStringList{"1/" + used});
        // Cases without a terminal row have no counter to compare.
        if (terminalRow)
            QCOMPARE(shop_->counter("ReceiveDocNo"), counterAfter);
    }

    // The manner of payment, and while unstamped the collection mark, follow
    // the window on every row of the voucher.
    void mannerOnAllRows()
    {
        shop_->line("sales", "S1", "C001", "100");
        shop_->line("sales", "S2", "C001", "200");
        VoucherStore store(shop_->db(), receiptSide(), QStringLiteral("P1"));
        QCOMPARE(store.save(voucherEntry("P10000005", "C001", "S1", "+", true)).result, VoucherSave::Result::Saved);
        // The voucher began in cash; this second row comes in with cash false, and so by cheque.
        // The bank account and cheque date keep the "-" from voucherEntry.
        VoucherEntry cheque = voucherEntry("P10000005", "C001", "S2", "+", false, true);
        cheque.bankName = QStringLiteral("กรุงไทย");
        cheque.chqNo = QStringLiteral("123456");
        QCOMPARE(store.save(cheque).result, VoucherSave::Result::Saved);
        // CONCAT_WS leaves out NULL parts, so a column that was not filled shortens the text and
        // fails the comparison.
        const auto rows = shop_->db().query(
            QStringLiteral("SELECT CONCAT_WS('/', CashFlg, ChqFlg, BankName, ChqNo, CashRegister) AS m FROM paidcustomer ORDER BY id"));
        QCOMPARE(int(rows.size()), 2);
        // The first row, saved as cash, must now read the same as the second: cash 0, cheque -1,
        // the bank, the cheque number and the unset collection mark "N".
        for (const Row& r : rows)
            QCOMPARE(r.text("m"), QStringLiteral("0/-1/กรุงไทย/123456/N"));
        const auto h = store.header("P10000005");
        // `h` is tested first because header() may come back without a value, and the other checks
        // read through it.
        QVERIFY(h && h->cheque && !h->cash && !h->stamped);
    }

    // The collection stamp is read again in each save and removal.
    void stampRefusesSaveAndRemoval()
    {
        shop_->line("sales", "S1", "C001", "100");
        shop_->line("sales", "S2", "C001", "200");
        VoucherStore store(shop_->db(), receiptSide(), QStringLiteral("P1"));
        QCOMPARE(store.save(voucherEntry("P10000005", "C001", "S1", "+")).result, VoucherSave::Result::Saved);
        QVERIFY(!store.header("P10000005")->stamped); // loaded unstamped...
        // Written straight to the table, past the store, as another station would do it. The store
        // has just read the voucher as unstamped, so it must look again and not rely on that.
        shop_->db().exec(QStringLiteral("UPDATE paidcustomer SET RegDate = '10/01/2024 10:00', RegUser = 'K1'"));
        // ...stamped by the station before the save
        QCOMPARE(store.save(voucherEntry("P10000005", "C001", "S2", "+", true, true)).result, VoucherSave::Result::Stamped);
        // Taking a row off is refused in the same way as adding one.
        QCOMPARE(store.remove("P10000005", "C001", "S1", "+"), VoucherStore::Removal::Stamped);
        // Neither refusal left a trace: there is one voucher row, S1 is still settled by it and S2
        // is still open.
        QCOMPARE(shop_->count("SELECT COUNT(*) FROM paidcustomer"), 1);
        QCOMPARE(shop_->marks("sales", "S1"), QStringList{"1/P10000005"});
        QCOMPARE(shop_->marks("sales", "S2"), QStringList{"-/-"});
        QVERIFY(store.header("P10000005")->stamped);
        // A payment is never locked.
        shop_->line("purchase", "B1", "V001", "50");
        // The payment uses the same number as the stamped receipt. It goes to the other side's
        // table, so the receipt's stamp has no hold on it.
        VoucherStore payments(shop_->db(), paymentSide(), QStringLiteral("P1"));
        QCOMPARE(payments.save(voucherEntry("P10000005", "V001", "B1", "+")).result, VoucherSave::Result::Saved);
    }

    // A failing mark leaves no voucher row and no counter change.
    void failingMarkWritesNothing()
    {
        shop_->line("sales", "S1", "C001", "100");
        // Fires on UPDATE only, so line() can still insert; it is the store's own marking of the
        // bill that fails, in the middle of a save.
        shop_->db().exec(QStringLiteral("CREATE TRIGGER refuse_mark BEFORE UPDATE ON sales FOR EACH ROW"
                                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'"));
        VoucherStore store(shop_->db(), receiptSide(), QStringLiteral("P1"));
        // The error must reach the caller as an exception and not as one of the result values.
        QVERIFY_THROWS_EXCEPTION(DbError, store.save(voucherEntry("P10000005", "C001", "S1", "+")));
        // Counted on the connection the store used, which would also see its own uncommitted rows:
        // zero here means that the save was really undone.
        QCOMPARE(shop_->count("SELECT COUNT(*) FROM paidcustomer"), 0);
        QCOMPARE(shop_->counter("ReceiveDocNo"), QStringLiteral("0000004"));
        QCOMPARE(shop_->marks("sales", "S1"), QStringList{"-/-"});

        shop_->line("salesreturn", "R1", "C001", "100");
        // The same check for the note store, this time through a return, so that both stores and
        // both kinds of customer document are covered.
        shop_->db().exec(QStringLiteral("CREATE TRIGGER refuse_note BEFORE UPDATE ON salesreturn FOR EACH ROW"
                                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'"));
        BillingNoteStore notes(shop_->db(), QStringLiteral("P1"));
        QVERIFY_THROWS_EXCEPTION(DbError, notes.save(noteEntry("P10000021", "C001", "R1", "-")));
        QCOMPARE(shop_->count("SELECT COUNT(*) FROM debitnote"), 0);
        // Had the counter been raised before the failure and kept, the number P10000021 would be
        // lost.
        QCOMPARE(shop_->counter("NoteNumber"), QStringLiteral("0000020"));
    }

    // The billing note marks only documents on no note, of its customer,
    // and takes its own mark off again; it never touches PaidFlg.
    void billingNote()
    {
        // Dated well before the note itself, so that the bill's own date and due date can be told
        // from the note's 10/01/2024.
        shop_->line("sales", "S1", "C001", "1500.00", -1, "-", "28/12/2023", "27/01/2024");
        shop_->line("sales", "S1", "C001", "500.00", -1, "-", "28/12/2023", "27/01/2024");
        shop_->line("salesreturn", "S1", "C001", "300.00");
        shop_->line("sales", "S9", "C002", "100.00");
        BillingNoteStore notes(shop_->db(), QStringLiteral("P1"));
        // Seed 0000020 plus one, behind the terminal's name.
        QCOMPARE(notes.proposeNumber(), std::optional<QString>(QStringLiteral("P10000021")));
        QCOMPARE(notes.save(noteEntry("P10000021", "C001", "S1", "+")).result, NoteSave::Result::Saved);
        QCOMPARE(shop_->counter("NoteNumber"), QStringLiteral("0000021"));
        // A return under the bill's number is a separate document here too. As a further row it
        // leaves the counter at 0000021.
        QCOMPARE(notes.save(noteEntry("P10000021", "C001", "S1", "-", true)).result, NoteSave::Result::Saved);
        QCOMPARE(shop_->counter("NoteNumber"), QStringLiteral("0000021"));
        // The same bill gets two different answers: on its own note it is a duplicate, while a
        // save under P10000030 further down finds it not open, as it stands on another note.
        QCOMPARE(notes.save(noteEntry("P10000021", "C001", "S1", "+", true)).result, NoteSave::Result::AlreadyOnNote);
        // S9 is open, but it is C002's.
        QCOMPARE(notes.save(noteEntry("P10000021", "C001", "S9", "+", true)).result, NoteSave::Result::NotOpen);
        // Another note cannot list a document that is on one.
        QCOMPARE(notes.save(noteEntry("P10000030", "C001", "S1", "+")).result, NoteSave::Result::NotOpen);

        // The note now has two rows, both for a document S1; the sign in DocType picks the bill.
        const Row row = *shop_->db().queryOne(
            QStringLiteral("SELECT BillDate, BillDateFormat, BillAmount, BillDuePaid FROM debitnote WHERE DocType = '+'"));
        QCOMPARE(row.text("BillDate"), QStringLiteral("28/12/2023"));
        QCOMPARE(row.text("BillDateFormat"), QStringLiteral("20231228"));
        // Both lines in one row: 1500.00 + 500.00 = 2000.00, or 200000 satang.
        QCOMPARE(row.money("BillAmount"), Money::fromSatang(200000));
        QCOMPARE(row.text("BillDuePaid"), QStringLiteral("27/01/2024"));
        // DISTINCT over both lines must give a single code; a line marked differently would add a
        // second one after a comma.
        QCOMPARE(shop_->db().scalar("SELECT GROUP_CONCAT(DISTINCT DebitNoteCode) FROM sales WHERE DocNo = 'S1'").toString(),
                 QStringLiteral("P10000021"));
        // Being on a note is not being paid: PaidFlg and PaidDocNo are still as inserted.
        QCOMPARE(shop_->marks("sales", "S1"), QStringList(2, QStringLiteral("-/-")));
        // 2000.00 for the bill less 300.00 for the return, 170000 satang.
        QCOMPARE(linesTotal(notes.lines("P10000021", "C001")), Money::fromSatang(170000));
        QCOMPARE(notes.findNoteByBill("S1"), std::optional<QString>(QStringLiteral("P10000021")));
        // An existing bill that is on no note gives no value, not an empty text.
        QCOMPARE(notes.findNoteByBill("S9"), std::nullopt);

        // A receipt still settles a bill that stands on a note.
        VoucherStore receipts(shop_->db(), receiptSide(), QStringLiteral("P1"));
        // Settles S1 while its note code is set, so the bill now carries both marks, each kept by
        // its own store.
        QCOMPARE(receipts.save(voucherEntry("P10000005", "C001", "S1", "+")).result, VoucherSave::Result::Saved);

        // The note and the bill exist, but not for C002, so nothing is taken off.
        QCOMPARE(notes.remove("P10000021", "C002", "S1", "+"), BillingNoteStore::Removal::NotOnNote);
        QCOMPARE(notes.remove("P10000021", "C001", "S1", "+"), BillingNoteStore::Removal::Removed);
        QCOMPARE(shop_->db().scalar("SELECT GROUP_CONCAT(DISTINCT DebitNoteCode) FROM sales WHERE DocNo = 'S1'").toString(),
                 QStringLiteral("-"));
        // The return shares the number S1 but has the other sign, so it stays on the note.
        QCOMPARE(shop_->db().scalar("SELECT DebitNoteCode FROM salesreturn WHERE DocNo = 'S1'").toString(),
                 QStringLiteral("P10000021"));
        // Coming off the note must not reopen the bill: the receipt's mark belongs to the other
        // store.
        QCOMPARE(shop_->marks("sales", "S1"), QStringList(2, QStringLiteral("1/P10000005")));
        // A number of another customer's note gives way.
        const NoteSave moved = notes.save(noteEntry("P10000021", "C002", "S9", "+"));
        QCOMPARE(moved.result, NoteSave::Result::Saved);
        // C001's return still holds P10000021, so C002's new note moves on by one. That it gets 22
        // also shows that the refused save under P10000030 did not raise the counter.
        QCOMPARE(moved.number, QStringLiteral("P10000022"));
        QCOMPARE(shop_->counter("NoteNumber"), QStringLiteral("0000022"));
    }
};

QTEST_GUILESS_MAIN(TestSettlement)
#include "tst_settlement.moc"
