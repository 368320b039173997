/*
 * Reads price lists and purchase history for the price enquiry and hands them out page by page.
 * kindFor() picks the list, listLayout() gives its columns and list() its rows, so the field order
 * in the query, the fields and the captions must agree. Each reader works inside a read snapshot
 * on the shared connection; a new call ends the previous snapshot first, so an older reader should
 * not be used after it. Codes and name fragments are bound, and text that TIS-620 cannot match
 * gives no result without a query.
 */
#include "reports/PriceEnquiryStore.h"

#include "core/db/Db.h"
#include "masterdata/PickListStore.h"
#include "masterdata/ReadSnapshot.h"
#include "masterdata/SearchPattern.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// The caption and width arguments stay blank, as these come from listLayout() and historyLayout().
LookupColumn column(const char* field, CellAlign align = CellAlign::Left,
                    listfmt::Format format = listfmt::Format::AsStored)
{
    return lookupColumn("", 0, field, align, format);
}

// The fields of each list, in grid order.
QVector<LookupColumn> fieldsOf(PriceEnquiryStore::Kind kind)
{
    // Both lists keep text in cells 0 to 2 and numbers in cells 3 and 4. plainNumbers() and the
    // right alignment in listLayout() count on this.
    if (kind == PriceEnquiryStore::Kind::Products)
        return {column("Code"), column("Name"), column("Unit"), column("Price"), column("Qty")};
    return {column("productcode"), column("name"), column("unit"), column("price"), column("price2")};
}

// At most `limit` rows of the reader when the limit is above 0.
PageReader capped(PageReader reader, long long limit)
{
    if (limit <= 0)
        return reader;
    return [reader = std::move(reader), limit](int offset, int page) {
        if (offset >= limit)
            return std::vector<ListRow>{};
        // Cuts the last page short. With a limit of 250 and pages of 100, offset 200 asks for
        // min(100, 50) = 50 rows, and offset 300 returns empty above without touching the reader.
        // The minimum is taken as long long, so a large limit is not narrowed before the
        // comparison.
        return reader(offset, int(std::min<long long>(page, limit - offset)));
    };
}

// The two number columns (shop price, and quoted price or stock) as plain
// numbers, the way the server writes them: no separators, no trailing zeros.
PageReader plainNumbers(PageReader reader)
{
    return [reader = std::move(reader)](int offset, int page) {
        std::vector<ListRow> rows = reader(offset, page);
        for (ListRow& r : rows)
            for (int c = 3; c < r.cells.size(); ++c)
                if (!r.cells[c].isEmpty())
                    r.cells[c] = listfmt::plain(r.cells[c].toDouble());
        return rows;
    };
}

} // namespace

PriceEnquiryStore::Kind PriceEnquiryStore::kindFor(const QString& customerCode, const QString& vendorCode)
{
    if (!customerCode.isEmpty())
        return Kind::Customer;
    if (!vendorCode.isEmpty())
        return Kind::Vendor;
    return Kind::Products;
}

PriceEnquiryStore::ListLayout PriceEnquiryStore::listLayout(Kind kind, const QString& partyName)
{
    // i++ >= 3 aligns the fourth and fifth captions to the right and the first three to the left.
    const auto cols = [](std::initializer_list<const char*> captions) {
        QVector<ListColumn> out;
        int i = 0;
        for (const char* c : captions)
            out << ListColumn{QString::fromUtf8(c), i++ >= 3 ? Qt::AlignRight : Qt::AlignLeft};
        return out;
    };
    switch (kind) {
    case Kind::Customer:
        return {cols({"รหัส", "ชื่อ", "หน่วย", "หน้าร้าน", "ราคาขาย"}), {1000, 6600, 1000, 1200, 1200},
                QStringLiteral("ประวัติราคาขายลูกค้า (") + partyName + QLatin1Char(')')};
    case Kind::Vendor:
        return {cols({"รหัส", "ชื่อ", "หน่วย", "หน้าร้าน", "ราคาซื้อ"}), {1000, 6600, 1000, 1200, 1200},
                QStringLiteral("ประวัติราคาซื้อจากร้านค้า (") + partyName + QLatin1Char(')')};
    // Products leaves the switch and uses the return below, which also gives the function a result
    // on every path. The widths of all three layouts add up to 11000 twips, for example 1000 +
    // 7100 + 1000 + 1000 + 900.
    case Kind::Products:
        break;
    }
    return {cols({"รหัส", "ชื่อ", "หน่วย", "ราคา", "Qty"}), {1000, 7100, 1000, 1000, 900},
            QStringLiteral("ข้อมูลทั้งหมด")};
}

