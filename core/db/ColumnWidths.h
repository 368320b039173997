#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace qv {

class Db;

// The widths of the database's columns as the schema made them, read from
// the server's catalogue in one statement, so no window repeats a width.
class ColumnWidths {
public:
    ColumnWidths() = default;
    // Every column of the connection's database. Failures throw DbError.
    static ColumnWidths read(Db& db);

    // Characters a text column holds; 0 for a column that is not text or
    // not known.
    int textLength(const QString& table, const QString& column) const;
    // Whether the column holds numbers (DECIMAL, an integer kind, DOUBLE or
    // FLOAT).
    bool isNumber(const QString& table, const QString& column) const;
    // Whether a number (in hundredths) fits the column: the digits of a
    // DECIMAL, the range of an integer column. A column that is not known
    // or not a number takes any number.
    bool holdsNumber(const QString& table, const QString& column, qint64 hundredths) const;

private:
    struct Width {
        int length = 0;    // characters of a text column
        int precision = 0;   // digits of a DECIMAL (or DOUBLE(p,s)) column
        int scale = 0;       // digits after its point
        int integerBits = 0; // bits of an integer column
        bool isUnsigned = false;
        bool floating = false; // a DOUBLE or FLOAT without digits given
    };
    const Width* find(const QString& table, const QString& column) const;
    QHash<QString, Width> widths_; // by "table.column", in small letters
};

// A typed value on its way to a column, with the name of its box as the
// window shows it.
struct TypedField {
    QString name;
    QString table;
    QString column;
    QString text;
    bool number = false; // read by the typed-number rule
};

// The first field that its column cannot hold, with a Thai message naming
// its box; nothing when all fit. Run before any statement of a save.
struct FieldRefusal {
    int index = -1;
    QString message;
};
std::optional<FieldRefusal> refuseTooWide(const ColumnWidths& widths, const QList<TypedField>& fields);

// The title and messages of a refusal.
QString refusalTitle();
QString tooLargeMessage(const QString& boxName);
QString tooLongMessage(const QString& boxName, int length);

} // namespace qv
