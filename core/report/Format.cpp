/*
 * Prints scaled numbers and date values as text. A pattern is split once by parse(), and apply()
 * then works in whole integers, so no floating point error enters the result. formatDate() tries a
 * few known spellings of a date before it gives the value back as text.
 */
#include "core/report/Format.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace qv::report {

std::optional<NumberFormat> NumberFormat::parse(const QString& pattern)
{
    static const QRegularExpression re(QStringLiteral("^([^#0,.]*)([#0,]*)(\\.(0+))?([^#0,.]*)$"));
    const auto m = re.match(pattern);
    if (!m.hasMatch() || !m.captured(2).contains(QLatin1Char('0')))
        return std::nullopt;
    NumberFormat f;
    f.prefix = m.captured(1);
    f.grouping = m.captured(2).contains(QLatin1Char(','));
    f.decimals = m.captured(4).size();
    f.suffix = m.captured(5);
    if (f.decimals > 4)
        return std::nullopt;
    return f;
}

QString NumberFormat::apply(qint64 scaled) const
{
    // Steps of 1/10000 in one unit of the last decimal: with 2 decimals it is 100, so 12345
    // becomes (12345 + 50) / 100 = 123, printed 1.23.
    qint64 unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    const bool negative = scaled < 0;
    qint64 magnitude = negative ? -scaled : scaled;
    magnitude = (magnitude + unit / 2) / unit; // now in units of 10^-decimals
    qint64 divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    const qint64 whole = magnitude / divisor;
    const qint64 frac = magnitude % divisor;
    QString digits = QString::number(whole);
    // From the right, so an insert does not move the places still to come.
    if (grouping)
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char(','));
    if (decimals > 0)
        digits += QLatin1Char('.') + QStringLiteral("%1").arg(frac, decimals, 10, QLatin1Char('0'));
    // A value rounded to zero loses its sign: -10 at 2 decimals gives magnitude 0 and prints 0.00.
    const bool shownNegative = negative && magnitude != 0;
    return prefix + (shownNegative ? QStringLiteral("-") : QString()) + digits + suffix;
}

QString formatDate(const Value& v, const QString& pattern)
{
    if (v.isNull())
        return QString();
    const QString t = v.toText().trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return v.toText();
    return d.toString(pattern);
}

} // namespace qv::report