PageReader PriceEnquiryStore::list(Kind kind, const QString& partyCode, const QString& fragment, long long limit)
{
    // Done before the early return, so a call that finds nothing to ask does not leave an earlier
    // snapshot open.
    endReadSnapshot(db_);
    // The party code counts only for the customer and vendor lists; the products query does not
    // use it.
    if (unmatchableInTis620(fragment) || (kind != Kind::Products && unmatchableInTis620(partyCode)))
        return noRows();
    BoundQuery q;
    const bool byName = !fragment.isEmpty();
    if (kind == Kind::Products) {
        q.sql = QStringLiteral("SELECT Code, Name, Unit, Price, Qty FROM product");
        if (byName) {
            // Code breaks ties between equal names, so that pages neither repeat nor skip rows.
            q.sql += QStringLiteral(" WHERE Name ") + likeContains() + QStringLiteral(" ORDER BY Name, Code");
            q.params << containsPattern(fragment);
        } else {
            q.sql += QStringLiteral(" ORDER BY Code");
        }
    } else {
        const bool customer = kind == Kind::Customer;
        // h.id last, so that rows read page by page keep one total order.
        q.sql = customer ? QStringLiteral("SELECT h.productcode, p.name, p.unit, p.price, h.price AS price2 "
                                          "FROM cuscosthistory h INNER JOIN product p ON h.productcode = p.code "
                                          "WHERE h.cuscode = ?")
                         : QStringLiteral("SELECT h.productcode, p.name, p.unit, p.price, h.price AS price2 "
                                          "FROM vndcosthistory h INNER JOIN product p ON h.productcode = p.code "
                                          "WHERE h.vendercode = ?");
        // The party code is added before the fragment because the parameters must follow the order
        // of their places in the SQL.
        q.params << partyCode;
        if (byName) {
            q.sql += QStringLiteral(" AND p.name ") + likeContains();
            q.params << containsPattern(fragment);
        }
        q.sql += QStringLiteral(" ORDER BY h.productcode, h.id");
    }
    beginReadSnapshot(db_);
    // The cap sits outside the number formatting, so rows past the limit are neither read nor
    // formatted. endingSnapshot() is outermost and so sees the pages as capped.
    return endingSnapshot(db_, capped(plainNumbers(queryReader(db_, std::move(q), fieldsOf(kind))), limit));
}

PriceEnquiryStore::ListLayout PriceEnquiryStore::historyLayout(int gridWidthTwips)
{
    ListLayout l;
    const char* captions[] = {"วันที่", "ร้านค้า", "โทรศัพท์", "จำนวนซื้อ", "ราคา/หน่วย"};
    const double shares[] = {0.1, 0.5, 0.2, 0.1, 0.1};
    for (int i = 0; i < 5; ++i) {
        l.columns << ListColumn{QString::fromUtf8(captions[i]), i >= 3 ? Qt::AlignRight : Qt::AlignLeft};
        // Leaves 500 twips of the grid free and shares out the rest. A grid of 10500 gives 10000
        // to share: 1000, 5000, 2000, 1000 and 1000.
        l.widthsTwips << int(std::lround((gridWidthTwips - 500) * shares[i]));
    }
    return l;
}

PageReader PriceEnquiryStore::purchaseHistory(const QString& productCode)
{
    endReadSnapshot(db_);
    if (productCode.isEmpty() || unmatchableInTis620(productCode))
        return noRows();
    // h.id last, so that rows read page by page keep one total order.
    BoundQuery q{QStringLiteral("SELECT h.tdate, v.name, v.telephone, h.qty, h.price, h.tdateformat "
                                "FROM purchase h INNER JOIN vender v ON h.vendercode = v.code "
                                "WHERE h.productcode = ? ORDER BY h.tdateformat DESC, h.id DESC"),
                 {productCode}};
    // Quantity and price are formatted here, so this reader does not go through plainNumbers().
    // The query's sixth column, tdateformat, is not among the grid's fields.
    const QVector<LookupColumn> fields{column("tdate"), column("name"), column("telephone"),
                                       column("qty", CellAlign::Right, listfmt::Format::Amount),
                                       column("price", CellAlign::Right, listfmt::Format::Amount)};
    beginReadSnapshot(db_);
    return endingSnapshot(db_, queryReader(db_, std::move(q), fields));
}

std::optional<QString> PriceEnquiryStore::name(const char* table, const QString& code)
{
    endReadSnapshot(db_);
    if (code.isEmpty() || unmatchableInTis620(code))
        return std::nullopt;
    // A table name cannot be bound, so it is joined into the text; it comes from the literals in
    // the three callers below, while the typed code is bound.
    const auto row = db_.queryOne(QStringLiteral("SELECT Name FROM ") + QLatin1String(table)
                                      + QStringLiteral(" WHERE Code = ?"),
                                  {code});
    if (!row)
        return std::nullopt;
    return row->text(QStringLiteral("Name"));
}

std::optional<QString> PriceEnquiryStore::customerName(const QString& code)
{
    return name("customer", code);
}

std::optional<QString> PriceEnquiryStore::vendorName(const QString& code)
{
    return name("vender", code);
}

std::optional<QString> PriceEnquiryStore::productName(const QString& code)
{
    return name("product", code);
}

} // namespace qv
