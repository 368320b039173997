#include "pos/PosLayout.h"

#include <cmath>

namespace qv {

namespace {

// Design measures of the screen: the bottom row of labels is placed from a
// design height of 9555, the grid from a design size of 12000 x 4080.
constexpr int kDesignBottom = 9555;
constexpr int kDesignGridWidth = 12000;
constexpr int kDesignGridHeight = 4080;
constexpr int kDesignGridTop = 3240;
constexpr int kBottomHeadingTop = 7830;
constexpr int kBottomValueTop = 8160;
constexpr int kStatusHeight = 375;

// Shares of the grid width of columns 0 to 6.
constexpr std::array<double, 7> kColumnShare = {0.042, 0.067, 0.167, 0.438, 0.067, 0.083, 0.083};

int roundTwips(double v)
{
    return int(std::lround(v));
}

} // namespace

BillGridLayout billGridLayout(int gridWidth, int gridHeight, int shape1Right)
{
    BillGridLayout g;
    const int rows = std::max(0, (gridHeight - g.headerHeight) / 15);
    g.lineRowHeight = (rows / 15) * 15;
    g.gridHeight = g.lineRowHeight * 15 + g.headerHeight + 45;
    for (size_t i = 0; i < kColumnShare.size(); ++i)
        g.columnWidths[i] = roundTwips(kColumnShare[i] * gridWidth);
    g.columnWidths[7] = 500;
    int used = 0;
    for (int i = 0; i < 8; ++i)
        used += g.columnWidths[size_t(i)];
    g.columnWidths[3] += shape1Right - used;
    g.fontSize = gridWidth / 1500;
    return g;
}

PosScreenLayout posScreenLayout(QSize screen)
{
    const int w = screen.width();
    const int h = screen.height();
    auto bottom = [h](int designTop) { return h - (kDesignBottom - designTop); };

    PosScreenLayout l;
    // Rows lie lower than designed where a label above holds a line of
    // Thai with stacked marks: such a line is taller than the design's.
    l.title = QRect(120, 60, 3600, 540);
    l.orgName = QRect(w - 7000 - 120, 60, 7000, 360);
    l.orgAddress = QRect(w - 7000 - 120, 450, 7000, 300);

    l.terminalHeading = QRect(120, 840, 900, 360);
    l.terminal = QRect(1020, 840, 1200, 360);
    l.billNoHeading = QRect(2400, 840, 700, 360);
    l.billNo = QRect(3100, 840, 2400, 360);
    l.customerHeading = QRect(120, 1260, 1300, 360);
    l.customerCode = QRect(1440, 1260, 1200, 360);
    l.customerName = QRect(2700, 1260, 3600, 360);

    l.priceFrame = QRect(0, 840, 1300, 960);
    l.priceFrame.moveLeft(w - (l.priceFrame.width() + 90));
    l.priceLevel = QRect(l.priceFrame.left() + 375, 960, 600, 720);
    l.creditFrame = QRect(0, 840, 4200, 960);
    l.creditFrame.moveLeft(l.priceFrame.left() - l.creditFrame.width() + 15);
    // The address takes the row's room up to the credit figures.
    l.customerAddress = QRect(1440, 1650, l.creditFrame.left() - 120 - 1440, 300);

    l.codeBox = QRect(120, 2100, 5400, 540);
    l.quantityHeading = QRect(5700, 2040, 1000, 300);
    l.quantity = QRect(5700, 2370, 1000, 360);
    // The notice ends short of the quantity, which reaches down beside it.
    l.notice = QRect(120, 2700, 5520, 360);

    l.totalFrame = QRect(w - 4860, 1980, 4785, 1140);
    l.totalHeading = QRect(w - 4080, 1980, 3900, 300);
    // The total is right-aligned and ends inside the frame's right edge; it
    // starts under its heading (designed, it lay 30 twips over it).
    l.total = QRect(w - 4800, 2310, 4665, 780);
    l.rule = QRect(120, 3120, w - 90 - 120, 15);

    l.grid = QRect(0, kDesignGridTop, w - (12000 - kDesignGridWidth),
                   h - (kDesignBottom - kDesignGridHeight));

    l.thinBar = QRect(0, h - 1830, w, 60);
    l.vatHeading = QRect(120, bottom(kBottomHeadingTop), 1800, 300);
    l.vatGoods = QRect(120, bottom(kBottomValueTop), 1800, 420);
    l.noVatHeading = QRect(2040, bottom(kBottomHeadingTop), 1800, 300);
    l.noVatGoods = QRect(2040, bottom(kBottomValueTop), 1800, 420);
    l.modeHeading = QRect(3960, bottom(kBottomHeadingTop), 1500, 300);
    l.mode = QRect(3960, bottom(kBottomValueTop), 1500, 420);
    l.netSum = QRect(w - 1575, h - 1725, 1500, 300);

    l.statusBar = QRect(0, h - kStatusHeight, w, kStatusHeight);
    l.statusPanels = {2400, 2000, 6000 + (w - 10400)};
    return l;
}

std::array<QRect, 4> termLabelPlaces(const QRect& mode, const std::array<QSize, 4>& sizes)
{
    const int top = mode.top() + (mode.height() - sizes[0].height()) / 2;
    constexpr std::array<int, 4> gaps = {600, 60, 120, 60};
    std::array<QRect, 4> places;
    int left = mode.left() + mode.width();
    for (size_t i = 0; i < places.size(); ++i) {
        left += gaps[i];
        places[i] = QRect(QPoint(left, top), sizes[i]);
        left += sizes[i].width();
    }
    return places;
}

QPoint dialogPlace(QSize screen, QSize dialog)
{
    return QPoint((screen.width() - dialog.width()) / 2,
                  (screen.height() - dialog.height()) / 2 + 850);
}

QString posKeyHelp(bool posCredit)
{
    return posCredit
        ? QStringLiteral("ESC - จบการทำงาน   F4-ค้นหาลูกค้า   F9-เงินสด/เงินเชื่อ  F12-เปิด/ปิดการพิมพ์ใบเสร็จ")
        : QStringLiteral("ESC - จบการทำงาน   F4-ค้นหาลูกค้า   F12-เปิด/ปิดการพิมพ์ใบเสร็จ");
}

} // namespace qv
