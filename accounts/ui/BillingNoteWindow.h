#pragma once

#include "accounts/BillingNoteStore.h"
#include "accounts/ui/BillRowWindow.h"

class QLabel;
class QPushButton;

namespace qv {

// FrmDebitNote: the billing note. Boxes 0 date, 1 note number, 2 customer,
// 3 to 6 the bill row (filled from the customer's open-bill list in
// billing-note mode), 7 a bill number to look for (Command4 finds its note).
class BillingNoteWindow : public BillRowWindow {
    Q_OBJECT
public:
    BillingNoteWindow(AppState& state, Messenger& messenger, const Clock& clock = Clock::system());
    ~BillingNoteWindow() override;

    QLabel* countLabel() const { return count_; } // Label8
    QPushButton* searchButton() const { return search_; } // Command4

    // ProposeBillingNoteNumber.
    void proposeNumber() override;
    // Leaving box 1: the note of that number, if saved.
    void leaveNumber() override;
    // LoadBillingNoteLines.
    void loadLines() override;
    // SaveBillingNoteBill.
    void saveBill() override;
    // DeleteBillingNoteBill.
    void deleteBill() override;
    // NewBillingNote.
    void startNew() override;
    // FindBillingNoteByBill.
    void findNoteByBill();
    // PrintBillingNote.
    void printDocument() override;

protected:
    bool openStore() override;
    std::optional<QString> lookUpParty(const QString& code) override;
    QList<ColumnBox> columnBoxes() const override;

private:
    std::unique_ptr<BillingNoteStore> store_;
    QLabel* count_ = nullptr;
    QPushButton* search_ = nullptr;
};

// The menu item debit_note_section: the window, loaded and not yet shown;
// nullptr after a message when the database cannot be reached.
QWidget* createBillingNote(AppState& state, Messenger& messenger);

} // namespace qv
