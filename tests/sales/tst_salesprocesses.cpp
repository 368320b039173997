#include "SalesShop.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/DocumentNumbers.h"
#include "core/db/Db.h"
#include "support/HelperProcess.h"
#include "support/OtherConnections.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <csignal>
#include <thread>

using namespace qv;
using qv::test::SalesShop;
using qv::test::otherConnections;
using qv::test::otherConnectionsEnd;

namespace {

// Each race runs a few times over: two terminals meet at the limit at a
// different moment each time.
constexpr int kRounds = 5;
constexpr int kSettleRounds = 60;
constexpr int kSteps = 12;
constexpr int kStepMicroseconds = 500;

QString state(Db& db)
{
    return db
        .scalar(QStringLiteral("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM sales),"
                               " (SELECT GROUP_CONCAT(BillNumber ORDER BY id) FROM digitset),"
                               " (SELECT GROUP_CONCAT(Code, '=', Qty, '=', Last_Sale ORDER BY Code) FROM product),"
                               " (SELECT COUNT(*) FROM stockcard), (SELECT MAX(id) FROM stockcard))"))
        .toString();
}

} // namespace

// Sales invoices saved by back-office processes of their own against the
// shared database.
class TestSalesProcesses : public QObject {
    Q_OBJECT

    std::unique_ptr<SalesShop> shop_;
    std::unique_ptr<Db> db_;

    QProcess* helper(const QString& terminal, const QStringList& args)
    {
        return qv::test::startHelper(this, QStringLiteral(SALES_HELPER), shop_->database().connectionString(),
                                     QStringList{terminal} + args);
    }
    // Terminals P01 and P02 at once, each with its own terminal row, so only
    // the customer and product locks keep them apart; both helpers'
    // "saved n refused m", added up.
    std::pair<int, int> runBoth(const QStringList& argsOne, const QStringList& argsTwo)
    {
        QProcess* one = helper(QStringLiteral("P01"), argsOne);
        QProcess* two = helper(QStringLiteral("P02"), argsTwo);
        int saved = 0;
        int refused = 0;
        for (QProcess* p : {one, two}) {
            if (!p->waitForFinished(120000) || p->exitCode() != 0)
                qFatal("helper failed: %s", p->readAllStandardError().constData());
            const QStringList words = QString::fromLatin1(p->readAllStandardOutput()).split(QRegularExpression("\\s+"));
            saved += words.value(2).toInt();
            refused += words.value(4).toInt();
            delete p;
        }
        return {saved, refused};
    }
    // Each terminal's bills: one number each, following on from its counter.
    void checkNumbers(int saved)
    {
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(DISTINCT DocNo) FROM sales")).toInt(), saved);
        int counted = 0;
        for (const auto& [terminal, start] : {std::pair{"P01", 124}, std::pair{"P02", 0}}) {
            const int bills = db_->scalar(QStringLiteral("SELECT COUNT(DISTINCT DocNo) FROM sales WHERE DocNo LIKE ?"),
                                          {QLatin1String(terminal) + QStringLiteral("%")})
                                  .toInt();
            QCOMPARE(db_->scalar(QStringLiteral("SELECT BillNumber FROM digitset WHERE ClientPos = ?"),
                                 {QLatin1String(terminal)})
                         .toString(),
                     QStringLiteral("%1").arg(start + bills, 7, 10, QLatin1Char('0')));
            counted += bills;
        }
        QCOMPARE(counted, saved);
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<SalesShop>();
        db_ = shop_->open();
        // A second back-office terminal, kept by every reset.
        db_->exec(QStringLiteral("INSERT INTO digitset (ClientPos, ClientIP, ClientMac, ClientName, BillNumber)"
                                 " VALUES ('P02', '127.0.0.2', 'DEMO-MACHINE-02', 'demo2', '0000000')"));
        db_->exec(QStringLiteral("INSERT INTO start_digitset SELECT * FROM digitset WHERE ClientPos = 'P02'"));
    }
    void cleanupTestCase()
    {
        db_.reset();
        shop_.reset();
    }
    void init() { shop_->reset(*db_); }

