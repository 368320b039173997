// The purchase reports (by product or bill, by vendor) and the payment and
// receipt reports.

#include "reports/ReportDescription.h"

namespace qv {

namespace {

ReportDescription productPurchase()
{
    // One staged table serves both layouts. The inner join needs a matching product, so a purchase
    // line whose product code is not in the product table does not appear in the report or its
    // totals.
    ReportDescription d;
    d.menuItem = QStringLiteral("product_purchase_report");
    d.dialog.objectName = QStringLiteral("FrmProductPurchase");
    d.dialog.heading = QStringLiteral("รายงานสรุปการซื้อประจำวัน");
    d.dialog.dateRange = true;
    d.dialog.checkCaption = QStringLiteral("สรุปแยกเป็นบิล");
    d.windowTitle = QStringLiteral("รายงานยอดซื้อสินค้าประจำวัน");
    // The range is tested on TDateFormat, not on TDate. BETWEEN includes both ends, so purchases
    // on the first and the last day count, and a beginning later than the end selects nothing.
    d.drops = QStringList{QStringLiteral("reptemp")};
    // The vendor goes with the number: two vendors' invoices may share one.
    d.staging = QStringList{QStringLiteral(
        "CREATE TABLE {reptemp} SELECT purchase.TDate, purchase.TDateFormat, purchase.DocNo, purchase.venderCode, "
        "purchase.productCode, product.Name, product.Unit, purchase.Price, purchase.Qty, purchase.NetAmount, "
        "purchase.CashFlg, purchase.CreditFlg, purchase.TermDay, purchase.DuePaid FROM purchase INNER JOIN product ON "
        "purchase.productCode = product.Code WHERE purchase.TDateFormat BETWEEN {beg} AND {end}")};
    d.formulas = QStringList{QStringLiteral("xDateBeg"), QStringLiteral("xDateEnd"), QStringLiteral("OrgName")};
    // The first layout leaves out the bill columns. The second adds TDate, TDateFormat, DocNo and
    // venderCode, which is why the staging carries them for both.
    d.layouts = {{QStringLiteral("_Dailypurchase.Rpt"), columnList("productCode Name Unit Qty NetAmount CashFlg CreditFlg"), {}},
                 {QStringLiteral("_DailyPurcBill.Rpt"),
                  columnList("TDate TDateFormat DocNo venderCode productCode Name Unit Qty NetAmount CashFlg CreditFlg"), {}}};
    return d;
}

ReportDescription venderPurchase()
{
    // Joins two master tables, so a line must match both a vendor and a product to be reported.
    ReportDescription d;
    d.menuItem = QStringLiteral("vender_purchase_report");
    d.dialog.objectName = QStringLiteral("FrmVenderPurchase");
    d.dialog.heading = QStringLiteral("รายงานการซื้อประจำวันแยกร้านค้า");
    d.dialog.dateRange = true;
    d.windowTitle = QStringLiteral("รายงานการซื้อประจำวันแยกร้านค้า");
    // Both joined tables have a Name column, and CREATE TABLE refuses two columns with the same
    // name. The aliases CusName, for the vendor's name, and productName keep them apart.
    d.drops = QStringList{QStringLiteral("reptemp")};
    d.staging = QStringList{QStringLiteral(
        "CREATE TABLE {reptemp} SELECT purchase.TDate, purchase.venderCode, vender.Name AS CusName, "
        "purchase.productCode, product.Name AS productName, product.Unit, purchase.Price, purchase.Qty, "
        "purchase.NetAmount, purchase.CashFlg, purchase.CreditFlg, purchase.TermDay, purchase.DuePaid FROM purchase "
        "INNER JOIN vender ON purchase.venderCode = vender.Code INNER JOIN product ON purchase.productCode = "
        "product.Code WHERE purchase.TDateFormat BETWEEN {beg} AND {end}")};
    d.formulas = QStringList{QStringLiteral("xDateBeg"), QStringLiteral("xDateEnd"), QStringLiteral("OrgName")};
    // These names must be the aliases from the staging, not the original Name columns.
    d.layouts = {{QStringLiteral("_venderpurchase.Rpt"),
                  columnList("venderCode CusName productCode productName Unit Qty NetAmount CashFlg CreditFlg"), {}}};
    return d;
}

// The payments to vendors, or the receipts from customers. BillType goes to
// the template too, so a settled credit note lowers the totals.
ReportDescription settlements(bool vendors)
{
    // These three names are all that differs in the SQL. The last argument of the staging, the
    // code column, is also the join key, and its name is not the same in the two payment tables.
    const QString table = vendors ? QStringLiteral("paidvender") : QStringLiteral("paidcustomer");
    const QString party = vendors ? QStringLiteral("vender") : QStringLiteral("customer");
    const QString code = vendors ? QStringLiteral("venderCode") : QStringLiteral("customerCode");
    ReportDescription d;
    d.menuItem = vendors ? QStringLiteral("vender_paid_summary") : QStringLiteral("customer_receive_summary");
    d.dialog.objectName = vendors ? QStringLiteral("FrmVenPaidRep") : QStringLiteral("FrmCusPaidRep");
    d.dialog.heading = vendors ? QStringLiteral("รายงานสรุปการชำระหนี้") : QStringLiteral("รายงานสรุปการรับชำระหนี้");
    d.dialog.dateRange = true;
    d.windowTitle = vendors ? QStringLiteral("รายงานการชำระหนี้เจ้าหนี้") : QStringLiteral("รายงานการรับชำระหนี้");
    d.drops = QStringList{QStringLiteral("reptemp")};
    // arg() with three values replaces all markers in one pass: for vendors %1 is paidvender, %2
    // is vender and %3 is venderCode, so the join reads paidvender.venderCode = vender.Code. The
    // {reptemp}, {beg} and {end} placeholders are left as they are.
    d.staging = QStringList{
        QStringLiteral("CREATE TABLE {reptemp} SELECT %1.TDate, %1.DocNo, %1.%3, %2.Name, %1.BillNumber, %1.BillDate, "
                       "%1.BillAmount, %1.BillDuePaid, %1.CashFlg, %1.BillType, %1.ChqFlg, %1.BankName, %1.BankAccNo, "
                       "%1.ChqNo, %1.ChqDate FROM %1 INNER JOIN %2 ON %1.%3 = %2.Code WHERE %1.TDateFormat BETWEEN "
                       "{beg} AND {end}")
            .arg(table, party, code)};
    d.formulas = QStringList{QStringLiteral("xDateBeg"), QStringLiteral("xDateEnd"), QStringLiteral("OrgName")};
    // The code column is put in by variable, since a fixed list would name a column that one of
    // the two staged tables lacks. It stays third, after TDate and DocNo, for both parties.
    d.layouts = {{vendors ? QStringLiteral("_VndPaidRep.Rpt") : QStringLiteral("_CusPaidRep.Rpt"),
                  QStringList{QStringLiteral("TDate"), QStringLiteral("DocNo"), code}
                      + columnList("Name BillAmount BillType BankName BankAccNo ChqNo ChqDate"),
                  {}}};
    return d;
}

} // namespace

QList<ReportDescription> purchaseReports()
{
    // The flag picks the side: true gives the payments to vendors, false the receipts from
    // customers.
    return {productPurchase(), venderPurchase(), settlements(true), settlements(false)};
}

} // namespace qv
