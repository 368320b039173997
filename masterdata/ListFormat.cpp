/*
 * Turns database values into the text a list cell shows, and tells whether a typed text reads as a
 * number. `cellText` picks the form by Format and leaves the work to `amount` and `whole`, while
 * `plain` and `readsAsNumber` stand alone. The functions share no state.
 */
#include "masterdata/ListFormat.h"

#include "core/Money.h"

#include <QRegularExpression>
#include <cmath>

namespace qv::listfmt {

namespace {

// Walks from the right, so inserts never shift the positions still to come: "1234567" gets a comma
// at 4, then at 1. Takes bare digits; a sign would count as one.
QString groupThousands(QString digits)
{
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

} // namespace

QString amount(double value)
{
    return Money::fromDouble(value).toText();
}

QString whole(double value)
{
    const double r = std::round(value); // half away from zero
    const qint64 n = qint64(r);
    const QString digits = groupThousands(QString::number(n < 0 ? -n : n));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QString plain(double value)
{
    // Amounts are held to the satang; anything finer is noise of the double.
    const double rounded = std::round(value * 100.0) / 100.0;
    if (rounded == 0.0)
        return QStringLiteral("0");
    // The two fixed decimals guarantee a point, which shields the zeros before it: "1500.00" loses
    // ".00" and "12.50" only its last zero.
    return QString::number(rounded, 'f', 2)
        .remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString cellText(const QVariant& value, Format format)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (format) {
    case Format::AsStored:
        // The 'f' form keeps large doubles out of exponent notation.
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble(), 'f', -1);
        return value.toString();
    case Format::Amount:
        return amount(value.toDouble());
    case Format::Whole:
        return whole(value.toDouble());
    }
    return value.toString();
}

bool readsAsNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d{1,3}(,\\d{3})+|\\d+)?(\\.\\d*)?\\s*$"));
    const QString t = text;
    // Both digit parts of the pattern are optional, so "." or an empty text would match without
    // this test.
    if (!t.contains(QRegularExpression(QStringLiteral("\\d"))))
        return false;
    return number.match(t).hasMatch();
}

} // namespace qv::listfmt
