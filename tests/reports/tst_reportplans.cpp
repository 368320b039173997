// The server's plan of every statement a sales report stages: the range of
// sales lines and of bill summaries is read through the date index (or the
// customer and date index for one customer), as the first table of its
// statement, and no summary is looked up line by line. A change that loses
// the index fails here, on a shop of two years where a month is a small part.

#include "ReportShop.h"
#include "core/AppState.h"
#include "core/db/Db.h"
#include "reports/ReportDescription.h"
#include "support/LoggedInState.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <QTest>

using namespace qv;
using qv::test::TestDatabase;

class TestReportPlans : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> tdb_;
    std::unique_ptr<Db> db_;
    AppState state_;

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<TestDatabase>();
        db_ = test::openReportShop(*tdb_);
        // Two years of bills of four lines, every customer and product.
        tdb_->loadSql(QStringLiteral(
            "INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty, NetAmount, uCost) "
            "SELECT '-', DATE_FORMAT(DATE('2023-03-01') + INTERVAL (seq DIV 4) MOD 730 DAY, '%Y%m%d'), "
            "CONCAT('P03', LPAD(seq DIV 4, 7, '0')), ELT(1 + seq MOD 3, 'C001', 'C002', 'C003'), "
            "ELT(1 + seq MOD 4, 'P001', 'P002', 'P003', 'P004'), 7, 1, 7, 5 FROM seq_0_to_29999;"
            "INSERT INTO salesummary (TDate, TDateFormat, DocNo, customerCode, Discount, Remark) "
            "SELECT '-', MIN(TDateFormat), DocNo, MIN(customerCode), 1, '-' FROM sales WHERE DocNo LIKE 'P03%' "
            "GROUP BY DocNo;"
            "ANALYZE TABLE sales, salesummary, product, productgroup, customer;"));
        state_ = test::loggedInState(*tdb_);
    }

    void rangesReadThroughTheDateIndex_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("code");
        const QList<QPair<const char*, const char*>> reports{
            {"FrmDailySales", ""},     {"FrmCustomerSales", "C001"}, {"FrmSaleStat", ""},
            {"FrmProfitProduct", ""},  {"FrmProfitBill", ""},        {"FrmSpecialRep1", "C002"},
            {"FrmSpecialRep2", "G01"}, {"FrmSpecialRep3", ""}};
        for (const auto& [name, code] : reports) {
            const ReportDescription* d = findReport(QLatin1String(name));
            QVERIFY(d);
            for (int choice = 0; choice < d->layouts.size(); ++choice) {
                QTest::addRow("%s choice %d", name, choice + 1) << QString::fromLatin1(name) << choice << QString();
                if (*code)
                    QTest::addRow("%s choice %d code %s", name, choice + 1, code)
                        << QString::fromLatin1(name) << choice << QString::fromLatin1(code);
            }
        }
    }
    void rangesReadThroughTheDateIndex()
    {
        QFETCH(QString, report);
        QFETCH(int, choice);
        QFETCH(QString, code);
        DescribedReport job(*findReport(report));
        ReportInputs in;
        in.beginBound = QStringLiteral("20240201");
        in.endBound = QStringLiteral("20240229");
        in.option = choice + 1;
        in.checked = choice == 1;
        in.code = in.codeText = in.codeLabel = code;
        const QList<DescribedReport::Statement> statements = job.statements(state_, in);
        QVERIFY(!statements.isEmpty());
        int salesReads = 0;
        for (const DescribedReport::Statement& s : statements) {
            QString select = s.sql;
            select.remove(QRegularExpression(QStringLiteral("^CREATE TABLE \\S+ "), QRegularExpression::CaseInsensitiveOption));
            const std::vector<Row> plan = db_->query(QStringLiteral("EXPLAIN ") + select, s.params);
            QString previousId;
            for (const Row& row : plan) {
                const QString where = select + QStringLiteral("\n  table ") + row.text(QStringLiteral("table"))
                    + QStringLiteral(" type ") + row.text(QStringLiteral("type")) + QStringLiteral(" key ")
                    + row.text(QStringLiteral("key"));
                const QString kind = row.text(QStringLiteral("select_type"));
                QVERIFY2(kind != QLatin1String("DEPENDENT SUBQUERY") && kind != QLatin1String("LATERAL DERIVED"),
                         qPrintable(where));
                const QString keys = row.text(QStringLiteral("possible_keys"));
                const QString key = row.text(QStringLiteral("key"));
                const bool first = row.text(QStringLiteral("id")) != previousId;
                previousId = row.text(QStringLiteral("id"));
                if (keys.contains(QLatin1String("ix_sales_tdateformat"))) {
                    ++salesReads;
                    QVERIFY2(first, qPrintable(where));
                    QCOMPARE(row.text(QStringLiteral("type")), QStringLiteral("range"));
                    // One customer's range may also be read through the customer and date index.
                    QVERIFY2(key == QLatin1String("ix_sales_tdateformat")
                                 || (!code.isEmpty() && key == QLatin1String("ix_sales_customer_date")),
                             qPrintable(where));
                } else if (keys.contains(QLatin1String("ix_salesummary_tdateformat"))) {
                    QCOMPARE(row.text(QStringLiteral("type")), QStringLiteral("range"));
                    QVERIFY2(key == QLatin1String("ix_salesummary_tdateformat"), qPrintable(where));
                }
            }
        }
        QVERIFY(salesReads >= 1);
    }
};

QTEST_MAIN(TestReportPlans)
#include "tst_reportplans.moc"
