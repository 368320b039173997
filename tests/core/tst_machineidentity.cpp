/*
 * Checks how a machine's identity is chosen from a configured setting and a list of network
 * adapters, and which identities may stand for a terminal. The table-driven tests pass hand-made
 * values, so their results don't depend on the hardware. The last test sends the real adapter list
 * through the same function and can therefore check a property of the result, not a fixed value.
 */
#include "core/MachineIdentity.h"

#include <QtTest>

using namespace qv;

// QTest carries column values as QVariant, so the list type must be a known meta-type before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(QList<qv::AdapterInfo>)

class TestMachineIdentity : public QObject {
    Q_OBJECT
private slots:
    void identity_data();
    void identity();
    void terminalIdentity_data();
    void terminalIdentity();
    void systemAdaptersAreListed();
};

void TestMachineIdentity::identity_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QList<AdapterInfo>>("adapters");
    QTest::addColumn<QString>("expected");

    const AdapterInfo lo{"00:00:00:00:00:00", true, true};
    const AdapterInfo down{"AA:AA:AA:AA:AA:01", false, false};
    const AdapterInfo eth{"52:54:00:12:34:56", true, false};
    const AdapterInfo wifi{"52:54:00:AB:CD:EF", true, false};
    const AdapterInfo noAddress{"", true, false};
    // Up and not loopback, so the all-zero address alone must rule it out.
    const AdapterInfo zeros{"00:00:00:00:00:00", true, false};

    QTest::newRow("setting wins") << "SHOP-PC-2" << QList<AdapterInfo>{eth} << "SHOP-PC-2";
    QTest::newRow("setting trimmed") << "  SHOP-PC-2 " << QList<AdapterInfo>{eth} << "SHOP-PC-2";
    QTest::newRow("first up, non-loopback") << "" << QList<AdapterInfo>{lo, down, eth, wifi} << "52:54:00:12:34:56";
    QTest::newRow("adapters without address skipped")
        << "" << QList<AdapterInfo>{noAddress, zeros, wifi} << "52:54:00:AB:CD:EF";
    QTest::newRow("only loopback") << "" << QList<AdapterInfo>{lo, down} << "";
    QTest::newRow("no adapters") << "" << QList<AdapterInfo>{} << "";
    // The words that isTerminalIdentity rejects fall through to the adapters here. The dash row
    // has no adapters, so it ends empty rather than as "-".
    QTest::newRow("localhost setting passed over") << "localhost" << QList<AdapterInfo>{eth} << "52:54:00:12:34:56";
    QTest::newRow("dash setting passed over") << "-" << QList<AdapterInfo>{} << "";
}

void TestMachineIdentity::identity()
{
    QFETCH(QString, setting);
    QFETCH(QList<AdapterInfo>, adapters);
    QFETCH(QString, expected);
    ProgramSettings s;
    s.machineId = setting;
    QCOMPARE(machineIdentity(s, adapters), expected);
}

void TestMachineIdentity::terminalIdentity_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("usable");
    QTest::newRow("mac") << "52:54:00:12:34:56" << true;
    QTest::newRow("name") << "DEMO-MACHINE-01" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dash") << "-" << false;
    QTest::newRow("localhost") << "localhost" << false;
    QTest::newRow("LocalHost") << "LocalHost" << false;
}

void TestMachineIdentity::terminalIdentity()
{
    QFETCH(QString, id);
    QFETCH(bool, usable);
    QCOMPARE(isTerminalIdentity(id), usable);
}

void TestMachineIdentity::systemAdaptersAreListed()
{
    // Whatever this machine has: the identity is an adapter's address or empty.
    const QList<AdapterInfo> adapters = systemAdapters();
    const QString id = machineIdentity(ProgramSettings{}, adapters);
    // An empty identity passes at once, for a machine with no usable adapter.
    bool found = id.isEmpty();
    for (const AdapterInfo& a : adapters)
        found = found || (a.hardwareAddress == id && a.up && !a.loopback);
    QVERIFY(found);
}

QTEST_GUILESS_MAIN(TestMachineIdentity)
#include "tst_machineidentity.moc"
