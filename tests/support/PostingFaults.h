#pragma once

#include "support/FaultProxy.h"
#include "support/OtherConnections.h"
#include "support/TestDatabase.h"

#include <QString>
#include <QTest>

namespace qv::test {

// The faults a posting may meet as data rows: the fault's name and whether
// the bill ends up stored.
inline void postingFaultRows()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("stored");
    QTest::newRow("dropped before COMMIT reaches the server") << "drop before" << false;
    QTest::newRow("dropped after the server committed") << "drop after" << true;
    QTest::newRow("server restarted before the bill") << "restart" << true;
    QTest::newRow("idle time-out passed") << "idle" << true;
    QTest::newRow("frozen server") << "freeze" << false;
}

// Arms a fault of postingFaultRows() just before the posting. For "idle" the
// connections other than `checking` must have been opened under a
// wait_timeout of 2 seconds: it returns once the server has dropped them,
// false when it has not within the time.
inline bool armPostingFault(const QString& fault, FaultProxy& proxy, PrivateServer& server, Db& checking)
{
    if (fault == QLatin1String("drop before"))
        proxy.dropBeforeCommit();
    else if (fault == QLatin1String("drop after"))
        proxy.dropAfterCommit();
    else if (fault == QLatin1String("restart"))
        server.restart();
    else if (fault == QLatin1String("idle"))
        return otherConnectionsEnd(checking);
    else
        proxy.freeze();
    return true;
}

} // namespace qv::test
