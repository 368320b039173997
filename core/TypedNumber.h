#pragma once

#include "core/Money.h"

#include <QString>
#include <optional>

namespace qv {

// The one reading of a number typed into a box: a price, quantity, amount,
// count or number of days, in every window.
//
// Blanks and thousands separators are ignored wherever they stand; the
// number is read from the start up to the first character that cannot
// continue it (one sign first, digits, one decimal point): "1,000" and
// "1,2,3" read 1000 and 123, " 12.5 " reads 12.5, "2 kg" reads 2, "1e308"
// reads 1. Thai digits (from the Thai keyboard's number row) and full-width
// digits, commas and points read as the ASCII ones: "๑,๒๕๐" is 1250. A text
// that does not begin with a number reads 0. The value is
// held exact to hundredths, halves away from zero ("0.005" is 0.01, "-0"
// is 0). Nothing when it has more whole digits than 64 bits of hundredths
// hold: the caller refuses it as too large for its column.
// (Shown, formatted amounts and values from the database read back through
// Money::parse instead.)
std::optional<qint64> typedHundredths(const QString& text);

// The value as an amount; 0 when it is too large to hold (the check of its
// column refuses that before any save).
Money typedMoney(const QString& text);

// That value as a plain number, for a box or a bound parameter: "1500",
// "12.5", "0"; empty when it is too large to hold.
QString typedPlain(const QString& text);

// The same value cut to a whole number (towards zero), for counts, limits
// and days. A value beyond the int range gives nothing: the caller refuses it.
bool typedWholeNumber(const QString& text, long long& value);

} // namespace qv
