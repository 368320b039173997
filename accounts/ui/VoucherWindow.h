#pragma once

#include "accounts/ui/BillRowWindow.h"
#include "core/db/ColumnWidths.h"

class QLabel;
class QRadioButton;

namespace qv {

struct ColumnBox;

// FrmCustomerPaid (receipt voucher) and FrmVenderPaid (payment voucher): one
// window, the side given as data. Boxes 0 date, 1 number, 2 party, 3 to 6
// the bill row (filled from the open-bill list), 7 to 10 bank, account,
// cheque number and cheque date; Option1 cash, Option2 cheque.
class VoucherWindow : public BillRowWindow {
    Q_OBJECT
public:
    VoucherWindow(AppState& state, Messenger& messenger, const VoucherSide& side,
                  const Clock& clock = Clock::system());
    ~VoucherWindow() override;

    bool isReceipt() const { return side_.collectionMark; }
    QRadioButton* cashOption() const { return cash_; }
    QRadioButton* chequeOption() const { return cheque_; }
    QLabel* stampPicture() const { return stamp_; } // ImageCashRegister

    // ProposeReceiptVoucherNumber / ProposePaymentVoucherNumber.
    void proposeNumber() override;
    // Leaving box 1: the voucher of that number, if saved.
    void leaveNumber() override;
    // LoadReceiptVoucherLines / LoadPaymentVoucherLines.
    void loadLines() override;
    // SaveReceiptBill / SavePaymentBill.
    void saveBill() override;
    // DeleteReceiptBill / DeletePaymentBill.
    void deleteBill() override;
    // NewReceiptVoucher / NewPaymentVoucher.
    void startNew() override;
    // PrintReceiptVoucher / PrintPaymentVoucher.
    void printDocument() override;

    void chooseCash();
    void chooseCheque();

protected:
    bool openStore() override;
    std::optional<QString> lookUpParty(const QString& code) override;
    QList<ColumnBox> columnBoxes() const override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setOptions(bool cash, bool cheque);

    const VoucherSide& side_;
    std::unique_ptr<VoucherStore> store_;
    QRadioButton* cash_ = nullptr;
    QRadioButton* cheque_ = nullptr;
    QLabel* stamp_ = nullptr;
};

// The menu items custompaid_section and venderpaid_section: the window,
// loaded and not yet shown; nullptr after a message when the database
// cannot be reached.
QWidget* createReceiptVoucher(AppState& state, Messenger& messenger);
QWidget* createPaymentVoucher(AppState& state, Messenger& messenger);

} // namespace qv
