/*
 * Tests how a computer is bound to a terminal row of digitset, and when the login should ask for
 * that. Before each test the table is set to four known rows: the shop row and the terminals P01
 * to P03, of which P01 belongs to the identity MINE. A binding is judged by its result and by the
 * whole table afterwards, so a change to a row that should have been left alone also fails. After
 * a successful one, MainStore must find the same code by the identity.
 */
#include "admin/TerminalBindingStore.h"
#include "core/MainStore.h"
#include "core/db/Db.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

using namespace qv;
using Bind = TerminalBindingStore::BindResult;
// Needed for the result column of bindings_data, whose type is this enum.
Q_DECLARE_METATYPE(TerminalBindingStore::BindResult)

class TestTerminalBinding : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    std::unique_ptr<Db> db_;

    // Every row as "pos|ip|mac|name", in id order.
    QStringList rows()
    {
        // Binding changes rows in place and keeps their ids, so the order by id is stable and the
        // lists can be compared position by position.
        QStringList out;
        for (const Row& r : db_->query(QStringLiteral("SELECT ClientPos, ClientIP, ClientMac, ClientName FROM digitset ORDER BY id")))
            out << QStringList{r.text("ClientPos"), r.text("ClientIP"), r.text("ClientMac"), r.text("ClientName")}.join('|');
        return out;
    }

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<test::TestDatabase>();
        tdb_->loadDemo();
        db_ = tdb_->open();
        // The upgrade follows the demo data because it changes rows already loaded: the shop row's
        // 'localhost' and 'SERVER' come from it.
        test::upgradeSchema(*db_);
    }
    void cleanupTestCase()
    {
        db_.reset();
        tdb_.reset();
    }
    void init()
    {
        // The shop row serves terminal P02 as well; P02 is bound elsewhere,
        // P03 to nobody.
        db_->exec(QStringLiteral("DELETE FROM digitset WHERE ClientIP IS NULL OR ClientIP <> 'localhost'"));
        // The shop row is kept and only given a new code, so its id stays below those of the rows
        // inserted next and it comes first in rows().
        db_->exec(QStringLiteral("UPDATE digitset SET ClientPos = 'P02' WHERE ClientIP = 'localhost'"));
        db_->exec(QStringLiteral("INSERT INTO digitset (ClientPos, ClientIP, ClientMac, ClientName) VALUES "
                                 "('P01', '10.0.0.1', 'MINE', 'oldname'), ('P02', '10.0.0.2', 'OTHER', 'front'), "
                                 "('P03', '-', '-', '-')"));
    }

    void bindings_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<Bind>("result");
        QTest::addColumn<QStringList>("after"); // the rows after the binding
        const QString shop = QStringLiteral("P02|localhost|localhost|SERVER");
        QTest::newRow("a free row: the old one is let go")
            << "P03" << "MINE" << Bind::Bound
            << QStringList{shop, "P01|10.0.0.1|-|-", "P02|10.0.0.2|OTHER|front", "P03|192.168.1.9|MINE|till9"};
        // Two rows carry the code P02, so a match on the code alone would overwrite the shop row
        // too. OTHER loses its terminal and is not given another.
        QTest::newRow("a row bound elsewhere moves here; the shop row is not touched")
            << "P02" << "MINE" << Bind::Bound
            << QStringList{shop, "P01|10.0.0.1|-|-", "P02|192.168.1.9|MINE|till9", "P03|-|-|-"};
        QTest::newRow("the own row again")
            << "P01" << "MINE" << Bind::Bound
            << QStringList{shop, "P01|192.168.1.9|MINE|till9", "P02|10.0.0.2|OTHER|front", "P03|-|-|-"};
        // The target must be found before the old row is released, or be rolled back with it: MINE
        // still holds P01 after the refusal.
        QTest::newRow("a code of no row")
            << "P09" << "MINE" << Bind::NoRow
            << QStringList{shop, "P01|10.0.0.1|MINE|oldname", "P02|10.0.0.2|OTHER|front", "P03|-|-|-"};
        // Unbound rows hold '-' as their identity, so a computer bound under it would match every
        // free terminal.
        QTest::newRow("identity of the unbound rows")
            << "P03" << "-" << Bind::IdentityRefused
            << QStringList{shop, "P01|10.0.0.1|MINE|oldname", "P02|10.0.0.2|OTHER|front", "P03|-|-|-"};
        // The different case shows that the comparison with the shop row's identity ignores case.
        QTest::newRow("the shop row's identity")
            << "P03" << "LocalHost" << Bind::IdentityRefused
            << QStringList{shop, "P01|10.0.0.1|MINE|oldname", "P02|10.0.0.2|OTHER|front", "P03|-|-|-"};
        QTest::newRow("no identity")
            << "P03" << "" << Bind::IdentityRefused
            << QStringList{shop, "P01|10.0.0.1|MINE|oldname", "P02|10.0.0.2|OTHER|front", "P03|-|-|-"};
    }

    void bindings()
    {
        QFETCH(QString, code);
        QFETCH(QString, identity);
        QFETCH(Bind, result);
        QFETCH(QStringList, after);
        // The shop row of the demo: 'localhost' / 'SERVER' from the upgrade.
        QCOMPARE(TerminalBindingStore(*db_).bind(code, identity, QStringLiteral("192.168.1.9"), QStringLiteral("till9")),
                 result);
        QCOMPARE(rows(), after);
        // Ties the writing side to the reading side: the lookup by identity must lead to the code
        // just bound. Refused identities are not looked up.
        if (result == Bind::Bound)
            QCOMPARE(MainStore(*db_).terminalCode(identity), code);
    }

    void terminalRowsLeaveOutTheShop()
    {
        QStringList codes;
        for (const TerminalRowInfo& r : TerminalBindingStore(*db_).terminalRows())
            codes << r.clientPos + '=' + r.clientMac + '=' + r.clientIp;
        // The shop row also has the code P02, yet P02 appears once, with the terminal's own
        // identity. The free row P03 is listed, since it can be chosen.
        QCOMPARE(codes, (QStringList{"P01=MINE=10.0.0.1", "P02=OTHER=10.0.0.2", "P03=-=-"}));
    }

    void whenTheLoginAsks()
    {
        TerminalBindingStore s(*db_);
        QVERIFY(!s.needsBinding(QStringLiteral("MINE")));     // bound already
        QVERIFY(s.needsBinding(QStringLiteral("NEWBOX")));    // bound nowhere, rows to choose
        QVERIFY(!s.needsBinding(QStringLiteral("-")));        // no binding could take it
        QVERIFY(!s.needsBinding(QStringLiteral("localhost")));
        // Leaves the shop row alone in the table; init inserts no NULL address, so this simpler
        // condition is enough.
        db_->exec(QStringLiteral("DELETE FROM digitset WHERE ClientIP <> 'localhost'"));
        QVERIFY(!s.needsBinding(QStringLiteral("NEWBOX")));   // no terminal row to bind
    }
};

QTEST_GUILESS_MAIN(TestTerminalBinding)
#include "tst_terminalbinding.moc"
