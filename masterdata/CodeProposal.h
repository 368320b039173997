#pragma once

#include <QString>
#include <functional>

namespace qv {

// The proposal of the next code of a master record: the number a code begins
// with, plus one, zero-padded to the shop's digit count for that kind of code.
// Numbers are kept as decimal digit strings, so no code is too long to count on.

// The digits a code begins with (blanks before them skipped), without leading
// zeros: "099" gives "99", "12A" gives "12"; "0" when it begins with no digit.
QString leadingNumber(const QString& code);

// A decimal digit string plus one: "99" gives "100".
QString incrementDigits(const QString& digits);

// Digits zero-padded on the left to `width`; more digits than that are all
// kept, and a width of 0 or less adds no zeros.
QString padDigits(const QString& digits, int width);

// The proposal after `highest` (the greatest code in the column's text order,
// empty when the table has none), padded to `width`, moving on past every code
// that `taken` says is in use. `taken` may be asked about several candidates
// at once: it gets the list in order and returns how many leading candidates
// are in use before the first free one (the list's size when all are).
using CodesTaken = std::function<int(const QStringList& candidates)>;
QString nextFreeCode(const QString& highest, bool tableEmpty, int width, const CodesTaken& taken);

} // namespace qv
