#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qv {

// TIS-620, the Thai character set the database stores: ASCII below 0x80, and
// 0xA1..0xFB for U+0E01..U+0E5B. The program talks to the server in it, so
// column sizes reported in characters are sizes in bytes too.
std::optional<QByteArray> toTis620(const QString& text);
QString fromTis620(const QByteArray& bytes);

} // namespace qv
