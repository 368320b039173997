#include "masterdata/ProductByCode.h"

#include "core/Tis620.h"
#include "core/db/Db.h"

namespace qv {

std::optional<Row> productByCodeOrPlu(Db& db, const QString& text, const QString& columns)
{
    // Text the connection cannot carry (outside TIS-620, or a control
    // character such as NUL) names no product.
    if (!isStorableText(text))
        return std::nullopt;
    return db.queryOne(QStringLiteral("(SELECT 0 AS ByPlu, %1 FROM product WHERE Code = ? LIMIT 1)"
                                      " UNION ALL"
                                      " (SELECT 1 AS ByPlu, %1 FROM product WHERE Plu = ? AND Plu <> '-' LIMIT 1)"
                                      " ORDER BY ByPlu LIMIT 1")
                           .arg(columns),
                       {text, text});
}

QString productCodeKey(const QString& code)
{
    qsizetype end = code.size();
    while (end > 0 && code.at(end - 1) == QLatin1Char(' '))
        --end;
    return code.left(end).toCaseFolded();
}

} // namespace qv
