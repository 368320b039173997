/*
 * Lets the user build a customer's billing note one bill at a time, on top of the shared bill-row
 * window. Text typed in the numbered boxes goes to BillingNoteStore, and the store's answer
 * decides whether the row is cleared, kept or refused with a message. Typing a note number and
 * searching by bill number meet in leaveNumber, which fills the header and then the grid. The
 * store exists only after openStore, which also switches the shared application state to
 * billing-note mode for the open-bill list.
 */
#include "accounts/ui/BillingNoteWindow.h"

#include "accounts/AccountPrints.h"
#include "accounts/ui/OpenBillsDialog.h"
#include "core/db/Db.h"
#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowRegistry.h"
#include "masterdata/ListFormat.h"
#include "masterdata/PickList.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kIncomplete = QStringLiteral("ข้อมูลไม่ครบถ้วน");
const QString kNotSaved = QStringLiteral("บันทึกข้อมูลไม่ได้");

// The values are matched to the fields of Texts by position, so a new caption must go in at the
// place of its field. The colour is written blue, green, red: 0xFF0000 is blue here, not red.
BillRowWindow::Texts noteTexts()
{
    return {QStringLiteral("FrmDebitNote"),      QStringLiteral("ใบวางบิล (ลูกหนี้การค้า)"),
            QStringLiteral("เลขที่ใบวางบิล : "), QStringLiteral("รหัสลูกค้า : "),
            QStringLiteral("บิลเลขที่ : "),      QStringLiteral("แสดงบิล"),
            QStringLiteral("พิมพ์ใบวางบิล"),     bgrColour(0xFF0000),
            QStringLiteral("–––––––––•รวมเงิน•––––––––")};
}

} // namespace

// Asks the base for eight boxes, 0 to 7; the last one is moved into the search frame below. The
// side panel positions given to insertWidget depend on what the base has already put there, and
// the second insertion counts the first.
BillingNoteWindow::BillingNoteWindow(AppState& state, Messenger& messenger, const Clock& clock)
    : BillRowWindow(state, messenger, clock, noteTexts(), 8, PickKind::Customers)
{
    auto* countFrame = new QFrame(this);
    countFrame->setObjectName(QStringLiteral("Frame2"));
    auto* cl = new QVBoxLayout(countFrame);
    cl->addWidget(new QLabel(QStringLiteral("––––––––•จำนวนบิล•–––––––"), countFrame));
    count_ = new QLabel(QStringLiteral("0"), countFrame);
    count_->setObjectName(QStringLiteral("Label8"));
    count_->setFont(tahoma(14, true));
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cl->addWidget(count_);
    sideLayout()->insertWidget(2, countFrame);

    auto* searchFrame = new QFrame(this);
    searchFrame->setObjectName(QStringLiteral("Frame4"));
    searchFrame->setFrameShape(QFrame::StyledPanel);
    // The caption over the box and its button: beside them it would leave the
    // box no room in the panel beside the grid.
    auto* sl = new QGridLayout(searchFrame);
    sl->addWidget(new QLabel(QStringLiteral("• ค้นหาบิล -> ใบวางบิล # •"), searchFrame), 0, 0, 1, 2);
    box(7)->setParent(searchFrame);
    sl->addWidget(box(7), 1, 0);
    search_ = new QPushButton(QStringLiteral("ค้นหา"), searchFrame);
    search_->setObjectName(QStringLiteral("Command4"));
    sl->addWidget(search_, 1, 1);
    sideLayout()->insertWidget(4, searchFrame);
    orderTabs({search_});
    connect(search_, &QPushButton::clicked, this, [this] {
        inputs_->runLeave();
        focusLastBox();
        findNoteByBill();
    });

    // The customer code and name are read when the list is asked for, not when the window is
    // built, so the list is for the customer shown at that moment.
    billPicker = [this]() -> std::optional<PickedBill> {
        return showOpenBills(this, state_, messenger_, OpenBillsDialog::Party::Customers, box(2)->text(),
                             nameLabel()->text());
    };
    setDesignedSize(14970, 8970);
}

BillingNoteWindow::~BillingNoteWindow() = default;

bool BillingNoteWindow::openStore()
{
    store_ = std::make_unique<BillingNoteStore>(*db_, state_.terminalCode);
    // The customers' open-bill list reads this flag each time it fills; false limits it to
    // documents that are on no billing note yet.
    state_.receiptBillMode = false;
    return true;
}

QList<ColumnBox> BillingNoteWindow::columnBoxes() const
{
    return headerColumnBoxes(QStringLiteral("debitnote"), QStringLiteral("customerCode"));
}

std::optional<QString> BillingNoteWindow::lookUpParty(const QString& code)
{
    return store_->customerName(code);
}

void BillingNoteWindow::proposeNumber()
{
    // Without a proposal box 1 keeps its text. A DbError is not caught here, so the caller has to
    // handle it, as startNew does.
    if (const auto n = store_->proposeNumber())
        box(1)->setText(*n);
}

