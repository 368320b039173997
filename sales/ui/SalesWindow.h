#pragma once

#include "core/Money.h"
#include "core/db/ColumnWidths.h"
#include "core/report/ReportRequest.h"
#include "sales/SalesPosting.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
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
struct ColumnBox;
class SalesStore;

// What the sales window uses of other windows and devices. An empty hook
// does nothing (a pick-list hook then chooses nothing).
struct SalesHooks {
    std::function<QString(QWidget* parent)> pickCustomer; // Page Down in the customer box
    std::function<QString(QWidget* parent)> findProduct;  // Page Down in the product box
    std::function<QString(QWidget* parent)> browseBills;  // F1: every sales bill
    std::function<void(QWidget* parent)> openCustomerCard; // "....."
    std::function<void(const report::ReportRequest&)> runReport;
    std::function<void()> openDrawerDevice;
    std::function<void()> kickDrawer;
    std::function<void()> closeDrawerDevice;
};

struct SalesWindowSetup {
    QString programFolder;  // the templates; empty: the program's folder
    const Clock* clock = nullptr; // null: the system clock
};

// The back office's sales invoice ("ขายสินค้าประจำวัน"): a cash or credit
// bill of one customer written one line at a time, each line stored as it
// is saved (SalesPosting), with the bill's list, total, print and drawer.
class SalesWindow : public QWidget {
    Q_OBJECT
public:
    SalesWindow(AppState& state, Messenger& messenger, std::unique_ptr<Db> db, SalesHooks hooks,
                SalesWindowSetup setup = {}, QWidget* parent = nullptr);
    ~SalesWindow() override;

    // The procedures of the window, as its keys and buttons run them.
    void InitSalesGrid();
    void ProposeNextSalesDocNo();
    void RefreshCreditUsed();
    void BrowseSalesDocuments();
    void CloseForm();
    void ImageSave_Click();
    void Text_GotFocus(int index);
    void Text_LostFocus(int index);
    void SaveSalesLine();
    void UpdateSalesLine();
    void DeleteSalesLine();
    void FillSalesLinesGrid();
    void ClearSalesLine();
    void NewSalesDocument();
    void PrintSalesDocument();
    void OpenCashDrawer();
    void StepBill(bool previous);
    void Command1_Click();
    void GridDoubleClick(int row);

    // --- Parts, for the tests -----------------------------------------------
    QLineEdit* text(int index) const { return text_.at(index); }
    QLabel* customerName() const { return customerName_; }
    QLabel* productName() const { return productName_; }
    QLabel* lineAmount() const { return lineAmount_; }
    QLabel* classPrice() const { return classPrice_; }
    QLabel* level() const { return level_; }
    QLabel* customerType() const { return customerType_; }
    QLabel* creditLimit() const { return creditLimit_; }
    QLabel* creditUsed() const { return creditUsed_; }
    QLabel* total() const { return total_; }
    QLabel* margin() const { return margin_; }
    QLabel* paidMark() const { return paidMark_; }
    QLabel* collectedMark() const { return collectedMark_; }
    QLabel* taxMark() const { return taxMark_; }
    QPushButton* imageSave() const { return imageSave_; }
    QRadioButton* cashOption() const { return cash_; }
    QRadioButton* creditOption() const { return credit_; }
    QRadioButton* receiptOption() const { return receipt_; }
    QRadioButton* noteOption() const { return note_; }
    QRadioButton* dotOption() const { return dot_; }
    QRadioButton* slipOption() const { return slip_; }
    QCheckBox* deliveryCheck() const { return delivery_; }
    QPushButton* button(int index) const { return buttons_.at(index); }
    QPushButton* customerCardButton() const { return command1_; }
    QFrame* headerFrame() const { return frame1_; }
    QFrame* paymentFrame() const { return frame2_; }
    QFrame* totalFrame() const { return frame5_; }
    QTableWidget* grid() const { return grid_; }
    // Rows of the grid, its heading row included (as the designed grid counts them).
    int gridRows() const;
    QColor numberSourceColour() const { return numberSource_; }
    int rememberedBox() const { return remembered_; }
    InputBoxes* boxes() const { return boxes_; }
    bool noCut() const { return noCut_; }
    Db& db() { return *db_; }

    static const QColor kGreen;
    static const QColor kYellow;
    static const QColor kRed;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void textChanged(int index);
    void chooseCash(bool focusAfter);
    void chooseCredit(bool focusAfter);
    void showPaymentChoice();
    void loadDocument();
    void loadCustomer();
    void loadProduct();
    void clearProductFields();
    void focusRemembered();
    void focusBox(int index);
    void clickButton(int index);
    void layoutGrid(int lineRows);
    void showResult(const SalesPostingResult& r);
    SalesLineEntry entry() const;
    SalesPosting posting();
    SalesTerms terms() const;
    bool headerLocked() const;
    void setHeaderLocked(bool locked);
    void setNumberSource(const QColor& colour);
    QString title() const;
    // The boxes and the columns they are stored in, for their widths.
    QList<ColumnBox> columnBoxes() const;
    // The check before a save: every box fits its column, and so does the
    // line's amount.
    bool boxesFit();

    AppState& state_;
    Messenger& messenger_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<SalesStore> store_;
    ColumnWidths widths_;
    SalesHooks hooks_;
    SalesWindowSetup setup_;
    const Clock& clock_;

    int remembered_ = 0;
    int fillPosition_ = 1;
    QString proposed_;         // the number ProposeNextSalesDocNo put into the box
    QColor numberSource_;      // where the number came from (green, yellow, red)
    bool noCut_ = false;
    bool noPrice_ = false;
    Money cost_;
    std::array<double, 4> levelPrices_{};
    QString binLocation_;

    InputBoxes* boxes_ = nullptr;
    std::array<QLineEdit*, 9> text_{};
    QLabel* customerName_ = nullptr;
    QLabel* productName_ = nullptr;
    QLabel* unit_ = nullptr;
    QLabel* lineAmount_ = nullptr;
    QLabel* level_ = nullptr;
    QLabel* customerType_ = nullptr;
    QLabel* creditLimit_ = nullptr;
    QLabel* creditUsed_ = nullptr;
    QLabel* days_ = nullptr;
    QLabel* classPrice_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* margin_ = nullptr;
    QLabel* paidMark_ = nullptr;
    QLabel* collectedMark_ = nullptr;
    QLabel* taxMark_ = nullptr;
    QPushButton* imageSave_ = nullptr;
    QRadioButton* cash_ = nullptr;
    QRadioButton* credit_ = nullptr;
    QRadioButton* receipt_ = nullptr;
    QRadioButton* note_ = nullptr;
    QRadioButton* dot_ = nullptr;
    QRadioButton* slip_ = nullptr;
    QCheckBox* delivery_ = nullptr;
    QFrame* frame1_ = nullptr;
    QFrame* frame2_ = nullptr;
    QFrame* frameCash_ = nullptr;
    QFrame* frame5_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* command1_ = nullptr;
    std::array<QPushButton*, 8> buttons_{};
};

} // namespace qv
