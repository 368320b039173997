#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

class QLabel;
class QTableWidget;

namespace qv {

class Db;
class ProductCard;

// "ประวัติราคาทุน (COST HISTORY)": the cost history of the product in the
// product card's code box, newest first. Its arrows move the card itself to
// the previous or next product and then show that product's rows; "จบ" or
// Esc closes it. It writes nothing.
class CostHistoryWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 16905; // twips
    static constexpr int kHeight = 4770;

    CostHistoryWindow(AppState& state, Messenger& messenger, ProductCard& card, QWidget* parent = nullptr);
    ~CostHistoryWindow() override;

    // Places the window, opens its connection and fills the grid. False,
    // after a message, when the database cannot be reached.
    bool load();
    // Shows the rows of the code in the card's code box.
    void fill();
    void previousProduct();
    void nextProduct();

    QTableWidget* grid() const { return grid_; }
    // The code whose rows are shown.
    QString shownCode() const;

    // Centred across the screen, its bottom edge two status-bar heights
    // above the screen's bottom.
    static QPoint placement(const QRect& screen, const QSize& window, int statusBarHeight);

private:
    AppState& state_;
    Messenger& messenger_;
    ProductCard& card_;
    std::unique_ptr<Db> db_;
    QTableWidget* grid_ = nullptr;
    QLabel* code_ = nullptr;
};

} // namespace qv
