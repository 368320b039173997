/*
 * Checks typed values against the column limits the server reports. read() fills a hash from the
 * catalogue and the look-ups only consult that hash, so a later schema change shows only after
 * another read(). refuseTooWide() walks the fields in order and stops at the first refusal,
 * sending numbers through typedHundredths() and holdsNumber() and other text through textLength().
 * A column missing from the hash restricts nothing, except that a number too large for
 * typedHundredths() is still refused.
 */
#include "core/db/ColumnWidths.h"

#include "core/TypedNumber.h"
#include "core/db/Db.h"

namespace qv {

namespace {

QString key(const QString& table, const QString& column)
{
    return (table + QLatin1Char('.') + column).toLower();
}

// Stops at 10^18, the largest power of ten a qint64 holds; zero or a negative n gives 1.
qint64 power10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n && i < 18; ++i)
        p *= 10;
    return p;
}

} // namespace

ColumnWidths ColumnWidths::read(Db& db)
{
    ColumnWidths w;
    const auto rows = db.query(QStringLiteral(
        "SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH,"
        " NUMERIC_PRECISION, NUMERIC_SCALE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"));
    for (const Row& r : rows) {
        Width width;
        const QString type = r.text(QStringLiteral("DATA_TYPE")).toLower();
        // A LONGTEXT reports 4294967295 characters, more than an int holds, so the length is
        // capped at 2^30.
        if (!r.isNull(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")))
            width.length = int(qMin<qint64>(r.integer(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")), 1 << 30));
        static const QHash<QString, int> integerBits{{QStringLiteral("tinyint"), 8},   {QStringLiteral("smallint"), 16},
                                                     {QStringLiteral("mediumint"), 24}, {QStringLiteral("int"), 32},
                                                     {QStringLiteral("bigint"), 64}};
        // A DECIMAL, and a DOUBLE or FLOAT given its digits (DOUBLE(10,2)).
        const bool digits = type == QLatin1String("decimal")
            || ((type == QLatin1String("double") || type == QLatin1String("float"))
                && !r.isNull(QStringLiteral("NUMERIC_SCALE")));
        if (digits) {
            width.precision = int(r.integer(QStringLiteral("NUMERIC_PRECISION")));
            width.scale = int(r.integer(QStringLiteral("NUMERIC_SCALE")));
        } else if (integerBits.contains(type)) {
            width.integerBits = integerBits.value(type);
        } else if (type == QLatin1String("double") || type == QLatin1String("float")) {
            width.floating = true;
        }
        // DATA_TYPE is the bare kind; the sign shows only in COLUMN_TYPE, as in "int(10)
        // unsigned".
        width.isUnsigned = r.text(QStringLiteral("COLUMN_TYPE")).contains(QLatin1String("unsigned"), Qt::CaseInsensitive);
        w.widths_.insert(key(r.text(QStringLiteral("TABLE_NAME")), r.text(QStringLiteral("COLUMN_NAME"))), width);
    }
    return w;
}

// Null for an unknown column; otherwise the pointer leads into the hash and is good only while the
// hash stays unchanged.
const ColumnWidths::Width* ColumnWidths::find(const QString& table, const QString& column) const
{
    const auto it = widths_.constFind(key(table, column));
    return it == widths_.cend() ? nullptr : &it.value();
}

int ColumnWidths::textLength(const QString& table, const QString& column) const
{
    const Width* w = find(table, column);
    return w && w->precision == 0 ? w->length : 0;
}

bool ColumnWidths::isNumber(const QString& table, const QString& column) const
{
    const Width* w = find(table, column);
    return w && (w->precision > 0 || w->integerBits > 0 || w->floating);
}

// Compares in hundredths: DECIMAL(10,2) takes magnitudes below 10^10, so up to 99999999.99.
bool ColumnWidths::holdsNumber(const QString& table, const QString& column, qint64 hundredths) const
{
    const Width* w = find(table, column);
    if (!w || (w->precision == 0 && w->integerBits == 0))
        return true;
    // Tested before any rounding, so -0.01 is refused even for a column that would round it to 0.
    if (w->isUnsigned && hundredths < 0)
        return false;
    if (w->floating)
        return true; // any number the typed-number rule reads
    const qint64 magnitude = hundredths < 0 ? -hundredths : hundredths;
    // A 64-bit column is let through because typedHundredths() stops at 16 whole digits, and the
    // shift below would overflow for it.
    if (w->integerBits > 0) {
        // Stored whole, rounded half away from zero, within the kind's range.
        if (w->integerBits >= 64)
            return true;
        // A signed tinyint has 7 value bits: 127.49 gives 127 and fits, 127.50 gives 128 and is
        // refused, while the negative side reaches 128.
        const qint64 whole = (magnitude + 50) / 100;
        const int valueBits = w->isUnsigned ? w->integerBits : w->integerBits - 1;
        const qint64 top = (qint64(1) << valueBits) - (hundredths < 0 && !w->isUnsigned ? 0 : 1);
        return whole <= top;
    }
    // A DECIMAL(p, s) holds p - s whole digits (the value is stored to s
    // decimals, which may carry it one digit up).
    if (w->scale >= 2)
        return magnitude < power10(w->precision - w->scale + 2);
    // Rounds to the column's last digit before comparing. For DECIMAL(3,0) the unit is 100, so
    // 999.49 becomes 999 and fits, but 999.50 becomes 1000 and is refused.
    const qint64 unit = power10(2 - w->scale);
    return (magnitude + unit / 2) / unit < power10(w->precision);
}

std::optional<FieldRefusal> refuseTooWide(const ColumnWidths& widths, const QList<TypedField>& fields)
{
    for (int i = 0; i < fields.size(); ++i) {
        const TypedField& f = fields.at(i);
        if (f.number) {
            const std::optional<qint64> h = typedHundredths(f.text);
            if (!h || !widths.holdsNumber(f.table, f.column, *h))
                return FieldRefusal{i, tooLargeMessage(f.name)};
            continue;
        }
        // Zero means no known limit, so the text passes. size() counts UTF-16 units, which equal
        // characters for text that TIS-620 can carry.
        const int length = widths.textLength(f.table, f.column);
        if (length > 0 && f.text.size() > length)
            return FieldRefusal{i, tooLongMessage(f.name, length)};
    }
    return std::nullopt;
}

QString refusalTitle()
{
    return QStringLiteral("บันทึกไม่ได้");
}

QString tooLargeMessage(const QString& boxName)
{
    return QStringLiteral("%1 มีค่ามากเกินกว่าที่ระบบบันทึกได้ ยังไม่ได้บันทึกข้อมูล").arg(boxName);
}

QString tooLongMessage(const QString& boxName, int length)
{
    return QStringLiteral("%1 ยาวเกิน %2 ตัวอักษร ยังไม่ได้บันทึกข้อมูล").arg(boxName).arg(length);
}

} // namespace qv
