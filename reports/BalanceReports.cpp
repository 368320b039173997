// The customer and vendor lists and the open balance reports.

#include "reports/ReportDescription.h"

namespace qv {

namespace {

// The whole master file, ordered by code, with the shop name.
ReportDescription masterList(const char* name, const char* item, const QString& heading, const QString& table,
                             const QString& templateFile, const QStringList& columns)
{
    // The description holds only data and runs nothing itself. arg() fills %1 with the table name
    // and leaves {reptemp} in the text as a placeholder.
    ReportDescription d;
    d.menuItem = QLatin1String(item);
    d.dialog.objectName = QLatin1String(name);
    d.dialog.heading = heading;
    d.windowTitle = heading;
    // The table is listed for dropping because the plain CREATE TABLE in the staging fails when a
    // table of that name still exists.
    d.drops = QStringList{QStringLiteral("reptemp")};
    d.staging = QStringList{QStringLiteral("CREATE TABLE {reptemp} SELECT * FROM `%1` ORDER BY `Code`").arg(table)};
    d.formulas = QStringList{QStringLiteral("OrgName")};
    // The staging copies every column, but the layout names only those passed in. A new column for
    // the template therefore needs a change in the caller's column list, not in the SQL.
    d.layouts = {{templateFile, columns, {}}};
    return d;
}

// Open credit bills (positive) then open credit notes (negative) of every
// party or one.
ReportDescription vendorBalance()
{
    // Two statements fill one table. The first creates it from open credit purchases, and its
    // column list fixes what the second can insert. The explicit IS NULL test is needed because
    // NULL = '-' is not true in SQL, so such purchases would otherwise drop out.
    ReportDescription d;
    d.menuItem = QStringLiteral("vender_balance");
    d.dialog.objectName = QStringLiteral("FrmVndBalance");
    d.dialog.heading = QStringLiteral("รายงานสรุปหนี้ค้างชำระ");
    d.dialog.codeKind = 3;
    d.dialog.codeCaption = QStringLiteral("เจ้าหนี้ : ");
    // The code typed here stands for {code} in both statements. The part in double square brackets
    // holds the whole condition on the party, so both statements must carry it, or bills and
    // credit notes would cover different vendors.
    d.dialog.codeBox = ReportDialogSpec::CodeBox::TextArray;
    d.windowTitle = QStringLiteral("เจ้าหนี้ค้างชำระ");
    // Credit notes are inserted with NetAmount * -1, so a plain sum gives the balance: a bill of
    // 500 and a note of 200 add up to 500 - 200 = 300. DuePaid is not in the INSERT list, so those
    // rows get the column's default.
    d.drops = QStringList{QStringLiteral("reptemp")};
    // A purchase whose paid flag is NULL is open, as in the vendor's open-bill list.
    d.staging = QStringList{
        QStringLiteral("CREATE TABLE {reptemp} SELECT purchase.TDate, purchase.DocNo, purchase.venderCode, vender.Name, "
                       "purchase.NetAmount, purchase.DuePaid FROM purchase INNER JOIN vender ON purchase.venderCode = "
                       "vender.Code WHERE purchase.CreditFlg = -1 AND (purchase.PaidFlg = '-' OR purchase.PaidFlg IS "
                       "NULL)[[ AND purchase.venderCode = {code}]] ORDER BY purchase.DocNo"),
        QStringLiteral("INSERT INTO {reptemp} (TDate, DocNo, venderCode, Name, NetAmount) SELECT purchaseback.TDate, "
                       "purchaseback.DocNo, purchaseback.venderCode, vender.Name, purchaseback.NetAmount * -1 FROM "
                       "purchaseback INNER JOIN vender ON purchaseback.venderCode = vender.Code WHERE "
                       "purchaseback.PaidFlg = '-' AND purchaseback.CreditFlg = -1[[ AND purchaseback.venderCode = "
                       "{code}]] ORDER BY purchaseback.DocNo")};
    d.formulas = QStringList{QStringLiteral("OrgName")};
    d.layouts = {{QStringLiteral("_VndBalanceRep.Rpt"), columnList("TDate DocNo venderCode Name NetAmount DuePaid"), {}}};
    return d;
}

// Follows the same pattern as vendorBalance(): open credit sales create the table, then open
// credit returns are added with the sign turned.
ReportDescription customerBalance()
{
    ReportDescription d;
    d.menuItem = QStringLiteral("customer_balance");
    d.dialog.objectName = QStringLiteral("FrmCusBalance");
    d.dialog.heading = QStringLiteral("รายงานสรุปลูกหนี้ค้างชำระ");
    d.dialog.codeKind = 4;
    d.dialog.codeCaption = QStringLiteral("ลูกหนี้ : ");
    d.dialog.codeBox = ReportDialogSpec::CodeBox::TextArray;
    d.windowTitle = QStringLiteral("รายงานลูกหนี้ค้างชำระ");
    // The remark comes from a subquery and not a join, since a join to two summary rows would
    // double each line of the bill. MAX gives a single value, or NULL when the bill has no summary
    // row. Rows from salesreturn leave out duepaid and remark, which take their defaults.
    d.drops = QStringList{QStringLiteral("reptemp")};
    // One summary row per bill gives the remark: a bill printed twice keeps its lines once.
    d.staging = QStringList{
        QStringLiteral("CREATE TABLE {reptemp} SELECT sales.tdate, sales.tdateformat, sales.docno, sales.customercode, "
                       "customer.name, customer.address, customer.telephone, sales.netamount, sales.duepaid, "
                       "(SELECT MAX(s.remark) FROM salesummary s WHERE s.docno = sales.docno) AS remark FROM sales "
                       "INNER JOIN customer ON sales.customercode = customer.code WHERE sales.CreditFlg = -1 AND "
                       "sales.PaidFlg = '-'[[ AND sales.customerCode = {code}]] ORDER BY sales.DocNo"),
        QStringLiteral("INSERT INTO {reptemp} (tdate, tdateformat, docno, customercode, name, address, telephone, "
                       "netamount) SELECT salesreturn.tdate, salesreturn.tdateformat, salesreturn.docno, "
                       "salesreturn.customercode, customer.name, customer.address, customer.telephone, "
                       "salesreturn.netamount * -1 FROM salesreturn INNER JOIN customer ON salesreturn.customercode = "
                       "customer.code WHERE salesreturn.PaidFlg = '-' AND salesreturn.creditflg = -1[[ AND "
                       "salesreturn.customerCode = {code}]] ORDER BY salesreturn.docno")};
    d.formulas = QStringList{QStringLiteral("OrgName")};
    // The telephone is staged but not asked for here. Each name in this list must exist in the
    // CREATE TABLE part, because the INSERT adds rows and no columns.
    d.layouts = {{QStringLiteral("_CusBalanceRep.Rpt"),
                  columnList("tdate tdateformat docno customercode name address netamount duepaid remark"), {}}};
    return d;
}

} // namespace

QList<ReportDescription> balanceReports()
{
    // Both lists share one builder and differ only in table, template, captions and columns; the
    // customer list also carries price and creditlimit.
    return {masterList("FrmCustomerRep", "CustomerListRep_Item", QStringLiteral("รายงานรายชื่อลูกค้า"),
                       QStringLiteral("customer"), QStringLiteral("_customer.rpt"),
                       columnList("code name address telephone price creditlimit")),
            masterList("FrmSupplyRep", "SupplyListRep_Item", QStringLiteral("รายงานรายชื่อผู้จำหน่าย"),
                       QStringLiteral("vender"), QStringLiteral("_vender.rpt"), columnList("code name address telephone")),
            vendorBalance(), customerBalance()};
}

} // namespace qv
