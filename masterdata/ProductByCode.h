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

} // namespace qv
