#pragma once

#include <QString>

namespace qv {

// A number typed into a box of the back office, read from the start of its
// text: leading blanks are skipped and the number ends at the first
// character that cannot continue it, so a thousands separator ends it
// ("1,000" reads 1). A text that does not begin with a number counts as 0.
// (Shown, formatted amounts read back through Money::parse or
// listfmt::leadingNumber instead, which ignore the separators.)
double typedNumber(const QString& text);

// The same reading cut to a whole number (towards zero), for counts, limits
// and days. A value beyond the int range gives nothing: the caller refuses it.
bool typedWholeNumber(const QString& text, long long& value);

} // namespace qv
