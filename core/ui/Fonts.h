#pragma once

#include <QFont>
#include <QString>

class QLabel;

namespace qv {

// A window font of the given family and size. A family the machine lacks
// falls back to a Thai face that also draws Latin letters and digits, never
// to the symbol font the font configuration may offer in its place. Boxes
// and labels take their heights from the first face found: a Thai one is
// tall enough for a letter with an upper vowel and a tone mark above it,
// which a Latin face with Thai glyphs borrowed from another is not.
QFont namedFont(const QString& family, double points, bool bold = false);

// The windows' usual face.
inline QFont tahoma(double points, bool bold = false)
{
    return namedFont(QStringLiteral("Tahoma"), points, bold);
}

// Gives every control that sets no font of its own the windows' usual face
// at the application's size, and keeps every label at least as tall as its
// frame and margins and a line of its font with stacked Thai marks, also
// where its window placed it lower; call once before the first window.
void useWindowFonts();

// The height a line of `font` needs for Thai letters with an upper vowel and
// a tone mark above them, and marks below them, drawn whole when the line is
// centred in it.
int stackedMarksHeight(const QFont& font);

// Marks a label that shows only digits, codes or Latin letters: it keeps the
// height its window gives it. Call before the label is first shown.
void showsNoThai(QLabel* label);

// Sets the label's text, its font made smaller (down to 8 points) where the
// text would not fit the label's width at its own size.
void setFittedText(QLabel* label, const QString& text, double points);

} // namespace qv
