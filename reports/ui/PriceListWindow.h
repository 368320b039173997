#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"

#include <QVector>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qv {

class Db;
class InputBoxes;
class PagedTableModel;
class PriceEnquiryStore;

// "สอบถามราคาสินค้า ": the product list (optionally by a fragment of the
// name), a customer's quoted prices or a vendor's prices beside the shop
// price, and a product's purchase history ("จัดซื้อ"), all in one grid.
// Text(0) the name fragment; Text(1) customer, Text(2) vendor and Text(3)
// product are chosen with Page Down only; Text2 the row limit ("50"). F1
// lists, Esc closes. It only reads.
class PriceListWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGridWidth = 11835; // twips

    PriceListWindow(AppState& state, Messenger& messenger);
    ~PriceListWindow() override;

    // Opens the connection. False, after a message, when the database cannot
    // be reached.
    bool load();

    void showPriceList();       // F1
    void showPurchaseHistory(); // "จัดซื้อ"
    void pick(int box);         // Page Down in Text(1), Text(2), Text(3)

    QLineEdit* box(int index) const { return boxes_.at(index); }
    QLineEdit* limitBox() const { return limit_; }   // Text2
    QLabel* nameLabel(int box) const;                // Label5, Label6, Label7 of Text(1) to Text(3)
    QLabel* titleLabel() const { return title_; }
    QTableView* grid() const { return grid_; }
    PagedTableModel* gridModel() const { return model_; }
    QPushButton* button(int index) const { return buttons_.at(index - 1); } // Command1 to Command3

    // How a pick-list of a kind (2 products, 3 vendors, 4 customers) is
    // shown; the program's lists by default.
    std::function<std::optional<QString>(int kind)> picker;

private:
    void showSelectedName(int box);
    void reportFailure(const QString& message);
    void setWidths(const QVector<int>& widthsTwips);

    AppState& state_;
    Messenger& messenger_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<PriceEnquiryStore> store_;
    std::array<QLineEdit*, 4> boxes_{};
    std::array<QLabel*, 3> names_{};
    std::array<QPushButton*, 3> buttons_{};
    QLineEdit* limit_ = nullptr;
    QLabel* title_ = nullptr;
    QTableView* grid_ = nullptr;
    PagedTableModel* model_ = nullptr;
    InputBoxes* inputs_ = nullptr;
    bool placed_ = false;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace qv
