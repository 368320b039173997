#pragma once

#include "core/report/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace qv::report {

// A formula text a caller sets: name "=" expression, an optional ";".
// The expression is texts between apostrophes (an apostrophe inside is
// doubled), bare numbers, joined with "+": numbers add, anything else joins
// as text. "OrgName='Joe''s shop';" gives OrgName = "Joe's shop".
struct FormulaSetting {
    QString name;
    Value value;
};

// Throws ReportError(kErrFormula) for a text that is not of that form.
FormulaSetting parseFormula(const QString& text);

// The formula values of a run, found by name without regard to case. Empty
// texts set nothing; a later text for the same name wins.
QHash<QString, Value> parseFormulas(const QStringList& texts);

// A text value as a formula writes it: between apostrophes, apostrophes
// inside it doubled so it cannot end early.
QString formulaText(const QString& value);

// Formula texts for callers: a text value as formulaText() writes it; a
// number as a plain decimal.
QString textFormula(const QString& name, const QString& value, bool semicolon = true);
QString numberFormula(const QString& name, const QString& plainDecimal, bool semicolon = true);

inline QString formulaKey(const QString& name) { return name.toLower(); }

} // namespace qv::report
