#include "masterdata/CustomerStore.h"

#include <QLocale>
#include <QRegularExpression>

namespace qv {

CardTable CustomerStore::table()
{
    CardTable t;
    t.table = QStringLiteral("customer");
    t.columns = {QStringLiteral("Name"),       QStringLiteral("Address"),     QStringLiteral("Telephone"),
                 QStringLiteral("Price"),      QStringLiteral("CreditLimit"), QStringLiteral("Retail"),
                 QStringLiteral("WholeSale"),  QStringLiteral("Days"),        QStringLiteral("DefaultPos")};
    t.widthColumn = QStringLiteral("CustoCode");
    t.defaultWidth = 6;
    t.usedBy = {{QStringLiteral("sales"), QStringLiteral("customerCode")},
                {QStringLiteral("salesreturn"), QStringLiteral("customerCode")}};
    return t;
}

double CustomerStore::numberOf(const QString& text)
{
    // A whole number, thousands separators allowed anywhere in its digits.
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?([0-9,]*[0-9][0-9,]*\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?\\s*$"));
    // The number a text begins with.
    static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?"));
    QString number;
    if (whole.match(text).hasMatch()) {
        number = text.trimmed();
        number.remove(QLatin1Char(','));
    } else if (const auto m = leading.match(text); m.hasMatch()) {
        number = m.captured(0).trimmed();
    } else {
        return 0.0;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

QString CustomerStore::plainNumber(const QString& text)
{
    const double value = numberOf(text);
    // -0 reads as 0.
    return QString::number(value == 0.0 ? 0.0 : value, 'f', QLocale::FloatingPointShortest);
}

} // namespace qv
