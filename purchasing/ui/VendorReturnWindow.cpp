/*
 * Builds the vendor return window on top of the shared vendor document window and adds what a
 * return needs: a number proposal, a price check and printing. The constructor first builds the
 * common controls, then hangs the buttons, the box handlers, the report runner and the starting
 * choice on them. Printing sends the number and vendor boxes through VendorReturnPrint, and the
 * request it gives goes to runReport. The number proposal and printing do nothing without a
 * database.
 */
#include "core/DocumentNumbers.h"
#include "core/Quantity.h"
#include "core/db/Db.h"
#include "core/report/ReportRun.h"
#include "core/report/ScratchLock.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/ReportEngine.h"
#include "masterdata/PickList.h"
#include "purchasing/VendorReturnPrint.h"
#include "purchasing/ui/PurchasingWindows.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

VendorReturnWindow::VendorReturnWindow(AppState& state, Messenger& messenger, const Clock& clock)
    : VendorDocumentWindow(VendorDocument::Return, state, messenger, clock)
{
    setObjectName(QStringLiteral("FrmBack"));
    build(QStringLiteral("ส่งคืนสินค้า (ใบลดหนี้เจ้าหนี้)"), QStringLiteral("ส่งสินค้าคืน : "),
          QStringLiteral("รับคืนเงินสด"), QStringLiteral("ลดหนี้"), QStringLiteral("• ประเภทการส่งคืน •"));
    programFolder = QCoreApplication::applicationDirPath();

    // On screen from left to right: F12, F1, F2, F6, F8, ESC.
    const QString captions[6] = {QStringLiteral("F1 - ทั้งหมด"), QStringLiteral("F2 - บันทึก"), QStringLiteral("F6 - ลบ"),
                                 QStringLiteral("F8 - ยกเลิก"), QStringLiteral("ESC - จบ"), QStringLiteral("F12 - พิมพ์")};
    const int keys[6] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F6, Qt::Key_F8, Qt::Key_Escape, Qt::Key_F12};
    // The arrays run in button index order, and slot gives the place on screen. Index 5 (F12) has
    // slot 0, so x = 4950 twips; index 0 (F1) has slot 1, so x = 6600. A width of 1605 in steps of
    // 1650 leaves a gap of 45.
    const int slot[6] = {1, 2, 3, 4, 5, 0};
    for (int i = 0; i < 6; ++i)
        addButton(i, captions[i], keys[i], QRect(twips(4950 + slot[i] * 1650), twips(7740), twips(1605), twips(1020)));
    auto* check = new QPushButton(QStringLiteral("..."), this);
    check->setObjectName(QStringLiteral("CommandLine6"));
    check->setToolTip(QStringLiteral("ตรวจสอบราคาสินค้าจากใบส่งของ"));
    check->setGeometry(twips(9420), twips(1920), twips(450), twips(360));
    // Index 6 follows the six buttons made in the loop.
    buttons_[6] = check;
    connect(check, &QPushButton::clicked, this, [this] {
        focusRemembered();
        checkPrice();
    });

    inputs_->add(boxes_[DateBox]);
    inputs_->add(boxes_[NumberBox], [this] { loadByNumber(); });
    // The first callback acts on the typed code, the second opens the pick list for the same box.
    inputs_->add(boxes_[VendorBox], [this] { showVendor(); }, [this] { pickInto(VendorBox, PickKind::Vendors); });
    inputs_->add(boxes_[ProductBox], [this] { loadProduct(); }, [this] { pickInto(ProductBox, PickKind::Products); });
    inputs_->add(boxes_[PriceBox]);
    inputs_->add(boxes_[QtyBox]);
    // Enter does not save: past the quantity the focus goes to the save button.
    inputs_->onEnter(
        boxes_[QtyBox],
        [this] {
            focusSaveButton();
            return true;
        },
        InputBoxes::EnterKeys::EnterAndDown);
    orderTabs();
    inputs_->onKey(Qt::Key_F12, [this] { printVendorReturn(); });

    runReport = [this](const report::ReportRequest& r) {
        report::ReportEngine::Options o;
        // The engine is set up anew for each run, so the date pattern is the one in force when
        // printing, not when the window opened.
        o.clock = &clock_;
        o.datePattern = state_.dateText.pattern();
        o.messenger = &messenger_;
        report::ReportEngine(o).run(r);
    };
    // The kind changes nothing else; the focus goes back where it was.
    for (QRadioButton* o : {option1_, option2_})
        connect(o, &QRadioButton::clicked, this, [this] { focusRemembered(); });
    choose(1);
    boxes_[DateBox]->setFocus();
}

QString VendorReturnWindow::formatPrice(Money price) const
{
    return plainNumber(price.satang());
}

QString VendorReturnWindow::formatAmount(Money amount) const
{
    return plainNumber(amount.satang());
}

void VendorReturnWindow::proposeVendorReturnNumber()
{
    if (!db_)
        return;
    try {
        // The qv:: picks the free function; without it the name would find this member, which
        // takes no arguments. When no number comes back, the box keeps its text.
        if (const auto number = qv::proposeVendorReturnNumber(*db_, state_.terminalCode))
            boxes_[NumberBox]->setText(*number);
    } catch (const DbError& e) {
        failed(e);
    }
}

void VendorReturnWindow::checkPrice()
{
    const auto entry = picker(PickKind::VendorProductPurchases,
                              {boxes_[VendorBox]->text(), boxes_[ProductBox]->text()});
    // No pick, or a row whose value 3 is empty, leaves the typed price as it is.
    if (entry && !entry->value(3).isEmpty())
        boxes_[PriceBox]->setText(entry->value(3));
    focusRemembered();
}

void VendorReturnWindow::printVendorReturn()
{
    if (!db_)
        return;
    const auto failure = report::guardReportRun([&] {
        // The lock needs the table name from print, so print comes first. It is held until the
        // lambda ends and so covers both filling the scratch table and running the report on it.
        VendorReturnPrint print(*db_, state_, programFolder);
        // Terminals without a row of their own share the scratch table.
        const report::ScratchLock lock(*db_, state_.dbName, print.scratchTable());
        const report::ReportRequest request = print.prepare(boxes_[NumberBox]->text(), boxes_[VendorBox]->text());
        // Lets repaints through but holds back keys and clicks, so the user cannot start a second
        // print in the middle of this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        runReport(request);
    });
    if (failure)
        messenger_.critical(state_.appTitle, failure->message());
}

QWidget* createVendorReturnWindow(AppState& state, Messenger& messenger)
{
    return loadedWindow<VendorReturnWindow>(state, messenger);
}

} // namespace qv
