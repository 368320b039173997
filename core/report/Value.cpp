/*
 * Turns query cells and computed doubles into report values and reads them back as scaled integers
 * or plain text. Numbers from either side go through the same factor kScale, so values of
 * different origin can be compared and added as integers.
 */
#include "core/report/Value.h"

#include <cmath>

namespace qv::report {

Value Value::text(QString t)
{
    Value v;
    v.kind_ = Kind::Text;
    v.text_ = std::move(t);
    return v;
}

Value Value::number(qint64 scaled, bool integral)
{
    Value v;
    v.kind_ = Kind::Number;
    v.scaled_ = scaled;
    v.integral_ = integral;
    return v;
}

Value Value::fromDouble(double d)
{
    // Rounds to the nearest ten-thousandth, halves away from zero: 0.00005 becomes 1.
    return number(std::llround(d * double(kScale)));
}

Value Value::fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return Value();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        // Only these integer and boolean types set integral; a whole number that arrives as a
        // double does not.
        return number(v.toLongLong() * kScale, true);
    default:
        return text(v.toString());
    }
}

std::optional<qint64> Value::asNumber() const
{
    if (kind_ == Kind::Number)
        return scaled_;
    if (kind_ == Kind::Text) {
        QString t = text_;
        // Commas go wherever they stand: "1,234.5" is read as 1234.5 and gives 12345000.
        t.remove(QLatin1Char(','));
        bool ok = false;
        const double d = t.trimmed().toDouble(&ok);
        if (ok)
            return std::llround(d * double(kScale));
    }
    return std::nullopt;
}

QString Value::toText() const
{
    switch (kind_) {
    case Kind::Null:
        return QString();
    case Kind::Text:
        return text_;
    case Kind::Number: {
        const qint64 whole = scaled_ / kScale;
        qint64 frac = std::abs(scaled_ % kScale);
        // Integer division loses the sign between -1 and 0: -5000 has whole 0, so the minus is
        // added by hand to give "-0.5".
        QString s = (scaled_ < 0 && whole == 0 ? QStringLiteral("-") : QString())
            + QString::number(whole);
        if (frac == 0)
            return s;
        // Padding to four digits keeps the leading zeros: 10500 leaves 500, becomes "0500", and
        // prints as "1.05".
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        return s + QLatin1Char('.') + f;
    }
    }
    return QString();
}

bool Value::operator==(const Value& o) const
{
    if (kind_ != o.kind_)
        return false;
    // The integral flag does not count, so 5 from an integer column equals 5 from a double.
    if (kind_ == Kind::Number)
        return scaled_ == o.scaled_;
    return text_ == o.text_;
}

} // namespace qv::report
