#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

namespace qv {

// Sizes and places of the cashier screen, in twips (1/1440 inch; 15 twips to
// the pixel at 96 dpi), worked out from the screen so that one layout serves
// every screen size.

// The bill grid's set-up for a grid of this size; `shape1Right` is the right
// edge of the total's frame, under which the visible columns end.
struct BillGridLayout {
    int headerHeight = 450;
    int lineRowHeight = 0;  // fifteen line rows share the grid, whole multiples of 15
    int gridHeight = 0;     // the grid shrunk to fifteen whole rows and its border
    std::array<int, 16> columnWidths{};
    int fontSize = 0;       // points: one per 1500 twips of grid width
};
BillGridLayout billGridLayout(int gridWidth, int gridHeight, int shape1Right);

// The controls of the cashier screen whose place the screen size sets.
struct PosScreenLayout {
    QRect title;          // "Point Of Sale"
    QRect orgName;        // the shop's name, right-aligned
    QRect orgAddress;
    QRect terminalHeading, terminal;
    QRect billNoHeading, billNo;
    QRect customerHeading, customerCode, customerName, customerAddress;
    QRect priceFrame;     // the frame around the level letter
    QRect priceLevel;
    QRect creditFrame;    // remaining credit and overdue, for a credit bill
    QRect codeBox;        // also the place of the progress text
    QRect quantityHeading, quantity;
    QRect notice;
    QRect totalFrame;
    QRect totalHeading;
    QRect total;          // also the place of the hidden line amount
    QRect rule;           // the rule under the heading row
    QRect grid;           // before the grid's own set-up shrinks it
    QRect thinBar;        // the thin rule above the totals
    QRect vatHeading, vatGoods;
    QRect noVatHeading, noVatGoods;
    QRect modeHeading, mode;
    QRect netSum;         // hidden running sum of the line amounts
    QRect statusBar;
    std::array<int, 3> statusPanels{}; // widths: user, address, key help
};
PosScreenLayout posScreenLayout(QSize screen);

// The term labels of a credit bill on the line of the payment mode, left to
// right: days, "วัน", "ครบกำหนด", due date. Each width as the label has it.
std::array<QRect, 4> termLabelPlaces(const QRect& mode, const std::array<QSize, 4>& sizes);

// The closing dialogs: centred across the screen, 850 twips below its middle.
QPoint dialogPlace(QSize screen, QSize dialog);

// The key help in the status bar.
QString posKeyHelp(bool posCredit);

} // namespace qv
