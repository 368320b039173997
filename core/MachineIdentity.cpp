/*
 * Settles the string that stands for this computer in the terminal rows: a usable configured value
 * wins, and the adapter list is searched only without one. The search works on plain records, so
 * it also runs on a made-up list.
 */
#include "core/MachineIdentity.h"

#include <QNetworkInterface>

namespace qv {

QString firstAdapterAddress(const QList<AdapterInfo>& adapters)
{
    for (const AdapterInfo& a : adapters) {
        if (!a.up || a.loopback)
            continue;
        const QString address = a.hardwareAddress.trimmed();
        QString digits = address;
        // Only the copy is stripped, so the result keeps its separators: "00:00:00:00:00:00"
        // shrinks to nothing and is skipped, while "00:1A:00:00:00:00" leaves "1A" and is returned
        // whole.
        digits.remove(QLatin1Char(':')).remove(QLatin1Char('-')).remove(QLatin1Char('0'));
        if (!digits.isEmpty())
            return address;
    }
    return QString();
}

QList<AdapterInfo> systemAdapters()
{
    QList<AdapterInfo> list;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        list << AdapterInfo{i.hardwareAddress(), flags.testFlag(QNetworkInterface::IsUp),
                            flags.testFlag(QNetworkInterface::IsLoopBack)
                                || i.type() == QNetworkInterface::Loopback};
    }
    return list;
}

bool isTerminalIdentity(const QString& machineId)
{
    return !machineId.isEmpty() && machineId != QLatin1String("-")
        && machineId.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0;
}

QString machineIdentity(const ProgramSettings& settings, const QList<AdapterInfo>& adapters)
{
    const QString configured = settings.machineId.trimmed();
    if (isTerminalIdentity(configured))
        return configured;
    return firstAdapterAddress(adapters);
}

} // namespace qv
