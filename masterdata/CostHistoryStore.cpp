/*
 * Turns the cost history rows of one product into texts ready for display. Headers, widths and
 * cells are lists matched by position, so a column that is added or moved has to change in all
 * three, and isNumberColumn has to keep pointing at the first number.
 */
#include "masterdata/CostHistoryStore.h"

#include <QLocale>

namespace qv {

namespace {

QString plain(const Row& row, const char* column)
{
    const double v = row.number(QLatin1String(column));
    // The comparison is also true for negative zero, which would otherwise be shown as "-0".
    return QString::number(v == 0.0 ? 0.0 : v, 'f', QLocale::FloatingPointShortest);
}

QString amount(const Row& row, const char* column)
{
    return Money::fromDouble(row.number(QLatin1String(column))).toText();
}

} // namespace

const QStringList& CostHistoryStore::headers()
{
    static const QStringList h{QStringLiteral("วันที่"),   QStringLiteral("เอกสารเลขที่"), QStringLiteral("รายการ"),
                               QStringLiteral("จำนวนเดิม"), QStringLiteral("ทุนเดิม"),      QStringLiteral("จำนวนใหม่"),
                               QStringLiteral("ทุนใหม่"),   QStringLiteral("รวม"),         QStringLiteral("ทุนเฉลี่ย"),
                               QStringLiteral("ราคา-A"),   QStringLiteral("ราคา-B"),       QStringLiteral("ราคา-C"),
                               QStringLiteral("ราคา-D")};
    return h;
}

const QList<int>& CostHistoryStore::widthsTwips()
{
    // A twip is 1/1440 inch, so 1000 is about 17.6 mm.
    static const QList<int> w{1700, 1500, 1800, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
    return w;
}

bool CostHistoryStore::isNumberColumn(int column)
{
    // Columns 0 to 2 hold date, document and description; the numbers start at 3.
    return column >= 3;
}

std::vector<QStringList> CostHistoryStore::rows(const QString& code)
{
    std::vector<QStringList> out;
    // Newest is judged by the highest id, not by the date shown in the row.
    for (const Row& r : db_.query(QStringLiteral("SELECT * FROM costhistory WHERE code = ? ORDER BY id DESC"), {code})) {
        out.push_back({r.text(QStringLiteral("tdatetime")), r.text(QStringLiteral("docno")),
                       r.text(QStringLiteral("docdesc")), plain(r, "qty_old"), amount(r, "cost_old"),
                       plain(r, "qty_purc"), amount(r, "cost_purc"), plain(r, "qty_new"), amount(r, "cost_new"),
                       amount(r, "price"), amount(r, "price2"), amount(r, "price3"), amount(r, "price4")});
    }
    return out;
}

} // namespace qv
