#include "masterdata/CustomerStore.h"
#include "masterdata/GroupStore.h"
#include "masterdata/VendorStore.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <memory>

using namespace qv;
using qv::test::TestDatabase;

namespace {

// A fresh database with the customer columns of the schema upgrade.
std::unique_ptr<TestDatabase> cardDatabase()
{
    auto tdb = std::make_unique<TestDatabase>();
    tdb->loadFile(QStringLiteral("tests/masterdata/customer_columns.sql"));
    return tdb;
}

std::unique_ptr<CardStore> storeOf(const QString& kind, Db& db)
{
    if (kind == QLatin1String("group"))
        return std::make_unique<GroupStore>(db);
    if (kind == QLatin1String("vendor"))
        return std::make_unique<VendorStore>(db);
    return std::make_unique<CustomerStore>(db);
}

QVariantMap valuesOf(const QString& kind, const QString& name)
{
    if (kind == QLatin1String("group"))
        return {{"Name", name}};
    if (kind == QLatin1String("vendor"))
        return {{"Name", name}, {"Address", "-"}, {"Telephone", "-"}};
    return {{"Name", name},        {"Address", "-"},  {"Telephone", "-"},
            {"Price", "B"},        {"CreditLimit", 1500.5}, {"Retail", 0},
            {"WholeSale", 1},      {"Days", 30},      {"DefaultPos", 0}};
}

int count(Db& db, const QString& sql, const QVariantList& params = {})
{
    return db.scalar(sql, params).toInt();
}

} // namespace

