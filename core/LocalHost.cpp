/*
 * Looks up this computer's name and address through Qt's network classes on every call and stores
 * no result of its own.
 */
#include "core/LocalHost.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

namespace qv {

namespace {

bool isLiveInterface(const QNetworkInterface& i)
{
    const auto flags = i.flags();
    return flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
        && !flags.testFlag(QNetworkInterface::IsLoopBack);
}

} // namespace

QString localHostName()
{
    return QHostInfo::localHostName();
}

QString localIpAddress()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        if (!isLiveInterface(i))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            const QHostAddress a = e.ip();
            // An interface with only IPv6 entries yields nothing here, and the search moves on to
            // the next one, so the address may come from a later live interface.
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
                return a.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

} // namespace qv
