/*
 * Checks against a real database that a customer's quoted prices are inserted, changed, deleted
 * and listed as expected. A case calls Quotations with the confirm callback from ask(), which
 * records the question and plays back a prepared answer, and then compares the stored rows as one
 * text. The shop and its connection are shared by the cases, and init() resets the rows and the
 * recorded questions before each one.
 */
#include "SalesShop.h"

#include "core/db/Db.h"
#include "sales/Quotation.h"
#include "sales/SalesStore.h"

#include <QTest>

using namespace qv;
using qv::test::SalesShop;
using Outcome = Quotations::Outcome;

namespace {

// Rows come in id order, so an update in place keeps a row's position in the text. CONCAT_WS
// leaves out NULL columns instead of turning the whole row into NULL.
QString pairRows(Db& db)
{
    return db
        .scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', CusCode, productCode, Price, StdPrice, Result)"
                               " ORDER BY id SEPARATOR ' | ') FROM cuscosthistory"))
        .toString();
}

// The third amount is the normal price less the quoted one: 10000 - 9000 satang is stored as
// 10.00.
QuoteValues quote(const QString& product, qint64 priceSatang, qint64 normalSatang)
{
    return QuoteValues{QStringLiteral("0010"), product, Money::fromSatang(priceSatang), Money::fromSatang(normalSatang),
                       Money::fromSatang(normalSatang - priceSatang)};
}

} // namespace

// The quoted prices: one row per pair, changes and deletions of every row of
// a pair, the list, and the price the sales invoice then proposes.
class TestQuotations : public QObject {
    Q_OBJECT

    std::unique_ptr<SalesShop> shop_;
    std::unique_ptr<Db> db_;
    QStringList asked_;
    // Answers are used up from the front, one per question; once the list is empty the answer is
    // yes.
    QList<bool> answers_;

    Quotations::Confirm ask()
    {
        return [this](const QString& title, const QString& text) {
            asked_ << title + QLatin1Char('/') + text;
            return answers_.isEmpty() ? true : answers_.takeFirst();
        };
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<SalesShop>();
        db_ = shop_->open();
    }
    void cleanupTestCase()
    {
        // The connection is closed before the shop that owns the test database goes away.
        db_.reset();
        shop_.reset();
    }
    void init()
    {
        shop_->reset(*db_);
        asked_.clear();
        answers_.clear();
    }

    void saveAndUpdate()
    {
        Quotations q(*db_);
        QCOMPARE(q.save(quote(QStringLiteral("S06"), 9000, 10000), ask()), Outcome::Inserted);
        QVERIFY(asked_.isEmpty());
        QCOMPARE(pairRows(*db_), QStringLiteral("0010 S06 90.00 100.00 10.00"));
        // The sales invoice proposes it first.
        QCOMPARE(SalesStore(*db_).quotedPrice(QStringLiteral("0010"), QStringLiteral("S06"))->toText(),
                 QStringLiteral("90.00"));
        // Not confirmed: nothing changes.
        answers_ << false;
        // The single queued "no" is used up here, so the same save repeated below is confirmed by
        // default.
        QCOMPARE(q.save(quote(QStringLiteral("S06"), 8500, 12000), ask()), Outcome::Cancelled);
        QCOMPARE(pairRows(*db_), QStringLiteral("0010 S06 90.00 100.00 10.00"));
        // Confirmed: price, normal price and difference refreshed, no second row.
        QCOMPARE(q.save(quote(QStringLiteral("S06"), 8500, 12000), ask()), Outcome::Updated);
        QCOMPARE(asked_.last(), QStringLiteral("ยืนยันการปรับปรุงข้อมูล/ต้องการปรับปรุงข้อมูลนี้หรือไม่"));
        QCOMPARE(pairRows(*db_), QStringLiteral("0010 S06 85.00 120.00 35.00"));
    }

    // Older data holding a pair twice: the change and the deletion address both.
    void doublesChangedAndDeletedWhole()
    {
        db_->exec(QStringLiteral("INSERT INTO cuscosthistory (CusCode, productCode, Price, StdPrice, Result) VALUES"
                                 " ('0010', 'S10', 140, 150, 10), ('0010', 'S10', 141, 150, 9),"
                                 " ('0010', 'S06', 90, 100, 10)"));
        Quotations q(*db_);
        QCOMPARE(q.save(quote(QStringLiteral("S10"), 13000, 15000), ask()), Outcome::Updated);
        // Both S10 rows get the same new values, with 150 - 130 = 20.00 as the difference, and the
        // S06 row of the same customer is left alone.
        QCOMPARE(pairRows(*db_), QStringLiteral("0010 S10 130.00 150.00 20.00 | 0010 S10 130.00 150.00 20.00 | "
                                                "0010 S06 90.00 100.00 10.00"));
        answers_ << false;
        QCOMPARE(q.remove(QStringLiteral("0010"), QStringLiteral("S10"), ask()), Outcome::Cancelled);
        // A refused deletion must leave both rows, not just one of them.
        QCOMPARE(q.count(QStringLiteral("0010"), QStringLiteral("S10")), 2);
        QCOMPARE(q.remove(QStringLiteral("0010"), QStringLiteral("S10"), ask()), Outcome::Deleted);
        QCOMPARE(asked_.last(), QStringLiteral("ยืนยันการลบข้อมูล/ต้องการลบข้อมูลนี้หรือไม่"));
        QCOMPARE(pairRows(*db_), QStringLiteral("0010 S06 90.00 100.00 10.00"));
    }

    // Quotes of a product or customer that is gone are not listed and stay stored.
    void listLeavesOutTheGone()
    {
        db_->exec(QStringLiteral("INSERT INTO cuscosthistory (CusCode, productCode, Price) VALUES"
                                 " ('0010', 'S10', 140), ('0010', 'ZZ9', 5), ('0010', 'C01', 0.9), ('9999', 'S06', 1)"));
        QStringList listed;
        for (const QuotedPrice& p : Quotations(*db_).list(QStringLiteral("0010")))
            listed << p.productCode + QLatin1Char(' ') + p.name + QLatin1Char(' ') + p.price.toText();
        // The list is in product code order, not in the order of insertion: C01 was stored after
        // S10 but comes first. ZZ9 has no product and drops out.
        QCOMPARE(listed.join(QStringLiteral(" | ")),
                 QStringLiteral("C01 ถุงพลาสติก 0.90 | S10 ข้าวสารถุง 5 กก. 140.00"));
        QVERIFY(Quotations(*db_).list(QStringLiteral("9999")).empty());
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM cuscosthistory")).toInt(), 4);
    }
};

QTEST_GUILESS_MAIN(TestQuotations)
#include "tst_quotations.moc"
