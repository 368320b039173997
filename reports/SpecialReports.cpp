// The special reports: sales lines by customer, by product group, and the
// profit by delivery and price level.

#include "reports/ReportDescription.h"

#include "core/report/Formula.h"

namespace qv {

namespace {


// The lines of the first and the third report in one pass over the range:
// each line with its bill's remark (its summary, found by its number), its
// product and its customer.
QStringList lineChain(bool profit)
{
    const QString delivery = profit ? QStringLiteral(", r.delivery") : QString();
    // Builds one statement. STRAIGHT_JOIN makes MySQL join the tables in the order written. Both
    // INNER JOINs drop a sales line whose product or customer code has no record. Only the profit
    // form adds `class` and delivery, because special3 deletes and prints by them; only the other
    // form carries the {code} condition, because special3 sets up no code box.
    return {QStringLiteral("CREATE TABLE {reptemp} SELECT STRAIGHT_JOIN r.TDate, r.TDateFormat, r.DocNo, r.customercode, "
                           "customer.name AS cusname, ")
            + (profit ? QStringLiteral("customer.price AS `class`, ") : QString())
            + QStringLiteral("r.productCode, product.name, product.unit, r.ucost, r.price, r.qty, r.netamount, r.pa, r.pb")
            + delivery + QStringLiteral(", b.remark FROM ") + salesLines(QStringLiteral("r"))
            + QStringLiteral(" INNER JOIN product ON r.productcode = product.code INNER JOIN customer ON "
                             "r.customercode = customer.code")
            + billSummaryJoin(QStringLiteral("r")) + QStringLiteral(" WHERE ") + salesRange(QStringLiteral("r"))
            + (profit ? QString() : QStringLiteral("[[ AND r.customerCode = {code}]]")) + billSummaryOnce()};
}

// Fills one description from lineChain(false). The column list of the layout has to use the names
// the staging statement gives, such as cusname for customer.name, since the printed rows come from
// {reptemp}.
ReportDescription special1()
{
    ReportDescription d;
    d.menuItem = QStringLiteral("SpecialRep1_Item");
    d.dialog.objectName = QStringLiteral("FrmSpecialRep1");
    d.dialog.heading = QStringLiteral("รายงานยอดขายลูกค้า (พิเศษ)");
    d.dialog.captionOnly = true;
    d.dialog.dateRange = true;
    d.dialog.codeKind = 4;
    d.dialog.codeCaption = QStringLiteral("ระบุลูกค้า : ");
    d.windowTitle = QStringLiteral("รายงานสรุปยอดขายลูกค้า (พิเศษ)");
    // CREATE TABLE fails on a table that still exists, so the {reptemp} made by the staging has to
    // stay in this list.
    d.drops = QStringList{QStringLiteral("repraw1"), QStringLiteral("repraw2"), QStringLiteral("repraw3"),
                          QStringLiteral("reptemp")};
    d.staging = lineChain(false);
    // Carries the same customer condition as the lines, so the discount and the lines cover the
    // same customer.
    d.discount = salesDiscountTotal(QStringLiteral("[[ AND customerCode = {code}]]"));
    d.formulas = QStringList{QStringLiteral("xDateBeg"), QStringLiteral("xDateEnd"), QStringLiteral("OrgName"),
                             QStringLiteral("xDiscount"), QString()};
    // The last member is empty because the staging above already builds the table; compare
    // special2, where each layout brings its own statement.
    d.layouts = {{QStringLiteral("_SRep1.rpt"),
                  columnList("TDate TDateFormat DocNo customercode cusname productCode name ucost price qty netamount pa pb remark"),
                  {}}};
    return d;
}

// Sets no common staging: the two layouts need tables of different shape, so each has its own
// CREATE TABLE over the shared `lines` text. In the summary, two lines of one group with quantity
// 3 at price 10 and cost 6, and quantity 2 at price 20 and cost 15, give saleamount 30 + 40 = 70
// and costamount 18 + 30 = 48; netamount plays no part.
ReportDescription special2()
{
    ReportDescription d;
    d.menuItem = QStringLiteral("SpecialRep2_Item");
    d.dialog.objectName = QStringLiteral("FrmSpecialRep2");
    d.dialog.heading = QStringLiteral("รายงานยอดขายกลุ่มสินค้า (พิเศษ)");
    d.dialog.captionOnly = true;
    d.dialog.dateRange = true;
    d.dialog.codeKind = 1;
    d.dialog.codeCaption = QStringLiteral("ระบุกลุ่มสินค้า : ");
    // Same order as d.layouts below: the detailed print first, the summary second. Moving one
    // means moving the other.
    d.dialog.options = QStringList{QStringLiteral("พิมพ์แบบละเอียด"), QStringLiteral("พิมพ์แบบสรุปจัดอันดับ")};
    d.windowTitle = QStringLiteral("รายงานยอดขายกลุ่มสินค้า (พิเศษ)");
    d.drops = QStringList{QStringLiteral("repraw1"), QStringLiteral("repraw2"), QStringLiteral("reptemp")};
    // Each choice reads the range once: the lines with their product and
    // group, or their sums per group.
    const QString lines = QStringLiteral(" FROM ") + salesLines(QStringLiteral("r"))
        + QStringLiteral(" INNER JOIN product ON r.productcode = product.code INNER JOIN productgroup ON "
                         "product.gcode = productgroup.code WHERE ")
        + salesRange(QStringLiteral("r")) + QStringLiteral("[[ AND product.gcode = {code}]]");
    d.formulas = QStringList{QStringLiteral("xDateBeg"), QStringLiteral("xDateEnd"), QStringLiteral("OrgName"), QString()};
    // The summary values a group's sales at price times quantity.
    d.layouts = {{QStringLiteral("_srep21.Rpt"), columnList("productcode gcode groupname name ucost qty price"),
                  {QStringLiteral("CREATE TABLE {reptemp} SELECT STRAIGHT_JOIN r.productcode, product.gcode, "
                                  "productgroup.name AS groupname, product.name, product.unit, r.ucost, r.qty, r.price, "
                                  "r.netamount")
                   + lines}},
                 {QStringLiteral("_srep22.Rpt"), columnList("gcode groupname costamount saleamount"),
                  {QStringLiteral("CREATE TABLE {reptemp} SELECT STRAIGHT_JOIN product.gcode, productgroup.name AS groupname, "
                                  "SUM(r.ucost * r.qty) AS costamount, SUM(r.price * r.qty) AS saleamount")
                   + lines + QStringLiteral(" GROUP BY product.gcode, productgroup.name")}}};
    return d;
}

// Both layouts read the one table staged by lineChain(true). The check boxes are not part of that
// statement; the `after` step applies them by deleting rows from the finished table.
ReportDescription special3()
{
    ReportDescription d;
    d.menuItem = QStringLiteral("SpecialRep3_Item");
    d.dialog.objectName = QStringLiteral("FrmSpecialRep3");
    d.dialog.heading = QStringLiteral("รายงานกำไรขาดทุน (พิเศษ)");
    d.dialog.captionOnly = true;
    d.dialog.dateRange = true;
    d.dialog.options = QStringList{QStringLiteral("พิมพ์แบบละเอียด"), QStringLiteral("พิมพ์แบบสรุป")};
    // The two groups are read as one run of six boxes: 0 and 1 are the delivery kinds, 2 to 5 the
    // price levels A to D. The arrays `removes` and `pieces` below follow this order and must
    // change with it.
    d.dialog.checkGroups = {
        {QStringLiteral("ประเภท"), QStringList{QStringLiteral("รับของเอง"), QStringLiteral("ส่งของ")}},
        {QString(), QStringList{QStringLiteral("ราคา A"), QStringLiteral("ราคา B"), QStringLiteral("ราคา C"),
                                QStringLiteral("ราคา D")}}};
    d.windowTitle = QStringLiteral("รายงานกำไรขาดทุน (พิเศษ)");
    d.drops = QStringList{QStringLiteral("repraw1"), QStringLiteral("repraw2"), QStringLiteral("repraw3"),
                          QStringLiteral("reptemp")};
    d.staging = lineChain(true);
    // The check boxes do not change the discount: the whole range counts.
    d.discount = salesDiscountTotal();
    // "Selection" gets its text in the `after` step, once the boxes have been read.
    d.formulas = QStringList{QStringLiteral("xDateBeg"), QStringLiteral("xDateEnd"), QStringLiteral("OrgName"),
                             QStringLiteral("xDiscount"), QStringLiteral("Selection")};
    d.layouts = {{QStringLiteral("_SRep31.rpt"),
                  columnList("TDate TDateFormat DocNo customercode cusname class productCode name ucost price qty "
                             "netamount pa pb delivery remark"),
                  {}},
                 {QStringLiteral("_SRep32.rpt"), columnList("class ucost price qty delivery"), {}}};
    // Each clear box removes its rows; the choice is printed in other words.
    d.after = [](ReportStep& step) {
        // One condition for each box, matching the rows that box stands for. A row with a delivery
        // other than 0 and 1, or a class outside A to D, matches none of them and stays whatever
        // is ticked.
        static const char* const removes[] = {"`delivery` = 0", "`delivery` = 1", "`class` = 'A'",
                                              "`class` = 'B'",  "`class` = 'C'",  "`class` = 'D'"};
        static const char* const pieces[] = {" รับสินค้าเอง ", " จัดส่งสินค้า ", " A ", " B ", " C ", " D "};
        QString choice = QStringLiteral("ประเภท --> ");
        // For example, boxes 0, 2 and 3 ticked and the rest clear: removes[1], removes[4] and
        // removes[5] are run, which leaves the delivery 0 rows of classes A and B, and the text
        // gets pieces 0, 2 and 3. With both delivery boxes clear, the 0 and the 1 rows all go.
        for (int i = 0; i < 6; ++i) {
            // A box missing from the list counts as ticked, so its rows are kept.
            const bool ticked = step.in.checks.value(i, true);
            if (!ticked)
                step.exec(QStringLiteral("DELETE FROM {reptemp} WHERE ") + QLatin1String(removes[i]));
            // Box 2 is the first price level, so its heading goes in here, before that box's own
            // piece and even when the box is clear.
            if (i == 2)
                choice += QStringLiteral(" ระดับราคา --> ");
            // The pieces hold Thai text and need fromUtf8; the conditions above are plain ASCII,
            // for which QLatin1String is enough.
            if (ticked)
                choice += QString::fromUtf8(pieces[i]);
        }
        step.formulas.insert(QStringLiteral("Selection"), report::textFormula(QStringLiteral("Selection"), choice));
    };
    return d;
}

} // namespace

QList<ReportDescription> specialReports()
{
    return {special1(), special2(), special3()};
}

} // namespace qv