class TestCardStore : public QObject {
    Q_OBJECT

private slots:
    void codeWidth_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shopRow"); // the width column's value; "none" for no row
        QTest::addColumn<int>("width");
        QTest::newRow("groups without a shop row") << "group" << "none" << 3;
        QTest::newRow("vendors without a shop row") << "vendor" << "none" << 6;
        QTest::newRow("customers without a shop row") << "customer" << "none" << 6;
        QTest::newRow("groups from the shop row") << "group" << "4" << 4;
        QTest::newRow("vendors from the shop row") << "vendor" << "2" << 2;
        QTest::newRow("blanks around") << "customer" << " 5 " << 5;
        QTest::newRow("decimal counts by its digits") << "group" << "4.6" << 4;
        QTest::newRow("no number is 0") << "group" << "abc" << 0;
        QTest::newRow("empty is the default") << "vendor" << "" << 6;
        QTest::newRow("null is the default") << "group" << "null" << 3;
    }
    void codeWidth()
    {
        QFETCH(QString, kind);
        QFETCH(QString, shopRow);
        QFETCH(int, width);
        auto tdb = cardDatabase();
        auto db = tdb->open();
        auto store = storeOf(kind, *db);
        // A terminal row never counts.
        db->exec(QStringLiteral("INSERT INTO digitset (ClientPos, ClientIP, GroupCode, VenderCode, CustoCode) "
                                "VALUES ('P01', '10.0.0.5', '9', '9', '9')"));
        if (shopRow != QLatin1String("none")) {
            const QString column = store->table().widthColumn;
            db->exec(QStringLiteral("INSERT INTO digitset (ClientIP, %1) VALUES ('localhost', ?)").arg(column),
                     {shopRow == QLatin1String("null") ? QVariant() : QVariant(shopRow)});
        }
        QCOMPARE(store->readCodeWidth(), width);
    }

    void insertFindUpdate_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("group") << "group";
        QTest::newRow("vendor") << "vendor";
        QTest::newRow("customer") << "customer";
    }
    void insertFindUpdate()
    {
        QFETCH(QString, kind);
        auto tdb = cardDatabase();
        auto db = tdb->open();
        auto store = storeOf(kind, *db);
        store->insert(QStringLiteral("001"), valuesOf(kind, QStringLiteral("ชื่อเดิม")));
        auto row = store->find(QStringLiteral("001"));
        QVERIFY(row);
        QCOMPARE(row->text("Name"), QStringLiteral("ชื่อเดิม"));
        if (kind == QLatin1String("customer")) {
            QCOMPARE(row->text("Price"), QStringLiteral("B"));
            QCOMPARE(columnText(*row, "CreditLimit"), QStringLiteral("1500.5"));
            QCOMPARE(columnText(*row, "Days"), QStringLiteral("30"));
            QCOMPARE(row->integer("WholeSale"), 1);
            QCOMPARE(row->integer("Days"), 30);
        }
        // An update changes every column but the code.
        QCOMPARE(store->update(QStringLiteral("001"), valuesOf(kind, QStringLiteral("ชื่อใหม่"))), 1LL);
        QCOMPARE(store->find(QStringLiteral("001"))->text("Name"), QStringLiteral("ชื่อใหม่"));
        // An update of a code that does not exist changes nothing.
        QCOMPARE(store->update(QStringLiteral("999"), valuesOf(kind, QStringLiteral("x"))), 0LL);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM ") + store->table().table), 1);
    }

    // Thai text filling its column comes back whole, so an update never cuts it.
    void fullLengthThaiTextRoundTrips()
    {
        auto tdb = cardDatabase();
        auto db = tdb->open();
        CustomerStore store(*db);
        QVariantMap values = valuesOf(QStringLiteral("customer"), QString(100, QChar(0x0E01)));
        values.insert(QStringLiteral("Address"), QString(255, QChar(0x0E02)));
        store.insert(QStringLiteral("001"), values);
        store.insert(QStringLiteral("002"), valuesOf(QStringLiteral("customer"), QStringLiteral("ก")));
        const auto row = store.find(QStringLiteral("001"));
        QVERIFY(row);
        QCOMPARE(row->text("Name"), values.value("Name").toString());
        QCOMPARE(row->text("Address"), values.value("Address").toString());
    }

    void renamingAGroupKeepsItsProducts()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        GroupStore store(*db);
        store.insert(QStringLiteral("001"), {{"Name", "เครื่องดื่ม"}});
        db->exec(QStringLiteral("INSERT INTO product (GCode, Code, Name) VALUES ('001', '000001', 'น้ำ')"));
        store.update(QStringLiteral("001"), {{"Name", "น้ำและเครื่องดื่ม"}});
        QCOMPARE(db->scalar(QStringLiteral("SELECT GCode FROM product")).toString(), QStringLiteral("001"));
    }

    // Each kind's delete is refused while a row of each of its usage tables names the code.
    void deleteRefusedWhileNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("usage");
        QTest::newRow("group named by a product") << "group" << "INSERT INTO product (GCode, Code) VALUES (?, 'P1')";
        QTest::newRow("vendor named by a purchase") << "vendor" << "INSERT INTO purchase (venderCode, DocNo) VALUES (?, 'D1')";
        QTest::newRow("vendor named by a return to vendor") << "vendor" << "INSERT INTO purchaseback (venderCode, DocNo) VALUES (?, 'D1')";
        QTest::newRow("customer named by a sale") << "customer" << "INSERT INTO sales (customerCode, DocNo) VALUES (?, 'D1')";
        QTest::newRow("customer named by a sales return") << "customer" << "INSERT INTO salesreturn (customerCode, DocNo) VALUES (?, 'D1')";
    }
    void deleteRefusedWhileNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, usage);
        auto tdb = cardDatabase();
        auto db = tdb->open();
        auto store = storeOf(kind, *db);
        const QString code = QStringLiteral("C'1");
        store->insert(code, valuesOf(kind, QStringLiteral("n")));
        store->insert(QStringLiteral("C2"), valuesOf(kind, QStringLiteral("n")));
        db->exec(usage, {code});
        QVERIFY(store->inUse(code));
        QCOMPARE(store->remove(code), CardStore::Removal::InUse);
        QVERIFY(store->exists(code));
        // Another record of the same kind is free to go, and nothing else goes with it.
        QVERIFY(!store->inUse(QStringLiteral("C2")));
        QCOMPARE(store->remove(QStringLiteral("C2")), CardStore::Removal::Deleted);
        QVERIFY(!store->exists(QStringLiteral("C2")));
        QVERIFY(store->exists(code));
    }

    void vendorPriceListDoesNotStopADelete()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        VendorStore store(*db);
        store.insert(QStringLiteral("0001"), valuesOf(QStringLiteral("vendor"), QStringLiteral("v")));
        db->exec(QStringLiteral("INSERT INTO vndcosthistory (venderCode, productCode, Price) VALUES ('0001', 'P1', 5)"));
        QCOMPARE(store.remove(QStringLiteral("0001")), CardStore::Removal::Deleted);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM vndcosthistory WHERE venderCode = '0001'")), 1);
    }

    // Another terminal saved the same code first: the unique key refuses the second.
    void racingInsertIsADuplicate()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        auto other = tdb.open();
        GroupStore mine(*db);
        GroupStore theirs(*other);
        QVERIFY(!mine.exists(QStringLiteral("004")));
        theirs.insert(QStringLiteral("004"), {{"Name", "ของเขา"}});
        try {
            mine.insert(QStringLiteral("004"), {{"Name", "ของเรา"}});
            QFAIL("the second insert should be refused");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Duplicate);
        }
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM productgroup")), 1);
        QCOMPARE(mine.find(QStringLiteral("004"))->text("Name"), QStringLiteral("ของเขา"));
        // The connection goes on working after the refusal.
        mine.insert(QStringLiteral("005"), {{"Name", "ต่อได้"}});
        QVERIFY(theirs.exists(QStringLiteral("005")));
    }

    void textTheColumnCannotHold_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("emoji in a group name") << "group" << "Name" << QStringLiteral("น้ำ 😀");
        QTest::newRow("chinese in a vendor address") << "vendor" << "Address" << QStringLiteral("北京");
        QTest::newRow("group name too long") << "group" << "Name" << QString(101, QChar(0x0E01));
        QTest::newRow("telephone too long") << "customer" << "Telephone" << QString(51, QLatin1Char('9'));
    }
    void textTheColumnCannotHold()
    {
        QFETCH(QString, kind);
        QFETCH(QString, column);
        QFETCH(QString, text);
        auto tdb = cardDatabase();
        auto db = tdb->open();
        auto store = storeOf(kind, *db);
        QVariantMap values = valuesOf(kind, QStringLiteral("เดิม"));
        store->insert(QStringLiteral("001"), values);
        values.insert(column, text);
        for (int pass = 0; pass < 2; ++pass) {
            try {
                if (pass == 0)
                    store->insert(QStringLiteral("002"), values);
                else
                    store->update(QStringLiteral("001"), values);
                QFAIL("the text should be refused");
            } catch (const DbError& e) {
                QCOMPARE(e.kind(), DbError::Kind::TextNotStorable);
                QVERIFY(!e.userMessage().isEmpty());
            }
        }
        QVERIFY(!store->exists(QStringLiteral("002")));
        QCOMPARE(store->find(QStringLiteral("001"))->text(column), valuesOf(kind, QStringLiteral("เดิม")).value(column).toString());
    }

    void codesAreStoredAndFoundAsTyped_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("apostrophe") << QStringLiteral("O'1");
        QTest::newRow("double quote") << QStringLiteral("A\"1");
        QTest::newRow("backslash") << QStringLiteral("A\\1");
        QTest::newRow("percent") << QStringLiteral("5%");
        QTest::newRow("underscore") << QStringLiteral("5_");
        QTest::newRow("thai") << QStringLiteral("กข๑");
    }
    void codesAreStoredAndFoundAsTyped()
    {
        QFETCH(QString, code);
        TestDatabase tdb;
        auto db = tdb.open();
        VendorStore store(*db);
        store.insert(QStringLiteral("500"), valuesOf(QStringLiteral("vendor"), QStringLiteral("other")));
        store.insert(code, valuesOf(QStringLiteral("vendor"), QStringLiteral("typed")));
        auto row = store.find(code);
        QVERIFY(row);
        QCOMPARE(row->text("Code"), code);
        QCOMPARE(row->text("Name"), QStringLiteral("typed"));
        // Wildcards are plain characters here.
        QVERIFY(!store.exists(QStringLiteral("5")));
        QCOMPARE(store.update(code, valuesOf(QStringLiteral("vendor"), QStringLiteral("changed"))), 1LL);
        QCOMPARE(store.find(QStringLiteral("500"))->text("Name"), QStringLiteral("other"));
        QCOMPARE(store.remove(code), CardStore::Removal::Deleted);
        QVERIFY(store.exists(QStringLiteral("500")));
    }

    void previousAndNext()
    {
        TestDatabase tdb;
        auto db = tdb.open();
        GroupStore store(*db);
        for (const char* c : {"001", "002", "010", "9"})
            store.insert(QString::fromLatin1(c), {{"Name", "g"}});
        QCOMPARE(store.nextCode(QString()), QStringLiteral("001"));
        QCOMPARE(store.previousCode(QString()), std::optional<QString>());
        QCOMPARE(store.nextCode(QStringLiteral("002")), QStringLiteral("010"));
        QCOMPARE(store.previousCode(QStringLiteral("010")), QStringLiteral("002"));
        QCOMPARE(store.previousCode(QStringLiteral("001")), std::optional<QString>());
        QCOMPARE(store.nextCode(QStringLiteral("9")), std::optional<QString>());
        // A code between the stored ones steps to its neighbours.
        QCOMPARE(store.nextCode(QStringLiteral("005")), QStringLiteral("010"));
        QCOMPARE(store.previousCode(QStringLiteral("5")), QStringLiteral("010"));
    }

};

QTEST_GUILESS_MAIN(TestCardStore)
#include "tst_cardstore.moc"
