/*
 * Checks the fixed menu table and the rules that turn it into one user's menu, with no database
 * involved. A MenuState starts from the design, turnMenuOff takes away what the rights control,
 * and turnMenu gives back the item of one code. menuStateForUser is tested for the end result of
 * an administrator and of a user without rights. Enabled and visible are separate flags
 * throughout, so the tests look at both.
 */
#include "core/MenuRights.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace qv;

class TestMenuRights : public QObject {
    Q_OBJECT
private slots:
    void tableHoldsEveryItem();
    void designState();
    void turnMenuOffDisablesAndHides();
    void turnMenu_data();
    void turnMenu();
    void administratorKeepsTheDesign();
};

void TestMenuRights::tableHoldsEveryItem()
{
    QStringList sections;
    for (const MenuSection& s : menuSections())
        sections << s.name;
    QCOMPARE(sections, (QStringList{"transaction_section", "maindata_of_system", "report_section",
                                    "utility_section", "Menu_Admin", "exit_section"}));

    // Two or three groups of two digits: 01.02 and 02.02.01 fit, 3.03 does not.
    const QRegularExpression codeForm(QStringLiteral("^\\d\\d\\.\\d\\d(\\.\\d\\d)?$"));
    QSet<QString> codes;
    QSet<QString> names;
    int separators = 0;
    for (const MenuItem& item : menuItems()) {
        // States and lookups go by name, so a name may occur once in the whole table, separators
        // included.
        QVERIFY2(!names.contains(item.name), qPrintable(item.name));
        names.insert(item.name);
        QVERIFY(sections.contains(item.section));
        if (item.isSeparator()) {
            ++separators;
            QCOMPARE(item.caption, QStringLiteral("-"));
            // A separator has no code to check, so it leaves the loop here and isn't part of the
            // code count.
            continue;
        }
        if (!item.code.isEmpty()) {
            QVERIFY2(codeForm.match(item.code).hasMatch(), qPrintable(item.code));
            QVERIFY2(!codes.contains(item.code), qPrintable(item.code));
            codes.insert(item.code);
        }
    }
    // These 37 coded items and the three uncoded utility items make up the 40 that rights control.
    QCOMPARE(codes.size(), 37);
    QCOMPARE(separators, 9);
    // A right stored under one of these codes has no item to enable.
    QVERIFY(!codes.contains("04.01") && !codes.contains("04.02") && !codes.contains("04.03"));
    QCOMPARE(findMenuItem("pos_sales_press")->code, QStringLiteral("02.02.01"));
    QCOMPARE(findMenuItem("pos_sales_press")->caption, QString::fromUtf8("รายการขายสินค้า-Pos"));
    QCOMPARE(findMenuItem("ReOrderStockRep_Item")->code, QStringLiteral("03.21"));
    QCOMPARE(findMenuItem("printer_setup")->opens, MenuOpen::Dialog);
    QCOMPARE(findMenuItem("backup_system")->opens, MenuOpen::Window);
    QCOMPARE(findMenuItem("exit_command")->opens, MenuOpen::EndProgram);
    // An unknown name gives a null pointer, so a caller with a name from elsewhere must test the
    // result first.
    QVERIFY(findMenuItem("nothing") == nullptr);
}

void TestMenuRights::designState()
{
    const MenuState s = MenuState::design();
    QVERIFY(!s.sectionVisible("utility_section"));
    // The design shows the admin section. It is hidden later, when a menu is made for an ordinary
    // user.
    QVERIFY(s.sectionVisible("Menu_Admin"));
    for (const char* hidden : {"printer_setup", "RepairDatabaseItem", "backup_system", "byname_util", "bycode_util",
                               "ToolLine1"})
        QVERIFY(!s.itemVisible(hidden));
    QVERIFY(s.itemVisible("PriceList_Request_Item"));
    // Only the two product-grid items are disabled as well as hidden.
    for (const MenuItem& item : menuItems())
        QCOMPARE(s.itemEnabled(item.name), item.name != "byname_util" && item.name != "bycode_util");
    // An unknown name reads as disabled and hidden instead of raising an error.
    QVERIFY(!s.itemEnabled("nothing") && !s.itemVisible("nothing"));
}