    // Two terminals sell the last 40 units of one product under stock
    // control, 30 bills each, in a few rounds: exactly 40 are saved, the
    // stock never goes below zero, and product.Qty is the stock card's last
    // balance.
    void twoTerminalsNeverSellBelowZero()
    {
        for (int round = 0; round < kRounds; ++round) {
            shop_->reset(*db_);
            db_->exec(QStringLiteral("UPDATE product SET Qty = 40 WHERE Code = 'S06'"));
            db_->exec(QStringLiteral("INSERT INTO stockcard (code, docno, docdesc, amountbeg, amountin, amountout,"
                                     " amountnext) VALUES ('S06', '*', 'ปรับปรุง', 6, 34, 0, 40)"));
            const QStringList args{QStringLiteral("0010"), QStringLiteral("30"), QStringLiteral("S06"),
                                   QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("cash")};
            const auto [saved, refused] = runBoth(args, args);
            QCOMPARE(saved, 40);
            QCOMPARE(refused, 20);
            QCOMPARE(qv::test::qtyOf(*db_, QStringLiteral("S06")), QStringLiteral("0.00"));
            QCOMPARE(db_->scalar(QStringLiteral("SELECT MIN(amountnext) FROM stockcard WHERE code = 'S06'")).toDouble(),
                     0.0);
            QCOMPARE(db_->scalar(QStringLiteral("SELECT amountnext FROM stockcard WHERE code = 'S06'"
                                                " ORDER BY id DESC LIMIT 1"))
                         .toDouble(),
                     0.0);
            checkNumbers(saved);
        }
    }

    // Two terminals sell on credit to one customer with a limit of 10000,
    // 60 bills of 200 each, in a few rounds: 50 are saved and the open
    // credit stays within the limit. They sell two products without stock
    // control, so no product row keeps them apart.
    void twoTerminalsStayWithinTheLimit()
    {
        for (int round = 0; round < kRounds; ++round) {
            shop_->reset(*db_);
            auto sell = [](const char* product) {
                return QStringList{QStringLiteral("0010"), QStringLiteral("60"), QLatin1String(product),
                                   QStringLiteral("1"), QStringLiteral("200"), QStringLiteral("credit"),
                                   QStringLiteral("nostock")};
            };
            const auto [saved, refused] = runBoth(sell("S10"), sell("C01"));
            QCOMPARE(db_->scalar(QStringLiteral("SELECT SUM(NetAmount) FROM sales WHERE customerCode = '0010'"
                                                " AND CreditFlg = -1 AND PaidFlg = '-'"))
                         .toDouble(),
                     10000.0);
            QCOMPARE(saved, 50);
            QCOMPARE(refused, 70);
            checkNumbers(saved);
        }
    }

