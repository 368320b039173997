/*
 * Spells an amount by splitting it into whole baht and satang, then appending a word group for
 * each non-zero digit, from millions down to units. The Money overload does the spelling; the
 * double overload only screens its input and converts it. Both parts share the same tens and units
 * words.
 */
#include "core/BahtText.h"

#include <array>

namespace qv {

namespace {

const std::array<QString, 10>& digitWords()
{
    // No word for zero: a zero digit adds nothing.
    static const std::array<QString, 10> words{
        QString(),
        QStringLiteral("หนึ่ง"),
        QStringLiteral("สอง"),
        QStringLiteral("สาม"),
        QStringLiteral("สี่"),
        QStringLiteral("ห้า"),
        QStringLiteral("หก"),
        QStringLiteral("เจ็ด"),
        QStringLiteral("แปด"),
        QStringLiteral("เก้า"),
    };
    return words;
}

// Ten drops its digit word and twenty has a special one. Callers must skip zero, which would come
// out as a bare สิบ.
QString tensWord(qint64 digit)
{
    if (digit == 1)
        return QStringLiteral("สิบ");
    if (digit == 2)
        return QStringLiteral("ยี่สิบ");
    return digitWords()[digit] + QStringLiteral("สิบ");
}

constexpr qint64 kMaxSatang = 999999999; // 9,999,999.99

} // namespace

QString bahtText(Money amount)
{
    const qint64 satang = amount.satang();
    // The upper bound also keeps the millions digit at 9 or less, inside the ten-entry word table.
    if (satang <= 0 || satang > kMaxSatang)
        return QString();
    const qint64 whole = satang / 100;
    const qint64 s = satang % 100;
    const auto& digit = digitWords();

    QString out;
    // Millions down to hundreds: the digit and its place word.
    static const std::array<std::pair<qint64, const char*>, 5> places{{
        {1000000, "ล้าน"},
        {100000, "แสน"},
        {10000, "หมื่น"},
        {1000, "พัน"},
        {100, "ร้อย"},
    }};
    qint64 rest = whole;
    for (const auto& [value, word] : places) {
        const qint64 d = rest / value;
        rest -= d * value;
        if (d != 0)
            out += digit[d] + QString::fromUtf8(word);
    }
    const qint64 tens = rest / 10;
    const qint64 units = rest % 10;
    if (tens != 0)
        out += tensWord(tens);
    // A final one after a tens digit is เอ็ด: 21 ends in เอ็ดบาท, but 101 ends in หนึ่งบาท.
    if (units != 0)
        out += units == 1 && tens != 0 ? QStringLiteral("เอ็ดบาท") : digit[units] + QStringLiteral("บาท");

    if (s == 0) {
        out += units == 0 ? QStringLiteral("บาทถ้วน") : QStringLiteral("ถ้วน");
        return out;
    }
    // 20.50 still lacks its บาท here, while 0.50 has no baht part to name.
    if (units == 0 && whole != 0)
        out += QStringLiteral("บาท");
    const qint64 sTens = s / 10;
    const qint64 sUnits = s % 10;
    if (sTens != 0)
        out += tensWord(sTens);
    if (sUnits != 0)
        out += sUnits == 1 && sTens != 0 ? QStringLiteral("เอ็ดสตางค์") : digit[sUnits] + QStringLiteral("สตางค์");
    else
        out += QStringLiteral("สตางค์");
    return out;
}

// The negated comparison also turns away NaN.
QString bahtText(double amount)
{
    // Out of every range a qint64 of satang holds: not an amount to spell.
    if (!(amount > 0.0) || amount > 1e12)
        return QString();
    return bahtText(Money::fromDouble(amount));
}

} // namespace qv
