#pragma once

#include <QString>

namespace qv {

// The program's version as major.minor.revision, each a plain decimal
// number ("2.05.0056" gives "2.5.56"). Taken from the application's version
// when start-up set one, else from the build.
QString programVersionText();
// The same rule for any version text; missing parts count as 0.
QString versionText(const QString& version);

} // namespace qv