    // A bill settled on a receipt voucher at P01 while P02 adds a line to
    // it, many times over. Either the line comes first and the voucher
    // settles both lines at their total, or the voucher comes first and the
    // line is refused: the voucher's amount is always what it marked paid,
    // and no line of a settled bill stays open.
    void billSettledWhileAnotherTerminalAddsALine()
    {
        QProcess* vouchers = qv::test::startHelper(this, QStringLiteral(VOUCHER_HELPER),
                                                   shop_->database().connectionString(), {QStringLiteral("P01")});
        QVERIFY(vouchers->waitForReadyRead(30000));
        QCOMPARE(vouchers->readLine().trimmed(), QByteArray("ready"));
        DateText dates;
        SalesPosting posting(*db_, Clock::system(), dates, QStringLiteral("tester"), QStringLiteral("P02"), false);
        const auto yes = [](const QString&, const QString&) { return true; };
        QStringList faults;
        int lineFirst = 0;
        for (int i = 0; i < kSettleRounds; ++i) {
            SalesLineEntry first = qv::test::creditLine(qv::test::line(
                QStringLiteral("S10"), QStringLiteral("1"), QStringLiteral("150"),
                proposeNextSalesDocNo(*db_, QStringLiteral("P02")).value_or(QString())));
            first.numberAsProposed = true;
            const SalesPostingResult opened = posting.save(first, yes);
            QVERIFY2(opened.ok(), qPrintable(opened.text));
            const QString bill = opened.docNo;

            vouchers->write("0010 " + bill.toLatin1() + '\n');
            vouchers->waitForBytesWritten();
            // The line starts a little later each round, so that it meets
            // the voucher at each of its steps.
            std::this_thread::sleep_for(std::chrono::microseconds(kStepMicroseconds * (i % kSteps)));
            const SalesLineEntry second = qv::test::creditLine(
                qv::test::line(QStringLiteral("C01"), QStringLiteral("1"), QStringLiteral("50"), bill));
            SalesPostingResult added;
            try {
                added = posting.save(second, yes);
            } catch (const DbError& e) {
                added.text = e.userMessage();
            }
            while (!vouchers->canReadLine())
                QVERIFY(vouchers->waitForReadyRead(30000));
            const QList<QByteArray> answer = vouchers->readLine().trimmed().split(' ');
            const QString voucher = QString::fromLatin1(answer.value(1));

            const int lines = db_->scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE DocNo = ?"), {bill}).toInt();
            const int paid = db_->scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE DocNo = ? AND PaidFlg = '1'"
                                                        " AND PaidDocNo = ?"),
                                         {bill, voucher})
                                 .toInt();
            const QString billTotal =
                db_->scalar(QStringLiteral("SELECT CAST(SUM(NetAmount) AS CHAR) FROM sales WHERE DocNo = ?"), {bill})
                    .toString();
            const QString onVoucher =
                db_->scalar(QStringLiteral("SELECT CAST(SUM(BillAmount) AS CHAR) FROM paidcustomer"
                                           " WHERE DocNo = ? AND BillNumber = ?"),
                            {voucher, bill})
                    .toString();
            const bool refusedAsSettled =
                added.kind == SalesPostingResult::Kind::Refused
                && added.text == QStringLiteral("เอกสารนี้ไม่สามารถเพิ่มเติมข้อมูลได้ !!");
            if (added.ok())
                ++lineFirst;
            if (answer.value(0) != "saved" || !(added.ok() || refusedAsSettled) || lines != (added.ok() ? 2 : 1)
                || paid != lines || onVoucher != billTotal)
                faults << QStringLiteral("round %1: voucher %2, line %3, %4 lines %5 paid, bill %6 on voucher %7")
                              .arg(i)
                              .arg(QString::fromLatin1(answer.join(' ')), added.ok() ? QStringLiteral("saved") : added.text)
                              .arg(lines)
                              .arg(paid)
                              .arg(billTotal, onVoucher);
        }
        vouchers->closeWriteChannel();
        QVERIFY(vouchers->waitForFinished(30000));
        QCOMPARE(vouchers->exitCode(), 0);
        qInfo("the line came first in %d of %d rounds", lineFirst, kSettleRounds);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // A save killed halfway (its counter and sales row written, waiting for
    // a product row another terminal holds): the database is as before.
    void killedSaveLeavesNothing()
    {
        const QString before = state(*db_);
        auto holder = shop_->open();
        const qint64 holderId = holder->scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        holder->begin();
        holder->query(QStringLiteral("SELECT Qty FROM product WHERE Code = 'S10' FOR UPDATE"));
        auto peek = shop_->open();
        peek->exec(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));

        QProcess* p = helper(QStringLiteral("P01"), {QStringLiteral("0010"), QStringLiteral("1"), QStringLiteral("S10"), QStringLiteral("2"),
                              QStringLiteral("150"), QStringLiteral("cash"), QStringLiteral("nostock")});
        QVERIFY(p->waitForStarted());
        QElapsedTimer waited;
        waited.start();
        bool halfway = false;
        while (!halfway && waited.elapsed() < 20000) {
            halfway = peek->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt() == 1
                && otherConnections(*db_, holderId).filter(QStringLiteral("FOR UPDATE")).size() == 1;
            if (!halfway)
                QTest::qWait(20);
        }
        QVERIFY(halfway);
        ::kill(pid_t(p->processId()), SIGKILL);
        QVERIFY(p->waitForFinished(10000));
        holder->rollback();
        peek.reset();
        holder.reset();
        QVERIFY(otherConnectionsEnd(*db_));
        QCOMPARE(state(*db_), before);
    }
};

QTEST_GUILESS_MAIN(TestSalesProcesses)
#include "tst_salesprocesses.moc"
