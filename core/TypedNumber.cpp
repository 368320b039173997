#include "core/TypedNumber.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace qv {

double typedNumber(const QString& text)
{
    static const QRegularExpression lead(QStringLiteral("^[ \\t]*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = lead.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

bool typedWholeNumber(const QString& text, long long& value)
{
    const double n = std::trunc(typedNumber(text));
    if (n > double(std::numeric_limits<int>::max()) || n < double(std::numeric_limits<int>::min()))
        return false;
    value = static_cast<long long>(n);
    return true;
}

} // namespace qv
