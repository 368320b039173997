#pragma once

#include "core/report/Value.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace qv::report {

// An arithmetic expression of a template: numbers, names (columns or
// formulas), "+", "-", "*", brackets, and a choice on a value:
//   NetAmount - cost
//   ucost * qty
//   NetAmount when CashFlg = -1 else 0
//   BillAmount when BillType = '-' else 0 - BillAmount
// Sums and products are exact to 1/10000; a product is rounded half away
// from zero to that.
class Expression {
public:
    // Throws ReportError(kErrTemplateSyntax) with `where` in the message.
    static Expression parse(const QString& text, const QString& where);

    // Every name the expression reads, in order of first use.
    QStringList names() const;

    // The value, with each name's value given by `lookup`.
    Value evaluate(const std::function<Value(const QString&)>& lookup) const;

    const QString& text() const { return text_; }

private:
    struct Node {
        enum Kind { Number, Name, Add, Sub, Mul, Neg, Choice };
        Kind kind = Number;
        qint64 scaled = 0;
        bool integral = true;
        QString name;     // Name; Choice: the name tested
        Value test;       // Choice: the value compared with
        bool notEqual = false;
        int a = -1, b = -1; // operands; Choice: a when the test holds, else b
    };
    friend class ExpressionParser;
    Value eval(int node, const std::function<Value(const QString&)>& lookup) const;

    QString text_;
    QVector<Node> nodes_;
    int root_ = -1;
};

} // namespace qv::report
