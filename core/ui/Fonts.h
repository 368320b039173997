#pragma once

#include <QFont>
#include <QString>

class QLabel;

namespace qv {

// A window font of the given family and size. A family the machine lacks
// falls back to a plain face (Thai glyphs from the Thai fonts), never to the
// symbol font the font configuration may offer in its place.
QFont namedFont(const QString& family, double points, bool bold = false);

// The windows' usual face.
inline QFont tahoma(double points, bool bold = false)
{
    return namedFont(QStringLiteral("Tahoma"), points, bold);
}

// Sets the label's text, its font made smaller (down to 8 points) where the
// text would not fit the label's width at its own size.
void setFittedText(QLabel* label, const QString& text, double points);

} // namespace qv
