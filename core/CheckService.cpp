/*
 * Lists systemd service units by running systemctl, reading its text output and filtering each
 * line by state. Matches gather in a list of their own and reach the caller's list only at the
 * end, so every early return leaves that list untouched. The call blocks until systemctl finishes
 * or the time limit passes.
 */
#include "core/CheckService.h"

#include <QProcess>

namespace qv {

namespace {

constexpr int kServiceKind = 0;
constexpr int kAllStates = 0;
constexpr int kActive = 1;
constexpr int kInactive = 2;
constexpr int kListingTimeoutMs = 10000;

// A unit in a passing state such as "activating" matches only the all-states choice.
bool stateMatches(int state, const QString& active)
{
    switch (state) {
    case kAllStates:
        return true;
    case kActive:
        return active == QLatin1String("active");
    case kInactive:
        return active == QLatin1String("inactive") || active == QLatin1String("failed");
    default:
        return false;
    }
}

} // namespace

QString cutAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString serviceUnitName(const QString& service)
{
    return service.endsWith(QLatin1String(".service")) ? service : service + QStringLiteral(".service");
}

int enumServices(QStringList& list, bool byDisplayName, int kind, int state, const QString& machine)
{
    if (!machine.isEmpty() || kind != kServiceKind || state < kAllStates || state > kInactive)
        return 0;

    QProcess systemctl;
    systemctl.start(QStringLiteral("systemctl"),
                    {QStringLiteral("list-units"), QStringLiteral("--type=service"), QStringLiteral("--all"),
                     QStringLiteral("--plain"), QStringLiteral("--no-legend")});
    // Also false when systemctl could not be started at all.
    if (!systemctl.waitForFinished(kListingTimeoutMs)) {
        systemctl.kill();
        systemctl.waitForFinished();
        return 0;
    }
    if (systemctl.exitStatus() != QProcess::NormalExit || systemctl.exitCode() != 0)
        return 0;

    // Each line: UNIT LOAD ACTIVE SUB DESCRIPTION..., blank-separated; a
    // failed unit may carry a leading bullet.
    QStringList found;
    const QStringList lines = QString::fromUtf8(systemctl.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = cutAtNul(raw).trimmed();
        QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The bullet would shift every column by one, so it goes before the fields are read by
        // position.
        if (!fields.isEmpty() && (fields.first() == QStringLiteral("●") || fields.first() == QLatin1String("*")))
            fields.removeFirst();
        if (fields.size() < 4 || !fields.at(0).endsWith(QLatin1String(".service")))
            continue;
        if (!stateMatches(state, fields.at(2)))
            continue;
        // Joining with one blank folds runs of blanks inside a description.
        found << (byDisplayName ? fields.mid(4).join(QLatin1Char(' ')) : fields.at(0));
    }
    if (found.isEmpty())
        return 0;
    list << found;
    // Counts earlier entries too: two names held and three found give 5.
    return int(list.size());
}

} // namespace qv
