#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qv {

// TIS-620, the one-byte Thai character set the tables store: bytes below 0x80
// are ASCII, 0xA1..0xFB are the Thai block U+0E01..U+0E5B, 0xA0 is a
// no-break space. Bytes TIS-620 does not define decode to U+FFFD.
QString decodeTis620(const QByteArray& bytes);
QString decodeTis620(const char* data, qsizetype size);
// Nothing when the text holds a character TIS-620 cannot hold.
std::optional<QByteArray> encodeTis620(const QString& text);

} // namespace qv
