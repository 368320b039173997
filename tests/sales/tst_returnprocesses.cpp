/*
 * Starts the same helper program twice against one test database and then checks, over a
 * connection of its own, the rows that both left behind. runBoth() starts both helpers before it
 * waits for either, so their work can overlap. init() puts the shop and the returns data back
 * before every test, and the helpers find the database through its connection string.
 */
#include "ReturnShop.h"

#include "core/db/Db.h"
#include "support/HelperProcess.h"

#include "sales/ReturnPosting.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace qv;
using qv::test::SalesShop;

// Customer returns and quoted prices posted by two processes at once
// against the shared database.
class TestReturnProcesses : public QObject {
    Q_OBJECT

    std::unique_ptr<SalesShop> shop_;
    std::unique_ptr<Db> db_;

    QProcess* helper(const QStringList& args)
    {
        return qv::test::startHelper(this, QStringLiteral(RETURN_HELPER), shop_->database().connectionString(), args);
    }
    void runBoth(const QStringList& one, const QStringList& two)
    {
        QProcess* a = helper(one);
        QProcess* b = helper(two);
        // Waits up to five minutes for each helper. A crash, a timeout or an exit code other than
        // 0 ends the whole test program through qFatal, because the counts checked later mean
        // nothing when one helper stopped halfway.
        for (QProcess* p : {a, b})
            if (!p->waitForFinished(300000) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
                qFatal("helper failed (%d): %s", p->exitCode(), p->readAllStandardError().constData());
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<SalesShop>();
        db_ = shop_->open();
    }
    void cleanupTestCase()
    {
        // The connection is closed before the shop that its database belongs to.
        db_.reset();
        shop_.reset();
    }
    void init()
    {
        shop_->reset(*db_);
        qv::test::prepareReturns(*db_);
    }

    // Two processes changing one line 100 times each: every change takes out
    // exactly the quantity stored before it, so the product's quantity is
    // the starting stock plus the line's last quantity, and the stock card
    // ends there in one unbroken chain.
    void oneLineChangedFromTwoProcesses()
    {
        const auto yes = [](const QString&, const QString&) { return true; };
        DateText dates;
        ReturnPosting(*db_, Clock::system(), dates, QStringLiteral("U01"), QStringLiteral("P01"))
            .save(test::returnLine(QStringLiteral("S06"), QStringLiteral("5"), QStringLiteral("40")), yes);
        runBoth({QStringLiteral("change"), QStringLiteral("P010000041"), QStringLiteral("0010"), QStringLiteral("S06"),
                 QStringLiteral("100"), QStringLiteral("7")},
                {QStringLiteral("change"), QStringLiteral("P010000041"), QStringLiteral("0010"), QStringLiteral("S06"),
                 QStringLiteral("100"), QStringLiteral("11")});
        const double lineQty = db_->scalar(QStringLiteral("SELECT Qty FROM salesreturn")).toDouble();
        const double productQty = db_->scalar(QStringLiteral("SELECT Qty FROM product WHERE Code = 'S06'")).toDouble();
        QCOMPARE(productQty, 30.0 + lineQty);
        const auto rows = db_->query(
            QStringLiteral("SELECT amountbeg, amountin, amountout, amountnext FROM stockcard WHERE code = 'S06' ORDER BY id"));
        // The first save writes 1 row and each of the 200 changes writes 2, the old quantity out
        // and the new one in, on top of 2 rows already there: 403 in all. A lost or doubled change
        // would show here.
        QCOMPARE(int(rows.size()), 2 + 1 + 2 * 200);
        for (size_t i = 1; i < rows.size(); ++i) {
            QCOMPARE(rows[i].number(QStringLiteral("amountbeg")), rows[i - 1].number(QStringLiteral("amountnext")));
            QCOMPARE(rows[i].number(QStringLiteral("amountnext")),
                     rows[i].number(QStringLiteral("amountbeg")) + rows[i].number(QStringLiteral("amountin"))
                         - rows[i].number(QStringLiteral("amountout")));
        }
        QCOMPARE(rows.back().number(QStringLiteral("amountnext")), productQty);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM salesreturn")).toInt(), 1);
    }

    // Two connections saving the same pairs at the same moments leave one row each.
    void onePairFromTwoConnections()
    {
        runBoth({QStringLiteral("quote"), QStringLiteral("0010"), QStringLiteral("150"), QStringLiteral("10")},
                {QStringLiteral("quote"), QStringLiteral("0010"), QStringLiteral("150"), QStringLiteral("20")});
        // If both processes inserted the same pair there would be more than 150 rows. The distinct
        // count then shows that these are 150 different products, not some twice and others
        // missing.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM cuscosthistory")).toInt(), 150);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(DISTINCT productCode) FROM cuscosthistory")).toInt(), 150);
    }
};

QTEST_GUILESS_MAIN(TestReturnProcesses)
#include "tst_returnprocesses.moc"
