/*
 * Writes hundredths as plain text and computes line amounts in integers, without floating point.
 */
#include "core/Quantity.h"

namespace qv {

namespace {

// The largest amount a DECIMAL(15,2) column holds, in satang.
constexpr qint64 kMaxAmountSatang = 999'999'999'999'999LL;

} // namespace

QString plainNumber(qint64 hundredths)
{
    const bool negative = hundredths < 0;
    // Adding 1 before negating avoids overflow on the smallest qint64; -1 still gives 1.
    const quint64 a = negative ? quint64(-(hundredths + 1)) + 1 : quint64(hundredths);
    QString text = QString::number(a / 100);
    const quint64 frac = a % 100;
    if (frac != 0) {
        text += QLatin1Char('.');
        // 250 reads "2.5", but 205 keeps its zero as "2.05".
        text += frac % 10 == 0 ? QString::number(frac / 10) : QStringLiteral("%1").arg(frac, 2, 10, QLatin1Char('0'));
    }
    return negative ? QLatin1Char('-') + text : text;
}

QString Quantity::toText() const
{
    return plainNumber(h_);
}

std::optional<Money> lineAmount(Money price, Quantity quantity)
{
    const __int128 product = __int128(price.satang()) * quantity.hundredths();
    const __int128 magnitude = product < 0 ? -product : product;
    // Adding 50 rounds halves up on the magnitude: 125 satang times 50 hundredths is 6250, giving
    // 63.
    __int128 satang = (magnitude + 50) / 100;
    if (satang > kMaxAmountSatang)
        return std::nullopt;
    if (product < 0)
        satang = -satang;
    return Money::fromSatang(qint64(satang));
}

} // namespace qv
