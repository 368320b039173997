// The server's plan of every statement a sales report stages, on a shop of
// two years: a month, a small part of the table, reads its range of sales
// lines through the date index (or the customer and date index for one
// customer), as the first table of its statement; the whole two years read
// the lines as the server's own plan without index hints does. A line's bill
// summary is found by the bill's number, and no statement runs a subquery per
// line; the discount total reads the summaries of the range by date.

#include "ReportShop.h"
#include "core/AppState.h"
#include "core/db/Db.h"
#include "reports/ReportDescription.h"
#include "support/LoggedInState.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <QTest>
#include <optional>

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

    void rangesReadThroughTheDateIndex_data() { reportChoices(true); }
    void rangesReadThroughTheDateIndex()
    {
        QFETCH(QString, report);
        QFETCH(int, choice);
        QFETCH(QString, code);
        int salesReads = 0;
        for (const DescribedReport::Statement& s : statementsOf(report, choice, code, QStringLiteral("20240201"),
                                                                QStringLiteral("20240229"))) {
            const QString select = selectOf(s);
            QString previousId;
            for (const Row& row : db_->query(QStringLiteral("EXPLAIN ") + select, s.params)) {
                const QString where = described(select, row);
                const QString kind = row.text(QStringLiteral("select_type"));
                QVERIFY2(kind != QLatin1String("DEPENDENT SUBQUERY") && kind != QLatin1String("LATERAL DERIVED"),
                         qPrintable(where));
                const QString table = row.text(QStringLiteral("table"));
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
                } else if (table == QLatin1String("b") || table == QLatin1String("b_earlier")) {
                    QVERIFY2(key == QLatin1String("ix_salesummary_docno"), qPrintable(where));
                } else if (keys.contains(QLatin1String("ix_salesummary_tdateformat"))) {
                    QCOMPARE(row.text(QStringLiteral("type")), QStringLiteral("range"));
                    QVERIFY2(key == QLatin1String("ix_salesummary_tdateformat"), qPrintable(where));
                }
            }
        }
        QVERIFY(salesReads >= 1);
    }

    // Over the whole table a forced date index costs an index entry and a
    // row look-up per line: the lines are read as the server reads them
    // when no index is named, first and whole.
    void wholeTableAsTheServerChooses_data() { reportChoices(false); }
    void wholeTableAsTheServerChooses()
    {
        QFETCH(QString, report);
        QFETCH(int, choice);
        QFETCH(QString, code);
        const QString hint = salesIndexHint(*db_, QStringLiteral("20230101"), QStringLiteral("20251231"));
        QVERIFY2(hint.startsWith(QLatin1String("USE ")), qPrintable(hint));
        int salesReads = 0;
        for (const DescribedReport::Statement& s : statementsOf(report, choice, code, QStringLiteral("20230101"),
                                                                QStringLiteral("20251231"))) {
            const QString select = selectOf(s);
            if (!select.contains(hint))
                continue;
            QString unhinted = select;
            unhinted.remove(hint);
            const auto ours = salesRead(select, s.params);
            const auto servers = salesRead(unhinted, s.params);
            QVERIFY2(ours, qPrintable(select));
            ++salesReads;
            QCOMPARE(*ours, QStringLiteral("ALL"));
            QCOMPARE(*ours, servers.value_or(QString()));
        }
        QVERIFY(salesReads >= 1);
    }

private:
    // Every template choice of the sales reports; with `codes`, also with a
    // customer or a group chosen.
    void reportChoices(bool codes)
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
                if (codes && *code)
                    QTest::addRow("%s choice %d code %s", name, choice + 1, code)
                        << QString::fromLatin1(name) << choice << QString::fromLatin1(code);
            }
        }
    }

    QList<DescribedReport::Statement> statementsOf(const QString& report, int choice, const QString& code,
                                                   const QString& beg, const QString& end)
    {
        DescribedReport job(*findReport(report));
        ReportInputs in;
        in.beginBound = beg;
        in.endBound = end;
        in.option = choice + 1;
        in.checked = choice == 1;
        in.code = in.codeText = in.codeLabel = code;
        const QList<DescribedReport::Statement> statements = job.statements(*db_, state_, in);
        if (statements.isEmpty())
            QTest::qFail("no statements", __FILE__, __LINE__);
        return statements;
    }

    static QString selectOf(const DescribedReport::Statement& s)
    {
        QString select = s.sql;
        select.remove(QRegularExpression(QStringLiteral("^CREATE TABLE \\S+ "), QRegularExpression::CaseInsensitiveOption));
        return select;
    }

    static QString described(const QString& select, const Row& row)
    {
        return select + QStringLiteral("\n  table ") + row.text(QStringLiteral("table")) + QStringLiteral(" type ")
            + row.text(QStringLiteral("type")) + QStringLiteral(" key ") + row.text(QStringLiteral("key"));
    }

    // How the plan reads the sales lines (the first table of the statement): its access type.
    std::optional<QString> salesRead(const QString& select, const QVariantList& params)
    {
        const std::vector<Row> plan = db_->query(QStringLiteral("EXPLAIN ") + select, params);
        if (plan.empty())
            return std::nullopt;
        const QString table = plan.front().text(QStringLiteral("table"));
        if (table != QLatin1String("sales") && table != QLatin1String("r"))
            return std::nullopt;
        return plan.front().text(QStringLiteral("type"));
    }
};

QTEST_MAIN(TestReportPlans)
#include "tst_reportplans.moc"
