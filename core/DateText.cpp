#include "core/DateText.h"

#include <QLocale>

namespace qv {

DateText::DateText(const QString& pattern)
    : pattern_(pattern.trimmed().isEmpty() ? QString::fromLatin1(kDefaultPattern) : pattern.trimmed())
{
}

// The C locale keeps Arabic digits, English names and the Gregorian calendar
// whatever the machine's locale is.
QString DateText::date(const QDate& d) const
{
    return QLocale::c().toString(d, pattern_);
}

QString DateText::time(const QTime& t)
{
    return QLocale::c().toString(t, QStringLiteral("HH:mm:ss"));
}

QString DateText::dateTime(const QDateTime& at) const
{
    return date(at.date()) + QLatin1Char(' ') + time(at.time());
}

QString DateText::sortable(const QDate& d)
{
    return QLocale::c().toString(d, QStringLiteral("yyyyMMdd"));
}

std::optional<QDate> DateText::read(const QString& text) const
{
    const QDate d = QLocale::c().toDate(text.trimmed(), pattern_);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace qv
