#pragma once

#include "accounts/OpenBills.h"
#include "accounts/VoucherStore.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/db/ColumnWidths.h"
#include "core/report/ReportRequest.h"
#include "core/ui/ColumnBoxes.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace qv {

class Db;
class DbError;
class InputBoxes;

// What the vouchers and the billing note share: a header (date, number,
// party) that locks while the document has rows, a bill row filled from the
// party's open-bill list, a grid of the saved rows with their total, and the
// keys F2 save, F6 delete, F8 new, Esc close. Boxes 0 to 6 are the header
// and the bill row; a window adds its own boxes after them.
class BillRowWindow : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString objectName;
        QString title;
        QString numberCaption;
        QString partyCaption;
        QString billCaption;
        QString showBillsCaption;
        QString printCaption;
        QColor plusColour; // the text colour of a "+" grid row
        QString totalCaption;
    };

    ~BillRowWindow() override;

    // Opens the connection, sets today's date, sets up the grid and proposes
    // a number. False, after a message, when the database cannot be reached.
    bool load();

    QLineEdit* box(int index) const;
    QLabel* signLabel() const { return sign_; }      // Text1
    QLabel* nameLabel() const { return name_; }      // LabelText(0)
    QLabel* totalLabel() const { return total_; }    // Label9
    QFrame* headFrame() const { return head_; }      // FrameHead
    QTableWidget* grid() const { return grid_; }     // MSFlexGrid1
    QPushButton* commandLine(int index) const;       // 1 save, 2 delete, 4 new, 5 close
    QPushButton* showBillsButton() const { return showBills_; } // Command2
    QPushButton* printButton() const { return print_; }         // Command3
    bool headerLocked() const { return lineCount_ > 0; }

    // The pick-list for a kind (Page Down in the party box).
    std::function<std::optional<QString>(int kind)> picker;
    // The party's open-bill list (Command2).
    std::function<std::optional<PickedBill>()> billPicker;
    // What runs a print's request (default: the report engine).
    std::function<void(const report::ReportRequest&)> runner;
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }

    // InitVoucherGrid.
    void initVoucherGrid();
    // The grid's double-click: the row goes into the bill row.
    void takeGridRow(int row);
    // Command2: the open-bill list of the party in box 2.
    void showBills();
    // CloseForm / CloseReceiptForm.
    void closeForm();
    // ClearVoucherBill: empties the bill row and reloads the grid.
    void clearVoucherBill();
    // The saved rows of the number in box 1 into the grid.
    virtual void loadLines() = 0;

protected:
    BillRowWindow(AppState& state, Messenger& messenger, const Clock& clock, Texts texts, int boxCount,
                  int partyPickKind);

    // The designed size, taller where the window's rows need more (our fonts
    // are taller than the designed ones); at the end of a window's build.
    void setDesignedSize(int widthTwips, int heightTwips);
    // The narrow margins of the window's framed rows.
    static void compactFrameLayout(QLayout* layout);

    // The window's own steps.
    virtual bool openStore() = 0;
    virtual void proposeNumber() = 0;
    virtual void leaveNumber() = 0;
    virtual void saveBill() = 0;
    virtual void deleteBill() = 0;
    virtual void startNew() = 0;
    virtual void printDocument() = 0;
    virtual std::optional<QString> lookUpParty(const QString& code) = 0;
    // The boxes and the columns they are stored in: their widths, the date
    // boxes' dates and the names of their refusals.
    virtual QList<ColumnBox> columnBoxes() const = 0;
    // Those of boxes 0 to 3 (date, number, party, bill number), named by
    // their captions, in `table` with the party's code in `partyColumn`.
    QList<ColumnBox> headerColumnBoxes(const QString& table, const QString& partyColumn) const;

    // Leaving box 2: the party's name.
    void showParty();
    // The grid, the total and the header lock from the saved rows.
    void showLines(const std::vector<VoucherLine>& lines);
    // Empties the bill row (boxes 3 to 6 and the sign).
    void clearBillRow();
    // The focus to a box; a header box while the header is locked gives box 3.
    void focusBox(int index);
    void focusLastBox();
    // A refused save: the message and the focus.
    void refuse(const QString& title, const QString& text, int focus);
    void reportDbError(const DbError& e);
    // Runs a print's steps and shows "Err : ..." when they fail.
    void runPrint(const std::function<void()>& steps);
    // The checks of a save, in order: what the boxes' columns hold and the
    // date boxes' dates, a date in box 0, a number, a party that exists, a
    // bill. The date as "yyyyMMdd", or nothing after the message (with
    // `title`) and with the focus in the box.
    std::optional<QString> checkEntry(const QString& title, const QString& noNumber, const QString& noParty,
                                      const QString& noBill);
    // The question before a removal.
    bool confirmRemoval();
    // A save refused because the number is taken and no counter gives another.
    void refuseNoTerminalRow();

    QFrame* billFrame() const { return bill_; }
    QVBoxLayout* sideLayout() const { return side_; } // beside the grid, below the buttons
    // The Tab order: the boxes, the two side buttons, `sideControls` (a kind
    // of window's own, in its order), then the command row.
    void orderTabs(const QList<QWidget*>& sideControls);
    QGridLayout* extraLayout() const { return extra_; } // below the bill row

    AppState& state_;
    Messenger& messenger_;
    const Clock& clock_;
    std::unique_ptr<Db> db_;
    ColumnWidths widths_;
    InputBoxes* inputs_ = nullptr;
    QString programFolder_;

private:
    void setSignColours();

    Texts texts_;
    int partyPickKind_;
    std::vector<QLineEdit*> boxes_;
    QFrame* head_ = nullptr;
    QFrame* bill_ = nullptr;
    QLabel* sign_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* total_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* showBills_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* commands_[6]{};
    QVBoxLayout* side_ = nullptr;
    QGridLayout* extra_ = nullptr;
    int lineCount_ = 0;
};

} // namespace qv
