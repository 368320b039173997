/*
 * Adds the credit terms, a number of days and a due date, to the shared vendor document window and
 * wires its boxes and buttons for purchases. The days box drives the due date through
 * showDueDate(), while choose() clears both boxes and unlocks them only for option 2. Stored terms
 * come in through loaded(), which has to write them in a set order because of that link.
 */
#include "core/ui/InputBoxes.h"
#include "core/TypedNumber.h"
#include "core/ui/MonthCalendar.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowRegistry.h"
#include "masterdata/PickList.h"
#include "purchasing/ui/PurchasingWindows.h"

#include <QCheckBox>
#include <algorithm>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace qv {

PurchaseWindow::PurchaseWindow(AppState& state, Messenger& messenger, const Clock& clock)
    : VendorDocumentWindow(VendorDocument::Purchase, state, messenger, clock)
{
    setObjectName(QStringLiteral("FrmPurchase"));
    build(QStringLiteral("ซื้อสินค้าประจำวัน"), QStringLiteral("ซื้อสินค้าจาก : "), QStringLiteral("เงินสด"),
          QStringLiteral("เงินเชื่อ"), QStringLiteral("• การชำระเงิน •"));

    // The credit terms beside the options.
    auto caption = [this](const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, frame2_);
        l->setGeometry(twips(left), twips(top), twips(width), twips(360));
        return l;
    };
    caption(QStringLiteral("ระยะเวลา : "), 2400, 360, 1500)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    boxes_[DaysBox] = new QLineEdit(frame2_);
    boxes_[DaysBox]->setGeometry(twips(3900), twips(360), twips(800), twips(360));
    caption(QStringLiteral("วัน"), 4760, 360, 500);
    caption(QStringLiteral("วันที่ต้องชำระ : "), 2400, 780, 1500)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    boxes_[DueBox] = new QLineEdit(frame2_);
    boxes_[DueBox]->setGeometry(twips(3900), twips(780), twips(1500), twips(360));
    boxes_[DaysBox]->setObjectName(QStringLiteral("Text6"));
    boxes_[DueBox]->setObjectName(QStringLiteral("Text7"));

    const QString captions[5] = {QStringLiteral("F1 - ทั้งหมด"), QStringLiteral("F2 - บันทึก"), QStringLiteral("F6 - ลบ"),
                                 QStringLiteral("F8 - ยกเลิก"), QStringLiteral("ESC - จบ")};
    const int keys[5] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F6, Qt::Key_F8, Qt::Key_Escape};
    // Captions and keys pair up by index. Buttons start 1650 twips apart and are 1605 wide, which
    // leaves gaps of 45; the fifth starts at 6600 + 4 * 1650 = 13200.
    for (int i = 0; i < 5; ++i)
        addButton(i, captions[i], keys[i], QRect(twips(6600 + i * 1650), twips(7740), twips(1605), twips(1020)));

    inputs_->add(boxes_[DateBox], {}, [this] { showCalendar(); });
    inputs_->add(boxes_[NumberBox], [this] { loadByNumber(); });
    inputs_->add(boxes_[VendorBox], [this] { showVendor(); }, [this] { pickInto(VendorBox, PickKind::Vendors); });
    inputs_->add(boxes_[ProductBox], [this] { loadProduct(); }, [this] { pickInto(ProductBox, PickKind::Products); });
    inputs_->add(boxes_[PriceBox]);
    inputs_->add(boxes_[QtyBox]);
    inputs_->add(boxes_[DaysBox]);
    inputs_->add(boxes_[DueBox]);
    orderTabs();
    // After the last box of the order the focus goes to the save button: the
    // due date while the header is open, the quantity while it is locked.
    inputs_->onEnter(
        boxes_[QtyBox],
        [this] {
            // False declines the key: with an open header the quantity is not the last box, as the
            // days and the due date still follow.
            if (!headerLocked_)
                return false;
            focusSaveButton();
            return true;
        },
        InputBoxes::EnterKeys::EnterAndDown);
    inputs_->onEnter(
        boxes_[DueBox],
        [this] {
            focusSaveButton();
            return true;
        },
        InputBoxes::EnterKeys::EnterAndDown);
    // Only the days box is wired here, so a due date typed by hand stands until the days change or
    // choose() clears it.
    connect(boxes_[DaysBox], &QLineEdit::textChanged, this, [this] { showDueDate(); });

    // Starts with the terms empty and locked. The window is not visible yet, so choose() ends in
    // focusRemembered(); the date box therefore takes the focus afterwards.
    choose(1);
    boxes_[DateBox]->setFocus();
}

QString PurchaseWindow::formatPrice(Money price) const
{
    return price.toText();
}

QString PurchaseWindow::formatAmount(Money amount) const
{
    return amount.toText();
}

// The terms are cleared on each call, even when option 2 is chosen again, so code that fills them
// has to run after this.
void PurchaseWindow::choose(int option)
{
    VendorDocumentWindow::choose(option);
    boxes_[DaysBox]->clear();
    boxes_[DueBox]->clear();
    inputs_->setLocked(boxes_[DaysBox], option != 2);
    inputs_->setLocked(boxes_[DueBox], option != 2);
    if (option == 2 && boxes_[DaysBox]->isEnabled() && isVisible())
        boxes_[DaysBox]->setFocus();
    else
        focusRemembered();
}

void PurchaseWindow::showDueDate()
{
    if (!option2_->isChecked()) {
        boxes_[DueBox]->clear();
        return;
    }
    // The date box is read afresh on each change of the days; nothing is kept between calls.
    const auto date = state_.dateText.read(boxes_[DateBox]->text());
    const auto days = typedHundredths(boxes_[DaysBox]->text());
    // A date box that holds no date has no due date.
    if (!date || !days) {
        boxes_[DueBox]->clear();
        return;
    }
    // The days come in hundredths and the division drops the fraction: 3075 gives 30 days, which
    // takes 31 January 2024 to 1 March 2024. The clamp bounds the shift at 36500 days either way,
    // and negative days move the date back.
    boxes_[DueBox]->setText(state_.dateText.date(date->addDays(std::clamp<qint64>(*days / 100, -36500, 36500))));
}

void PurchaseWindow::showCalendar()
{
    state_.lookupKind = 3;
    MonthCalendar::showUnder(state_, boxes_[DateBox], state_.dateText, clock_);
    focusRemembered();
}

void PurchaseWindow::loaded(const DocumentHeader& header)
{
    // Days first: a changed text runs showDueDate(), which writes a calculated date or clears the
    // box. The stored due date then overwrites that result; in the reverse order it would be lost
    // whenever it differs from the calculation.
    boxes_[DaysBox]->setText(header.termDays);
    boxes_[DueBox]->setText(header.duePaid);
}

void PurchaseWindow::afterLoadByNumber()
{
    boxes_[ProductBox]->setFocus();
}

QWidget* createPurchaseWindow(AppState& state, Messenger& messenger)
{
    return loadedWindow<PurchaseWindow>(state, messenger);
}

} // namespace qv
