#pragma once

#include "core/db/Row.h"

#include <QString>
#include <optional>

namespace qv {

class Db;

// The product row the document windows take for a typed code: the product
// whose Code is the text, else one whose PLU is the text (a PLU of "-" means
// none); an exact code wins over another product's PLU. Both halves seek an
// index. `columns` is the select list ("Code, Name, ..."). A text that the
// shop's character set cannot hold, or that holds a control character (NUL
// and the like), matches nothing and is not sent.
std::optional<Row> productByCodeOrPlu(Db& db, const QString& text, const QString& columns);

// A product code as the server matches it to a row (its collation ignores
// case and trailing blanks): two codes with one key name one product. Every
// posting that pairs a document's lines with the product rows it read keys
// both sides by it.
QString productCodeKey(const QString& code);
inline bool sameProductCode(const QString& a, const QString& b)
{
    return productCodeKey(a) == productCodeKey(b);
}

} // namespace qv
