/*
 * Turns typed text into numbers with integer arithmetic, so no binary fraction can disturb the
 * rounding. The prefix is cut out first, then converted to hundredths, and the quantity and amount
 * readers wrap that value, with 0 for unreadable text. The pending quantity uses the same reading
 * when it is set and when it is taken.
 */
#include "pos/QuantityPrefix.h"

namespace qv {

namespace {

// Thirteen digits times 100 stay far below the limit of qint64, so the conversion cannot overflow.
constexpr int kMaxWholeDigits = 13;

// ASCII digits only; QChar::isDigit would also accept Thai digits.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString leadingNumberText(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c))
            continue;
        // A second point ends the number: "1.2.3" gives "1.2".
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        break;
    }
    return text.left(i);
}

std::optional<qint64> leadingHundredths(const QString& text)
{
    QString t = leadingNumberText(text);
    bool negative = false;
    if (!t.isEmpty() && (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+'))) {
        negative = t.at(0) == QLatin1Char('-');
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? t : t.left(dot);
    const QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    // Leading zeros go before the length check, so they do not use up the thirteen digits.
    while (whole.size() > 1 && whole.at(0) == QLatin1Char('0'))
        whole.remove(0, 1);
    if (whole.size() > kMaxWholeDigits)
        return std::nullopt;
    qint64 h = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    // Padding guarantees three digits, the third deciding the rounding: "1.005" gives 100 + 0 + 1
    // = 101.
    const QString f = (frac + QStringLiteral("000")).left(3);
    h += f.left(2).toLongLong();
    if (f.at(2) >= QLatin1Char('5'))
        h += 1;
    return negative ? -h : h;
}

Quantity leadingQuantity(const QString& text)
{
    return Quantity::fromHundredths(leadingHundredths(text).value_or(0));
}

Money leadingAmount(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    return Money::fromSatang(leadingHundredths(t).value_or(0));
}

void PendingQuantity::star(const QString& boxText)
{
    if (!leadingQuantity(boxText).isZero()) {
        text_ = boxText;
        label_ = boxText;
    } else {
        text_ = QStringLiteral("1");
        label_ = QStringLiteral("1");
    }
}

Quantity PendingQuantity::quantity() const
{
    const Quantity q = leadingQuantity(text_);
    return q.isZero() ? Quantity::one() : q;
}

} // namespace qv
