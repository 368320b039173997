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

// A control character other than tab and the line breaks (NUL, escape,
// delete and the like): a box can receive one by paste or from a scanner,
// and the driver would cut the text at a NUL.
bool hasControlCharacter(const QString& text);
// Text the database connection carries as typed: TIS-620 and no control
// character. Other text is refused before any statement, and a look-up of
// it finds nothing.
bool isStorableText(const QString& text);

} // namespace qv
