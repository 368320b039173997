#pragma once

#include "core/report/Value.h"

#include <QString>
#include <optional>

namespace qv::report {

// A number format such as "#,##0.00", "0" or "#,##0.00 บาท": the digits
// part gives the decimals (after ".") and the thousands grouping (a ","),
// text before and after it is printed as written.
struct NumberFormat {
    QString prefix;
    QString suffix;
    int decimals = 2;
    bool grouping = true;

    static std::optional<NumberFormat> parse(const QString& pattern);
    // Rounded half away from zero to the format's decimals.
    QString apply(qint64 scaled) const;
};

// A date printed with a Qt date pattern ("dd/MM/yyyy"). The value may be
// "yyyyMMdd" (the sortable date texts), "yyyy-MM-dd" with or without a time,
// or a shown date "dd/MM/yyyy"; anything else is printed as it is.
QString formatDate(const Value& v, const QString& pattern);

} // namespace qv::report
