/*
 * Races two saves against each other on separate database connections and then checks what the
 * tables hold. Each test goes through a fixed number of rounds: it adds fresh bills through the
 * shop, starts both saves together on their own threads, and reads results, rows and marks back on
 * the calling thread once both have ended. A bad round adds a line to a fault list, so the one
 * check at the end of a test reports every round that went wrong. Stores and connections last for
 * the whole test, while bill numbers change with the round.
 */
#include "AccountsShop.h"

#include "accounts/BillingNoteStore.h"
#include "accounts/VoucherStore.h"
#include "core/db/Db.h"

#include <QTest>
#include <atomic>
#include <functional>
#include <thread>

using namespace qv;
using qv::test::AccountsShop;

namespace {

constexpr int kRounds = 100;

// A save whose database failure is kept as text, not thrown across the thread.
template <typename Store, typename Entry>
auto trySave(Store& store, const Entry& e, QString& errors) -> decltype(store.save(e))
{
    // An exception leaving the function of a std::thread ends the whole process, so a DbError has
    // to be turned into text on the thread that met it.
    try {
        return store.save(e);
    } catch (const DbError& err) {
        errors += err.userMessage();
        // An empty result of whatever type save() returns. The caller learns of the failure from
        // the errors text.
        return {};
    }
}

// Runs the two steps at once, each on its own thread, released together.
void together(const std::function<void()>& a, const std::function<void()>& b)
{
    // Counts the threads that have arrived. Neither step starts before it reaches 2, so the time
    // taken to start the second thread gives the first no lead.
    std::atomic<int> ready{0};
    auto run = [&](const std::function<void()>& step) {
        ++ready;
        while (ready.load() < 2)
            std::this_thread::yield();
        step();
    };
    // Each thread gets a copy of run, but the copies still refer to the local counter, so both
    // joins must come before this function returns. The joins also let the caller read what the
    // steps wrote without a lock.
    std::thread ta(run, a);
    std::thread tb(run, b);
    ta.join();
    tb.join();
}

} // namespace

// Two terminals at once on one open bill, one counter.
class TestSettlementRaces : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountsShop> shop_;
    // One connection for each racing store. The shop's own connection does the set-up and the
    // checks between races.
    std::unique_ptr<Db> a_;
    std::unique_ptr<Db> b_;

