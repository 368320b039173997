#pragma once

#include "core/db/Db.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace qv {

// Rows of another table that name a master record by its code.
struct CodeUsage {
    QString table;
    QString column;
};

// One kind of master record: its table, the columns its card writes, where
// the shop keeps the digit count of its codes, and what forbids a delete.
struct CardTable {
    QString table;             // "productgroup"
    QStringList columns;       // the columns written besides Code, in card order
    QString widthColumn;       // the shop row's column of the code width
    int defaultWidth = 6;      // the width when there is no shop row
    QList<CodeUsage> usedBy;   // a delete is refused while one of these names the code
    bool exactWidthOnly = false; // only codes of exactly the width count for the proposal
};

// The data work of a master-data card. Every code is a bound value and is
// compared as the database column compares text. Writes run each in one
// transaction; failures throw DbError (Duplicate when another terminal saved
// the same code first, TextNotStorable for text the column cannot hold).
class CardStore {
public:
    enum class Removal { Deleted, InUse };

    CardStore(Db& db, CardTable table);
    virtual ~CardStore() = default;

    const CardTable& table() const { return table_; }
    Db& db() const { return db_; }

    // The digit count of this kind of code from the shop row ("localhost");
    // the default without such a row. A text that is no whole number counts
    // by the digits it begins with (0 when none); a missing value is the default.
    int readCodeWidth();

    // The record with this code, all its columns.
    std::optional<Row> find(const QString& code);
    bool exists(const QString& code);
    // The nearest code below / above `code` in the column's text order.
    std::optional<QString> previousCode(const QString& code);
    std::optional<QString> nextCode(const QString& code);

    // The next free code: the number the highest code begins with plus one,
    // zero-padded to `width`, moved on past codes already in use.
    QString proposeCode(int width);

    // Inserts a new record; `values` holds every column of table().columns.
    void insert(const QString& code, const QVariantMap& values);
    // Writes every column but the code of the record with this code; the
    // number of rows changed (0 when the code does not exist).
    long long update(const QString& code, const QVariantMap& values);
    // True while a row of one of the usage tables names the code.
    bool inUse(const QString& code);
    // Deletes the record unless a usage table names it, checked again in the
    // transaction of the delete.
    Removal remove(const QString& code);

protected:
    // What a write of the record runs before its COMMIT: should the answer be
    // lost, the record of `code` holds on a fresh connection what the write
    // left in `columns` (the card's columns when none are named), or is gone
    // as the write left it.
    CommitCheck recordAsLeft(const QString& code, const QStringList& columns = {});

private:
    QString quotedTable() const;
    QVariantList valuesOf(const QVariantMap& values) const;

    Db& db_;
    CardTable table_;
};

// An empty text as "-", the mark of a column with no value.
QString dashIfEmpty(const QString& text);

// A column as a card shows it: texts as stored, numbers unformatted in their
// shortest plain form ("1500.5", "30"), NULL as the empty text.
QString columnText(const Row& row, const QString& column);

} // namespace qv
