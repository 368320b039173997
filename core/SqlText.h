#pragma once

#include <QString>

namespace qv {

// The body of an SQL text literal: each apostrophe doubled, backslashes and
// vertical bars dropped, everything else (Thai included) kept. The caller
// writes the enclosing apostrophes. Statements bind user values as
// parameters; this is for the few texts that must be written into one.
QString sqlText(const QString& text);

} // namespace qv
