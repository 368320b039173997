#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/db/ColumnWidths.h"
#include "masterdata/VendorPriceStore.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qv {

struct ColumnBox;

class Db;
class InputBoxes;
class PagedTableModel;

// The vendor price list: the purchase price of each product from each
// vendor. Box 0 the vendor code, box 1 the product code, box 2 the price; the
// grid lists the vendor's stored prices. F2 saves (or updates a stored pair
// after a confirmation), F6 deletes, F8 clears, Esc closes.
class VendorPriceListWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 14970; // twips
    static constexpr int kHeight = 8970;

    VendorPriceListWindow(AppState& state, Messenger& messenger, QWidget* mainWindow = nullptr);
    ~VendorPriceListWindow() override;

    // Opens the connection and sets up the grid. False, after a message,
    // when the database cannot be reached.
    bool load();

    void showVendorName();
    void fillGrid();
    void loadVendorProduct();
    void save();
    void deletePrice();
    void clearProductFields();
    void clearForm();
    void pickVendor();
    void pickProduct();
    void takeGridRow(int row);
    void closeWindow();

    QLineEdit* box(int index) const;
    QLabel* label(int index) const;
    QTableView* grid() const { return grid_; }
    const PagedTableModel* gridModel() const { return gridModel_; }
    QPushButton* button(int index) const; // 1 save, 2 delete, 3 clear, 4 close

    // How a pick is made; the windows of the pick-list and the finder by
    // default, replaceable so tests need not drive a modal window.
    std::function<std::optional<QString>(int kind)> picker;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool checkBoxes();
    // The boxes and the columns they are stored in, for their widths.
    QList<ColumnBox> columnBoxes() const;
    double readPrice();
    void update(double price);
    // The name and unit labels after a look-up of the product box's code.
    void showProduct(const VendorPriceStore::ProductLookup& found);
    // A write refused because the vendor or product code names nothing: the
    // labels of that code are emptied and its box takes the focus.
    void refuse(VendorPriceStore::Result result);
    void reportFailure(const QString& message);

    AppState& state_;
    Messenger& messenger_;
    QPointer<QWidget> mainWindow_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<VendorPriceStore> store_;
    ColumnWidths widths_;
    QLineEdit* boxes_[3]{};
    QLabel* labels_[3]{};
    QPushButton* buttons_[5]{};
    QTableView* grid_ = nullptr;
    PagedTableModel* gridModel_ = nullptr;
    InputBoxes* inputs_ = nullptr;
    QString labelsCode_; // the product code the name and unit labels show
};

// The menu item: disables the main window and shows the price list
// modeless; the window enables the main window again when it closes.
VendorPriceListWindow* openVendorPriceList(QWidget* mainWindow, AppState& state, Messenger& messenger);

} // namespace qv