private slots:
    void init()
    {
        shop_ = std::make_unique<AccountsShop>();
        // A second terminal, so that two stores can save under different positions. The
        // shared-counter test runs both stores as P1 instead.
        shop_->db().exec(QStringLiteral("INSERT INTO digitset (ClientPos, ClientIP) VALUES ('P2', '10.0.0.6')"));
        a_ = shop_->open();
        b_ = shop_->open();
    }
    void cleanup()
    {
        // The connections go before the shop that opened them.
        a_.reset();
        b_.reset();
        shop_.reset();
    }

    // Two vouchers settling one open bill: it is settled once, on one of
    // them, and never paid twice.
    void oneBillTwoVouchers()
    {
        VoucherStore first(*a_, receiptSide(), QStringLiteral("P1"));
        VoucherStore second(*b_, receiptSide(), QStringLiteral("P2"));
        QStringList faults;
        for (int i = 0; i < kRounds; ++i) {
            const QString bill = QStringLiteral("S%1").arg(i);
            // Two lines under one bill number, so the settlement has to mark both; hence the list
            // of two equal marks expected below.
            shop_->line("sales", bill, "C001", "100.00");
            shop_->line("sales", bill, "C001", "50.00");
            VoucherSave ra, rb;
            QString errorsA, errorsB; // one per thread
            together([&] { ra = trySave(first, qv::test::voucherEntry(QStringLiteral("P1A%1").arg(i), "C001", bill, "+"), errorsA); },
                     [&] { rb = trySave(second, qv::test::voucherEntry(QStringLiteral("P2B%1").arg(i), "C001", bill, "+"), errorsB); });
            const QString errors = errorsA + errorsB;
            const bool aSaved = ra.result == VoucherSave::Result::Saved;
            const bool bSaved = rb.result == VoucherSave::Result::Saved;
            const int rows = shop_->count("SELECT COUNT(*) FROM paidcustomer WHERE BillNumber = ?", {bill});
            const QStringList marks = shop_->marks("sales", bill);
            const QString winner = aSaved ? ra.number : rb.number;
            // Equal flags mean that both saves went through or neither did, and both are faults.
            // If the first store wins under P1A7, the bill must have one paid row and the marks
            // "1/P1A7" twice.
            if (!errors.isEmpty() || aSaved == bSaved || rows != 1 || marks != QStringList(2, "1/" + winner))
                faults << QStringLiteral("round %1: %2 %3 rows %4 marks %5 %6")
                              .arg(i).arg(aSaved).arg(bSaved).arg(rows).arg(marks.join(','), errors);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // Two billing notes listing one bill: it stands on one note only.
    void oneBillTwoNotes()
    {
        BillingNoteStore first(*a_, QStringLiteral("P1"));
        BillingNoteStore second(*b_, QStringLiteral("P2"));
        QStringList faults;
        for (int i = 0; i < kRounds; ++i) {
            const QString bill = QStringLiteral("S%1").arg(i);
            shop_->line("sales", bill, "C001", "100.00");
            NoteSave ra, rb;
            QString errorsA, errorsB; // one per thread
            together([&] { ra = trySave(first, qv::test::noteEntry(QStringLiteral("N1A%1").arg(i), "C001", bill, "+"), errorsA); },
                     [&] { rb = trySave(second, qv::test::noteEntry(QStringLiteral("N2B%1").arg(i), "C001", bill, "+"), errorsB); });
            const QString errors = errorsA + errorsB;
            const bool aSaved = ra.result == NoteSave::Result::Saved;
            const bool bSaved = rb.result == NoteSave::Result::Saved;
            const int rows = shop_->count("SELECT COUNT(*) FROM debitnote WHERE BillNumber = ?", {bill});
            const QString mark = shop_->db().scalar("SELECT DebitNoteCode FROM sales WHERE DocNo = ?", {bill}).toString();
            // The bill has one line here, and its mark is the bare number of the winning note,
            // with no "1/" in front.
            if (!errors.isEmpty() || aSaved == bSaved || rows != 1 || mark != (aSaved ? ra.number : rb.number))
                faults << QStringLiteral("round %1: %2 %3 rows %4 mark %5 %6")
                              .arg(i).arg(aSaved).arg(bSaved).arg(rows).arg(mark, errors);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // Two terminals sharing one counter save under the one number both
    // proposed: they end under two numbers, and the counter is past both.
    void oneProposedNumberTwoTerminals()
    {
        VoucherStore first(*a_, receiptSide(), QStringLiteral("P1"));
        VoucherStore second(*b_, receiptSide(), QStringLiteral("P1"));
        QStringList faults;
        for (int i = 0; i < kRounds; ++i) {
            // Each save has a bill of its own, so the number is all that the two contend for and
            // both must succeed.
            const QString billA = QStringLiteral("A%1").arg(i);
            const QString billB = QStringLiteral("B%1").arg(i);
            shop_->line("sales", billA, "C001", "10.00");
            shop_->line("sales", billB, "C001", "20.00");
            // Both proposals are taken before either save and must agree, so asking for a number
            // must not use it up.
            const QString proposed = *first.proposeNumber();
            if (*second.proposeNumber() != proposed)
                faults << QStringLiteral("round %1: proposals differ").arg(i);
            VoucherSave ra, rb;
            QString errorsA, errorsB; // one per thread
            together([&] { ra = trySave(first, qv::test::voucherEntry(proposed, "C001", billA, "+"), errorsA); },
                     [&] { rb = trySave(second, qv::test::voucherEntry(proposed, "C001", billB, "+"), errorsB); });
            const QString errors = errorsA + errorsB;
            const int onProposed = shop_->count("SELECT COUNT(*) FROM paidcustomer WHERE DocNo = ?", {proposed});
            const QString counter = shop_->counter("ReceiveDocNo");
            // Comparing as text gives the higher number as long as both have the same prefix and
            // length. The counter holds the digits of the last number used: with P10000005 and
            // P10000006 saved it must read 0000006.
            const QString highest = std::max(ra.number, rb.number);
            if (!errors.isEmpty() || ra.result != VoucherSave::Result::Saved || rb.result != VoucherSave::Result::Saved
                || ra.number == rb.number || onProposed != 1 || QStringLiteral("P1") + counter != highest)
                faults << QStringLiteral("round %1: %2 %3 on proposed %4 counter %5 %6")
                              .arg(i).arg(ra.number, rb.number).arg(onProposed).arg(counter, errors);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestSettlementRaces)
#include "tst_settlementraces.moc"
