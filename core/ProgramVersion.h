#pragma once

#include <QString>

namespace qv {

// The program's version numbers (the project version of the build).
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

ProgramVersion programVersion();

// "major.minor.revision", each a plain decimal: 2.05.0056 reads "2.5.56".
QString versionText(const ProgramVersion& v);

// The login window's caption: "Login To QuorvaneDemo [2.5.56]".
QString loginCaption(const QString& appTitle, const ProgramVersion& v);

// The about box's title line: "About QuorvaneDemo 2.5.56".
QString aboutTitle(const QString& appTitle, const ProgramVersion& v);

} // namespace qv