void TestMenuRights::turnMenuOffDisablesAndHides()
{
    MenuState s = MenuState::design();
    turnMenuOff(s);
    QStringList disabled;
    QStringList hidden;
    for (const MenuItem& item : menuItems()) {
        if (!s.itemEnabled(item.name))
            disabled << item.name;
        // Items the design already hides are left out, so the list holds just what turnMenuOff hid
        // itself.
        if (!s.itemVisible(item.name) && item.designVisible)
            hidden << item.name;
    }
    QCOMPARE(disabled.size(), 42); // the 40 of the rights and the two grid items
    QVERIFY(disabled.contains("printer_setup") && disabled.contains("RepairDatabaseItem")
            && disabled.contains("backup_system"));
    QCOMPARE(hidden, (QStringList{"RepLine7", "SpecialRep1_Item", "SpecialRep2_Item", "SpecialRep3_Item"}));
    QVERIFY(s.itemEnabled("AboutItem") && s.itemEnabled("exit_command"));
    // The special reports and admin items have no code: enabled but unreachable.
    QVERIFY(s.itemEnabled("SpecialRep1_Item") && s.itemEnabled("digit_qty_setting"));
}

void TestMenuRights::turnMenu_data()
{
    QTest::addColumn<QString>("code");
    // QTest checks that each value has exactly its column's type, so the flags below are written
    // as qint64 and not as plain int.
    QTest::addColumn<qint64>("flag");
    QTest::addColumn<QString>("enabled"); // the item enabled, or empty for none

    QTest::newRow("allowed") << "01.02" << qint64(1) << "product_detail";
    QTest::newRow("sub-item code") << "02.02.01" << qint64(1) << "pos_sales_press";
    QTest::newRow("not allowed") << "03.03" << qint64(0) << "";
    // 1 is the one value that allows. A flag of -1 or 2 is not taken as true.
    QTest::newRow("flag other than 1") << "03.03" << qint64(-1) << "";
    QTest::newRow("flag 2") << "03.03" << qint64(2) << "";
    QTest::newRow("utility code") << "04.04" << qint64(1) << "PriceList_Request_Item";
    QTest::newRow("code of no item") << "04.01" << qint64(1) << "";
    // The code is compared as stored, with no trimming and no zero padding.
    QTest::newRow("trailing blank") << "03.03 " << qint64(1) << "";
    QTest::newRow("short group") << "3.03" << qint64(1) << "";
    // Items without a code have an empty one, so this row makes sure that no coded item reacts to
    // it.
    QTest::newRow("empty code") << "" << qint64(1) << "";
}

void TestMenuRights::turnMenu()
{
    QFETCH(QString, code);
    QFETCH(qint64, flag);
    QFETCH(QString, enabled);
    MenuState s = MenuState::design();
    // Starting from a menu turned off means that an item found enabled below can only come from
    // the one turnMenu call.
    turnMenuOff(s);
    // The qualifier is needed: inside the class, the plain name finds this test method and hides
    // the function under test.
    qv::turnMenu(s, code, flag);
    QStringList now;
    for (const MenuItem& item : menuItems())
        if (!item.code.isEmpty() && s.itemEnabled(item.name))
            now << item.name;
    QCOMPARE(now, enabled.isEmpty() ? QStringList{} : QStringList{enabled});
    // Never shows a hidden item.
    QVERIFY(!s.itemVisible("SpecialRep1_Item"));
}

void TestMenuRights::administratorKeepsTheDesign()
{
    // The right denies 01.02, yet the administrator's state must equal the design, so the list has
    // to be ignored.
    const MenuState admin = menuStateForUser(true, {{"01.02", 0}});
    for (const MenuItem& item : menuItems()) {
        QCOMPARE(admin.itemEnabled(item.name), item.designEnabled);
        QCOMPARE(admin.itemVisible(item.name), item.designVisible);
    }
    QVERIFY(admin.sectionVisible("Menu_Admin"));
    const MenuState user = menuStateForUser(false, {});
    QVERIFY(!user.sectionVisible("Menu_Admin"));
    QVERIFY(!user.sectionVisible("utility_section"));
    // A user without a single right can still reach the exit.
    QVERIFY(user.sectionVisible("exit_section"));
}

QTEST_GUILESS_MAIN(TestMenuRights)
#include "tst_menurights.moc"
