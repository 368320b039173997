#include "core/Tis620.h"

namespace qv {

QString decodeTis620(const char* data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (b < 0x80)
            o[i] = QChar(b);
        else if (b >= 0xA1 && b <= 0xFB)
            o[i] = QChar(char16_t(0x0E01 + (b - 0xA1)));
        else if (b == 0xA0)
            o[i] = QChar(char16_t(0x00A0));
        else
            o[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

QString decodeTis620(const QByteArray& bytes)
{
    return decodeTis620(bytes.constData(), bytes.size());
}

std::optional<QByteArray> encodeTis620(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            out.append(char(u));
        else if (u >= 0x0E01 && u <= 0x0E5B)
            out.append(char(0xA1 + (u - 0x0E01)));
        else if (u == 0x00A0)
            out.append(char(0xA0));
        else
            return std::nullopt;
    }
    return out;
}

} // namespace qv
