#include "core/ui/Fonts.h"

#include <QStringList>

namespace qv {

QFont namedFont(const QString& family, double points, bool bold)
{
    QFont f;
    f.setFamilies(QStringList{family, QStringLiteral("DejaVu Sans"), QStringLiteral("Loma"), QStringLiteral("Garuda")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace qv
