#pragma once

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/report/ReportRequest.h"
#include "purchasing/VendorDocuments.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace qv {

class Db;
class DbError;
class InputBoxes;

// What the purchase window and the return-to-vendor window share: a header
// (date, number, vendor, the paid and summary marks), a product line
// (product, price, quantity, amount), two options, the grid of the
// document's lines with its total, and the keys F1 list, F2 save, F6
// delete, F8 new and Esc close. A document with lines locks its header.
// Every statement goes through the window's logic (VendorDocumentStore,
// VendorDocumentPosting); a failure shows its message and the window stays.
class VendorDocumentWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 14970; // twips
    static constexpr int kHeight = 8985;

    enum Box { DateBox, NumberBox, VendorBox, ProductBox, PriceBox, QtyBox, DaysBox, DueBox };
    enum Label { VendorName, ProductName, ProductUnit, LineAmount };

    ~VendorDocumentWindow() override;

    // Opens the connection and prepares the first document. False, after a
    // message, when the database cannot be reached.
    bool load();

    QLineEdit* box(int index) const;
    QLabel* label(int index) const;
    QLabel* totalLabel() const { return total_; }
    QLabel* paidMark() const { return paidMark_; }
    QLabel* summaryMark() const { return summaryMark_; }
    QRadioButton* option(int index) const { return index == 1 ? option1_ : option2_; }
    QCheckBox* noCutFlag() const { return noCut_; }
    QCheckBox* noPriceFlag() const { return noPrice_; }
    QFrame* headerFrame() const { return frame1_; }
    QFrame* optionFrame() const { return frame2_; }
    QTableWidget* grid() const { return grid_; }
    QPushButton* button(int index) const;
    InputBoxes* inputs() const { return inputs_; }
    bool headerLocked() const { return headerLocked_; }
    int listedLines() const { return listedLines_; }

    // The pick-list and the product finder: the chosen entry's cells (the
    // finder gives the code alone), nothing when closed. Replaceable, so
    // tests need not drive a modal window.
    std::function<std::optional<QStringList>(int kind, const QStringList& args)> picker;

    // The remembered box: the one that last lost the focus.
    void focusRemembered();
    void closeForm();

protected:
    VendorDocumentWindow(VendorDocument kind, AppState& state, Messenger& messenger, const Clock& clock);

    // Built by the subclass: title, captions and its own controls.
    void build(const QString& title, const QString& vendorCaption, const QString& option1, const QString& option2,
               const QString& optionFrameTitle);
    void addButton(int index, const QString& caption, int key, const QRect& geometry);

    void initGrid();
    void loadLines();
    void clearLine();
    void lockHeader();
    void unlockHeader();
    void loadByNumber();
    void showVendor();
    void loadProduct();
    void showLineAmount();
    void pickInto(int boxIndex, int kind);
    void takeGridRow(int row);
    // Chooses an option, with its effects.
    virtual void choose(int option);
    virtual void loaded(const DocumentHeader&) {}
    virtual void afterLoadByNumber() {}
    // A document starts: at the end of load() and in newDocument().
    virtual void documentStarted() {}
    // F1: a document chosen from the list, with the vendor of its entry.
    void browse();
    // F8: the window as after its load, with an empty document.
    void newDocument();
    virtual QString formatPrice(Money price) const = 0;
    virtual QString formatAmount(Money amount) const = 0;

    // The checks of a save, in their order; the values when all pass.
    std::optional<LineValues> checkedValues();
    void save();
    void change(const LineValues& values);
    void deleteLine();
    // A change or removal of the entered line, after the user confirms it:
    // `run` posts it; on the `done` outcome the line is cleared and the
    // document's lines shown again.
    void confirmAndPost(const QString& title, const QString& question, PostOutcome done,
                        const std::function<PostResult(VendorDocumentPosting&)>& run);
    // A posting refused inside its unit of work: the check's message.
    void refused(const PostResult& result, bool deleting);
    void failed(const DbError& e);
    void showPaidRefusal(bool deleting);
    // Runs a posting; when its outcome is unknown, keeps it for
    // settleUnknown(), says so and gives nothing.
    std::optional<PostResult> post(const std::function<PostResult(VendorDocumentPosting&)>& run);
    // Before a posting: one left unknown is learnt first. Stored, the
    // window shows it saved and false stops the new posting (nothing is
    // posted twice); not stored, true lets the new one go; still unknown,
    // it says so and gives false.
    bool settleUnknown();

    VendorDocument kind_;
    AppState& state_;
    Messenger& messenger_;
    const Clock& clock_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<VendorDocumentStore> store_;
    QLineEdit* boxes_[8]{};
    QLabel* labels_[4]{};
    QLabel* total_ = nullptr;
    QLabel* paidMark_ = nullptr;
    QLabel* summaryMark_ = nullptr;
    QFrame* frame1_ = nullptr;
    QFrame* frame2_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QCheckBox* noCut_ = nullptr;
    QCheckBox* noPrice_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* buttons_[7]{};
    InputBoxes* inputs_ = nullptr;
    bool headerLocked_ = false;
    int listedLines_ = 0;
    std::optional<UnsettledPosting> unknown_;

