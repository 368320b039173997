/*
 * Converts amounts between whole satang and their outside forms: floating-point numbers, typed
 * text, SQL decimals and display text. Parsing and both formatters stay in integer arithmetic,
 * while times goes through fromDouble and so shares its rounding. The formatters split off the
 * sign first, so that quotient and remainder work on a plain count.
 */
#include "core/Money.h"

#include <cmath>

namespace qv {

Money Money::fromDouble(double value)
{
    // Round the value to satang first; adding a tiny bias keeps 1.005 stored
    // as 1.00499999 from dropping to 1.00.
    const double scaled = value * 100.0;
    // The bias takes the value's sign, so -1.005 ends at -101 just as 1.005 ends at 101.
    const double bias = scaled >= 0 ? 1e-7 : -1e-7;
    return fromSatang(qint64(std::llround(scaled + bias)));
}

std::optional<Money> Money::parse(const QString& text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    t.remove(QLatin1Char(' '));
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    const QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    auto allDigits = [](const QString& s) {
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    // Fifteen whole digits times 100 stay far below the qint64 limit, so the conversion below
    // cannot overflow.
    if (!allDigits(whole) || !allDigits(frac) || whole.size() > 15)
        return std::nullopt;
    qint64 satang = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    // Digits beyond the satang round the amount half up.
    const QString f = (frac + QStringLiteral("000")).left(3);
    satang += f.left(2).toLongLong();
    // Padding guarantees this third digit: "5" becomes "500" and adds 50 satang, while "995" adds
    // 99 and rounds up to 100.
    if (f.at(2) >= QLatin1Char('5'))
        satang += 1;
    return fromSatang(negative ? -satang : satang);
}

QString Money::toSql() const
{
    const qint64 a = satang_ < 0 ? -satang_ : satang_;
    return QStringLiteral("%1%2.%3")
        .arg(satang_ < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString Money::toText() const
{
    const qint64 a = satang_ < 0 ? -satang_ : satang_;
    QString whole = QString::number(a / 100);
    // Working from the right keeps the remaining positions valid: "1234567" gets commas at 4, then
    // at 1.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return QStringLiteral("%1%2.%3")
        .arg(satang_ < 0 ? QStringLiteral("-") : QString(), whole)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

Money Money::times(double quantity) const
{
    return fromDouble(double(satang_) * quantity / 100.0);
}

} // namespace qv
