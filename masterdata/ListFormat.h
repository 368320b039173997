#pragma once

#include <QString>
#include <QVariant>

namespace qv::listfmt {

// How a cell of a list shows a database value. A NULL shows as the empty text.
enum class Format {
    AsStored, // the text as stored
    Amount,   // "###,###,##0.00": thousands separators, two decimals
    Whole,    // "###,##0": thousands separators, rounded to a whole number
};

QString cellText(const QVariant& value, Format format);

// An amount or quantity with two decimals and thousands separators
// (1234.5 -> "1,234.50"), rounded half away from zero.
QString amount(double value);
// A whole number with thousands separators (1234.6 -> "1,235").
QString whole(double value);
// The shortest plain decimal: no thousands separators, no trailing zeros
// (1500 -> "1500", 12.5 -> "12.5").
QString plain(double value);

// True when the whole text reads as a number ("00123", "12.5", " -3 ",
// "1,000"), as a search text that orders by code.
bool readsAsNumber(const QString& text);

} // namespace qv::listfmt
