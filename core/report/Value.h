#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace qv::report {

// A value a report prints: a query cell, a formula or a total. Numbers are
// held exactly in ten-thousandths, so sums of amounts never drift.
class Value {
public:
    enum class Kind { Null, Text, Number };
    static constexpr qint64 kScale = 10000;

    Value() = default;
    static Value text(QString t);
    static Value number(qint64 scaled, bool integral = false);
    static Value fromDouble(double v);
    static Value fromVariant(const QVariant& v);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isNumber() const { return kind_ == Kind::Number; }
    // Whole numbers from integer columns print without decimals.
    bool integral() const { return integral_; }
    qint64 scaled() const { return scaled_; }
    double toDouble() const { return double(scaled_) / double(kScale); }
    // The number a cell holds: text is read as a plain number (thousands
    // separators ignored); nothing for other text and for null.
    std::optional<qint64> asNumber() const;
    // For totals: asNumber(), else 0.
    qint64 numeric() const { return asNumber().value_or(0); }
    // Plain text: numbers as plain decimals ("1234.5"), null as "".
    QString toText() const;

    bool operator==(const Value& o) const;

private:
    Kind kind_ = Kind::Null;
    QString text_;
    qint64 scaled_ = 0;
    bool integral_ = false;
};

} // namespace qv::report
