// Every report and option against the seeded test shop: the staged rows
// and the totals printed in the PDF, each against a sum of its own over the
// documents.

#include "../ReportShop.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/db/Db.h"
#include "core/report/Formula.h"
#include "core/report/Layout.h"
#include "core/report/ReportRun.h"
#include "core/ui/report/ReportEngine.h"
#include "core/ui/report/ReportPreview.h"
#include "reports/ReportDescription.h"
#include "support/LoggedInState.h"
#include "support/PrintedText.h"
#include "support/TestDatabase.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using qv::test::TestDatabase;

namespace {

// The range of the cases on the sales side, written apart from the reports.
QString inRange(const QString& a, bool sales = true)
{
    // Both ends are included. The sales side also leaves out documents whose number begins with an
    // asterisk; purchases and settlements pass false and keep them.
    QString r = QStringLiteral("%1.TDateFormat >= '20240201' AND %1.TDateFormat <= '20240229'").arg(a);
    if (sales)
        r += QStringLiteral(" AND LEFT(%1.DocNo, 1) <> '*'").arg(a);
    return r;
}

QList<QStringList> pageTexts(const report::Document& doc)
{
    // Kept page by page, so comparing two documents also catches a page break in a different
    // place.
    QList<QStringList> out;
    for (const report::Page& p : doc.pages)
        out << p.texts();
    return out;
}

// FORMAT gives the text as it is printed, with separators and two decimals: 1250 becomes 1,250.00.
QString money(const QString& expr) { return QStringLiteral("SELECT FORMAT(%1, 2)").arg(expr); }

// Each bill's discount once.
QString discount(const QString& filter = QString())
{
    // salesummary can repeat a bill, so the distinct pairs are summed: a discount of 10 on two
    // rows of one bill counts 10, not 20. COALESCE keeps subtractions a number when no bill
    // matches. A filter has to begin with AND and use the alias x.
    return QStringLiteral("(SELECT COALESCE(SUM(Discount), 0) FROM (SELECT DISTINCT DocNo, Discount FROM salesummary x "
                          "WHERE %1%2) d)").arg(inRange(QStringLiteral("x")), filter);
}

// Joining product leaves out sales lines whose product is unknown. The text must end in exactly "
// WHERE ", because the ranking cases cut those seven characters off to add another join.
const QString kSold = QStringLiteral("FROM sales s JOIN product p ON p.Code = s.productCode WHERE ");

struct Case {
    QString report;
    QString inputs;   // "checked", "option=2", "code=C001", "station=P02", "days=2", "user", "checks=101111"
    QString rows;     // SQL: the number of rows the report table must hold
    QStringList totals; // SQL: texts the PDF must show
};

// Starts from February 2024 with 30 days and an administrator, then applies the parts in turn:
// "option=1;code=G02" sets option 1 and all three code fields to G02. It also writes to the state,
// so it must be called before the state is used.
ReportInputs inputsOf(const QString& text, AppState& state)
{
    ReportInputs in;
    in.dateBeg = QStringLiteral("01/02/2024");
    in.dateEnd = QStringLiteral("29/02/2024");
    in.beginBound = QStringLiteral("20240201");
    in.endBound = QStringLiteral("20240229");
    // The same day as the fixed clock and the end of the range; the no-movement cases count back
    // from it.
    in.today = QDate(2024, 2, 29);
    in.days = QStringLiteral("30");
    // Set on each call because the cases share one state; otherwise a case with "user" would take
    // the cost away from those after it.
    state.isAdmin = true;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0);
        // Empty for a part without an equals sign, such as checked or user, where the key alone is
        // enough.
        const QString value = part.section(QLatin1Char('='), 1);
        if (key == QLatin1String("checked"))
            in.checked = true;
        else if (key == QLatin1String("option"))
            in.option = value.toInt();
        else if (key == QLatin1String("code"))
            in.code = in.codeText = in.codeLabel = value;
        else if (key == QLatin1String("station"))
            in.station = value;
        else if (key == QLatin1String("days"))
            in.days = value;
        else if (key == QLatin1String("user"))
            state.isAdmin = false;
        else if (key == QLatin1String("checks"))
            for (QChar c : value)
                in.checks << (c == QLatin1Char('1'));
    }
    // The first check also stands for the single checkbox, so "checks=001111" leaves checked
    // false.
    if (!in.checks.isEmpty())
        in.checked = in.checks.first();
    return in;
}

} // namespace

