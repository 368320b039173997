#pragma once

#include "core/Money.h"

#include <QString>
#include <compare>
#include <optional>

namespace qv {

// A bill quantity held exactly in hundredths, the precision of the Qty
// columns (DECIMAL(15,2)), so what the screen shows is what is posted.
class Quantity {
public:
    constexpr Quantity() = default;
    static constexpr Quantity fromHundredths(qint64 h) { Quantity q; q.h_ = h; return q; }
    static constexpr Quantity one() { return fromHundredths(100); }

    constexpr qint64 hundredths() const { return h_; }
    constexpr bool isZero() const { return h_ == 0; }
    constexpr bool isNegative() const { return h_ < 0; }
    double toDouble() const { return double(h_) / 100.0; }
    // A plain number: no separators, no trailing zeros ("3", "-2", "2.5").
    QString toText() const;

    constexpr Quantity operator+(Quantity o) const { return fromHundredths(h_ + o.h_); }
    constexpr Quantity& operator+=(Quantity o) { h_ += o.h_; return *this; }
    constexpr auto operator<=>(const Quantity&) const = default;

private:
    qint64 h_ = 0;
};

// Hundredths written as a plain number: "1250", "6.75", "-0.5".
QString plainNumber(qint64 hundredths);

// The amount of a line, price times quantity, rounded half away from zero
// to whole satang. Nothing when it would not fit an amount column.
std::optional<Money> lineAmount(Money price, Quantity quantity);

} // namespace qv
