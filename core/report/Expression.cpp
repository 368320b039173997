/*
 * Parses the small formulas of a report template into a tree and evaluates them against column
 * values. Expression::parse() hands the text to ExpressionParser, whose methods call each other
 * from the loosest binding to the tightest: choice(), sum(), product(), atom(). Nodes lie in one
 * list and refer to each other by index. evaluate() walks them from the root and asks the caller's
 * lookup for each column it meets. Numbers are fixed-point in ten-thousandths, with a flag that
 * marks whole numbers.
 */
#include "core/report/Expression.h"

#include "core/report/ReportError.h"

namespace qv::report {

// A one-use parser: i_ is the reading position and moves forward through s_, while e_ collects the
// nodes. Syntax errors leave through fail(), which names the place and the whole formula.
class ExpressionParser {
public:
    ExpressionParser(const QString& text, const QString& where) : s_(text), where_(where) {}

    Expression run()
    {
        e_.text_ = s_;
        e_.root_ = choice();
        blanks();
        // choice() stops at the first thing it cannot use, so leftovers must be refused here: "A /
        // 2" ends up here because there is no division.
        if (i_ < s_.size())
            fail(QStringLiteral("มีข้อความเกิน: %1").arg(s_.mid(i_)));
        return e_;
    }

private:
    using Node = Expression::Node;

