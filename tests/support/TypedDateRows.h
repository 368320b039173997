#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>

namespace qv::test {

// The texts every date box of a document is tried with: a product code
// typed into the wrong box, a day the month does not have, nothing, and a
// date of the shown pattern (dd/MM/yyyy).
struct TypedDateRow {
    const char* name;
    QString typed;
    enum { NoDate, Empty, Date } kind;
};

inline QList<TypedDateRow> typedDateRows()
{
    return {{"a product code", QStringLiteral("000004"), TypedDateRow::NoDate},
            {"31 February", QStringLiteral("31/02/2026"), TypedDateRow::NoDate},
            {"letters", QStringLiteral("พรุ่งนี้"), TypedDateRow::NoDate},
            {"empty", QString(), TypedDateRow::Empty},
            {"a leap day", QStringLiteral("29/02/2024"), TypedDateRow::Date}};
}

// The data of a test that types each text into the date box `boxName` by
// keys, leaves it with Enter and then saves with F2: the columns "typed",
// "stored" (what the table then holds, empty for nothing) and "messages".
// A text that is no date is refused on leaving and again by the save, the
// box named both times; a date stores `stored` of it; an empty box gives
// `emptyMessage`, or stores `emptyStored` when there is no message.
inline void addTypedDateRows(const QString& boxName, const std::function<QString(const QString&)>& stored,
                             const QString& emptyStored, const QString& emptyMessage = QString())
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("messages");
    const QString refusal = boxName + QStringLiteral(" ไม่ใช่วันที่ที่ถูกต้อง กรุณาใส่วันที่แบบ dd/MM/yyyy");
    for (const TypedDateRow& r : typedDateRows()) {
        QTestData& row = QTest::newRow(r.name) << r.typed;
        switch (r.kind) {
        case TypedDateRow::NoDate:
            row << QString() << QStringList{refusal, refusal + QStringLiteral(" ยังไม่ได้บันทึกข้อมูล")};
            break;
        case TypedDateRow::Empty:
            if (emptyMessage.isEmpty())
                row << emptyStored << QStringList();
            else
                row << QString() << QStringList{emptyMessage};
            break;
        case TypedDateRow::Date:
            row << stored(r.typed) << QStringList();
            break;
        }
    }
}

} // namespace qv::test
