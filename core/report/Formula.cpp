/*
 * Reads and writes the formula texts a caller sets for a run. parseFormula() walks the text once
 * with a single index, term by term, and folds each term into the value so far; what it cannot
 * read ends in fail(), which throws. parseFormulas() collects the results under formulaKey(), and
 * the writing functions build texts in the form that parseFormula() reads.
 */
#include "core/report/Formula.h"

#include "core/report/ReportError.h"

namespace qv::report {

namespace {

[[noreturn]] void fail(const QString& text, const QString& why)
{
    throw ReportError(kErrFormula, QStringLiteral("สูตรของรายงานไม่ถูกต้อง (%1): %2").arg(why, text));
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

FormulaSetting parseFormula(const QString& text)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    // The first = ends the name, so a later one may stand inside a quoted text; at position 0
    // there is no name.
    if (eq <= 0)
        fail(text, QStringLiteral("ไม่มีชื่อสูตร"));
    FormulaSetting out;
    out.name = text.left(eq).trimmed();
    if (out.name.isEmpty() || !std::all_of(out.name.begin(), out.name.end(), isNameChar))
        fail(text, QStringLiteral("ชื่อสูตร"));

    qsizetype i = eq + 1;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text.at(i).isSpace())
            ++i;
    };
    // "xCash=;": a formula set to nothing, as a print clears a line it has
    // no value for; it reads as the empty text.
    const QString rest = text.mid(eq + 1).trimmed();
    if (rest.isEmpty() || rest == QLatin1String(";")) {
        out.value = Value::text(QString());
        return out;
    }
    bool first = true;
    Value acc;
    for (;;) {
        skipBlanks();
        if (i >= n)
            fail(text, QStringLiteral("ไม่มีค่า"));
        Value term;
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'')) {
            QString s;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text.at(i) == QLatin1Char('\'')) {
                    // A doubled apostrophe is one apostrophe of the text; a single one ends it.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('\'')) {
                        s += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                s += text.at(i++);
            }
            if (!closed)
                fail(text, QStringLiteral("ข้อความไม่มีเครื่องหมายปิด"));
            term = Value::text(s);
        } else if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            const qsizetype start = i++;
            while (i < n && (text.at(i).isDigit() || text.at(i) == QLatin1Char('.')))
                ++i;
            bool ok = false;
            const QString digits = text.mid(start, i - start);
            const double d = digits.toDouble(&ok);
            if (!ok)
                fail(text, QStringLiteral("ตัวเลข"));
            term = digits.contains(QLatin1Char('.')) ? Value::fromDouble(d)
                                                     : Value::number(qint64(d) * Value::kScale, true);
        } else {
            fail(text, QStringLiteral("ค่า"));
        }
        // Terms join from left to right: 1+2+'A' adds 1 and 2 before it turns to text, while
        // 'A'+1+2 joins both numbers as text.
        if (first)
            acc = term;
        else if (acc.isNumber() && term.isNumber())
            acc = Value::number(acc.scaled() + term.scaled(), acc.integral() && term.integral());
        else
            acc = Value::text(acc.toText() + term.toText());
        first = false;
        skipBlanks();
        // Back to the top, where a term must follow: a text that ends in + fails as having no
        // value.
        if (i < n && text.at(i) == QLatin1Char('+')) {
            ++i;
            continue;
        }
        if (i < n && text.at(i) == QLatin1Char(';')) {
            ++i;
            skipBlanks();
        }
        if (i != n)
            fail(text, QStringLiteral("มีข้อความเกิน"));
        break;
    }
    out.value = acc;
    return out;
}

QHash<QString, Value> parseFormulas(const QStringList& texts)
{
    QHash<QString, Value> values;
    for (const QString& t : texts) {
        if (t.trimmed().isEmpty())
            continue;
        FormulaSetting f = parseFormula(t);
        values.insert(formulaKey(f.name), f.value);
    }
    return values;
}

QString formulaText(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString textFormula(const QString& name, const QString& value, bool semicolon)
{
    return name + QLatin1Char('=') + formulaText(value) + (semicolon ? QStringLiteral(";") : QString());
}

// The decimal stands without apostrophes, so parseFormula() reads a number that can be added.
// 1,234 would be refused at the comma.
QString numberFormula(const QString& name, const QString& plainDecimal, bool semicolon)
{
    return name + QLatin1Char('=') + plainDecimal + (semicolon ? QStringLiteral(";") : QString());
}

} // namespace qv::report