    [[noreturn]] void fail(const QString& why) const
    {
        throw ReportError(kErrTemplateSyntax, QStringLiteral("%1: นิพจน์ \"%2\" %3").arg(where_, s_, why));
    }
    void blanks()
    {
        while (i_ < s_.size() && s_.at(i_).isSpace())
            ++i_;
    }
    static bool nameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
    // The next word when it is `word` (not part of a longer name).
    bool keyword(const char* word)
    {
        blanks();
        const QLatin1String w(word);
        if (s_.mid(i_, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype end = i_ + w.size();
        // Keeps a longer name such as "whenever" from being read as "when" and a remainder.
        if (end < s_.size() && nameChar(s_.at(end)))
            return false;
        i_ = end;
        return true;
    }
    // Gives the node's index, which stays valid while the list grows. Operands are added before
    // the node that uses them.
    int add(Node n)
    {
        e_.nodes_ << n;
        return int(e_.nodes_.size()) - 1;
    }
    int binary(Node::Kind k, int a, int b)
    {
        Node n;
        n.kind = k;
        n.a = a;
        n.b = b;
        return add(n);
    }

    // Reads `value when column = literal else other`. The else part is a choice again, so "A when
    // T=1 else B when T=2 else C" tests T=1 first, then T=2, and ends with C.
    int choice()
    {
        const int value = sum();
        if (!keyword("when"))
            return value;
        blanks();
        const qsizetype start = i_;
        while (i_ < s_.size() && nameChar(s_.at(i_)))
            ++i_;
        Node n;
        n.kind = Node::Choice;
        n.name = s_.mid(start, i_ - start);
        if (n.name.isEmpty())
            fail(QStringLiteral("when ต้องตามด้วยชื่อคอลัมน์"));
        blanks();
        if (s_.mid(i_, 2) == QLatin1String("<>")) {
            n.notEqual = true;
            i_ += 2;
        } else if (i_ < s_.size() && s_.at(i_) == QLatin1Char('=')) {
            ++i_;
        } else {
            fail(QStringLiteral("when ต้องเทียบด้วย = หรือ <>"));
        }
        n.test = literal();
        n.a = value;
        if (keyword("else")) {
            n.b = choice();
        } else {
            // eval() computes both sides of a choice, so n.b needs a node even when there is no
            // else.
            Node zero;
            zero.kind = Node::Number;
            n.b = add(zero);
        }
        return add(n);
    }

    Value literal()
    {
        blanks();
        if (i_ < s_.size() && s_.at(i_) == QLatin1Char('\'')) {
            QString t;
            ++i_;
            while (i_ < s_.size()) {
                if (s_.at(i_) == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the text: 'It''s' reads as It's.
                    if (i_ + 1 < s_.size() && s_.at(i_ + 1) == QLatin1Char('\'')) {
                        t += QLatin1Char('\'');
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    return Value::text(t);
                }
                t += s_.at(i_++);
            }
            fail(QStringLiteral("ข้อความไม่มีเครื่องหมายปิด"));
        }
        // The sign is taken here because number() accepts just digits and dots.
        bool negative = false;
        if (i_ < s_.size() && s_.at(i_) == QLatin1Char('-')) {
            negative = true;
            ++i_;
        }
        Node n = number();
        return Value::number(negative ? -n.scaled : n.scaled, n.integral);
    }

    Node number()
    {
        blanks();
        const qsizetype start = i_;
        while (i_ < s_.size() && (s_.at(i_).isDigit() || s_.at(i_) == QLatin1Char('.')))
            ++i_;
        const QString digits = s_.mid(start, i_ - start);
        bool ok = false;
        const double d = digits.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("ต้องเป็นตัวเลข"));
        Node n;
        n.kind = Node::Number;
        // Digits without a dot are marked as a whole number: "12" is stored as 120000.
        const Value v = digits.contains(QLatin1Char('.')) ? Value::fromDouble(d)
                                                          : Value::number(qint64(d) * Value::kScale, true);
        n.scaled = v.scaled();
        n.integral = v.integral();
        return n;
    }

    int sum()
    {
        int left = product();
        for (;;) {
            blanks();
            if (i_ < s_.size() && (s_.at(i_) == QLatin1Char('+') || s_.at(i_) == QLatin1Char('-'))) {
                const bool plus = s_.at(i_++) == QLatin1Char('+');
                // The result becomes the next left operand, so 10 - 3 - 2 is (10 - 3) - 2 = 5.
                left = binary(plus ? Node::Add : Node::Sub, left, product());
            } else {
                return left;
            }
        }
    }

    int product()
    {
        int left = atom();
        for (;;) {
            blanks();
            if (i_ < s_.size() && s_.at(i_) == QLatin1Char('*')) {
                ++i_;
                left = binary(Node::Mul, left, atom());
            } else {
                return left;
            }
        }
    }

    int atom()
    {
        blanks();
        if (i_ >= s_.size())
            fail(QStringLiteral("ไม่ครบ"));
        const QChar c = s_.at(i_);
        if (c == QLatin1Char('(')) {
            ++i_;
            // Brackets start again at choice(), so a condition can be one factor: (A when T=1) *
            // 2.
            const int inner = choice();
            blanks();
            if (i_ >= s_.size() || s_.at(i_) != QLatin1Char(')'))
                fail(QStringLiteral("วงเล็บไม่มีวงเล็บปิด"));
            ++i_;
            return inner;
        }
        if (c == QLatin1Char('-')) {
            ++i_;
            Node n;
            n.kind = Node::Neg;
            // The minus takes a single atom, so -A * B is (-A) * B.
            n.a = atom();
            return add(n);
        }
        if (c.isDigit() || c == QLatin1Char('.'))
            return add(number());
        if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = i_;
            while (i_ < s_.size() && nameChar(s_.at(i_)))
                ++i_;
            Node n;
            n.kind = Node::Name;
            n.name = s_.mid(start, i_ - start);
            // Both keywords are reserved here: a column with either name cannot be used as a
            // value.
            if (n.name.compare(QLatin1String("when"), Qt::CaseInsensitive) == 0
                || n.name.compare(QLatin1String("else"), Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("ขาดค่าก่อน %1").arg(n.name));
            return add(n);
        }
        fail(QStringLiteral("ไม่รู้จัก %1").arg(c));
    }

    QString s_;
    QString where_;
    qsizetype i_ = 0;
    Expression e_;
};

Expression Expression::parse(const QString& text, const QString& where)
{
    if (text.trimmed().isEmpty())
        throw ReportError(kErrTemplateSyntax, QStringLiteral("%1: นิพจน์ว่าง").arg(where));
    return ExpressionParser(text, where).run();
}

// Lists the columns to supply, tested ones included, each once without regard to case and in its
// first spelling.
QStringList Expression::names() const
{
    QStringList out;
    auto add = [&](const QString& n) {
        for (const QString& o : out)
            if (o.compare(n, Qt::CaseInsensitive) == 0)
                return;
        out << n;
    };
    for (const Node& n : nodes_)
        if (n.kind == Node::Name || n.kind == Node::Choice)
            add(n.name);
    return out;
}

namespace {

// a * b in ten-thousandths, rounded half away from zero.
qint64 times(qint64 a, qint64 b)
{
    // The product carries the scale twice and may outgrow 64 bits before the division. 1.5 * 2.25
    // is 15000 * 22500 = 337500000, which gives 33750, or 3.375. Negative products are negated
    // first because division cuts towards zero.
    const __int128 p = __int128(a) * b;
    const __int128 half = Value::kScale / 2;
    return qint64(p >= 0 ? (p + half) / Value::kScale : -((-p + half) / Value::kScale));
}

bool sameValue(const Value& v, const Value& test)
{
    if (test.isNumber())
        return v.asNumber() == std::optional<qint64>(test.scaled());
    // Blanks around the column's value are ignored, those in the literal count, and so does case.
    return v.toText().trimmed() == test.toText();
}

} // namespace

Value Expression::eval(int index, const std::function<Value(const QString&)>& lookup) const
{
    const Node& n = nodes_.at(index);
    switch (n.kind) {
    case Node::Number:
        return Value::number(n.scaled, n.integral);
    case Node::Name:
        return lookup(n.name);
    case Node::Neg: {
        const Value a = eval(n.a, lookup);
        return Value::number(-a.numeric(), a.isNull() || a.integral());
    }
    case Node::Add:
    case Node::Sub:
    case Node::Mul: {
        const Value a = eval(n.a, lookup);
        const Value b = eval(n.b, lookup);
        // A NULL operand does not stop the result from being whole; one operand with decimals
        // does.
        const bool integral = (a.isNull() || a.integral()) && (b.isNull() || b.integral());
        if (n.kind == Node::Mul)
            return Value::number(times(a.numeric(), b.numeric()), integral);
        return Value::number(n.kind == Node::Add ? a.numeric() + b.numeric() : a.numeric() - b.numeric(), integral);
    }
    case Node::Choice: {
        // Whole numbers only when both choices are: a column of amounts
        // prints its zeros as amounts too.
        const bool holds = sameValue(lookup(n.name), n.test) != n.notEqual;
        // Both sides are evaluated whichever one holds, so lookup is also asked for the columns of
        // the side not taken.
        const Value a = eval(n.a, lookup);
        const Value b = eval(n.b, lookup);
        const Value& v = holds ? a : b;
        const bool integral = (a.isNull() || a.integral()) && (b.isNull() || b.integral());
        return v.isNumber() ? Value::number(v.scaled(), integral) : v;
    }
    }
    return Value();
}

Value Expression::evaluate(const std::function<Value(const QString&)>& lookup) const
{
    // An Expression that was never parsed has no root and gives an empty Value.
    return root_ < 0 ? Value() : eval(root_, lookup);
}

} // namespace qv::report
