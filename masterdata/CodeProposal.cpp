/*
 * Works out the next free code on strings of decimal digits, so no integer type limits how long a
 * code may be. The leading number of the highest code is raised by one, padded and offered to the
 * caller's test, and counting goes on until a candidate is free.
 */
#include "masterdata/CodeProposal.h"

#include <QStringList>

namespace qv {

QString leadingNumber(const QString& code)
{
    qsizetype i = 0;
    while (i < code.size() && (code.at(i) == QLatin1Char(' ') || code.at(i) == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    while (i < code.size() && code.at(i) >= QLatin1Char('0') && code.at(i) <= QLatin1Char('9'))
        ++i;
    QString digits = code.mid(start, i - start);
    qsizetype zeros = 0;
    // Stops before the last digit, so "000" becomes "0" and not an empty text.
    while (zeros + 1 < digits.size() && digits.at(zeros) == QLatin1Char('0'))
        ++zeros;
    digits.remove(0, zeros);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

QString incrementDigits(const QString& digits)
{
    QString out = digits.isEmpty() ? QStringLiteral("0") : digits;
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        if (out.at(i) != QLatin1Char('9')) {
            out[i] = QChar(out.at(i).unicode() + 1);
            return out;
        }
        out[i] = QLatin1Char('0');
    }
    // Reached only when every digit was a 9 and has turned to 0: "99" is "00" here and becomes
    // "100".
    return QLatin1Char('1') + out;
}

QString padDigits(const QString& digits, int width)
{
    if (width <= digits.size())
        return digits;
    return QString(width - digits.size(), QLatin1Char('0')) + digits;
}

QString nextFreeCode(const QString& highest, bool tableEmpty, int width, const CodesTaken& taken)
{
    QString number = tableEmpty ? QStringLiteral("1") : incrementDigits(leadingNumber(highest));
    // Usually the first candidate is free: ask about it alone, then in batches.
    int batch = 1;
    for (;;) {
        QStringList candidates;
        QString n = number;
        for (int i = 0; i < batch; ++i) {
            candidates << padDigits(n, width);
            n = incrementDigits(n);
        }
        // Without a test function, nothing counts as taken and the first candidate wins.
        const int used = taken ? taken(candidates) : 0;
        if (used < candidates.size())
            return candidates.at(used);
        // `n` already stands one past the last candidate: when 007 is taken, the next batch runs
        // from 008 to 071.
        number = n;
        batch = 64;
    }
}

} // namespace qv
