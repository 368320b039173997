/*
 * Issues document numbers made of a terminal code and a zero-padded counter kept in the digitset
 * table. Counter texts are parsed to a wide integer, counted up and padded back to their old
 * width. Proposing only reads, while taking and raising lock the terminal's rows, then write the
 * new counter. No transaction is opened here, so the caller must hold one for the lock to last
 * from the read to the write.
 */
#include "core/DocumentNumbers.h"

#include "core/db/Db.h"

#include <limits>

namespace qv {

namespace {

using Wide = __int128;

// Counters are texts of up to twenty digits: read and counted in 128 bits,
// so no counter a column can hold overflows.
Wide leadingWide(const QString& text)
{
    // Reads a leading number: " -12x" gives -12, and text without digits gives 0.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    Wide value = 0;
    int digits = 0;
    // isDigit accepts digits of other scripts too, for which subtracting '0' would give a wrong
    // value, hence the ASCII test.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 0x80; ++i) {
        // Thirty-six digits fit in 128 signed bits; later digits are ignored.
        if (++digits > 36)
            break;
        value = value * 10 + (text.at(i).unicode() - u'0');
    }
    return negative ? -value : value;
}

// The value's digits, zero-padded so that the text, a minus sign included,
// is at least `width` long.
QString padded(Wide value, qsizetype width)
{
    const bool negative = value < 0;
    Wide magnitude = negative ? -value : value;
    QString digits;
    // Runs at least once, so zero gives "0".
    do {
        digits.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude > 0);
    // The sign takes one place: -5 at width 4 gives "-005". Longer values are not cut.
    digits = digits.rightJustified(width - (negative ? 1 : 0), QLatin1Char('0'));
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace

// The name goes into the SQL text, since a placeholder cannot stand for a column, so it comes from
// this fixed set.
QString counterColumn(DocumentCounter counter)
{
    switch (counter) {
    case DocumentCounter::BillNumber:
        return QStringLiteral("BillNumber");
    case DocumentCounter::DiscCustomer:
        return QStringLiteral("DiscCustomer");
    case DocumentCounter::DiscVender:
        return QStringLiteral("DiscVender");
    case DocumentCounter::ReceiveDocNo:
        return QStringLiteral("ReceiveDocNo");
    case DocumentCounter::PaidDocNo:
        return QStringLiteral("PaidDocNo");
    case DocumentCounter::NoteNumber:
        return QStringLiteral("NoteNumber");
    }
    return QString();
}

QString nextDocumentNumber(const QString& terminalCode, const QString& counter)
{
    // With code A1, "0000009" gives A10000010, while "999" grows to A11000.
    return terminalCode + padded(leadingWide(counter) + 1, counter.size());
}

QString counterPart(const QString& terminalCode, const QString& number)
{
    // A number equal to the code alone is not stripped, as nothing would be left. Numbers without
    // the code give their last seven characters.
    if (!terminalCode.isEmpty() && number.size() > terminalCode.size()
        && number.startsWith(terminalCode, Qt::CaseInsensitive))
        return number.mid(terminalCode.size());
    return number.right(7);
}

qint64 counterValue(const QString& text)
{
    const Wide v = leadingWide(text);
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    // Clamps instead of letting the narrowing cast change the value.
    if (v > Wide(top))
        return top;
    if (v < -Wide(top))
        return -top;
    return qint64(v);
}

DocumentNumbers::DocumentNumbers(Db& db, QString terminalCode)
    : db_(db), terminalCode_(std::move(terminalCode))
{
}

std::optional<QString> DocumentNumbers::readCounter(DocumentCounter counter, bool lock) const
{
    if (terminalCode_.isEmpty())
        return std::nullopt;
    // Every row of the code is locked, as the write-back changes every one;
    // the first of them gives the counter.
    const QString sql = QStringLiteral("SELECT %1 FROM digitset WHERE ClientPos = ? ORDER BY id%2")
                            .arg(counterColumn(counter), lock ? QStringLiteral(" FOR UPDATE") : QString());
    const auto rows = db_.query(sql, {terminalCode_});
    if (rows.empty())
        return std::nullopt;
    return rows.front().text(counterColumn(counter));
}

void DocumentNumbers::store(DocumentCounter counter, const QString& value)
{
    db_.exec(QStringLiteral("UPDATE digitset SET %1 = ? WHERE ClientPos = ?").arg(counterColumn(counter)),
             {value, terminalCode_});
}

std::optional<QString> DocumentNumbers::propose(DocumentCounter counter) const
{
    // Nothing is reserved, so two callers can be shown the same number until the counter moves.
    const auto stored = readCounter(counter, false);
    if (!stored)
        return std::nullopt;
    return nextDocumentNumber(terminalCode_, *stored);
}

std::optional<QString> DocumentNumbers::take(DocumentCounter counter)
{
    const auto stored = readCounter(counter, true);
    if (!stored)
        return std::nullopt;
    const QString number = nextDocumentNumber(terminalCode_, *stored);
    // From "0099" and code A1 the caller gets A10100 and the table keeps "0100", so the padding
    // survives for the next read.
    store(counter, counterPart(terminalCode_, number));
    return number;
}

bool DocumentNumbers::raiseTo(DocumentCounter counter, const QString& savedNumber)
{
    const auto stored = readCounter(counter, true);
    if (!stored)
        return false;
    const QString part = counterPart(terminalCode_, savedNumber);
    // Compares as numbers, not texts, so differing widths do not matter. An equal or lower number
    // leaves the counter alone, so saving an old document cannot move it back.
    if (leadingWide(part) <= leadingWide(*stored))
        return false;
    store(counter, part);
    return true;
}

std::optional<QString> proposeNextBillNumber(Db& db, const QString& terminalCode)
{
    return DocumentNumbers(db, terminalCode).propose(DocumentCounter::BillNumber);
}

std::optional<QString> proposeNextSalesDocNo(Db& db, const QString& terminalCode)
{
    // Sales documents and bills draw on the same counter, so one series covers both.
    return DocumentNumbers(db, terminalCode).propose(DocumentCounter::BillNumber);
}

std::optional<QString> proposeNextReturnDocNo(Db& db, const QString& terminalCode)
{
    return DocumentNumbers(db, terminalCode).propose(DocumentCounter::DiscCustomer);
}

std::optional<QString> proposeVendorReturnNumber(Db& db, const QString& terminalCode)
{
    return DocumentNumbers(db, terminalCode).propose(DocumentCounter::DiscVender);
}

} // namespace qv
