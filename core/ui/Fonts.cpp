#include "core/ui/Fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

#include <algorithm>

namespace qv {

QFont namedFont(const QString& family, double points, bool bold)
{
    QFont f;
    f.setFamilies(QStringList{family, QStringLiteral("Loma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Garuda")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void useWindowFonts()
{
    QApplication::setFont(tahoma(QApplication::font().pointSizeF()));
}

void setFittedText(QLabel* label, const QString& text, double points)
{
    QFont font = label->font();
    font.setPointSizeF(points);
    const int room = label->contentsRect().width() - 2 * label->margin();
    while (font.pointSizeF() > 8 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSizeF(std::max(8.0, font.pointSizeF() - 1));
    label->setFont(font);
    label->setText(text);
}

} // namespace qv
