#include "core/SqlText.h"

namespace qv {

QString sqlText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\''))
            out += QLatin1String("''");
        else if (c != QLatin1Char('\\') && c != QLatin1Char('|'))
            out += c;
    }
    return out;
}

} // namespace qv
