#pragma once

#include "core/Money.h"
#include "sales/SalesPosting.h"
#include "sales/ui/SalesWindow.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace qv {

struct AppState;
class Clock;
class Db;
class InputBoxes;
class Messenger;
class ReturnStore;
class SalesStore;

// The customer return ("รับคืนสินค้า (ใบลดหนี้)"): goods taken back from a
// customer under a credit note, one line at a time, each posted as it is
// saved (ReturnPosting), with the document's list, total and print. The
// hooks are those of the sales window; `browseBills` lists the returns.
class ReturnWindow : public QWidget {
    Q_OBJECT
public:
    ReturnWindow(AppState& state, Messenger& messenger, std::unique_ptr<Db> db, SalesHooks hooks,
                 SalesWindowSetup setup = {}, QWidget* parent = nullptr);
    ~ReturnWindow() override;

    void InitReturnGrid();
    void ProposeNextReturnDocNo();
    void FillReturnLinesGrid();
    void ClearReturnLine();
    void NewReturnDocument();
    void BrowseReturnDocuments();
    void CloseForm();
    void SaveReturnLine();
    void DeleteReturnLine();
    void PrintReturnDocument();
    void Text_LostFocus(int index);
    void GridDoubleClick(int row);

    // --- Parts, for the tests -----------------------------------------------
    QLineEdit* text(int index) const { return text_.at(index); }
    QLabel* label(int index) const { return labels_.at(index); }
    QLabel* total() const { return total_; }
    QLabel* collectedMark() const { return collectedMark_; }
    QLabel* paidMark() const { return paidMark_; }
    QLabel* taxMark() const { return taxMark_; }
    QRadioButton* option1() const { return option1_; }
    QRadioButton* option2() const { return option2_; }
    QCheckBox* noCutCheck() const { return noCut_; }
    QCheckBox* noPriceCheck() const { return noPrice_; }
    QFrame* headerFrame() const { return frame1_; }
    QFrame* kindFrame() const { return frame2_; }
    QTableWidget* grid() const { return grid_; }
    QPushButton* button(int index) const { return buttons_.at(index); }
    // Rows of the grid, its heading row included.
    int gridRows() const;
    int rememberedBox() const { return remembered_; }
    Money cost() const { return cost_; }
    InputBoxes* boxes() const { return boxes_; }

private:
    void build();
    void loadDocument();
    void loadCustomer();
    void loadProduct();
    void showLineAmount();
    void chooseKind(bool focusAfter);
    void focusBox(int index);
    void focusRemembered();
    void clickButton(int index);
    void layoutGrid(int lineRows);
    bool headerLocked() const;
    void setHeaderLocked(bool locked);
    void showRefusal(const SalesPostingResult& r);
    SalesLineEntry entry() const;
    QString title() const;
    // The boxes and the columns they are stored in, for their widths.
    QList<ColumnBox> columnBoxes() const;

    AppState& state_;
    Messenger& messenger_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<SalesStore> sales_;
    std::unique_ptr<ReturnStore> store_;
    ColumnWidths widths_;
    SalesHooks hooks_;
    SalesWindowSetup setup_;
    const Clock& clock_;

    int remembered_ = 0;
    int fillPosition_ = 1;
    QString proposed_;
    Money cost_; // LabelCost

    InputBoxes* boxes_ = nullptr;
    std::array<QLineEdit*, 6> text_{};
    std::array<QLabel*, 4> labels_{};
    QLabel* total_ = nullptr;
    QLabel* collectedMark_ = nullptr;
    QLabel* paidMark_ = nullptr;
    QLabel* taxMark_ = nullptr;
    QCheckBox* noCut_ = nullptr;
    QCheckBox* noPrice_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QFrame* frame1_ = nullptr;
    QFrame* frame2_ = nullptr;
    QWidget* totalRow_ = nullptr;
    QTableWidget* grid_ = nullptr;
    std::array<QPushButton*, 6> buttons_{};
};

} // namespace qv
