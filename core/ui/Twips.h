#pragma once

#include <QColor>

namespace qv {

// Twips (1/1440 inch) as pixels at 96 dpi: 15 twips to the pixel, rounded.
constexpr int twips(int t)
{
    return t >= 0 ? (t + 7) / 15 : -((-t + 7) / 15);
}

// A colour written &H00BBGGRR&: blue in the high byte, red in the low one.
inline QColor bgrColour(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace qv
