#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <QTest>
#include <functional>
#include <optional>

namespace qv::test {

// The texts every family of number boxes is tried with, and what each
// reads in hundredths; nothing where the number is too large for an amount
// or quantity column (a DECIMAL(15,2)).
struct TypedNumberRow {
    const char* name;
    QString typed;
    std::optional<qint64> hundredths;
};

inline QList<TypedNumberRow> typedNumberRows()
{
    return {{"thousands", QStringLiteral("1,000"), 100000},
            {"separators anywhere", QStringLiteral("1,2,3"), 12300},
            {"blanks", QStringLiteral(" 12.5 "), 1250},
            {"minus zero", QStringLiteral("-0"), 0},
            {"half a hundredth", QStringLiteral("0.005"), 1},
            {"exponent", QStringLiteral("1e308"), 100},
            {"thai digits", QStringLiteral("๑,๒๕๐"), 125000},
            {"full-width digits", QStringLiteral("１２．５"), 1250},
            {"too large", QStringLiteral("99999999999999"), std::nullopt},
            {"too large in thai digits", QStringLiteral("๙๙๙๙๙๙๙๙๙๙๙๙๙๙"), std::nullopt},
            {"letters", QStringLiteral("abc"), 0},
            {"empty", QString(), 0}};
}

// Hundredths as a DECIMAL(15,2) column gives them back: "1000.00", "-0.50".
inline QString decimalText(qint64 hundredths)
{
    return Money::fromSatang(hundredths).toSql();
}

// The data of a test that types each text into one number box: the columns
// "typed", "stored" (what the table then holds, empty for nothing) and
// "message" (empty for none). A value the box takes gives `stored` of its
// hundredths; 0 gives `zeroMessage`, or is stored when that is empty; a
// number too large gives `tooLargeMessage`.
inline void addTypedNumberRows(const std::function<QString(qint64)>& stored, const QString& zeroMessage,
                               const QString& tooLargeMessage)
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    for (const TypedNumberRow& r : typedNumberRows()) {
        QTestData& row = QTest::newRow(r.name) << r.typed;
        if (!r.hundredths)
            row << QString() << tooLargeMessage;
        else if (*r.hundredths == 0 && !zeroMessage.isEmpty())
            row << QString() << zeroMessage;
        else
            row << stored(*r.hundredths) << QString();
    }
}

} // namespace qv::test
