#include "masterdata/SearchPattern.h"

namespace qv {

QString containsPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == QLatin1Char('!'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

bool unmatchableInTis620(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            continue;
        // TIS-620 holds ASCII and the Thai block U+0E01..U+0E5B (with holes
        // the server maps to nothing; those cannot be stored either).
        if (u >= 0x0E01 && u <= 0x0E3A)
            continue;
        if (u >= 0x0E3F && u <= 0x0E5B)
            continue;
        return true;
    }
    return false;
}

} // namespace qv
