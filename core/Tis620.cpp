/*
 * Converts between UTF-16 and one-byte Thai text by a fixed offset, refusing the whole text on the
 * way out but replacing single bytes on the way in.
 */
#include "core/Tis620.h"

namespace qv {

std::optional<QByteArray> toTis620(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            out.append(char(u));
        else if (u >= 0x0E01 && u <= 0x0E5B)
            out.append(char(u - 0x0E01 + 0xA1));
        else
            return std::nullopt;
    }
    return out;
}

// The controls 0x80 to 0x9F pass here; toTis620 refuses them.
bool hasControlCharacter(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F)
            return true;
    }
    return false;
}

bool isStorableText(const QString& text)
{
    return toTis620(text).has_value() && !hasControlCharacter(text);
}

// An unmapped byte becomes U+FFFD, which toTis620 refuses, so such text cannot be written back.
QString fromTis620(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        // Where char is signed, a Thai byte is negative and would pass the ASCII test without this
        // cast.
        const unsigned char u = static_cast<unsigned char>(b);
        if (u < 0x80)
            out.append(QChar(u));
        else if (u >= 0xA1 && u <= 0xFB)
            out.append(QChar(char16_t(u - 0xA1 + 0x0E01)));
        else
            out.append(QChar(0xFFFD));
    }
    return out;
}

} // namespace qv