void BillingNoteWindow::leaveNumber()
{
    try {
        const auto h = store_->header(box(1)->text());
        // A number with no saved note leaves the boxes, the grid and the count as they are, so a
        // new note can go on being typed.
        if (!h)
            return;
        box(0)->setText(h->date);
        // The customer has to be in place before loadLines, which selects by note number and
        // customer together.
        box(2)->setText(h->customer);
        showParty();
        loadLines();
    } catch (const DbError& e) {
        reportDbError(e);
    }
}

void BillingNoteWindow::loadLines()
{
    try {
        const auto lines = store_->lines(box(1)->text(), box(2)->text());
        showLines(lines);
        // A note without lines blanks the count instead of showing a zero.
        count_->setText(lines.empty() ? QString() : listfmt::whole(double(lines.size())));
    } catch (const DbError& e) {
        reportDbError(e);
    }
}

void BillingNoteWindow::saveBill()
{
    if (!store_)
        return;
    const auto sortable = checkEntry(kIncomplete, QStringLiteral("กรุณาใส่หมายเลขใบวางบิล"),
                                     QStringLiteral("กรุณาใส่รหัสลูกค้า"), QStringLiteral("กรุณาใส่หมายเลขบิลที่วางบิล"));
    // checkEntry returns the date in sortable form when the entry passes; an empty result ends the
    // save before the store is touched.
    if (!sortable)
        return;

    NoteEntry e;
    e.date = box(0)->text();
    e.dateSortable = *sortable;
    e.number = box(1)->text();
    e.customer = box(2)->text();
    e.billNumber = box(3)->text();
    e.sign = signLabel()->text();
    // Whether this bill is added to a note in progress is taken from the header's lock, not from a
    // flag of this class.
    e.adding = headerLocked();
    try {
        const NoteSave saved = store_->save(e);
        switch (saved.result) {
        case NoteSave::Result::Saved:
            // The box takes the number the store reports, so the next bill is saved under the same
            // note.
            box(1)->setText(saved.number);
            clearVoucherBill();
            break;
        // A bill already on this note is no error: nothing is said and the typed row stays.
        case NoteSave::Result::AlreadyOnNote:
            break;
        case NoteSave::Result::NotOpen:
            messenger_.critical(kNotSaved,
                                QStringLiteral("เอกสารนี้อยู่ในใบวางบิลอื่นแล้ว หรือไม่ใช่ของลูกค้ารายนี้ จึงไม่ได้บันทึก"));
            break;
        case NoteSave::Result::NoTerminalRow:
            refuseNoTerminalRow();
            break;
        }
    } catch (const DbError& err) {
        reportDbError(err);
    }
}

void BillingNoteWindow::deleteBill()
{
    if (!store_)
        return;
    // Date, note number, customer and bill number must all be filled; otherwise the call ends
    // silently, before the question to the user.
    for (int i = 0; i <= 3; ++i)
        if (box(i)->text().isEmpty())
            return;
    if (!confirmRemoval())
        return;
    try {
        store_->remove(box(1)->text(), box(2)->text(), box(3)->text(), signLabel()->text());
    } catch (const DbError& err) {
        reportDbError(err);
        // After a failed removal the row stays filled, so the user can try again.
        return;
    }
    clearVoucherBill();
}

void BillingNoteWindow::startNew()
{
    // Works in two stages: with a bill number in box 3 only the bill row is cleared and the note
    // stays open. Called with box 3 empty, it goes on to clear the whole note.
    if (!box(3)->text().isEmpty()) {
        clearBillRow();
        focusBox(3);
        return;
    }
    // Box 0 is left out, so the date carries over to the next note; box 7 belongs to the search.
    for (int i = 1; i <= 6; ++i)
        box(i)->clear();
    clearBillRow();
    count_->clear();
    nameLabel()->clear();
    showLines({});
    totalLabel()->clear();
    focusBox(0);
    try {
        proposeNumber();
    } catch (const DbError& e) {
        reportDbError(e);
    }
}

void BillingNoteWindow::findNoteByBill()
{
    const QString bill = box(7)->text();
    if (bill.isEmpty())
        return;
    // The search box is emptied whether or not a note is found, which is why its text was copied
    // first.
    box(7)->clear();
    try {
        if (const auto note = store_->findNoteByBill(bill)) {
            box(1)->setText(*note);
            // Setting box 1 from code is followed by an explicit leaveNumber, so a found note
            // loads just like a typed number.
            leaveNumber();
        }
    } catch (const DbError& e) {
        reportDbError(e);
    }
}

void BillingNoteWindow::printDocument()
{
    // The boxes and the connection are read inside the callback, at the time runPrint calls it.
    runPrint([this] {
        AccountPrints(*db_, state_, programFolder_).printBillingNote(box(1)->text(), box(2)->text(), runner);
    });
}

QWidget* createBillingNote(AppState& state, Messenger& messenger)
{
    return loadedWindow<BillingNoteWindow>(state, messenger);
}

} // namespace qv
