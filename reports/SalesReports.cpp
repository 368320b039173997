// The sales reports (by product or bill, by customer, the ranking, the
// returns) and the two profit reports.

#include "reports/ReportDescription.h"

namespace qv {

namespace {


// Stages one row per sales line and leaves the choice between product and bill summary to the
// check box, which only selects the template and its columns.
ReportDescription dailySales()
{
    ReportDescription d;
    d.menuItem = QStringLiteral("dailysales_report");
    d.dialog.objectName = QStringLiteral("FrmDailySales");
    d.dialog.heading = QStringLiteral("รายงานสรุปการขายประจำวัน");
    d.dialog.dateRange = true;
    d.dialog.checkCaption = QStringLiteral("สรุปแยกเป็นบิล");
    d.dialog.stationBox = true;
    d.windowTitle = QStringLiteral("รายงานสรุปยอดขายประจำวัน");
    // STRAIGHT_JOIN in the statement below makes the server read `sales` first, so the index hint
    // on the date range drives the whole join. The inner join leaves out lines whose product code
    // is not in `product`.
    d.drops = QStringList{QStringLiteral("repraw"), QStringLiteral("reptemp")};
    // One pass over the range; each bill's print times from its summary,
    // found by the bill's number, once per bill.
    d.staging = QStringList{
        QStringLiteral("CREATE TABLE {reptemp} SELECT STRAIGHT_JOIN sales.TDate, sales.TDateFormat, sales.DocNo, "
                       "sales.productCode, product.Name, product.Unit, sales.Price, sales.Qty, sales.NetAmount, "
                       "sales.CashFlg, sales.CreditFlg, sales.TermDay, sales.DuePaid, b.FirstPrint, b.LastPrint FROM ")
        + salesLines(QStringLiteral("sales"))
        + QStringLiteral(" INNER JOIN product ON sales.productCode = product.Code")
        + billSummaryJoin(QStringLiteral("sales")) + QStringLiteral(" WHERE ") + salesRange(QStringLiteral("sales"))
        + QStringLiteral("[[ AND sales.DocNo LIKE CONCAT({station}, '%')]]") + billSummaryOnce()};
    // Repeats the station filter of the staging so that lines and discount are narrowed alike;
    // change both together. The columns have no prefix because this statement reads only
    // salesummary. Station "01" matches numbers such as "0100023", and an empty station matches
    // every bill in range.
    d.discount = salesDiscountTotal(QStringLiteral("[[ AND DocNo LIKE CONCAT({station}, '%')]]"));
    // The order is the template's formula order: xStation takes index 2 here, which moves OrgName
    // to 3, while the other reports of this group have OrgName at 2.
    d.formulas = QStringList{QStringLiteral("xDateBeg"), QStringLiteral("xDateEnd"), QStringLiteral("xStation"),
                             QStringLiteral("OrgName"), QStringLiteral("xDiscount")};
    // Index 0 is used with the box clear, index 1 with it ticked. Each name listed must be a
    // column of the staged table.
    d.layouts = {{QStringLiteral("_Dailysales.Rpt"), columnList("productCode Name Unit Qty NetAmount CashFlg CreditFlg"), {}},
                 {QStringLiteral("_DailyBill.rpt"),
                  columnList("TDate TDateFormat DocNo productCode Name Unit Qty NetAmount CashFlg CreditFlg LastPrint"), {}}};
    return d;
}

// Sales lines with their customer, for one customer or for all when no code is given.
ReportDescription customerSales()
{
    ReportDescription d;
    d.menuItem = QStringLiteral("customer_summary_sales");
    d.dialog.objectName = QStringLiteral("FrmCustomerSales");
    d.dialog.heading = QStringLiteral("รายงานสรุปการขาย-แยกลูกค้า");
    d.dialog.dateRange = true;
    // Kind 4 makes ReportDialogStore::codeName() look the code up in `customer`.
    d.dialog.codeKind = 4;
    d.dialog.codeCaption = QStringLiteral("ระบุลูกค้า : ");
    d.windowTitle = QStringLiteral("รายงานยอดขายสินค้าแยกลูกค้า");
    d.drops = QStringList{QStringLiteral("reptemp")};
    // Both joined tables have a Name column, so each gets an alias: CREATE TABLE ... SELECT
    // refuses two columns of the same name. Lines whose customer or product code has no matching
    // row are left out.
    d.staging = QStringList{
        QStringLiteral("CREATE TABLE {reptemp} SELECT STRAIGHT_JOIN sales.TDate, sales.customerCode, customer.Name AS "
                       "CusName, sales.productCode, product.Name AS productName, product.Unit, sales.Price, sales.Qty, "
                       "sales.NetAmount, sales.CashFlg, sales.CreditFlg, sales.TermDay, sales.DuePaid FROM ")
        + salesLines(QStringLiteral("sales"))
        + QStringLiteral(" INNER JOIN customer ON sales.customerCode = customer.Code INNER JOIN product ON "
                         "sales.productCode = product.Code WHERE ")
        + salesRange(QStringLiteral("sales")) + QStringLiteral("[[ AND sales.customerCode = {code}]]")};
    // Same condition as in the staging, so choosing one customer narrows the discount to that
    // customer's bills too.
    d.discount = salesDiscountTotal(QStringLiteral("[[ AND customerCode = {code}]]"));
    d.formulas = QStringList{QStringLiteral("xDateBeg"), QStringLiteral("xDateEnd"), QStringLiteral("OrgName"),
                             QStringLiteral("xDiscount")};
    d.layouts = {{QStringLiteral("_customersales.Rpt"),
                  columnList("customerCode CusName productCode productName Unit Qty NetAmount CashFlg CreditFlg"), {}}};
    return d;
}

// Unlike the other sales reports, this one totals on the server and stages one row per product.
ReportDescription saleStat()
{
    ReportDescription d;
    d.menuItem = QStringLiteral("ProductSaleStatRep");
    d.dialog.objectName = QStringLiteral("FrmSaleStat");
    d.dialog.heading = QStringLiteral("รายงานสรุปการขาย-จัดอันดับ");
    d.dialog.dateRange = true;
    d.dialog.checkCaption = QStringLiteral("แยกกลุ่มสินค้า");
    d.windowTitle = QStringLiteral("อันดับยอดขายสินค้า");
    d.drops = QStringList{QStringLiteral("reptemp")};
    // Two lines of a product with Qty 3 and 5 become one row with NetQty 8. Every column that is
    // not summed is in the GROUP BY, as strict SQL modes demand. The statement has no ORDER BY, so
    // the staged rows carry no ranking of their own.
    d.staging = QStringList{
        QStringLiteral("CREATE TABLE {reptemp} SELECT STRAIGHT_JOIN sales.productCode, product.Name, product.GCode, "
                       "productgroup.Name AS GName, product.Unit, SUM(sales.Qty) AS NetQty, SUM(sales.NetAmount) AS "
                       "TotalAmount FROM ")
        + salesLines(QStringLiteral("sales"))
        + QStringLiteral(" INNER JOIN product ON sales.productCode = product.Code INNER JOIN productgroup ON "
                         "product.GCode = productgroup.Code WHERE ")
        + salesRange(QStringLiteral("sales"))
        + QStringLiteral(" GROUP BY sales.productCode, product.Name, product.GCode, productgroup.Name, product.Unit")};
    d.discount = salesDiscountTotal();
    d.formulas = QStringList{QStringLiteral("xDateBeg"), QStringLiteral("xDateEnd"), QStringLiteral("OrgName"),
                             QStringLiteral("xDiscount")};
    // Both layouts read the same staged rows. The inner join to productgroup therefore applies to
    // the ungrouped one as well: a product whose GCode has no group row is missing from either.
    d.layouts = {{QStringLiteral("_DailyStat.Rpt"), columnList("productCode Name Unit NetQty TotalAmount"), {}},
                 {QStringLiteral("_DailyStatG.Rpt"), columnList("productCode Name GCode GName Unit NetQty TotalAmount"), {}}};
    return d;
}

// Works on `salesreturn`, so it has neither {salesindex} nor a discount statement, and a run sends
// no EXPLAIN queries.
ReportDescription returnSales()
{
    ReportDescription d;
    d.menuItem = QStringLiteral("ReturnSale_rep");
    d.dialog.objectName = QStringLiteral("FrmReturnSaleRep");
    d.dialog.heading = QStringLiteral("รายงานสรุปการรับคืนสินค้า");
    d.dialog.dateRange = true;
    d.dialog.checkCaption = QStringLiteral("สรุปแยกเป็นบิล");
    d.windowTitle = QStringLiteral("รายงานการรับคืนสินค้า");
    d.drops = QStringList{QStringLiteral("reptemp")};
    // The range condition is written out with the same rule as salesRange(): dates within both
    // bounds, and no document number that begins with "*".
    d.staging = QStringList{QStringLiteral(
        "CREATE TABLE {reptemp} SELECT salesreturn.TDate, salesreturn.TDateFormat, salesreturn.DocNo, "
        "salesreturn.productCode, product.Name, product.Unit, salesreturn.Price, salesreturn.Qty, "
        "salesreturn.NetAmount, salesreturn.CashFlg, salesreturn.CreditFlg FROM salesreturn INNER JOIN product ON "
        "salesreturn.productCode = product.Code WHERE salesreturn.TDateFormat BETWEEN {beg} AND {end} AND "
        "salesreturn.DocNo NOT LIKE '*%'")};
    d.formulas = QStringList{QStringLiteral("xDateBeg"), QStringLiteral("xDateEnd"), QStringLiteral("OrgName")};
    d.layouts = {{QStringLiteral("_ReturnSales.Rpt"), columnList("productCode Name Unit Qty NetAmount CashFlg CreditFlg"), {}},
                 {QStringLiteral("_DailyReturn.rpt"),
                  columnList("TDate TDateFormat DocNo productCode Name Unit Qty NetAmount CashFlg CreditFlg"), {}}};
    return d;
}

// Builds both profit reports. They differ in names, the template and the DocNo column; the lines
// read and the discount are the same.
ReportDescription profit(bool byBill)
{
    ReportDescription d;
    d.menuItem = byBill ? QStringLiteral("profit_bybill_section") : QStringLiteral("profit_byproduct_summary");
    d.dialog.objectName = byBill ? QStringLiteral("FrmProfitBill") : QStringLiteral("FrmProfitProduct");
    d.dialog.heading = byBill ? QStringLiteral("รายงานสรุปกำไรขาดทุนแยกบิล") : QStringLiteral("รายงานสรุปกำไรขาดทุนแยกสินค้า");
    d.dialog.dateRange = true;
    d.windowTitle = QStringLiteral("รายงานกำไรขาดทุน");
    d.drops = QStringList{QStringLiteral("reptemp")};
    // DocNo is staged only for the bill version, and the layouts below must agree with that:
    // asking for DocNo in the product version would name a column the table lacks. Rows are single
    // lines with cost, quantity and amount; no profit is worked out here.
    d.staging = QStringList{QStringLiteral("CREATE TABLE {reptemp} SELECT STRAIGHT_JOIN sales.TDate, ")
                            + (byBill ? QStringLiteral("sales.DocNo, ") : QString())
                            + QStringLiteral("sales.productCode, product.Name, product.Unit, sales.uCost, sales.Price, "
                                             "sales.Qty, sales.NetAmount FROM ")
                            + salesLines(QStringLiteral("sales"))
                            + QStringLiteral(" INNER JOIN product ON sales.productCode = product.Code WHERE ")
                            + salesRange(QStringLiteral("sales"))};
    d.discount = salesDiscountTotal();
    d.formulas = QStringList{QStringLiteral("xDateBeg"), QStringLiteral("xDateEnd"), QStringLiteral("OrgName"),
                             QStringLiteral("xDiscount")};
    // The dialog has no check box or options, so layout() picks index 0 and one entry is enough.
    if (byBill)
        d.layouts = {{QStringLiteral("_ProfitBillRep.Rpt"), columnList("TDate DocNo productCode Name Unit uCost Qty NetAmount"), {}}};
    else
        d.layouts = {{QStringLiteral("_ProfitproductRep.Rpt"), columnList("productCode Name Unit uCost Qty NetAmount"), {}}};
    return d;
}

} // namespace

QList<ReportDescription> salesReports()
{
    // findReport() returns the first match, so each dialog's objectName must be unique across the
    // groups; profit() picks a different one for each flag.
    return {dailySales(), customerSales(), saleStat(), returnSales(), profit(false), profit(true)};
}

} // namespace qv
