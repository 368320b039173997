#pragma once

#include "admin/ProductGridStore.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/db/ColumnWidths.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace qv {

class Db;

// The product data grid (FrmDataUtil): every product with its cost, level-A
// price and stock, ordered by name when ScratchValue1 is "ByName", else by
// code. A click copies a row into the boxes; "ปรับปรุง" stores the three
// numbers of the boxes; "จบ" closes.
class DataUtilWindow : public QWidget {
    Q_OBJECT
public:
    DataUtilWindow(AppState& state, Messenger& messenger, QWidget* mainWindow = nullptr,
                   const Clock& clock = Clock::system());
    ~DataUtilWindow() override;

    // Opens the connection and fills the grid; false after a message.
    bool load();

    void loadProductGrid();
    void pickRow(int row);
    void saveProductRow();
    void closeForm();

    QTableView* grid() const { return grid_; }
    const PagedTableModel* gridModel() const { return model_; }
    QLineEdit* box(int index) const; // 0 to 5
    QPushButton* storeButton() const { return store_; }
    QPushButton* closeButton() const { return close_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void reportFailure(const QString& message);

    AppState& state_;
    Messenger& messenger_;
    QPointer<QWidget> mainWindow_;
    const Clock& clock_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<ProductGridStore> gridStore_;
    ColumnWidths widths_;
    QTableView* grid_ = nullptr;
    PagedTableModel* model_ = nullptr;
    QLineEdit* boxes_[6]{};
    QPushButton* store_ = nullptr;
    QPushButton* close_ = nullptr;
    int picked_ = -1;
    GridNumbers shown_; // what the grid showed for the picked row
};

// The menu items: ScratchValue1 already holds the order.
QWidget* createDataUtilWindow(AppState& state, Messenger& messenger, QWidget* mainWindow);

} // namespace qv
