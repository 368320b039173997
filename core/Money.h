#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <optional>

namespace qv {

// An amount of money held exactly, as whole satang. Sums and comparisons of
// amounts never go through floating point.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromSatang(qint64 satang) { Money m; m.satang_ = satang; return m; }
    // A number from the database or a computation, rounded half away from zero.
    static Money fromDouble(double value);
    // Text as a user types or the program shows it: thousands separators and
    // blanks are ignored, a leading minus is kept. Nothing else is accepted.
    static std::optional<Money> parse(const QString& text);

    constexpr qint64 satang() const { return satang_; }
    double toDouble() const { return double(satang_) / 100.0; }
    // "1234.50": a plain decimal for a DECIMAL column or a bound parameter.
    QString toSql() const;
    // "1,234.50": the shown form "###,###,##0.00".
    QString toText() const;

    // Price times a quantity, rounded to whole satang.
    Money times(double quantity) const;

    constexpr Money operator+(Money o) const { return fromSatang(satang_ + o.satang_); }
    constexpr Money operator-(Money o) const { return fromSatang(satang_ - o.satang_); }
    constexpr Money operator-() const { return fromSatang(-satang_); }
    constexpr Money& operator+=(Money o) { satang_ += o.satang_; return *this; }
    constexpr Money& operator-=(Money o) { satang_ -= o.satang_; return *this; }
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return satang_ == 0; }

private:
    qint64 satang_ = 0;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::Money)
