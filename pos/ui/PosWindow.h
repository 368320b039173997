#pragma once

#include "core/Money.h"
#include "pos/Bill.h"
#include "pos/BillCustomer.h"
#include "pos/PosKeys.h"
#include "pos/PosLayout.h"
#include "pos/PosStore.h"
#include "pos/QuantityPrefix.h"
#include "pos/Tender.h"
#include "pos/ui/PosHooks.h"
#include "pos/ui/PosSounds.h"

#include "pos/ui/ClosingDialogs.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QTableView;
class QFrame;

namespace qv {

struct AppState;
struct ProgramSettings;
class BillModel;
class Clock;
class Db;
class Messenger;

// How a cashier screen is set up beyond the program-wide state.
struct PosWindowSetup {
    QString programFolder; // where the sounds are; empty: the program's folder
    Clock* clock = nullptr; // today's date; null: the system clock
};

// The cashier screen: a full-screen window on which one bill at a time is
// rung up through the code box, with the bill's customer, price level and
// payment mode, and closed (Enter on the empty code box) by the closing hook.
//
// Keys are taken in the order they arrive. A look-up is one indexed query
// run on the spot, without turning the event loop, so keys typed (or
// scanned) meanwhile wait in the queue and follow in order.
class PosWindow : public QWidget {
    Q_OBJECT
public:
    PosWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger, std::unique_ptr<Db> db,
              PosHooks hooks, PosWindowSetup setup = {}, QWidget* parent = nullptr);
    ~PosWindow() override;

    // --- What the closing of a bill uses ----------------------------------

    // The bill as it stands: header, lines in entry order, totals.
    BillSnapshot snapshot() const;
    const BillHeader& header() const { return header_; }
    const Bill& bill() const;
    AppState& state() { return state_; }
    Db& db() { return *db_; }
    Messenger& messenger() { return messenger_; }
    const QDate today() const;

    // The one-line notice under the code box.
    void setNotice(const QString& text);
    QString notice() const;
    // A progress text in the place of the code box, which is hidden meanwhile.
    void showProgress(const QString& text, const QColor& colour);
    // The code box back in its place, empty, enabled and with the focus; the
    // progress text emptied.
    void showCodeBox();
    void playSound(PosSound sound);
    // The cash of a cash bill (modal tender dialog); nothing when cancelled.
    std::optional<TenderResult> takeCash(Money due);
    // The confirmation of a credit bill (modal); on OK the credit figures are hidden.
    bool confirmCredit();
    // The result window of the posted bill, modeless over the disabled
    // screen; its key enables the screen and starts the next bill.
    void showResult(const std::optional<TenderResult>& cash);
    ResultWindow* resultWindow() const { return result_; }
    // An empty bill of the default customer, CASH, the next bill number.
    void startNewBill();

    // --- Screen parts, for the tests --------------------------------------
    QLineEdit* codeBox() const { return codeBox_; }
    QTableView* grid() const { return grid_; }
    BillModel* model() const { return model_; }
    PosSounds* sounds() const { return sounds_; }
    const BillGridLayout& gridLayout() const { return gridLayout_; }
    const DefaultCustomer& defaultCustomer() const { return defaults_; }

signals:
    // Esc left the screen; the main window takes the input again.
    void leaving();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildScreen();
    void layoutScreen(QSize screenTwips);
    void initBillGrid();
    void resetBill();
    void loadNextBillNumber();
    void loadDefaultCustomer();

    bool codeBoxKey(QKeyEvent* event);
    bool functionKey(int qtKey);
    void runFunction(PosFunction function);
    void leave();
    void chooseCustomer();
    void switchMode();
    void toggleSlip();
    void openFinder();
    void enterCode();
    void addBillLine(const QString& typed);
    void closeBill();
    bool codeBoxActive() const;

    void syncPriceLevel();
    void showHeader();
    void showTotals();
    void showPending();
    void translucent(bool on);

    AppState& state_;
    const ProgramSettings& settings_;
    Messenger& messenger_;
    std::unique_ptr<Db> db_;
    PosStore store_;
    PosHooks hooks_;
    Clock& clock_;

    BillHeader header_;
    DefaultCustomer defaults_;
    PendingQuantity pending_;
    QString levelShown_;     // the level the lines are priced at
    bool creditFrameShown_ = false;
    bool leaving_ = false;
    bool closing_ = false;
    BillGridLayout gridLayout_;
    PosScreenLayout layout_;

    BillModel* model_ = nullptr;
    PosSounds* sounds_ = nullptr;
    QPointer<ResultWindow> result_;

    QLabel* title_ = nullptr;
    QLabel* orgName_ = nullptr;
    QLabel* orgAddress_ = nullptr;
    QLabel* terminalHeading_ = nullptr;
    QLabel* terminal_ = nullptr;
    QLabel* billNoHeading_ = nullptr;
    QLabel* billNo_ = nullptr;
    QLabel* customerHeading_ = nullptr;
    QLabel* customerCode_ = nullptr;
    QLabel* customerName_ = nullptr;
    QLabel* customerAddress_ = nullptr;
    QFrame* priceFrame_ = nullptr;
    QLabel* priceLevel_ = nullptr;
    QFrame* creditFrame_ = nullptr;
    QLabel* overdue_ = nullptr;
    QLabel* creditBalance_ = nullptr;
    QLineEdit* codeBox_ = nullptr;
    QLabel* waiting_ = nullptr;
    QLabel* quantityHeading_ = nullptr;
    QLabel* quantity_ = nullptr;
    QLabel* notice_ = nullptr;
    QFrame* totalFrame_ = nullptr;
    QLabel* totalHeading_ = nullptr;
    QLabel* total_ = nullptr;
    QFrame* rule_ = nullptr;
    QTableView* grid_ = nullptr;
    QFrame* thinBar_ = nullptr;
    QLabel* vatHeading_ = nullptr;
    QLabel* vatGoods_ = nullptr;
    QLabel* noVatHeading_ = nullptr;
    QLabel* noVatGoods_ = nullptr;
    QLabel* modeHeading_ = nullptr;
    QLabel* mode_ = nullptr;
    std::array<QLabel*, 4> termLabels_{}; // days, "วัน", "ครบกำหนด", due date
    QLabel* slip_ = nullptr;
    QWidget* statusBar_ = nullptr;
    std::array<QLabel*, 3> panels_{};
};

} // namespace qv
