/*
 * Feeds screen, form and label sizes to the layout functions and key codes to the routing
 * functions, then compares the results; no window is opened. Sizes come in units of 15 to the
 * pixel, so 1024 x 768 is 15360 x 11520. The slots ending in _data fill a table of cases, and Qt
 * Test runs the slot they are named after once per row. Three of the billGrid() rows take as input
 * the grid area that screen() expects.
 */
#include "pos/PosKeys.h"
#include "pos/PosLayout.h"

#include <QTest>

using namespace qv;

using Widths = std::array<int, 16>;
// Qt Test keeps column values as QVariant, so the array type must be registered before addColumn
// and QFETCH can use it.
Q_DECLARE_METATYPE(Widths)

// The cashier screen's layout from the screen size, and its key routing.
class TestPosLayout : public QObject {
    Q_OBJECT

private slots:
    // The expected grid height is 450 for the header, 15 rows and 45 over: 450 + 15 * 360 + 45 =
    // 5895. The row height is a multiple of 15, rounded down: 6045 gives (6045 - 495) / 15 = 370,
    // which becomes 360.
    void billGrid_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("shape1Right");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("gridHeight");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<Widths>("widths");
        QTest::newRow("1024 x 768") << 15360 << 6045 << 15285 << 360 << 5895 << 10
                                   << Widths{645, 1029, 2565, 6967, 1029, 1275, 1275, 500};
        QTest::newRow("already a whole multiple") << 15360 << 5895 << 15285 << 360 << 5895 << 10
                                                 << Widths{645, 1029, 2565, 6967, 1029, 1275, 1275, 500};
        // 800 x 600: grid 12000 x 3525.
        QTest::newRow("800 x 600") << 12000 << 3525 << 11925 << 195 << 3420 << 8
                                  << Widths{504, 804, 2004, 5317, 804, 996, 996, 500};
        // 1920 x 1080: grid 28800 x 10725.
        QTest::newRow("1920 x 1080") << 28800 << 10725 << 28725 << 675 << 10620 << 19
                                    << Widths{1210, 1930, 4810, 13565, 1930, 2390, 2390, 500};
    }
    void billGrid()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, shape1Right);
        QFETCH(int, rowHeight);
        QFETCH(int, gridHeight);
        QFETCH(int, fontSize);
        QFETCH(Widths, widths);
        const BillGridLayout g = billGridLayout(width, height, shape1Right);
        QCOMPARE(g.headerHeight, 450);
        QCOMPARE(g.lineRowHeight, rowHeight);
        QCOMPARE(g.gridHeight, gridHeight);
        QCOMPARE(g.fontSize, fontSize);
        // The rows name eight widths of sixteen; aggregate initialisation sets the other eight to
        // zero, so the unused columns must come back as zero too.
        QCOMPARE(g.columnWidths, widths);
        // The first eight columns must fill the width up to shape1Right exactly, with no unit lost
        // to rounding.
        int visible = 0;
        for (int i = 0; i < 8; ++i)
            visible += g.columnWidths[size_t(i)];
        QCOMPARE(visible, shape1Right);
        // A second set-up of the shrunk grid keeps it.
        QCOMPARE(billGridLayout(width, g.gridHeight, shape1Right).gridHeight, g.gridHeight);
    }

    void screen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024 x 768") << QSize(15360, 11520);
        QTest::newRow("800 x 600") << QSize(12000, 9000);
        QTest::newRow("1920 x 1080") << QSize(28800, 16200);
    }
    void screen()
    {
        QFETCH(QSize, screen);
        const int w = screen.width();
        const int h = screen.height();
        const PosScreenLayout l = posScreenLayout(screen);
        // QRect::right() is left + width - 1, hence the + 1 wherever a right edge is compared.
        QCOMPARE(l.orgName.right() + 1, w - 120);
        QCOMPARE(l.orgAddress.right() + 1, w - 120);
        QCOMPARE(l.priceFrame.left(), w - (l.priceFrame.width() + 90));
        QCOMPARE(l.priceLevel.left(), l.priceFrame.left() + 375);
        QCOMPARE(l.creditFrame.right() + 1, l.priceFrame.left() + 15);
        QCOMPARE(l.totalFrame.left(), w - 4860);
        QCOMPARE(l.totalFrame.right() + 1, w - 75);
        QCOMPARE(l.totalHeading.left(), w - 4080);
        QCOMPARE(l.rule.right() + 1, w - 90);
        QCOMPARE(l.grid.width(), w);
        QCOMPARE(l.grid.height(), h - (9555 - 4080));
        // At 1024 x 768 the bar is at 9690 and the grid shrinks from 6045 to 5895, so the last
        // check below lets the grid start no lower than 3795.
        QCOMPARE(l.thinBar.top(), h - 1830);
        QCOMPARE(l.thinBar.width(), w);
        QCOMPARE(l.netSum.topLeft(), QPoint(w - 1575, h - 1725));
        // The bottom row keeps its distance from the bottom edge.
        QCOMPARE(h - l.mode.top(), 9555 - 8160);
        QCOMPARE(h - l.vatHeading.top(), 9555 - 7830);
        QCOMPARE(l.statusPanels[0] + l.statusPanels[1] + l.statusPanels[2], w);
        // Nothing of the bill area runs into the thin rule.
        QVERIFY(l.grid.top() + billGridLayout(l.grid.width(), l.grid.height(), l.totalFrame.right() + 1).gridHeight
                <= l.thinBar.top());
    }

    void termLabels()
    {
        // The first label starts 600 past the right edge of mode, at 6060. The next follow by
        // width plus gap: 6060 + 400 + 60 = 6520, then + 300 + 120 = 6940, then + 900 + 60 = 7900.
        const QRect mode(3960, 8160, 1500, 420);
        const auto places = termLabelPlaces(mode, {QSize(400, 300), QSize(300, 300), QSize(900, 300), QSize(1400, 300)});
        QCOMPARE(places[0].topLeft(), QPoint(3960 + 1500 + 600, 8160 + 60));
        QCOMPARE(places[1].left(), places[0].left() + 400 + 60);
        QCOMPARE(places[2].left(), places[1].left() + 300 + 120);
        QCOMPARE(places[3].left(), places[2].left() + 900 + 60);
        for (const QRect& r : places)
            QCOMPARE(r.top(), places[0].top());
    }

    void dialogPlace()
    {
        // Centred, then moved 850 down, with the half unit dropped: (11520 - 2595) / 2 = 4462.5
        // gives 4462. The qv:: is needed because this slot has the same name and hides the
        // function.
        QCOMPARE(qv::dialogPlace(QSize(15360, 11520), QSize(6630, 2595)), QPoint(4365, 4462 + 850));
        QCOMPARE(qv::dialogPlace(QSize(15360, 11520), QSize(6540, 2565)), QPoint(4410, 4477 + 850));
    }

    void keyHelp()
    {
        QVERIFY(posKeyHelp(true).contains(QStringLiteral("F9-เงินสด/เงินเชื่อ")));
        QVERIFY(!posKeyHelp(false).contains(QStringLiteral("F9")));
        QCOMPARE(posKeyHelp(false), QStringLiteral("ESC - จบการทำงาน   F4-ค้นหาลูกค้า   F12-เปิด/ปิดการพิมพ์ใบเสร็จ"));
    }

    void codeBoxKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("finder");
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<bool>("functionKey");
        const int cs = int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << false << true << false << true;
        QTest::newRow("Ctrl+Page Down") << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << false << true << false << true;
        QTest::newRow("Ctrl+Shift+F12, administrator") << int(Qt::Key_F12) << cs << true << false << true << false;
        QTest::newRow("Ctrl+Shift+F12, cashier") << int(Qt::Key_F12) << cs << false << false << false << true;
        // The drawer needs exactly Ctrl and Shift, and an administrator: with Alt added, or Shift
        // missing, the press goes on as a function key.
        QTest::newRow("Ctrl+Shift+Alt+F12, administrator")
            << int(Qt::Key_F12) << int(cs | Qt::AltModifier) << true << false << false << true;
        QTest::newRow("Ctrl+F12, administrator") << int(Qt::Key_F12) << int(Qt::ControlModifier) << true << false << false << true;
        QTest::newRow("F12, administrator") << int(Qt::Key_F12) << 0 << true << false << false << true;
        QTest::newRow("F4") << int(Qt::Key_F4) << 0 << false << false << false << true;
    }
    void codeBoxKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, admin);
        QFETCH(bool, finder);
        QFETCH(bool, drawer);
        QFETCH(bool, functionKey);
        const CodeBoxKeySteps s = codeBoxKeySteps(key, Qt::KeyboardModifiers(modifiers), admin);
        QCOMPARE(s.finder, finder);
        QCOMPARE(s.drawer, drawer);
        QCOMPARE(s.functionKey, functionKey);
    }

    void functionKeys()
    {
        QCOMPARE(posFunctionFor(Qt::Key_Escape), PosFunction::Leave);
        QCOMPARE(posFunctionFor(Qt::Key_F4), PosFunction::Customer);
        QCOMPARE(posFunctionFor(Qt::Key_F9), PosFunction::CashCredit);
        QCOMPARE(posFunctionFor(Qt::Key_F12), PosFunction::Slip);
        QCOMPARE(posFunctionFor(Qt::Key_F1), PosFunction::None);
        // codeBoxKeySteps() sets functionKey for Page Down as well as finder, so this lookup has
        // to answer None for it.
        QCOMPARE(posFunctionFor(Qt::Key_PageDown), PosFunction::None);
    }
};

QTEST_GUILESS_MAIN(TestPosLayout)
#include "tst_poslayout.moc"
