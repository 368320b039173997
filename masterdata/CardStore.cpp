/*
 * Reads and writes one kind of master record with SQL built from its CardTable: the table and
 * column names from it go into the statement quoted, and codes and field values are bound. The
 * column list sets the order of names, marks and parameters alike, so the three must be built from
 * that same list. Each write opens a UnitOfWork, runs its statement, sets a commit check for the
 * record and then commits. For a new code this class supplies the highest code and the test for
 * used ones, and nextFreeCode does the counting.
 */
#include "masterdata/CardStore.h"

#include "core/Tis620.h"
#include "masterdata/CodeProposal.h"

#include <QLocale>

namespace qv {

CardStore::CardStore(Db& db, CardTable table) : db_(db), table_(std::move(table)) {}

QString CardStore::quotedTable() const
{
    return quoteIdentifier(table_.table);
}

int CardStore::readCodeWidth()
{
    const auto row = db_.queryOne(QStringLiteral("SELECT * FROM digitset WHERE ClientIP = 'localhost' LIMIT 1"));
    if (!row)
        return table_.defaultWidth;
    const QString text = row->text(table_.widthColumn).trimmed();
    if (row->isNull(table_.widthColumn) || text.isEmpty())
        return table_.defaultWidth;
    bool ok = false;
    // "8 digits" gives 8 and "abc" gives 0. The conversion fails only when the digits do not fit
    // an int, and then the default is used.
    const int width = leadingNumber(text).toInt(&ok);
    return ok ? width : table_.defaultWidth;
}

std::optional<Row> CardStore::find(const QString& code)
{
    // A code the database cannot hold names no stored record.
    if (!isStorableText(code))
        return std::nullopt;
    return db_.queryOne(QStringLiteral("SELECT * FROM %1 WHERE Code = ? LIMIT 1").arg(quotedTable()), {code});
}

bool CardStore::exists(const QString& code)
{
    if (!isStorableText(code))
        return false;
    return db_.queryOne(QStringLiteral("SELECT 1 FROM %1 WHERE Code = ? LIMIT 1").arg(quotedTable()), {code})
        .has_value();
}

// The given code need not be stored itself: with 001 and 003 in the table, 002 gives 001. No value
// means there is nothing below it.
std::optional<QString> CardStore::previousCode(const QString& code)
{
    if (!isStorableText(code))
        return std::nullopt;
    const auto row = db_.queryOne(
        QStringLiteral("SELECT Code FROM %1 WHERE Code < ? ORDER BY Code DESC LIMIT 1").arg(quotedTable()), {code});
    if (!row)
        return std::nullopt;
    return row->text(QStringLiteral("Code"));
}

std::optional<QString> CardStore::nextCode(const QString& code)
{
    if (!isStorableText(code))
        return std::nullopt;
    const auto row = db_.queryOne(
        QStringLiteral("SELECT Code FROM %1 WHERE Code > ? ORDER BY Code ASC LIMIT 1").arg(quotedTable()), {code});
    if (!row)
        return std::nullopt;
    return row->text(QStringLiteral("Code"));
}

QString CardStore::proposeCode(int width)
{
    std::optional<Row> highest;
    // Text order is not number order when lengths differ. With "010" and "99" stored and a width
    // of 3, the plain query finds "99" and the count goes on at "100"; the exact-width one finds
    // "010" and goes on at "011". When no code has the width, the count starts at 1 as for an
    // empty table.
    if (table_.exactWidthOnly)
        highest = db_.queryOne(
            QStringLiteral("SELECT Code FROM %1 WHERE CHAR_LENGTH(Code) = ? ORDER BY Code DESC LIMIT 1").arg(quotedTable()),
            {width});
    else
        highest = db_.queryOne(QStringLiteral("SELECT Code FROM %1 ORDER BY Code DESC LIMIT 1").arg(quotedTable()));

    // One statement tells, for each candidate, whether the column holds it.
    const auto taken = [this](const QStringList& candidates) {
        QStringList probes;
        QVariantList params;
        for (const QString& c : candidates) {
            probes << QStringLiteral("EXISTS(SELECT 1 FROM %1 WHERE Code = ?)").arg(quotedTable());
            params << c;
        }
        const auto row = db_.queryOne(QStringLiteral("SELECT ") + probes.join(QStringLiteral(", ")), params);
        int used = 0;
        // Stops at the first free candidate: answers of 1, 1, 0 give 2. Later answers do not
        // matter, even if they are 1.
        while (row && used < candidates.size() && row->value(used).toLongLong() != 0)
            ++used;
        return used;
    };
    return nextFreeCode(highest ? highest->text(QStringLiteral("Code")) : QString(), !highest, width, taken);
}

// Gives one value per column in the card's order, to match the marks of the statement. A column
// absent from `values` gets an entry too, so an update overwrites it and does not leave it as it
// was.
QVariantList CardStore::valuesOf(const QVariantMap& values) const
{
    QVariantList out;
    for (const QString& column : table_.columns) {
        const QVariant v = values.value(column);
        // A text is bound as a text even when it is empty.
        out << (v.isValid() ? v : QVariant(QString()));
    }
    return out;
}

CommitCheck CardStore::recordAsLeft(const QString& code, const QStringList& columns)
{
    QStringList read{QStringLiteral("Code")};
    for (const QString& c : columns.isEmpty() ? table_.columns : columns)
        read << quoteIdentifier(c);
    return rowsAsLeft(db_,
                      QStringLiteral("SELECT %1 FROM %2 WHERE Code = ? ORDER BY Code")
                          .arg(read.join(QStringLiteral(", ")), quotedTable()),
                      {code});
}

void CardStore::insert(const QString& code, const QVariantMap& values)
{
    QStringList columns{QStringLiteral("Code")};
    QStringList marks{QStringLiteral("?")};
    for (const QString& c : table_.columns) {
        columns << quoteIdentifier(c);
        marks << QStringLiteral("?");
    }
    // The code goes first because Code is the first column named. With columns A and B the
    // statement ends in (Code, A, B) VALUES (?, ?, ?).
    QVariantList params{code};
    params << valuesOf(values);
    UnitOfWork work(db_);
    db_.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(quotedTable(), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             params);
    work.setCommitCheck(recordAsLeft(code));
    work.commit();
}

long long CardStore::update(const QString& code, const QVariantMap& values)
{
    QStringList sets;
    for (const QString& c : table_.columns)
        sets << quoteIdentifier(c) + QStringLiteral(" = ?");
    QVariantList params = valuesOf(values);
    // The code goes last, since its mark in the WHERE clause follows those of the SET list.
    params << code;
    UnitOfWork work(db_);
    const long long changed = db_.exec(
        QStringLiteral("UPDATE %1 SET %2 WHERE Code = ?").arg(quotedTable(), sets.join(QStringLiteral(", "))), params);
    work.setCommitCheck(recordAsLeft(code));
    work.commit();
    return changed;
}

// Stops at the first table that names the code. A card with no usage tables gets false, so its
// records can always pass this test.
bool CardStore::inUse(const QString& code)
{
    for (const CodeUsage& u : table_.usedBy) {
        const auto row = db_.queryOne(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                          .arg(quoteIdentifier(u.table), quoteIdentifier(u.column)),
                                      {code});
        if (row)
            return true;
    }
    return false;
}

CardStore::Removal CardStore::remove(const QString& code)
{
    UnitOfWork work(db_);
    // Asked inside the unit of work, ahead of the DELETE, so a refusal returns before anything is
    // written.
    if (inUse(code))
        return Removal::InUse;
    db_.exec(QStringLiteral("DELETE FROM %1 WHERE Code = ?").arg(quotedTable()), {code});
    work.setCommitCheck(recordAsLeft(code));
    work.commit();
    // The count of deleted rows is not looked at, so a code that was not stored also comes back as
    // Deleted.
    return Removal::Deleted;
}

QString columnText(const Row& row, const QString& column)
{
    const QVariant v = row.value(column);
    if (v.isNull())
        return QString();
    // The 'f' format writes large numbers out in full, where the default conversion may use an
    // exponent such as 1e+06.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    return v.toString();
}

QString dashIfEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace qv
