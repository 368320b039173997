/*
 * Tests the saving of the shop's settings from the values typed in the boxes through to the
 * digitset row whose ClientIP is 'localhost', the shop row. One PostingShop and one connection are
 * shared by the tests and reset before each of them, because several tests delete the shop row or
 * change its terminal code. The store is driven as a settings window would drive it: load, change
 * some boxes, then update with both the new and the loaded values. Later tests follow the saved
 * counters into the next bill number, and into a till process that posts bills during the saves.
 */
#include "admin/ShopSettingsStore.h"
#include "admin/TerminalBindingStore.h"
#include "core/DocumentNumbers.h"
#include "core/db/Db.h"
#include "pos/PostingShop.h"

#include <QProcess>
#include <QTest>

using namespace qv;

// Lets the enum be the type of a test data column, so that addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(SettingsProblem::Kind)

namespace {

// A complete set of boxes, as an administrator fills them.
ShopSettingsValues complete()
{
    ShopSettingsValues v;
    // The order is the box order that the tests index by number: 0 to 3 are widths, 4 to 9
    // counters, 10 to 14 the shop's own texts, 15 and 16 the titles of cash and credit bills. Box
    // 4 is saved as BillNumber, 5 as NoteNumber and 10 as ReceiptName.
    const char* const texts[ShopSettingsValues::kTexts] = {
        "3", "6", "4", "4", "0000000", "0000000", "0000000", "0000000", "0000000", "0000000",
        "ร้านสุขใจ", "88/8 ถนนพหลโยธิน", "บริษัท สุขใจ จำกัด", "99 ถนนรังสิต", "0105550000000",
        "ใบเสร็จรับเงิน", "ใบส่งของชั่วคราว"};
    for (int i = 0; i < ShopSettingsValues::kTexts; ++i)
        v.texts[std::size_t(i)] = QString::fromUtf8(texts[i]);
    // In order: stock control, real show, real print, auto switch, POS credit. Neighbours differ,
    // so two adjacent switches exchanged on the way to the database would show in a comparison.
    v.switches = {true, false, true, false, true};
    return v;
}

// Reads one column of the shop row past the store, so a test sees what was really written. The
// column name is pasted into the statement, since an identifier cannot be a bound value; pass
// literal names only. A NULL or no row comes back as an empty string.
QString shopColumn(Db& db, const QString& column)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM digitset WHERE ClientIP = 'localhost'").arg(column)).toString();
}

} // namespace

class TestShopSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PostingShop> shop_;
    // Declared after shop_, so it is also destroyed first: the connection closes before the shop
    // it was opened from, as in cleanupTestCase.
    std::unique_ptr<Db> db_;

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<test::PostingShop>();
        db_ = shop_->open();
    }
    void cleanupTestCase()
    {
        db_.reset();
        shop_.reset();
    }
    // Qt Test calls this before each test function and before each data row, so a row never sees
    // what the one before it saved.
    void init() { shop_->reset(*db_); }

    void validation_data()
    {
        QTest::addColumn<QList<int>>("emptied");  // boxes left empty
        QTest::addColumn<int>("box");             // a box given another text, or -1
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problemBox");      // -1: the values can be saved
        QTest::addColumn<SettingsProblem::Kind>("kind");
        using K = SettingsProblem::Kind;
        // With a problemBox of -1 the kind is not compared; Empty only fills the column.
        QTest::newRow("complete") << QList<int>{} << -1 << QString() << -1 << K::Empty;
        QTest::newRow("first width") << QList<int>{0} << -1 << QString() << 0 << K::Empty;
        // The boxes are listed as 6, 4 but box 4 must be reported: the lowest box number decides,
        // not the order of emptying.
        QTest::newRow("bill and vendor note: the bill first") << QList<int>{6, 4} << -1 << QString() << 4 << K::Empty;
        QTest::newRow("credit bill title") << QList<int>{16} << -1 << QString() << 16 << K::Empty;
        // Only a text of length zero counts as empty; three blanks in box 12 can be saved.
        QTest::newRow("blanks are text") << QList<int>{} << 12 << QStringLiteral("   ") << -1 << K::Empty;
        QTest::newRow("letter O for a zero") << QList<int>{} << 4 << QStringLiteral("000O041") << 4 << K::NotDigits;
        QTest::newRow("blank inside a counter") << QList<int>{} << 9 << QStringLiteral("00 0041") << 9 << K::NotDigits;
        // These are digits to Unicode, and QChar::isDigit accepts them, so the check has to
        // compare with '0' to '9' itself.
        QTest::newRow("Thai digits") << QList<int>{} << 5 << QStringLiteral("๐๐๐๑") << 5 << K::NotDigits;
        // The boxes are checked in one pass. A first pass for empty boxes and a second for digits
        // would report box 15 here instead of 7.
        QTest::newRow("bad counter before an empty box") << QList<int>{15} << 7 << QStringLiteral("x") << 7 << K::NotDigits;
        QTest::newRow("a short seed is digits") << QList<int>{} << 8 << QStringLiteral("0099") << -1 << K::Empty;
        QTest::newRow("widths are not tested") << QList<int>{} << 1 << QStringLiteral("six") << -1 << K::Empty;
    }

    void validation()
    {
        QFETCH(QList<int>, emptied);
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(int, problemBox);
        QFETCH(SettingsProblem::Kind, kind);
        ShopSettingsValues v = complete();
        // Emptying comes before the replaced text, so a row that named the same box in both
        // columns would end with the text.
        for (int i : emptied)
            v.texts[std::size_t(i)].clear();
        if (box >= 0)
            v.texts[std::size_t(box)] = text;
        const auto problem = checkSettings(v);
        // Compared before the optional is read; a row that expects no problem ends at the return
        // below.
        QCOMPARE(problem.has_value(), problemBox >= 0);
        if (!problem)
            return;
        QCOMPARE(problem->box, problemBox);
        QCOMPARE(problem->kind, kind);
        QVERIFY(!settingsProblemText(*problem).isEmpty());
    }

    void messagesOfEmptyBoxes()
    {
        QCOMPARE(settingsProblemText({4, SettingsProblem::Kind::Empty}), QStringLiteral("กรุณาใส่หมายเลขบิลสำหรับการขาย"));
        QCOMPARE(settingsProblemText({16, SettingsProblem::Kind::Empty}),
                 QStringLiteral("กรุณาใส่ชื่อสำหรับบิลเงินเชื่อ เช่น ใบส่งของชั่วคราว"));
    }

    // Without a shop row the first save inserts it; a second insert is
    // refused, so two first saves never leave two shop rows.
    void insertWithoutShopRow()
    {
        // Brings about the state of a first start: load gives nothing, and insert is the call that
        // must succeed.
        db_->exec(QStringLiteral("DELETE FROM digitset WHERE ClientIP = 'localhost'"));
        ShopSettingsStore store(*db_);
        QVERIFY(!store.load());
        QVERIFY(!store.shopRowExists());
        ShopSettingsValues v = complete();
        // A quote and a backslash would end or change an SQL literal if they were pasted in
        // unescaped; the comparison after load shows that they arrive unchanged.
        v.texts[10] = QStringLiteral("ร้าน 'สุขใจ' \\ มินิมาร์ท");
        QVERIFY(store.insert(v));
        QVERIFY(store.shopRowExists());
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM digitset WHERE ClientIP = 'localhost'")).toInt(), 1);
        const auto back = store.load();
        QVERIFY(back);
        QCOMPARE(back->texts, v.texts);
        QCOMPARE(back->switches, v.switches);
        QCOMPARE(shopColumn(*db_, "PosCredit"), QStringLiteral("1"));
        // The row now exists, so insert must return false and add nothing. The count stays 1.
        QVERIFY(!store.insert(complete()));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM digitset WHERE ClientIP = 'localhost'")).toInt(), 1);
    }

    // An update writes the texts and switches, and a counter only when its
    // box changed since the window loaded it.
    void updateWritesChangedCountersOnly()
    {
        ShopSettingsStore store(*db_);
        const auto loaded = store.load();
        QVERIFY(loaded);
        // A till issues bill 42 under the shop row's code meanwhile.
        db_->exec(QStringLiteral("UPDATE digitset SET BillNumber = '0000042' WHERE ClientIP = 'localhost'"));
        // The edit starts from a copy of the loaded values, which still hold the bill counter from
        // before the till's 42. Only the comparison with *loaded tells update that box 4 was not
        // typed in.
        ShopSettingsValues v = *loaded;
        v.texts[10] = QStringLiteral("ร้านใหม่");
        v.texts[5] = QStringLiteral("0000500"); // the billing-note seed is changed
        v.switches[4] = false;
        QVERIFY(store.update(v, *loaded));
        // Box 4 is equal in v and *loaded, so the 42 stays; box 5 differs, so 0000500 is written.
        QCOMPARE(shopColumn(*db_, "BillNumber"), QStringLiteral("0000042"));
        QCOMPARE(shopColumn(*db_, "NoteNumber"), QStringLiteral("0000500"));
        QCOMPARE(shopColumn(*db_, "ReceiptName"), QStringLiteral("ร้านใหม่"));
        QCOMPARE(shopColumn(*db_, "PosCredit"), QStringLiteral("0"));
        // The terminal row keeps its own counters.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT NoteNumber FROM digitset WHERE ClientPos = 'P01'")).toString(),
                 QStringLiteral("0000000"));
        // A bill seed typed on purpose is written.
        ShopSettingsValues seed = v;
        seed.texts[4] = QStringLiteral("0001000");
        // The second argument is now v, the values last saved. Box 4 differs from it and is
        // written over the 42, while box 5 is 0000500 in both and is left alone.
        QVERIFY(store.update(seed, v));
        QCOMPARE(shopColumn(*db_, "BillNumber"), QStringLiteral("0001000"));
        // No shop row: nothing to update.
        db_->exec(QStringLiteral("DELETE FROM digitset WHERE ClientIP = 'localhost'"));
        // False tells the caller that no row took the values; update does not insert one.
        QVERIFY(!store.update(seed, v));
    }

    // A seed typed here sets the next number of the terminal that the shop
    // row serves, by the document-number rule.
    void seedsGiveTheNextNumber_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("next");
        // The next number is the terminal code, then the seed plus one, padded to the seed's own
        // width: 0000000 gives 0000001, and 0099 gives 0100. A seed of 9999 outgrows its width and
        // becomes 10000.
        QTest::newRow("seven zeros") << "0000000" << "P10000001";
        QTest::newRow("0099") << "0099" << "P10100";
        QTest::newRow("9999") << "9999" << "P110000";
    }

    void seedsGiveTheNextNumber()
    {
        QFETCH(QString, seed);
        QFETCH(QString, next);
        // Gives the shop row a terminal code, so that the bill number proposed for P1 is taken
        // from the counter saved here.
        db_->exec(QStringLiteral("UPDATE digitset SET ClientPos = 'P1' WHERE ClientIP = 'localhost'"));
        ShopSettingsStore store(*db_);
        const auto loaded = store.load();
        QVERIFY(loaded);
        ShopSettingsValues v = *loaded;
        v.texts[4] = seed;
        QVERIFY(store.update(v, *loaded));
        // If no number is proposed, the empty string fails the comparison and both values are
        // printed.
        QCOMPARE(proposeNextBillNumber(*db_, QStringLiteral("P1")).value_or(QString()), next);
    }

    void refreshAfterSave()
    {
        AppState state;
        state.shopSettings.receiptName = QStringLiteral("เดิม");
        ShopSettingsValues v = complete();
        v.texts[10] = QStringLiteral("ใหม่");
        v.texts[15] = QStringLiteral("บิลเงินสด");
        // Each switch is the opposite of the one in complete(), and neighbours differ again, so a
        // switch copied to the wrong field is noticed.
        v.switches = {false, true, false, true, false};
        refreshSavedSettings(state, v);
        QCOMPARE(state.shopSettings.billCash, QStringLiteral("บิลเงินสด"));
        QCOMPARE(state.shopSettings.billCredit, v.texts[16]);
        QVERIFY(!state.shopSettings.stockControl && state.shopSettings.realShow && !state.shopSettings.realPrint
                && state.shopSettings.autoSwitch && !state.shopSettings.posCredit);
        // The headers wait for the next start.
        QCOMPARE(state.shopSettings.receiptName, QStringLiteral("เดิม"));
    }

    void terminalListLeavesOutTheShopRow()
    {
        // The rows go in as A02, A01 to show that the list is sorted by code. A01 has a NULL
        // ClientIP, for which a bare <> 'localhost' is not true in SQL, so that filter alone would
        // lose the row.
        db_->exec(QStringLiteral("INSERT INTO digitset (ClientPos, ClientIP, ClientMac, ClientName) VALUES "
                                 "('A02', '10.0.0.2', '-', '-'), ('A01', NULL, 'AA:BB', 'front')"));
        QStringList codes;
        for (const TerminalRowInfo& r : TerminalBindingStore(*db_).terminalRows())
            codes << r.clientPos;
        QCOMPARE(codes, (QStringList{"A01", "A02", "P01"}));
        // The NULL needs its own condition here too, or A01 would survive the delete.
        db_->exec(QStringLiteral("DELETE FROM digitset WHERE ClientIP IS NULL OR ClientIP <> 'localhost'"));
        QVERIFY(TerminalBindingStore(*db_).terminalRows().empty());
    }

    // A till posts bills under the shop row's own terminal code while the
    // administrator saves the settings again and again from what the window
    // loaded before: the till's counter is never taken back.
    void saveWhileATillPosts()
    {
        // Makes the till and the settings share one row: bills posted as S01 count up the
        // BillNumber of the row that is being saved.
        db_->exec(QStringLiteral("UPDATE digitset SET ClientPos = 'S01' WHERE ClientIP = 'localhost'"));
        ShopSettingsStore store(*db_);
        const auto loaded = store.load();
        QVERIFY(loaded);
        const int bills = 60;
        QProcess* p = shop_->startTill({QStringLiteral("S01"), QString::number(bills), QStringLiteral("U10")}, this);
        QVERIFY(p->waitForStarted(10000));
        int saves = 0;
        ShopSettingsValues v = *loaded;
        // Saves until the till ends, or 2000 times at most. waitForFinished(5) paces the loop and
        // also lets QProcess notice the exit, as no event loop runs here.
        while (p->state() != QProcess::NotRunning && saves < 2000) {
            v.texts[10] = QStringLiteral("ร้าน %1").arg(++saves);
            // The baseline is the same *loaded in each round, so it grows older with every bill.
            // The saves stay harmless only because box 4 is equal in v and *loaded and is
            // therefore not written.
            QVERIFY(store.update(v, *loaded));
            p->waitForFinished(5);
        }
        if (p->state() != QProcess::NotRunning)
            QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitCode(), 0);
        // At least two saves must have run beside the till, or the test would prove nothing.
        QVERIFY(saves > 1);
        // A counter set back would issue a number twice, giving fewer than 60 different ones, or
        // end below 60. The expected end is 60 padded to seven digits, 0000060.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(DISTINCT DocNo) FROM sales")).toInt(), bills);
        QCOMPARE(shopColumn(*db_, "BillNumber"), QStringLiteral("%1").arg(bills, 7, 10, QLatin1Char('0')));
    }
};

QTEST_GUILESS_MAIN(TestShopSettings)
#include "tst_shopsettings.moc"