private:
    void layoutGridColumns();
    // How far the row of keys and the option frame lie below their designed place.
    int bottomShift_ = 0;
};

// FrmPurchase, "ซื้อสินค้าประจำวัน": goods received from a vendor, entered
// from the vendor's invoice under its own number. A new line brings the goods
// into stock and re-averages the product's cost. Boxes 6 and 7 are the
// credit terms (days, due date).
class PurchaseWindow : public VendorDocumentWindow {
    Q_OBJECT
public:
    PurchaseWindow(AppState& state, Messenger& messenger, const Clock& clock = Clock::system());

    void initPurchaseGrid() { initGrid(); }
    void loadPurchaseLines() { loadLines(); }
    void clearPurchaseLine() { clearLine(); }
    void newPurchaseDocument() { newDocument(); }
    void browsePurchaseDocuments() { browse(); }
    void lockPurchaseHeader() { lockHeader(); }
    void unlockPurchaseHeader() { unlockHeader(); }
    void savePurchaseLine() { save(); }
    void deletePurchaseLine() { deleteLine(); }

protected:
    void choose(int option) override;
    void loaded(const DocumentHeader& header) override;
    void afterLoadByNumber() override;
    QString formatPrice(Money price) const override;
    QString formatAmount(Money amount) const override;

private:
    void showDueDate();
    void showCalendar();
};

// FrmBack, "ส่งคืนสินค้า (ใบลดหนี้เจ้าหนี้)": goods sent back to a vendor,
// numbered from this terminal's counter, printed as a vendor credit note.
class VendorReturnWindow : public VendorDocumentWindow {
    Q_OBJECT
public:
    VendorReturnWindow(AppState& state, Messenger& messenger, const Clock& clock = Clock::system());

    void initVendorReturnGrid() { initGrid(); }
    void proposeVendorReturnNumber();
    void loadVendorReturnLines() { loadLines(); }
    void clearVendorReturnLine() { clearLine(); }
    void newVendorReturn() { newDocument(); }
    void browseVendorReturns() { browse(); }
    void saveVendorReturnLine() { save(); }
    void deleteVendorReturnLine() { deleteLine(); }
    void printVendorReturn();
    // The price check: the vendor's earlier purchases of the product.
    void checkPrice();

    // Where the template is read from; the executable's folder by default.
    QString programFolder;
    // Runs a print request; the report engine by default.
    std::function<void(const report::ReportRequest&)> runReport;

protected:
    void documentStarted() override { proposeVendorReturnNumber(); }
    QString formatPrice(Money price) const override;
    QString formatAmount(Money amount) const override;
};

// The menu items "purchase_press" and "return_press": the window, loaded,
// or nullptr after a message when the database cannot be reached.
QWidget* createPurchaseWindow(AppState& state, Messenger& messenger);
QWidget* createVendorReturnWindow(AppState& state, Messenger& messenger);

} // namespace qv
