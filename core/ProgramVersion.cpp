/*
 * Supplies the program's version and the texts that show it: the numbers come from build macros,
 * each 0 when undefined, and the login caption and about title both format them through
 * versionText.
 */
#include "core/ProgramVersion.h"

#ifndef QV_VERSION_MAJOR
#define QV_VERSION_MAJOR 0
#endif
#ifndef QV_VERSION_MINOR
#define QV_VERSION_MINOR 0
#endif
#ifndef QV_VERSION_REVISION
#define QV_VERSION_REVISION 0
#endif

namespace qv {

ProgramVersion programVersion()
{
    return {QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_REVISION};
}

QString versionText(const ProgramVersion& v)
{
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

QString loginCaption(const QString& appTitle, const ProgramVersion& v)
{
    return QStringLiteral("Login To ") + appTitle + QStringLiteral(" [") + versionText(v)
        + QLatin1Char(']');
}

QString aboutTitle(const QString& appTitle, const ProgramVersion& v)
{
    return QStringLiteral("About ") + appTitle + QLatin1Char(' ') + versionText(v);
}

} // namespace qv
