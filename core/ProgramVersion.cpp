#include "core/ProgramVersion.h"

#include <QCoreApplication>
#include <QStringList>

#ifndef QV_PROGRAM_VERSION
#define QV_PROGRAM_VERSION "0.0.0"
#endif

namespace qv {

QString versionText(const QString& version)
{
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    QStringList numbers;
    for (int i = 0; i < 3; ++i)
        numbers << QString::number(i < parts.size() ? parts.at(i).trimmed().toLongLong() : 0);
    return numbers.join(QLatin1Char('.'));
}

QString programVersionText()
{
    const QString v = QCoreApplication::applicationVersion();
    return versionText(v.isEmpty() ? QStringLiteral(QV_PROGRAM_VERSION) : v);
}

} // namespace qv
