#pragma once

#include "accounts/OpenBills.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"

#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
class QTableView;

namespace qv {

class Db;
class PagedTableModel;

// FrmShowAr and FrmShowAp: the modal list of one party's open credit bills
// and credit notes. The party's code and name come in scratch values 1 and
// 2; the customers' list reads the receipt-bill mode (receipt voucher, or
// billing note: only documents on no note). A double-click on a row picks it
// and closes the list; Esc or the close icon close it without a pick.
class OpenBillsDialog : public QDialog {
    Q_OBJECT
public:
    enum class Party { Customers, Vendors };

    OpenBillsDialog(AppState& state, Messenger& messenger, Party party, QWidget* parent = nullptr,
                    const Clock& clock = Clock::system());
    ~OpenBillsDialog() override;

    // Opens the connection and fills the list. False, after a message, when
    // the database fails.
    bool load();
    // FillOpenReceivables / FillOpenPayables.
    void fill();
    // Copies grid row `row` out and closes the list.
    void pick(int row);

    const std::optional<PickedBill>& picked() const { return picked_; }
    QTableView* grid() const { return grid_; }
    PagedTableModel* gridModel() const;
    QLabel* titleLabel() const { return title_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppState& state_;
    Messenger& messenger_;
    Party party_;
    const Clock& clock_;
    std::unique_ptr<Db> db_;
    QLabel* title_ = nullptr;
    QTableView* grid_ = nullptr;
    class GridModel;
    GridModel* model_ = nullptr;
    std::optional<PickedBill> picked_;
};

// Shows the list modally for the caller's party; the pick, if any.
std::optional<PickedBill> showOpenBills(QWidget* parent, AppState& state, Messenger& messenger,
                                        OpenBillsDialog::Party party, const QString& code, const QString& name);

} // namespace qv
