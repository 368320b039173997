/*
 * Holds the table of pick-list kinds and turns one entry into a bound SQL statement. `buildKinds`
 * fills the table once, with `documentKind` writing the entries that sum line rows into documents;
 * `lookupKindInfo` then finds an entry by number and `lookupQuery` joins its SQL fragments in
 * clause order. The fragments, their placeholders and the bind counts of an entry depend on each
 * other, so they have to be changed together. Column fields must likewise name columns or aliases
 * of the entry's SELECT.
 */
#include "masterdata/LookupKinds.h"

#include "masterdata/SearchPattern.h"

#include <cmath>

namespace qv {

namespace {

using listfmt::Format;

// One row per document, from its line rows joined to the party table. The
// grouping names every selected column (the sortable date too), so servers
// in ONLY_FULL_GROUP_BY mode accept it; the result is the same.
LookupKindInfo documentKind(int kind, const char* title, const char* table, const char* party,
                            const char* partyCode, const char* numberHeader,
                            const char* partyHeader, const char* where, bool numberDescending)
{
    const QString t = QString::fromLatin1(table);
    const QString p = QString::fromLatin1(party);
    // Qualified with its table, for example purchaseback.venderCode, because the statement joins
    // two tables.
    const QString pc = t + QLatin1Char('.') + QString::fromLatin1(partyCode);
    LookupKindInfo k;
    k.kind = kind;
    k.title = QString::fromUtf8(title);
    // The inner join leaves out documents whose party code has no row in the party table. TDate is
    // the date shown; TDateFormat is selected because the orders sort by it.
    k.select = QStringLiteral("SELECT %1.TDate, %1.DocNo, %2 AS PartyCode, %3.Name AS PartyName, "
                              "SUM(%1.NetAmount) AS TotalAmt, %1.TDateFormat "
                              "FROM %1 INNER JOIN %3 ON %2 = %3.Code")
                   .arg(t, pc, p);
    // This and the search condition filter line rows before SUM runs. Both test values that are
    // the same throughout a group, so a document is kept or dropped whole and its total stays
    // complete.
    k.where = QString::fromLatin1(where);
    k.search = p + QStringLiteral(".Name ") + likeContains();
    k.searchBinds = 1;
    k.groupBy = QStringLiteral("%1.TDate, %1.DocNo, %2, %3.Name, %1.TDateFormat").arg(t, pc, p);
    // Two parties may use the same document number on the same day. The party code and TDate at
    // the end of both orders keep such rows in a fixed sequence from one page to the next.
    const QString tieBreak = QStringLiteral("%1, %2.TDate").arg(pc, t);
    // For sales this gives "sales.TDateFormat DESC, sales.DocNo DESC, sales.customerCode,
    // sales.TDate"; with numberDescending false the second DESC is absent.
    k.fullOrder = QStringLiteral("%1.TDateFormat DESC, %1.DocNo%2, %3")
                      .arg(t, numberDescending ? QStringLiteral(" DESC") : QString(), tieBreak);
    // A search lists by party name first, then the newest date. The document number ascends here
    // whatever numberDescending says.
    k.searchOrder = QStringLiteral("%2.Name, %1.TDateFormat DESC, %1.DocNo, %3").arg(t, p, tieBreak);
    k.columns = {
        lookupColumn("วันที่", 0.10, "TDate"),
        lookupColumn(numberHeader, 0.15, "DocNo"),
        lookupColumn("รหัส", 0.15, "PartyCode"),
        lookupColumn(partyHeader, 0.45, "PartyName"),
        lookupColumn("จำนวนเงิน", 0.15, "TotalAmt", CellAlign::Right, Format::Amount),
    };
    // Counts from 0 in `columns`, so this is DocNo; moving the columns means changing it too.
    k.resultColumn = 1;
    return k;
}

// The entries are appended in ascending kind number, the order that `lookupKinds` promises its
// callers. Kinds that leave resultColumn at 0 hand back their first column, which is the code in
// the plain master lists.
QVector<LookupKindInfo> buildKinds()
{
    QVector<LookupKindInfo> kinds;

    LookupKindInfo groups;
    groups.kind = PickKind::Groups;
    groups.title = QStringLiteral("ข้อมูลกลุ่มสินค้าทั้งหมด");
    groups.select = QStringLiteral("SELECT Code, Name FROM productgroup");
    groups.search = QStringLiteral("Name ") + likeContains();
    groups.searchBinds = 1;
    groups.fullOrder = QStringLiteral("Code");
    groups.searchOrder = QStringLiteral("Name, Code");
    groups.columns = {lookupColumn("รหัส", 0.20, "Code"), lookupColumn("ชื่อกลุ่ม", 0.80, "Name")};
    kinds << groups;

    LookupKindInfo products;
    products.kind = PickKind::Products;
    products.title = QStringLiteral("ข้อมูลสินค้าทั้งหมด");
    products.select = QStringLiteral(
        "SELECT Code, Name, Unit, Price, Price2, Price3, Price4, Qty FROM product");
    products.search = QStringLiteral("Name ") + likeContains();
    products.searchBinds = 1;
    products.fullOrder = QStringLiteral("Code");
    // Names can repeat, so Code follows to settle the order between equal ones.
    products.searchOrder = QStringLiteral("Name, Code");
    products.columns = {
        lookupColumn("รหัส", 0.15, "Code"),
        lookupColumn("ชื่อสินค้า", 0.35, "Name"),
        lookupColumn("หน่วยนับ", 0.10, "Unit"),
        lookupColumn("ราคา-A@", 0.08, "Price", CellAlign::Right, Format::Amount),
        lookupColumn("ราคา-B@", 0.08, "Price2", CellAlign::Right, Format::Amount),
        lookupColumn("ราคา-C@", 0.08, "Price3", CellAlign::Right, Format::Amount),
        lookupColumn("ราคา-D@", 0.08, "Price4", CellAlign::Right, Format::Amount),
        lookupColumn("คงเหลือ", 0.08, "Qty", CellAlign::Right, Format::Amount),
    };
    kinds << products;

    LookupKindInfo vendors;
    vendors.kind = PickKind::Vendors;
    vendors.title = QStringLiteral("ข้อมูลผู้ขายสินค้าทั้งหมด");
    vendors.select = QStringLiteral("SELECT Code, Name FROM vender");
    // Both %1 are replaced by the same LIKE text, so the pattern is bound twice and searchBinds
    // has to be 2. The parentheses hold the OR together if another condition is joined to it with
    // AND.
    vendors.search = QStringLiteral("(Code %1 OR Name %1)").arg(likeContains());
    vendors.searchBinds = 2;
    vendors.fullOrder = QStringLiteral("Code");
    vendors.searchOrder = QStringLiteral("Name, Code");
    vendors.columns = {lookupColumn("รหัส", 0.20, "Code"), lookupColumn("ชื่อผู้จำหน่าย", 0.80, "Name")};
    kinds << vendors;

    LookupKindInfo customers;
    customers.kind = PickKind::Customers;
    customers.title = QStringLiteral("ข้อมูลลูกค้าทั้งหมด");
    customers.select = QStringLiteral("SELECT Code, Name, Price FROM customer");
    customers.search = QStringLiteral("(Code %1 OR Name %1)").arg(likeContains());
    customers.searchBinds = 2;
    customers.fullOrder = QStringLiteral("Code");
    customers.searchOrder = QStringLiteral("Name, Code");
    customers.columns = {lookupColumn("รหัส", 0.20, "Code"), lookupColumn("ชื่อลูกค้า", 0.70, "Name"),
                         lookupColumn("กลุ่ม", 0.10, "Price")};
    kinds << customers;

    kinds << documentKind(PickKind::VendorReturns, "ข้อมูลการส่งสินค้าคืนทั้งหมด", "purchaseback",
                          "vender", "venderCode", "ใบส่งคืน", "ผู้จำหน่าย", "", false);
    // Built apart from its neighbours because it needs widerByTwips set as well. Its fixed
    // condition leaves out bills whose number starts with an asterisk, in the full list and in a
    // search alike.
    LookupKindInfo bills = documentKind(PickKind::SalesBills, "ข้อมูลการขายสินค้าทั้งหมด", "sales",
                                        "customer", "customerCode", "บิลขาย", "ลูกค้า",
                                        "LEFT(sales.DocNo, 1) <> '*'", true);
    bills.widerByTwips = 3000;
    kinds << bills;
    kinds << documentKind(PickKind::CustomerReturns, "ข้อมูลการรับคืนสินค้าทั้งหมด", "salesreturn",
                          "customer", "customerCode", "ใบรับคืน", "ลูกค้า", "", true);
    kinds << documentKind(PickKind::Purchases, "ข้อมูลการซื้อทั้งหมด", "purchase", "vender",
                          "venderCode", "บิลซื้อ", "ผู้จำหน่าย", "", false);

    LookupKindInfo history;
    history.kind = PickKind::VendorProductPurchases;
    history.title = QStringLiteral("ข้อมูลย้อนหลังการซื้อสินค้าเฉพาะราย");
    history.select = QStringLiteral("SELECT TDate, DocNo, Qty, Price, NetAmount FROM purchase");
    // The placeholders take args in this order: vendor code first, then product code.
    history.argWhere = QStringLiteral("venderCode = ? AND productCode = ?");
    history.argCount = 2;
    // One bill can hold the same product on several lines, so `id` is needed to tell rows of equal
    // date and number apart.
    history.fullOrder = QStringLiteral("TDateFormat DESC, DocNo DESC, id");
    history.columns = {
        lookupColumn("วันที่", 0.20, "TDate"),
        lookupColumn("บิลซื้อ#", 0.20, "DocNo"),
        lookupColumn("จำนวน", 0.20, "Qty", CellAlign::Right, Format::Amount),
        lookupColumn("ราคา@", 0.20, "Price", CellAlign::Right, Format::Amount),
        lookupColumn("รวมเงิน", 0.20, "NetAmount", CellAlign::Right, Format::Amount),
    };
    // Hands back the Price cell, not the document number. With `search` left empty, `lookupQuery`
    // ignores any search text for this kind and never reaches its empty searchOrder.
    history.resultColumn = 3;
    kinds << history;

    LookupKindInfo bins;
    bins.kind = PickKind::BinLocations;
    bins.title = QStringLiteral("ข้อมูลคลังสินค้าทั้งหมด");
    bins.select = QStringLiteral("SELECT BinLocation FROM product");
    bins.search = QStringLiteral("BinLocation ") + likeContains();
    bins.searchBinds = 1;
    // Many products can share a location; the grouping shows each location once. As it is the only
    // column selected, ordering by it is already total.
    bins.groupBy = QStringLiteral("BinLocation");
    bins.fullOrder = QStringLiteral("BinLocation");
    bins.searchOrder = bins.fullOrder;
    bins.columns = {lookupColumn("คลังสินค้า", 1.0, "BinLocation")};
    kinds << bins;

    return kinds;
}

} // namespace

LookupColumn lookupColumn(const char* caption, double share, const char* field, CellAlign align,
                          listfmt::Format format)
{
    return LookupColumn{QString::fromUtf8(caption), share, align, format, QString::fromUtf8(field)};
}

const QVector<LookupKindInfo>& lookupKinds()
{
    // Built on the first call and constant from then on, so references and pointers into it stay
    // valid while the program runs.
    static const QVector<LookupKindInfo> kinds = buildKinds();
    return kinds;
}

// Returns a pointer into the shared table, which the caller must not delete. Numbers without an
// entry, such as 5 or 9, give nullptr, so test the result before using it.
const LookupKindInfo* lookupKindInfo(int kind)
{
    for (const LookupKindInfo& k : lookupKinds())
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// Values are bound by position, so params must be filled in the order the placeholders appear:
// argWhere first, then search. A vendor search for "abc" gives "SELECT Code, Name FROM vender
// WHERE (Code ... OR Name ...) ORDER BY Name, Code" with the pattern in params twice.
BoundQuery lookupQuery(const LookupKindInfo& kind, const QString& searchText, const QStringList& args)
{
    BoundQuery q;
    QStringList conditions;
    if (!kind.where.isEmpty())
        conditions << kind.where;
    if (!kind.argWhere.isEmpty()) {
        conditions << kind.argWhere;
        // `value(i)` yields an empty string past the end of args, so params always gets argCount
        // entries, as the placeholders require.
        for (int i = 0; i < kind.argCount; ++i)
            q.params << args.value(i);
    }
    // Decides both the extra condition and the order, so the two cannot disagree.
    const bool searching = !searchText.isEmpty() && !kind.search.isEmpty();
    if (searching) {
        conditions << kind.search;
        const QString pattern = containsPattern(searchText);
        for (int i = 0; i < kind.searchBinds; ++i)
            q.params << pattern;
    }
    q.sql = kind.select;
    if (!conditions.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!kind.groupBy.isEmpty())
        q.sql += QStringLiteral(" GROUP BY ") + kind.groupBy;
    q.sql += QStringLiteral(" ORDER BY ") + (searching ? kind.searchOrder : kind.fullOrder);
    return q;
}

// A width of 9300 leaves 9000 usable, and shares 0.20 and 0.80 become 1800 and 7200. Each column
// is rounded by itself, so the sum can differ from the usable width by a few twips.
QVector<int> lookupColumnWidthsTwips(const QVector<LookupColumn>& columns, int listWidthTwips)
{
    QVector<int> widths;
    const int usable = listWidthTwips - 300;
    for (const LookupColumn& c : columns)
        widths << int(std::lround(usable * c.share));
    return widths;
}

} // namespace qv
