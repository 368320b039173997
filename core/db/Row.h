#pragma once

#include "core/Money.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace qv {

// One result row. Columns are found by name without regard to case, as the
// server treats column names.
class Row {
public:
    Row() = default;
    Row(QStringList names, QVector<QVariant> values);

    int size() const { return values_.size(); }
    const QStringList& names() const { return names_; }
    bool has(const QString& column) const { return indexOf(column) >= 0; }
    bool isNull(const QString& column) const;

    QVariant value(const QString& column) const;
    QVariant value(int index) const { return values_.value(index); }
    // Text of a column; a NULL gives the empty text.
    QString text(const QString& column) const;
    double number(const QString& column) const;
    qint64 integer(const QString& column) const;
    // An amount, rounded to whole satang as it is read.
    Money money(const QString& column) const;

private:
    int indexOf(const QString& column) const;

    QStringList names_;
    QVector<QVariant> values_;
};

} // namespace qv
