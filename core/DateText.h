#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace qv {

// Every date text the program writes. The shown date ("system short date")
// is dd/MM/yyyy with the Gregorian year unless the settings name another
// pattern (Quorvane.ini [display] date_pattern, Qt date-format letters); the
// sortable twin is always yyyyMMdd, and ranges, orders and purges work on it.
class DateText {
public:
    // An empty pattern means dd/MM/yyyy.
    DateText() : DateText(QString()) {}
    explicit DateText(const QString& pattern);

    QString pattern() const { return pattern_; }
    // The shown date, e.g. "05/03/2024".
    QString date(const QDate& d) const;
    // The time as shown beside a date: "HH:mm:ss".
    static QString time(const QTime& t);
    // Date and time of writing, e.g. "05/03/2024 14:07:09".
    QString dateTime(const QDateTime& at) const;
    // The sortable twin "yyyyMMdd", e.g. "20240305".
    static QString sortable(const QDate& d);
    // A date typed in a date box, read with the shown pattern; leading and
    // trailing blanks are ignored. No value for text that is not a date.
    std::optional<QDate> read(const QString& text) const;

    static constexpr const char* kDefaultPattern = "dd/MM/yyyy";

private:
    QString pattern_;
};

} // namespace qv
