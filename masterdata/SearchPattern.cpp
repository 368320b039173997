/*
 * Builds LIKE patterns from typed text and screens out text no column can hold.
 */
#include "masterdata/SearchPattern.h"

#include "core/Tis620.h"

namespace qv {

QString containsPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('%');
    for (const QChar c : text) {
        // For example, "5!" becomes "%5!!%".
        if (c == QLatin1Char('!'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

bool unmatchableInTis620(const QString& text)
{
    return !isStorableText(text);
}

} // namespace qv
