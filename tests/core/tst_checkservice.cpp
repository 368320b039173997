/*
 * Runs enumServices() and cutAtNul() against a scripted systemctl, so results depend on a canned
 * listing and exit code rather than on the machine's own services. Qt Test calls a test slot once
 * for each row added by its _data twin, and QFETCH picks the cells by column name. The listing
 * test compares three things per row: the number returned, the list after the call, and the
 * command lines the fake recorded.
 */
#include "core/CheckService.h"
#include "support/FakeSystemctl.h"

#include <QTest>

using namespace qv;

namespace {

// Two active services, one stopped, one failed (with the bullet some
// versions print), a socket unit that is no service.
const QByteArray kListing =
    "cron.service      loaded active   running Regular background program processing daemon\n"
    "mariadb.service   loaded active   running MariaDB 10.11.6 database server\n"
    "nginx.service     loaded inactive dead    A high performance web server\n"
    "\xe2\x97\x8f smartd.service loaded failed failed Self Monitoring and Reporting Technology\n"
    "dbus.socket       loaded active   running D-Bus System Message Bus Socket\n";

} // namespace

class TestCheckService : public QObject {
    Q_OBJECT

private slots:
    void enumServices_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("byDisplayName");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QStringList>("appended");
        const QStringList none;
        // The list starts with two entries, and the number returned is the length of the whole
        // list after appending: 2 + 2 = 4 here, 2 + 4 = 6 for every state. When nothing is
        // appended the result is 0, not 2.
        QTest::newRow("active names after two items") << kListing << 0 << false << 0 << 1 << "" << 4
                                                      << QStringList{"cron.service", "mariadb.service"};
        QTest::newRow("active display names") << kListing << 0 << true << 0 << 1 << "" << 4
                                              << QStringList{"Regular background program processing daemon",
                                                             "MariaDB 10.11.6 database server"};
        // State 2 takes in the stopped and the failed unit alike, and the failed one must come
        // back without its leading bullet.
        QTest::newRow("inactive and failed") << kListing << 0 << false << 0 << 2 << "" << 4
                                             << QStringList{"nginx.service", "smartd.service"};
        QTest::newRow("every state") << kListing << 0 << false << 0 << 0 << "" << 6
                                     << QStringList{"cron.service", "mariadb.service", "nginx.service",
                                                    "smartd.service"};
        QTest::newRow("driver kinds") << kListing << 0 << false << 1 << 1 << "" << 0 << none;
        QTest::newRow("another kind") << kListing << 0 << false << 30 << 1 << "" << 0 << none;
        QTest::newRow("another state") << kListing << 0 << false << 0 << 3 << "" << 0 << none;
        QTest::newRow("a named machine") << kListing << 0 << false << 0 << 1 << "server2" << 0 << none;
        QTest::newRow("nothing matches") << QByteArray("cron.service loaded active running Cron\n") << 0 << false
                                         << 0 << 2 << "" << 0 << none;
        QTest::newRow("empty listing") << QByteArray() << 0 << false << 0 << 1 << "" << 0 << none;
        // The listing is complete here, yet a non-zero exit code makes it count for nothing.
        QTest::newRow("systemctl fails") << kListing << 1 << false << 0 << 1 << "" << 0 << none;
        // The explicit length 45 keeps the NUL and the text behind it in the array; without it the
        // array would end at "Cron".
        QTest::newRow("a line cut at NUL") << QByteArray("cron.service loaded active running Cron\0junk\n", 45)
                                           << 0 << true << 0 << 1 << "" << 3 << QStringList{"Cron"};
    }
    void enumServices()
    {
        QFETCH(QByteArray, listing);
        QFETCH(int, exitCode);
        QFETCH(bool, byDisplayName);
        QFETCH(int, kind);
        QFETCH(int, state);
        QFETCH(QString, machine);
        QFETCH(int, expected);
        QFETCH(QStringList, appended);
        test::FakeSystemctl systemctl;
        systemctl.setListing(listing);
        systemctl.setExitCode(exitCode);
        const QStringList before{QStringLiteral("one"), QStringLiteral("two")};
        QStringList list = before;
        // The qualifier is needed: inside this class the plain name finds the test slot, not the
        // function under test.
        QCOMPARE(qv::enumServices(list, byDisplayName, kind, state, machine), expected);
        QCOMPARE(list, before + appended);
        // Another kind, a state outside 0 to 2 or a machine name must be answered without starting
        // systemctl. The row with the failing exit code still counts as asked, since the command
        // has to run before it can fail.
        const bool asked = kind == 0 && state >= 0 && state <= 2 && machine.isEmpty();
        QCOMPARE(systemctl.calls(),
                 asked ? QStringList{"list-units --type=service --all --plain --no-legend"} : QStringList());
    }

    void withoutSystemctlNothingIsListed()
    {
        test::FakeSystemctl systemctl;
        systemctl.hide();
        QStringList list{QStringLiteral("one")};
        QCOMPARE(qv::enumServices(list, false), 0);
        QCOMPARE(list, QStringList{QStringLiteral("one")});
    }

    void cutAtNul_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The lengths count the NUL; without them fromLatin1() would stop there and the row would
        // hold no NUL to cut at.
        QTest::newRow("inside") << QString::fromLatin1("abc\0xyz", 7) << "abc";
        QTest::newRow("first") << QString::fromLatin1("\0abc", 4) << "";
        QTest::newRow("none") << "abc" << "abc";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("last") << QString::fromLatin1("abc\0", 4) << "abc";
    }
    void cutAtNul()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(qv::cutAtNul(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestCheckService)
#include "tst_checkservice.moc"
