#include "core/TypedNumber.h"

#include "core/Quantity.h"

#include <limits>

namespace qv {

namespace {

// 16 whole digits and two decimals stay inside a 64-bit count of hundredths.
constexpr int kMaxWholeDigits = 16;

// The Thai keyboard's number row gives Thai digits, some input methods
// full-width forms; each reads as the digit, comma or point it stands for.
constexpr char16_t kThaiZero = u'\u0E50';
constexpr char16_t kFullWidthZero = u'\uFF10';
constexpr char16_t kFullWidthComma = u'\uFF0C';
constexpr char16_t kFullWidthPoint = u'\uFF0E';

bool ignored(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',') || c == QChar(kFullWidthComma);
}

bool point(QChar c)
{
    return c == QLatin1Char('.') || c == QChar(kFullWidthPoint);
}

// The digit's value, or -1 for a character that is no digit.
int digit(QChar c)
{
    for (const char16_t zero : {u'0', kThaiZero, kFullWidthZero})
        if (c.unicode() >= zero && c.unicode() <= zero + 9)
            return c.unicode() - zero;
    return -1;
}

} // namespace

std::optional<qint64> typedHundredths(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && ignored(text.at(i)))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 whole = 0;
    int wholeDigits = 0;
    int fracDigits = 0;
    qint64 frac = 0; // the first two decimals
    bool roundUp = false;
    bool dot = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (ignored(c))
            continue;
        if (const int d = digit(c); d >= 0) {
            if (!dot) {
                if (wholeDigits > 0 || d != 0)
                    ++wholeDigits;
                if (wholeDigits > kMaxWholeDigits)
                    return std::nullopt;
                whole = whole * 10 + d;
            } else if (fracDigits < 2) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (fracDigits == 2) {
                roundUp = d >= 5;
                ++fracDigits;
            }
            continue;
        }
        if (point(c) && !dot) {
            dot = true;
            continue;
        }
        break;
    }
    for (; fracDigits < 2; ++fracDigits)
        frac *= 10;
    const qint64 magnitude = whole * 100 + frac + (roundUp ? 1 : 0);
    return negative ? -magnitude : magnitude;
}

Money typedMoney(const QString& text)
{
    return Money::fromSatang(typedHundredths(text).value_or(0));
}

QString typedPlain(const QString& text)
{
    const std::optional<qint64> h = typedHundredths(text);
    return h ? plainNumber(*h) : QString();
}

bool typedWholeNumber(const QString& text, long long& value)
{
    const std::optional<qint64> h = typedHundredths(text);
    if (!h)
        return false;
    const qint64 n = *h / 100; // towards zero
    if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min())
        return false;
    value = n;
    return true;
}

} // namespace qv
