#include "EnquiryFixture.h"
#include "SalesShop.h"

#include "core/db/Db.h"
#include "sales/SalesEnquiry.h"

#include <QTest>

using namespace qv;
using qv::test::SalesShop;

namespace {

QString listed(const EnquiryResult& r)
{
    QStringList rows;
    for (const EnquiryRow& e : r.rows)
        rows << QStringLiteral("%1 %2 %3 %4").arg(e.productCode, Money::fromSatang(e.netQuantity).toText(),
                                                  e.averagePrice.toText(), e.netAmount.toText());
    return rows.join(QStringLiteral(" | "));
}

} // namespace

// The customer sales enquiry over a fixture of sales, returns and summaries.
class TestSalesEnquiry : public QObject {
    Q_OBJECT

    std::unique_ptr<SalesShop> shop_;
    std::unique_ptr<Db> db_;

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<SalesShop>();
        db_ = shop_->open();
        shop_->reset(*db_);
        qv::test::loadEnquiryFixture(*db_);
    }
    void cleanupTestCase()
    {
        db_.reset();
        shop_.reset();
    }

    void enquiry_data()
    {
        QTest::addColumn<QString>("customer"); // empty: every customer
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("net");

        // Fully returned S06 keeps its row at 0.00; C01 returned above its
        // sales goes negative; N01 sold at quantity 0 has no average; S00,
        // returned but not sold, and the gone ZZ9 have no row.
        QTest::newRow("one customer by code")
            << "0010" << int(EnquiryOrder::ByCode)
            << "C01 -2.00 1.00 -2.00 | N01 0.00 0.00 0.00 | S06 0.00 40.00 0.00 | S10 3.00 411,523.17 1,234,569.50"
            << "1,234,567.50" << "1,000.00" << "1,233,567.50";
        // The largest sold quantity first, before returns.
        QTest::newRow("one customer by quantity")
            << "0010" << int(EnquiryOrder::ByQuantity)
            << "S10 3.00 411,523.17 1,234,569.50 | S06 0.00 40.00 0.00 | C01 -2.00 1.00 -2.00 | N01 0.00 0.00 0.00"
            << "1,234,567.50" << "1,000.00" << "1,233,567.50";
        QTest::newRow("every customer by amount")
            << "" << int(EnquiryOrder::ByAmount)
            << "S10 3.00 411,523.17 1,234,569.50 | S06 6.00 40.00 240.00 | C01 -2.00 1.00 -2.00 | N01 0.00 0.00 0.00"
            << "1,234,807.50" << "1,500.00" << "1,233,307.50";
    }
    void enquiry()
    {
        QFETCH(QString, customer);
        QFETCH(int, order);
        QFETCH(QString, rows);
        QFETCH(QString, total);
        QFETCH(QString, discount);
        QFETCH(QString, net);
        const EnquiryResult r = runSalesEnquiry(*db_, QStringLiteral("20240301"), QStringLiteral("20240331"),
                                                customer.isEmpty() ? std::nullopt : std::optional<QString>(customer),
                                                EnquiryOrder(order));
        QCOMPARE(listed(r), rows);
        QCOMPARE(r.total.toText(), total);
        QCOMPARE(r.discount.toText(), discount);
        QCOMPARE(r.net().toText(), net);
    }

    // A range without sales: no rows, the net is minus the discount.
    void emptyRange()
    {
        const EnquiryResult r = runSalesEnquiry(*db_, QStringLiteral("20240401"), QStringLiteral("20240430"),
                                                QStringLiteral("0010"), EnquiryOrder::ByCode);
        QVERIFY(r.rows.empty());
        QCOMPARE(r.total.toText(), QStringLiteral("0.00"));
        QCOMPARE(r.net().toText(), QStringLiteral("-70.00"));
    }
};

QTEST_GUILESS_MAIN(TestSalesEnquiry)
#include "tst_salesenquiry.moc"
