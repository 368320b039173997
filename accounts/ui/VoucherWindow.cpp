/*
 * Serves both the receipt voucher for customers and the payment voucher for vendors with a single
 * window class. The VoucherSide passed in selects the captions, the messages, the party list and
 * the table behind the boxes. A voucher is saved one bill at a time through VoucherStore, together
 * with the manner of payment and the cheque details. A stamped voucher is closed to additions and
 * removals: the stamp label's visibility carries that state between loading, saving and deleting.
 * While the window is open the shared state is in receipt mode for the open-bill list, and closing
 * resets it.
 */
#include "accounts/ui/VoucherWindow.h"

#include "accounts/AccountPrints.h"
#include "accounts/ui/OpenBillsDialog.h"
#include "core/db/Db.h"
#include "core/ui/ColumnBoxes.h"
#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowRegistry.h"
#include "masterdata/PickList.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace qv {

namespace {

const QString kIncomplete = QStringLiteral("ข้อมูลไม่ครบ");
const QString kClosedTitle = QStringLiteral("Transaction Close");
// The two refusals for a stamped voucher, one for adding and one for deleting; each is used both
// when the stamp already shows and when the store reports it.
const QString kClosedAdd = QStringLiteral("เอกสารนี้ได้รับเงินผ่านจุดเก็บเงินแล้ว ไม่สามารถเพิ่มเติมข้อมูลได้");
const QString kClosedDelete = QStringLiteral("เอกสารนี้ได้รับเงินผ่านจุดเก็บเงินแล้ว ไม่สามารถลบข้อมูลได้");
const QString kNotSaved = QStringLiteral("บันทึกข้อมูลไม่ได้");

// What the two vouchers show and say differently.
struct SideTexts {
    // Handed to the base window as it is; the remaining fields are used by this class.
    BillRowWindow::Texts window;
    QString frameCaption;
    QString noNumber, noParty, noBill, chooseTitle, noManner, notOpen;
    int pickKind;
};

// Both sets are function statics, built on the first call and kept until the program ends, so the
// returned reference can be held freely. That matters because the constructor already calls this
// while initialising its base.
const SideTexts& textsOf(const VoucherSide& side)
{
    static const SideTexts receipt{
        {QStringLiteral("FrmCustomerPaid"), QStringLiteral("รับชำระหนี้ลูกหนี้การค้า"),
         QStringLiteral("ใบสำคัญรับ # : "), QStringLiteral("จาก บ./หจก./ร้าน : "), QStringLiteral("เลขที่บิล : "),
         QStringLiteral("แสดงบิล"), QStringLiteral("พิมพ์ใบสำคัญรับ"), bgrColour(0xFF0000), QStringLiteral("รวมชำระ")},
        QStringLiteral("• รายละเอียดการรับชำระ •"),
        QStringLiteral("กรุณาใส่หมายเลขใบสำคัญรับ"),
        QStringLiteral("กรุณาใส่รหัสลูกค้า"),
        QStringLiteral("กรุณาใส่หมายเลขบิลที่รับชำระ"),
        QStringLiteral("เลือกประเภท"),
        QStringLiteral("กรุณาเลือกรับชำระ เงินสด หรือ เช็ค"),
        QStringLiteral("เอกสารนี้ไม่ได้ค้างชำระสำหรับลูกค้ารายนี้แล้ว (อาจรับชำระไปแล้ว) จึงไม่ได้บันทึก"),
        PickKind::Customers};
    // Filled by position like the receipt set, so both must change together when SideTexts does.
    // QColor() is an invalid colour, not black.
    static const SideTexts payment{
        {QStringLiteral("FrmVenderPaid"), QStringLiteral("ชำระหนี้เจ้าหนี้การค้า"), QStringLiteral("ใบสำคัญจ่าย # : "),
         QStringLiteral("จาก บ./หจก./ร้าน : "), QStringLiteral("เลขที่บิล : "), QStringLiteral("แสดง/เลือกบิล"),
         QStringLiteral("พิมพ์ใบสำคัญจ่าย"), QColor(), QStringLiteral("รวมชำระ")},
        QStringLiteral("รายละเอียดการชำระ"),
        QStringLiteral("กรุณาใส่หมายเลขใบสำคัญจ่าย"),
        QStringLiteral("กรุณาใส่รหัสร้านค้า"),
        QStringLiteral("กรุณาใส่หมายเลขบิลที่ชำระ"),
        QStringLiteral("เลือกประเภท"),
        QStringLiteral("กรุณาเลือกชำระ เงินสด หรือ เช็ค"),
        QStringLiteral("เอกสารนี้ไม่ได้ค้างชำระสำหรับผู้จำหน่ายรายนี้แล้ว (อาจชำระไปแล้ว) จึงไม่ได้บันทึก"),
        PickKind::Vendors};
    // The collection mark is what tells a receipt from a payment here.
    return side.collectionMark ? receipt : payment;
}

QString dashIfBlank(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

// Asks the base for eleven boxes, 0 to 10. Boxes 7 to 10 hold bank, account number, cheque number
// and cheque date, and are moved into the payment frame below.
VoucherWindow::VoucherWindow(AppState& state, Messenger& messenger, const VoucherSide& side, const Clock& clock)
    : BillRowWindow(state, messenger, clock, textsOf(side).window, 11, textsOf(side).pickKind), side_(side)
{
    const SideTexts& t = textsOf(side);

    // More than decoration: saveBill and deleteBill refuse to work while this label is visible.
    stamp_ = new QLabel(QStringLiteral("รับเงินแล้ว"), this);
    stamp_->setObjectName(QStringLiteral("ImageCashRegister"));
    stamp_->setFont(tahoma(11, true));
    // Placed by fixed coordinates, in twips, and not by a layout.
    stamp_->setGeometry(twips(13200), twips(60), twips(1600), twips(405));
    stamp_->setStyleSheet(QStringLiteral("background: #ffd700; color: #800000;"));
    stamp_->hide();

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame3"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* fl = new QGridLayout(frame);
    compactFrameLayout(fl);
    // The caption and the two kinds share a row: the window has no height to spare.
    fl->addWidget(new QLabel(t.frameCaption, frame), 0, 0);
    cash_ = new QRadioButton(QStringLiteral("เงินสด"), frame);
    cash_->setObjectName(QStringLiteral("Option1"));
    cheque_ = new QRadioButton(QStringLiteral("เช็ค"), frame);
    cheque_->setObjectName(QStringLiteral("Option2"));
    for (QRadioButton* o : {cash_, cheque_}) {
        o->setAutoExclusive(false); // a loaded voucher may show neither
        // Keeps the options out of the keyboard's way from box to box; they are chosen with the
        // mouse.
        o->setFocusPolicy(Qt::NoFocus);
    }
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(cash_);
    kinds->addWidget(cheque_);
    kinds->addStretch(1);
    fl->addLayout(kinds, 0, 1);
    const QString captions[4] = {QStringLiteral("ธนาคาร : "), QStringLiteral("เลขที่บัญชี : "),
                                 QStringLiteral("เช็คหมายเลข : "), QStringLiteral("วันที่ในเช็ค : ")};
    for (int i = 7; i <= 10; ++i) {
        box(i)->setParent(frame);
        auto* c = new QLabel(captions[i - 7], frame);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Two boxes to a row, each after its caption: box 7 has its caption at row 1, column 0 and
        // itself at column 1, box 8 uses columns 2 and 3, and boxes 9 and 10 repeat this on row 2.
        fl->addWidget(c, 1 + (i - 7) / 2, ((i - 7) % 2) * 2);
        fl->addWidget(box(i), 1 + (i - 7) / 2, ((i - 7) % 2) * 2 + 1);
    }
    extraLayout()->addWidget(frame, 0, 0);
    // Listens to clicked, not toggled: setChecked does not emit clicked, so loading a voucher
    // moves no focus and does not run the choice again.
    connect(cash_, &QRadioButton::clicked, this, [this] { chooseCash(); });
    connect(cheque_, &QRadioButton::clicked, this, [this] { chooseCheque(); });

    // Side, customer or vendor code and name are looked up at the time of the call, so the list
    // matches the party then shown.
    billPicker = [this]() -> std::optional<PickedBill> {
        return showOpenBills(this, state_, messenger_,
                             isReceipt() ? OpenBillsDialog::Party::Customers : OpenBillsDialog::Party::Vendors,
                             box(2)->text(), nameLabel()->text());
    };
    setOptions(true, false);
    for (int i = 7; i <= 10; ++i)
        inputs_->setLocked(box(i), true);
    setDesignedSize(14970, 8970);
}

VoucherWindow::~VoucherWindow() = default;

bool VoucherWindow::openStore()
{
    store_ = std::make_unique<VoucherStore>(*db_, side_, state_.terminalCode);
    // Puts the customers' open-bill list into receipt mode; closeEvent takes it back.
    state_.receiptBillMode = true;
    return true;
}

QList<ColumnBox> VoucherWindow::columnBoxes() const
{
    const QString& table = side_.voucherTable;
    // The base supplies the header boxes; the four payment boxes are appended with their columns
    // in the same voucher table, the last one marked as a date.
    return headerColumnBoxes(table, side_.partyColumn)
        + QList<ColumnBox>{{box(7), QStringLiteral("ธนาคาร"), table, QStringLiteral("BankName")},
                           {box(8), QStringLiteral("เลขที่บัญชี"), table, QStringLiteral("BankAccNo")},
                           {box(9), QStringLiteral("เช็คหมายเลข"), table, QStringLiteral("ChqNo")},
                           {box(10), QStringLiteral("วันที่ในเช็ค"), table, QStringLiteral("ChqDate"), ColumnBox::Date}};
}

std::optional<QString> VoucherWindow::lookUpParty(const QString& code)
{
    return store_->partyName(code);
}

// Sets the two options and brings the cheque boxes into line. As auto-exclusion is off, this is
// what keeps one option from staying checked beside the other.
void VoucherWindow::setOptions(bool cash, bool cheque)
{
    cash_->setChecked(cash);
    cheque_->setChecked(cheque);
    // Both sizes start from the same font, so the chosen option differs from the other by its 13
    // points against 11 only.
    QFont big = cash_->font();
    big.setPointSize(13);
    QFont small = cash_->font();
    small.setPointSize(11);
    cash_->setFont(cash ? big : small);
    cheque_->setFont(cheque ? big : small);
    // Choosing a kind empties boxes 7 to 10 and unlocks them only for a cheque. With neither kind
    // set, the boxes keep both their text and their lock.
    if (cash || cheque)
        for (int i = 7; i <= 10; ++i) {
            box(i)->clear();
            inputs_->setLocked(box(i), !cheque);
        }
}

void VoucherWindow::chooseCash()
{
    setOptions(true, false);
    focusLastBox();
}

void VoucherWindow::chooseCheque()
{
    setOptions(false, true);
    // Box 7 can take the focus for typing because setOptions has just unlocked it.
    focusBox(7);
}

void VoucherWindow::proposeNumber()
{
    // Box 1 is left alone when there is no proposal; a DbError goes on to the caller.
    if (const auto n = store_->proposeNumber())
        box(1)->setText(*n);
}

void VoucherWindow::leaveNumber()
{
    try {
        if (const auto h = store_->header(box(1)->text())) {
            // Set in both directions, so loading an unstamped voucher after a stamped one opens
            // editing again.
            stamp_->setVisible(h->stamped);
            box(0)->setText(h->date);
            box(2)->setText(h->party);
            // Has to come before boxes 7 to 10 are filled, because it clears them when a kind is
            // set.
            setOptions(h->cash, h->cheque);
            box(7)->setText(h->bankName);
            box(8)->setText(h->bankAccNo);
            box(9)->setText(h->chqNo);
            box(10)->setText(h->chqDate);
            showParty();
        }
        // Runs even when no header was found, so the grid follows the number in box 1 and does not
        // keep the previous voucher's lines.
        loadLines();
    } catch (const DbError& e) {
        reportDbError(e);
    }
}

void VoucherWindow::loadLines()
{
    try {
        showLines(store_->lines(box(1)->text(), box(2)->text()));
    } catch (const DbError& e) {
        reportDbError(e);
    }
}

// Checks in order the stamp, the entry and the manner of payment, and only then changes a box or
// calls the store. The bill row is cleared only after a successful save.
void VoucherWindow::saveBill()
{
    if (!store_)
        return;
    const SideTexts& t = textsOf(side_);
    if (stamp_->isVisible()) {
        messenger_.critical(kClosedTitle, kClosedAdd);
        return;
    }
    const auto sortable = checkEntry(kIncomplete, t.noNumber, t.noParty, t.noBill);
    if (!sortable)
        return;
    // Possible because a loaded voucher may show neither option.
    if (!cash_->isChecked() && !cheque_->isChecked()) {
        messenger_.critical(t.chooseTitle, t.noManner);
        return;
    }
    // Blank payment details are stored as a dash, and the boxes show it too. A cash voucher, whose
    // four boxes are empty, is saved with "-" in each.
    for (int i = 7; i <= 10; ++i)
        box(i)->setText(dashIfBlank(box(i)->text()));

    VoucherEntry e;
    e.date = box(0)->text();
    e.dateSortable = *sortable;
    e.number = box(1)->text();
    e.party = box(2)->text();
    e.billNumber = box(3)->text();
    e.sign = signLabel()->text();
    e.cash = cash_->isChecked();
    e.cheque = cheque_->isChecked();
    e.bankName = box(7)->text();
    e.bankAccNo = box(8)->text();
    e.chqNo = box(9)->text();
    e.chqDate = box(10)->text();
    // As on the billing note, the header's lock tells the store whether a bill is being added to a
    // voucher in progress.
    e.adding = headerLocked();
    try {
        const VoucherSave saved = store_->save(e);
        switch (saved.result) {
        case VoucherSave::Result::Saved:
            // Shows the number the store saved under, so the following bills go to the same
            // voucher.
            box(1)->setText(saved.number);
            clearVoucherBill();
            break;
        // The bill is already on this voucher, so the row stays and no message appears.
        case VoucherSave::Result::AlreadyOnVoucher:
            break;
        case VoucherSave::Result::NotOpen:
            messenger_.critical(kNotSaved, t.notOpen);
            break;
        case VoucherSave::Result::Stamped:
            // The store can find a stamp this window has not shown yet. Showing it now makes the
            // next save or delete stop at the check at the top.
            stamp_->show();
            messenger_.critical(kClosedTitle, kClosedAdd);
            break;
        case VoucherSave::Result::NoTerminalRow:
            refuseNoTerminalRow();
            break;
        }
    } catch (const DbError& err) {
        reportDbError(err);
    }
}

void VoucherWindow::deleteBill()
{
    if (!store_)
        return;
    if (stamp_->isVisible()) {
        messenger_.critical(kClosedTitle, kClosedDelete);
        return;
    }
    // Only a payment needs boxes 0 to 3 filled. A receipt goes on with blanks, and the test of box
    // 3 below decides whether anything is removed.
    if (!isReceipt())
        for (int i = 0; i <= 3; ++i)
            if (box(i)->text().isEmpty())
                return;
    if (!confirmRemoval())
        return;
    try {
        // With no bill number the store is not called, and the code goes on to clear the row. The
        // test must stand first for the short circuit to work.
        if (!box(3)->text().isEmpty()
            && store_->remove(box(1)->text(), box(2)->text(), box(3)->text(), signLabel()->text())
                   == VoucherStore::Removal::Stamped) {
            stamp_->show();
            messenger_.critical(kClosedTitle, kClosedDelete);
            return;
        }
    } catch (const DbError& err) {
        reportDbError(err);
        // Leaves the row filled when the removal failed; only a completed call reaches the
        // clearing below.
        return;
    }
    clearVoucherBill();
}

void VoucherWindow::startNew()
{
    // Starts at 1, so the date in box 0 is kept for the next voucher.
    for (int i = 1; i <= 10; ++i)
        box(i)->clear();
    clearBillRow();
    nameLabel()->clear();
    // Cash is the starting choice, which also locks the cheque boxes.
    setOptions(true, false);
    // The error is caught right here so that the rest of the reset still runs; box 1 then stays
    // empty.
    try {
        proposeNumber();
    } catch (const DbError& e) {
        reportDbError(e);
    }
    // Without this, a new voucher begun after a stamped one would be refused by saveBill.
    stamp_->hide();
    showLines({});
    totalLabel()->clear();
    focusBox(0);
}

void VoucherWindow::printDocument()
{
    // The connection is dereferenced and the boxes are read only when runPrint calls back.
    runPrint([this] {
        AccountPrints(*db_, state_, programFolder_).printVoucher(side_, box(1)->text(), box(2)->text(), runner);
    });
}

void VoucherWindow::closeEvent(QCloseEvent* event)
{
    // The flag lives in the shared state and outlasts this window, so it is put back to
    // billing-note mode before the base handles the close.
    state_.receiptBillMode = false;
    BillRowWindow::closeEvent(event);
}

namespace {

// Both menu entries build the same class; the side passed in is the only difference between them.
QWidget* createVoucher(AppState& state, Messenger& messenger, const VoucherSide& side)
{
    return loadedWindow<VoucherWindow>(state, messenger, side);
}

} // namespace

QWidget* createReceiptVoucher(AppState& state, Messenger& messenger)
{
    return createVoucher(state, messenger, receiptSide());
}

QWidget* createPaymentVoucher(AppState& state, Messenger& messenger)
{
    return createVoucher(state, messenger, paymentSide());
}

} // namespace qv