// Runs each report three ways from one prepared request: the staged rows are counted, the preview
// is compared with a layout done in one go, and the PDF is searched for the totals. The expected
// values come from SQL over the shop's documents, so they do not depend on the report code.
class TestReportCases : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> tdb_;
    // Declared after tdb_, so it closes before the database is removed.
    std::unique_ptr<Db> db_;
    AppState state_;
    QTemporaryDir dir_;
    // Printing time is part of what a layout receives, so one fixed time goes to the direct
    // layout, the preview and the PDF; with a running clock the page texts could differ.
    FixedClock clock_{QDateTime(QDate(2024, 2, 29), QTime(9, 30))};

    QString text(const QString& sql) { return db_->scalar(sql).toString(); }

private slots:
    // Runs once, and all data rows then use the same shop, connection and state. Cases must
    // therefore leave the shop's documents as they are.
    void initTestCase()
    {
        tdb_ = std::make_unique<TestDatabase>();
        db_ = test::openReportShop(*tdb_);
        state_ = test::loggedInState(*tdb_);
        // The quotes and Thai letters have to survive the way through the formulas into the PDF,
        // where each case looks for this name.
        state_.shopSettings.receiptName = QStringLiteral("ร้าน 'ป้าแดง' ของชำ");
        state_.shopSettings.receiptAddress = QStringLiteral("99 ถนนพหลโยธิน");
    }

    void everyReportAndOption_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QStringList>("totals");

        const QString sold = kSold + inRange(QStringLiteral("s"));
        const QString byCustomer = QStringLiteral("FROM sales s JOIN product p ON p.Code = s.productCode JOIN customer c ON "
                                                  "c.Code = s.customerCode WHERE ") + inRange(QStringLiteral("s"));
        // The placeholder takes a whole FROM clause with its conditions, so the same sum serves
        // every selection below.
        const QString net = QStringLiteral("(SELECT SUM(s.NetAmount) %1)");
        // Two figures: the net amount of the lines, and the same less the bills' discounts, which
        // are held per bill and not per line.
        auto salesRows = [&](const QString& from) {
            return QStringList{money(net.arg(from)), money(net.arg(from) + QStringLiteral(" - ") + discount())};
        };
        // The checkbox must not change what is selected: both runs expect the same rows and
        // totals.
        for (const QString& option : {QString(), QStringLiteral("checked")})
            QTest::newRow(qPrintable(QStringLiteral("daily sales ") + option))
                << "FrmDailySales" << option << "SELECT COUNT(*) " + sold << (salesRows(sold) << money(discount()));
        // A station's bills are known by the start of their number. The percent sign is followed
        // by a quote and not a digit, so arg does not take it for a placeholder.
        const QString p02 = sold + QStringLiteral(" AND s.DocNo LIKE 'P02%'");
        QTest::newRow("daily sales of one station")
            << "FrmDailySales" << "station=P02;checked" << "SELECT COUNT(*) " + p02
            << QStringList{money(net.arg(p02)), money(discount(QStringLiteral(" AND x.DocNo LIKE 'P02%'")))};
        QTest::newRow("customer sales") << "FrmCustomerSales" << "" << "SELECT COUNT(*) " + byCustomer
                                        << QStringList{money(net.arg(byCustomer)), money(discount())};
        // Extends the conditions of byCustomer; the discount needs the same filter under its own
        // alias, x.
        const QString c001 = byCustomer + QStringLiteral(" AND s.customerCode = 'C001'");
        QTest::newRow("customer sales of one customer")
            << "FrmCustomerSales" << "code=C001" << "SELECT COUNT(*) " + c001
            << QStringList{money(net.arg(c001)), money(discount(QStringLiteral(" AND x.customerCode = 'C001'")))};
        // Drops the final " WHERE " of kSold, joins the product groups and puts the condition
        // back. Products without a known group fall out here.
        const QString ranked = kSold.left(kSold.size() - 7)
            + QStringLiteral(" JOIN productgroup g ON g.Code = p.GCode WHERE ") + inRange(QStringLiteral("s"));
        // One row per product however often it was sold: five lines of one product count once,
        // while the totals still cover all five.
        for (const QString& option : {QString(), QStringLiteral("checked")})
            QTest::newRow(qPrintable(QStringLiteral("ranking ") + option))
                << "FrmSaleStat" << option << "SELECT COUNT(DISTINCT s.productCode) " + ranked
                << QStringList{money(net.arg(ranked)), money(net.arg(ranked) + QStringLiteral(" - ") + discount())};
        const QString returned = QStringLiteral("FROM salesreturn s JOIN product p ON p.Code = s.productCode WHERE ")
            + inRange(QStringLiteral("s"));
        for (const QString& option : {QString(), QStringLiteral("checked")})
            QTest::newRow(qPrintable(QStringLiteral("returns ") + option))
                << "FrmReturnSaleRep" << option << "SELECT COUNT(*) " + returned << QStringList{money(net.arg(returned))};
        // Uses the cost stored on the sales line, not the product's present cost, so a later
        // change of cost does not alter past profit.
        const QString profit = QStringLiteral("(SELECT SUM(s.NetAmount - s.uCost * s.Qty) %1)").arg(sold);
        for (const char* name : {"FrmProfitProduct", "FrmProfitBill"})
            QTest::newRow(name) << name << "" << "SELECT COUNT(*) " + sold
                                << QStringList{money(net.arg(sold)), money(profit),
                                               money(profit + QStringLiteral(" - ") + discount())};

        const QString bought = QStringLiteral("FROM purchase s JOIN product p ON p.Code = s.productCode WHERE ")
            + inRange(QStringLiteral("s"), false);
        QTest::newRow("purchases") << "FrmProductPurchase" << "" << "SELECT COUNT(*) " + bought
                                   << QStringList{money(net.arg(bought))};
        // By bill, a document is its number and its vendor: the two INV-100 stay apart.
        QTest::newRow("purchases by bill")
            << "FrmProductPurchase" << "checked" << "SELECT COUNT(*) " + bought
            << QStringList{money(net.arg(bought)),
                           money(net.arg(bought + QStringLiteral(" AND s.DocNo = 'INV-100' AND s.venderCode = 'V001'"))),
                           QStringLiteral("SELECT 'ผู้จำหน่าย V002'")};
        // Purchases whose vendor is not in the vendor table are left out here, though the plain
        // purchase report counts them.
        const QString byVendor = bought + QStringLiteral(" AND s.venderCode IN (SELECT Code FROM vender)");
        QTest::newRow("purchases by vendor") << "FrmVenderPurchase" << "" << "SELECT COUNT(*) " + byVendor
                                             << QStringList{money(net.arg(byVendor))};
        // The party's name builds the tables and the key alike: vender gives paidvender, vender
        // and venderCode.
        for (const QString& party : {QStringLiteral("vender"), QStringLiteral("customer")}) {
            const QString from = QStringLiteral("FROM paid%1 s JOIN %1 c ON c.Code = s.%1Code WHERE ").arg(party)
                + inRange(QStringLiteral("s"), false);
            // A bill of type '-' is subtracted: 500 and a '-' bill of 100 settle at 400. The row
            // count still includes both.
            QTest::newRow(qPrintable(QStringLiteral("settlements ") + party))
                << (party == QLatin1String("vender") ? "FrmVenPaidRep" : "FrmCusPaidRep") << ""
                << "SELECT COUNT(*) " + from
                << QStringList{money(QStringLiteral("(SELECT SUM(IF(s.BillType = '-', -s.BillAmount, s.BillAmount)) %1)")
                                         .arg(from))};
        }

        const QString value = QStringLiteral("(SELECT SUM(Qty * UCost) FROM product%1)");
        QTest::newRow("on hand by code") << "FrmOnHandCode" << "" << "SELECT COUNT(*) FROM product"
                                         << QStringList{money(value.arg(QString()))};
        // Someone who is not an administrator gets every product but a value of 0.00, so the cost
        // cannot be read from the total.
        QTest::newRow("on hand, no cost for users") << "FrmOnHandCode" << "user" << "SELECT COUNT(*) FROM product"
                                                    << QStringList{money(QStringLiteral("0"))};
        // Here an empty code means every group; the report by type further down takes it as no
        // group and stages nothing.
        QTest::newRow("on hand by name, every group") << "FrmOnHandName" << "" << "SELECT COUNT(*) FROM product"
                                                      << QStringList{money(value.arg(QString()))};
        QTest::newRow("on hand by name, one group")
            << "FrmOnHandName" << "code=G01" << "SELECT COUNT(*) FROM product WHERE GCode = 'G01'"
            << QStringList{money(value.arg(QStringLiteral(" WHERE GCode = 'G01'")))};
        // The heading shows G02 twice because inputsOf puts the one value into the code and its
        // label.
        QTest::newRow("on hand of one group")
            << "FrmOnhandType" << "code=G02" << "SELECT COUNT(*) FROM product WHERE GCode = 'G02'"
            << QStringList{money(value.arg(QStringLiteral(" WHERE GCode = 'G02'"))), QStringLiteral("SELECT '(G02-G02)'")};
        QTest::newRow("on hand of no group chosen") << "FrmOnhandType" << "" << "SELECT 0" << QStringList{};
        const QString listed = QStringLiteral("SELECT COUNT(*) FROM product p JOIN productgroup g ON g.Code = p.GCode");
        // The expected text is the count followed by the Thai word for items, taken over the same
        // join as the rows.
        for (const QString& option : {QString(), QStringLiteral("checked")})
            QTest::newRow(qPrintable(QStringLiteral("catalogue ") + option))
                << "FrmCatalog" << option << listed << QStringList{QStringLiteral("SELECT CONCAT(COUNT(*), ' รายการ') FROM product p "
                                                                                  "JOIN productgroup g ON g.Code = p.GCode")};
        QTest::newRow("catalogue of one group") << "FrmCatalog" << "code=G02" << listed + " WHERE p.GCode = 'G02'"
                                                << QStringList{};
        // A minimum of 0 means the product is not watched: with none in stock and a minimum of 0
        // it is not listed, with 5 in stock and a minimum of 5 it is.
        QTest::newRow("reorder") << "FrmReOrderStock" << "" << "SELECT COUNT(*) FROM product WHERE Qty <= MinQty AND MinQty <> 0"
                                 << QStringList{};
        // '-' sorts before the digits and would pass the date comparison, so products with no date
        // have to be excluded by name.
        const QString moved = listed + QStringLiteral(" WHERE p.last_sale_format <> '-' AND p.last_sale_format <= '%1'");
        // Two days before 29 February is 27 February, and that day itself still counts.
        QTest::newRow("no movement, 2 days") << "FrmNoMovement" << "days=2" << moved.arg("20240227") << QStringList{};
        // The separator is read as part of the number: 1000 days back from 29 February 2024 is 4
        // June 2021. Read as 1, the bound would be 28 February 2024.
        QTest::newRow("no movement, 1,000 reads 1000 days") << "FrmNoMovement" << "days=1,000" << moved.arg("20210604")
                                                        << QStringList{};
        QTest::newRow("no movement, no number reads 0") << "FrmNoMovement" << "days=abc" << moved.arg("20240229")
                                                        << QStringList{};

        // An open document is on credit and not yet paid. For purchases a NULL paid mark also
        // counts as open; the other three selections accept only '-'. The first placeholder takes
        // the aggregate and the second an extra filter, so count and sum share the same
        // conditions.
        const QString openBought = QStringLiteral(
            "(SELECT %1 FROM purchase s JOIN vender v ON v.Code = s.venderCode WHERE s.CreditFlg = -1 AND "
            "IFNULL(s.PaidFlg, '-') = '-'%2)");
        const QString openBack = QStringLiteral(
            "(SELECT %1 FROM purchaseback s JOIN vender v ON v.Code = s.venderCode WHERE s.CreditFlg = -1 AND "
            "s.PaidFlg = '-'%2)");
        for (const QString& code : {QString(), QStringLiteral("V002")}) {
            const QString f = code.isEmpty() ? QString() : QStringLiteral(" AND s.venderCode = '%1'").arg(code);
            // Open purchases and open returns are both staged, so the counts add up, while the
            // returned amount is taken off the total. A SUM over no rows is NULL and would make
            // the whole difference NULL, hence the COALESCE.
            QTest::newRow(qPrintable(QStringLiteral("vendor balance ") + code))
                << "FrmVndBalance" << (code.isEmpty() ? QString() : QStringLiteral("code=") + code)
                << QStringLiteral("SELECT %1 + %2").arg(openBought.arg("COUNT(*)", f), openBack.arg("COUNT(*)", f))
                << QStringList{money(QStringLiteral("%1 - COALESCE(%2, 0)")
                                         .arg(openBought.arg("SUM(s.NetAmount)", f), openBack.arg("SUM(s.NetAmount)", f)))};
        }
        const QString openSold = QStringLiteral(
            "(SELECT %1 FROM sales s JOIN customer c ON c.Code = s.customerCode WHERE s.CreditFlg = -1 AND s.PaidFlg = '-'%2)");
        const QString openReturned = QStringLiteral(
            "(SELECT %1 FROM salesreturn s JOIN customer c ON c.Code = s.customerCode WHERE s.CreditFlg = -1 AND "
            "s.PaidFlg = '-'%2)");
        // Once for all customers and once for C003. Either side may have no rows for a single
        // customer, so both sums are guarded below.
        for (const QString& code : {QString(), QStringLiteral("C003")}) {
            const QString f = code.isEmpty() ? QString() : QStringLiteral(" AND s.customerCode = '%1'").arg(code);
            QTest::newRow(qPrintable(QStringLiteral("customer balance ") + code))
                << "FrmCusBalance" << (code.isEmpty() ? QString() : QStringLiteral("code=") + code)
                << QStringLiteral("SELECT %1 + %2").arg(openSold.arg("COUNT(*)", f), openReturned.arg("COUNT(*)", f))
                << QStringList{money(QStringLiteral("COALESCE(%1, 0) - COALESCE(%2, 0)")
                                         .arg(openSold.arg("SUM(s.NetAmount)", f), openReturned.arg("SUM(s.NetAmount)", f)))};
        }

        QTest::newRow("special 1") << "FrmSpecialRep1" << "" << "SELECT COUNT(*) " + byCustomer
                                   << QStringList{money(net.arg(byCustomer)),
                                                  money(net.arg(byCustomer) + QStringLiteral(" - ") + discount())};
        QTest::newRow("special 1 of one customer")
            << "FrmSpecialRep1" << "code=C002" << "SELECT COUNT(*) " + byCustomer + " AND s.customerCode = 'C002'"
            << QStringList{money(discount(QStringLiteral(" AND x.customerCode = 'C002'")))};
        const QString grouped = ranked;
        // This report sums price times quantity, not the net amount the sales reports use.
        QTest::newRow("special 2 detail") << "FrmSpecialRep2" << "option=1" << "SELECT COUNT(*) " + grouped
                                          << QStringList{money(QStringLiteral("(SELECT SUM(s.Price * s.Qty) %1)").arg(grouped))};
        // The summary stages one row per product group, yet its totals still cover all the lines.
        QTest::newRow("special 2 summary") << "FrmSpecialRep2" << "option=2" << "SELECT COUNT(DISTINCT p.GCode) " + grouped
                                           << QStringList{money(QStringLiteral("(SELECT SUM(s.Price * s.Qty) %1)").arg(grouped)),
                                                          money(QStringLiteral("(SELECT SUM(s.uCost * s.Qty) %1)").arg(grouped))};
        QTest::newRow("special 2 of one group")
            << "FrmSpecialRep2" << "option=1;code=G02" << "SELECT COUNT(*) " + grouped + " AND p.GCode = 'G02'" << QStringList{};
        const QString sprofit = QStringLiteral("(SELECT SUM(s.NetAmount - s.uCost * s.Qty) %1)");
        // With every check on, nothing is filtered. The later cases switch checks off one or two
        // at a time to show what each removes.
        QTest::newRow("special 3 detail") << "FrmSpecialRep3" << "option=1;checks=111111" << "SELECT COUNT(*) " + byCustomer
                                          << QStringList{money(sprofit.arg(byCustomer)),
                                                         money(sprofit.arg(byCustomer) + QStringLiteral(" - ") + discount())};
        QTest::newRow("special 3 summary") << "FrmSpecialRep3" << "option=2;checks=111111" << "SELECT COUNT(*) " + byCustomer
                                           << QStringList{money(QStringLiteral("(SELECT SUM(s.Price * s.Qty) %1)").arg(byCustomer))};
        // The second check admits delivered sales; with it off, only lines whose delivery is not 1
        // remain.
        QTest::newRow("special 3 without delivered")
            << "FrmSpecialRep3" << "option=1;checks=101111" << "SELECT COUNT(*) " + byCustomer + " AND s.delivery <> 1"
            << QStringList{money(sprofit.arg(byCustomer + " AND s.delivery <> 1"))};
        // The third check admits customers of price level A; the staged row count alone shows the
        // filter here.
        QTest::newRow("special 3 without level A")
            << "FrmSpecialRep3" << "option=1;checks=110111" << "SELECT COUNT(*) " + byCustomer + " AND c.price <> 'A'"
            << QStringList{};
        // The first two checks cover the two values of delivery between them, so with both off no
        // line is left. The discount total does not depend on the lines and is still printed.
        QTest::newRow("special 3 with neither way out")
            << "FrmSpecialRep3" << "option=1;checks=001111" << "SELECT 0" << QStringList{money(discount())};
        QTest::newRow("customer list") << "FrmCustomerRep" << "" << "SELECT COUNT(*) FROM customer" << QStringList{};
        QTest::newRow("vendor list") << "FrmSupplyRep" << "" << "SELECT COUNT(*) FROM vender" << QStringList{};
    }
    void everyReportAndOption()
    {
        QFETCH(QString, report);
        QFETCH(QString, inputs);
        QFETCH(QString, rows);
        QFETCH(QStringList, totals);
        const ReportDescription* d = findReport(report);
        QVERIFY(d);
        DescribedReport job(*d);
        // Has to come before prepare, which reads the administrator flag that inputsOf sets.
        const ReportInputs in = inputsOf(inputs, state_);
        report::ReportRequest r = job.prepare(*db_, state_, in, QStringLiteral(QV_PROGRAM_DIR));
        // Both numbers come from the server: the rows prepare has just staged and the case's own
        // count over the documents.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM zz_reptemp_p01")).toInt(), db_->scalar(rows).toInt());
        QCOMPARE(r.reportFileName, QStringLiteral(QV_PROGRAM_DIR "/") + job.layout(in).templateFile);

        // The preview takes the rows in the server's order a few at a time
        // and lays out its pages as they come: they are the pages of all
        // the rows read as they lie and sorted here.
        {
            // Uses the engine's fixed time, so that the two sets of pages can be equal.
            report::LayoutOptions lo;
            lo.printedAt = clock_.now();
            const report::Document all =
                report::layoutReport(report::loadTemplate(r.reportFileName), report::readReportData(r.connect, r.sqlQuery),
                                     report::parseFormulas(r.formulas), lo);
            report::ReportEngine::Options po;
            po.clock = &clock_;
            // Three rows a piece, so that even the small test shop reaches the preview in several
            // pieces and the joins between them are tested.
            po.pieceRows = 3;
            r.destination = report::Destination::Preview;
            // A guarded pointer, because the preview is a window that can be deleted while the
            // events below run.
            QPointer<report::ReportPreview> p = report::ReportEngine(po).run(r);
            QVERIFY(p);
            // Waits only while the layout is still running. If it has already ended, the signal is
            // gone and the wait would run its full 30 seconds and fail.
            if (p->layingOut())
                QVERIFY(QSignalSpy(p.data(), &report::ReportPreview::laidOut).wait(30000));
            QCOMPARE(p->document().rowCount, all.rowCount);
            QCOMPARE(pageTexts(p->document()), pageTexts(all));
            p->close();
            // The test does not return to the event loop between these steps, so a deletion put
            // off by closing is carried out here and no preview stays alive into the PDF run.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        // The same request is used again with only its destination changed, so the PDF is made
        // from the rows the preview has just shown.
        r.destination = report::Destination::PdfFile;
        r.pdfPath = dir_.filePath(QStringLiteral("case.pdf"));
        report::ReportEngine::Options o;
        o.clock = &clock_;
        report::ReportEngine(o).run(r);
        const QString pdf = test::pdfText(r.pdfPath);
        QVERIFY2(test::containsThai(pdf, QStringLiteral("ร้าน 'ป้าแดง' ของชำ")), qPrintable(pdf));
        // Each total is computed now and looked for anywhere in the PDF's text. Cases with an
        // empty list rest on the row count, the preview comparison and the shop's name.
        for (const QString& sql : totals) {
            const QString expected = text(sql);
            // On failure prints the missing text and the whole PDF text, since the expected value
            // is known only when the SQL has run.
            QVERIFY2(test::containsThai(pdf, expected), qPrintable(expected + QStringLiteral("\n---\n") + pdf));
        }
    }
};

// Opens preview windows, so unlike a test of stores alone it needs the full application and not
// just the core one.
QTEST_MAIN(TestReportCases)
#include "tst_reportcases.moc"
