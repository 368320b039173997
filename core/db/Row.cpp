/*
 * Looks up a row's values by column name through indexOf() and converts them on reading; an absent
 * column reads like a NULL one.
 */
#include "core/db/Row.h"

namespace qv {

Row::Row(QStringList names, QVector<QVariant> values)
    : names_(std::move(names)), values_(std::move(values))
{
}

// When two columns share a name, the first one wins.
int Row::indexOf(const QString& column) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Row::isNull(const QString& column) const
{
    const int i = indexOf(column);
    return i < 0 || values_.at(i).isNull();
}

QVariant Row::value(const QString& column) const
{
    const int i = indexOf(column);
    return i < 0 ? QVariant() : values_.at(i);
}

QString Row::text(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return QString();
    // Precision -1 in 'f' format gives the shortest digits that read back as the same double, with
    // no exponent: 10000000 stays "10000000".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', -1);
    return v.toString();
}

double Row::number(const QString& column) const
{
    return value(column).toDouble();
}

qint64 Row::integer(const QString& column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    return v.toLongLong();
}

Money Row::money(const QString& column) const
{
    const QVariant v = value(column);
    // Text is parsed directly, not by way of a double; text that does not parse gives a default
    // Money.
    if (v.typeId() == QMetaType::QString) {
        if (auto m = Money::parse(v.toString()))
            return *m;
        return Money();
    }
    return Money::fromDouble(v.toDouble());
}

} // namespace qv
