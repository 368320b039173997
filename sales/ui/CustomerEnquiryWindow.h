#pragma once

#include "masterdata/PagedTableModel.h"
#include "sales/SalesEnquiry.h"
#include "sales/ui/SalesWindow.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace qv {

struct AppState;
class Clock;
class Db;
class InputBoxes;
class Messenger;
class SalesStore;

// The customer sales enquiry ("สอบถามยอดขายลูกค้า"): per product, what one
// customer (or every customer) bought in a date range, net of the returns of
// the same range, with the total, the bills' discount and the net. It writes
// nothing. Uses the sales window's hook `pickCustomer`.
class CustomerEnquiryWindow : public QWidget {
    Q_OBJECT
public:
    CustomerEnquiryWindow(AppState& state, Messenger& messenger, std::unique_ptr<Db> db, SalesHooks hooks,
                          SalesWindowSetup setup = {}, QWidget* parent = nullptr);
    ~CustomerEnquiryWindow() override;

    void InitEnquiryGrid();
    void RunSalesEnquiry();
    void ClearEnquiryForm();
    void CloseForm();
    void Text_LostFocus(int index);

    // The month view under a date box (Page Down); replaceable for tests.
    std::function<void(QLineEdit* box)> showCalendar;

    QLineEdit* text(int index) const { return text_.at(index); }
    QLabel* customerName() const { return customerName_; }
    QLabel* totalLabel() const { return label5_; }
    QLabel* discountLabel() const { return label7_; }
    QLabel* netLabel() const { return label9_; }
    QRadioButton* order(int index) const { return options_.at(index); }
    QTableView* grid() const { return grid_; }
    PagedTableModel* gridModel() const;
    QPushButton* button(int index) const { return buttons_.at(index); }
    int gridRows() const;
    int rememberedBox() const { return remembered_; }
    InputBoxes* boxes() const { return boxes_; }

private:
    void build();
    // The grid's columns laid out again over these rows.
    void fillGrid(PageReader rows);
    void focusRemembered();
    void clickButton(int index);
    int sortColumn() const;
    QString title() const;

    AppState& state_;
    Messenger& messenger_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<SalesStore> sales_;
    SalesHooks hooks_;
    SalesWindowSetup setup_;
    const Clock& clock_;

    int remembered_ = 0;
    Money total_;
    InputBoxes* boxes_ = nullptr;
    std::array<QLineEdit*, 3> text_{};
    QLabel* customerName_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* label7_ = nullptr;
    QLabel* label9_ = nullptr;
    std::array<QRadioButton*, 3> options_{};
    QTableView* grid_ = nullptr;
    class GridModel;
    GridModel* model_ = nullptr;
    std::array<QPushButton*, 3> buttons_{};
};

} // namespace qv
