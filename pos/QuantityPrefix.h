#pragma once

#include "core/Money.h"
#include "core/Quantity.h"

#include <QString>
#include <optional>

namespace qv {

// The leading-number reading of the cashier screen: a text is read from its
// start up to the first character that cannot continue a number (a sign as
// the first character, digits, one decimal point); "2a" reads 2, "a2" 0.

// The part of the text that is read: "-2.5" of "-2.5kg".
QString leadingNumberText(const QString& text);

// That part in hundredths, rounded half away from zero. Nothing when it holds
// no digit, or more whole digits than an amount column holds (13).
std::optional<qint64> leadingHundredths(const QString& text);

// The number a text begins with as a quantity; 0 when it begins with none.
Quantity leadingQuantity(const QString& text);

// The number a text begins with as an amount, thousands separators ignored
// ("1,000" reads 1000.00); 0 when none.
Money leadingAmount(const QString& text);

// The pending quantity of the next line, as the cashier typed it in front of
// "*". Empty means none.
class PendingQuantity {
public:
    // "*" with this text in the code box: a text that reads as a non-zero
    // number becomes the pending quantity unchanged; anything else sets it
    // back to "1".
    void star(const QString& boxText);
    // After a line is added or a code is not found.
    void clear() { text_.clear(); label_ = QStringLiteral("1"); }

    // The pending text itself (the hidden box); empty when none.
    const QString& text() const { return text_; }
    // What the quantity label shows: the text typed, or "1" when none.
    const QString& label() const { return label_; }
    // The label shows a negative number (drawn in the warning colour).
    bool negative() const { return leadingQuantity(label_).isNegative(); }
    // The quantity the next line takes: the number the text begins with, 1
    // when there is none.
    Quantity quantity() const;

private:
    QString text_;
    QString label_ = QStringLiteral("1");
};

} // namespace qv
