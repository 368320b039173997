#pragma once

#include <QString>

namespace qv {

// A search text as the pattern of `LIKE ? ESCAPE '!'`: the text may stand
// anywhere in the column. "%" and "_" typed by the user keep their wildcard
// meaning; every other character (quotes, backslashes, Thai) matches itself.
// The escape character is "!" rather than the backslash so that the server's
// backslash handling (and the NO_BACKSLASH_ESCAPES mode) cannot change what
// a pattern means; a typed "!" is doubled so it matches itself.
QString containsPattern(const QString& text);

// The condition text to put after a column: "LIKE ? ESCAPE '!'".
inline QString likeContains() { return QStringLiteral("LIKE ? ESCAPE '!'"); }

// True when a search text or code holds a character that TIS-620 (the
// tables' character set) cannot hold, or a control character (NUL and the
// like, which no stored text holds): no stored text can match it, so the
// search is answered with no rows instead of a statement the data layer
// would refuse.
bool unmatchableInTis620(const QString& text);

} // namespace qv
