#pragma once

#include "sales/ui/SalesWindow.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

struct AppState;
class Clock;
class Db;
class InputBoxes;
class Messenger;
class Quotations;
class SalesStore;

// The prices quoted to a customer ("ใบเสนอราคาลูกค้า (ประวัติราคา)"): one
// price per customer and product, which the sales invoice proposes first,
// with the customer's list and the quotation print. Uses the sales window's
// hooks `pickCustomer`, `findProduct` and `runReport`.
class QuotationWindow : public QWidget {
    Q_OBJECT
public:
    QuotationWindow(AppState& state, Messenger& messenger, std::unique_ptr<Db> db, SalesHooks hooks,
                    SalesWindowSetup setup = {}, QWidget* parent = nullptr);
    ~QuotationWindow() override;

    void InitQuotationGrid();
    void FillQuotedPriceGrid();
    void SaveQuotedPrice();
    void UpdateQuotedPrice();
    void DeleteQuotedPrice();
    void ClearQuotedLine();
    void ClearQuotationForm();
    void CloseForm();
    void PrintQuotation();
    void Text_LostFocus(int index);
    void GridDoubleClick(int row);

    QLineEdit* text(int index) const { return text_.at(index); }
    QLabel* label(int index) const { return labels_.at(index); }
    QTableWidget* grid() const { return grid_; }
    QPushButton* button(int index) const { return buttons_.at(index); }
    int gridRows() const;
    int rememberedBox() const { return remembered_; }
    InputBoxes* boxes() const { return boxes_; }

private:
    void build();
    void showDifference();
    void focusBox(int index);
    void focusRemembered();
    void clickButton(int index);
    bool checked();
    QString title() const;
    // The boxes and the columns they are stored in, for their widths.
    QList<ColumnBox> columnBoxes() const;

    AppState& state_;
    Messenger& messenger_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<SalesStore> sales_;
    std::unique_ptr<Quotations> quotes_;
    ColumnWidths widths_;
    SalesHooks hooks_;
    SalesWindowSetup setup_;
    const Clock& clock_;

    int remembered_ = 0;
    int fillPosition_ = 1;
    InputBoxes* boxes_ = nullptr;
    std::array<QLineEdit*, 3> text_{};
    std::array<QLabel*, 5> labels_{};
    QTableWidget* grid_ = nullptr;
    std::array<QPushButton*, 5> buttons_{};
};

} // namespace qv
