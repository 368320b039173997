#pragma once

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "masterdata/PagedTableModel.h"
#include "reports/ui/ShelfWindows.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qv {

class Db;
class InputBoxes;
class StockCardStore;

// "สต๊อกการ์ดสินค้า (STOCK CARD)": a product's stock movements over a date
// range, newest first, with the check of its stock on hand against the
// newest balance, the totals in and out, and the print "_stockcard.rpt".
// Boxes Text(0) to Text(9): the range, the code (its product loads at every
// change), and the product's read-only details. F1 shows, F6 prints, Esc
// closes; Page Down in the code or name box opens the product finder.
class StockCardWindow : public QDialog {
    Q_OBJECT
public:
    StockCardWindow(AppState& state, Messenger& messenger, QWidget* parent = nullptr,
                    const Clock& clock = Clock::system());
    ~StockCardWindow() override;

    // Opens the connection, sets the default range (today minus 30 days to
    // today) and lays out the empty grid. False, after a message, when the
    // database cannot be reached.
    bool load();

    // F1; false when a date box holds no date (after a message).
    bool showStockCard();
    void printStockCard(); // F6
    void pickProduct();    // Page Down in Text(2), Text(3)

    QLineEdit* box(int index) const { return boxes_.at(index); }
    QPushButton* button(int index) const { return buttons_.at(index); } // 0 show, 1 close, 2 print
    QTableView* grid() const { return grid_; }
    PagedTableModel* gridModel() const;
    QFrame* warning() const { return warning_; }

    void setRunner(EngineRunner runner) { runner_ = std::move(runner); }
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    // How the product finder is shown; the program's finder by default.
    std::function<std::optional<QString>()> finder;

private:
    void loadProduct();
    // The grid's columns laid out again over these rows (none: empty).
    void layOutGrid(PageReader rows);
    // The two bounds "yyyyMMdd"; nothing, after a message, when a box holds no date.
    std::optional<std::pair<QString, QString>> bounds();

    AppState& state_;
    Messenger& messenger_;
    const Clock& clock_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<StockCardStore> store_;
    EngineRunner runner_;
    QString programFolder_;
    std::array<QLineEdit*, 10> boxes_{};
    std::array<QPushButton*, 3> buttons_{};
    InputBoxes* inputs_ = nullptr;
    QTableView* grid_ = nullptr;
    class GridModel;
    GridModel* model_ = nullptr;
    QFrame* warning_ = nullptr;
};

} // namespace qv
