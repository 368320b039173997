#include "pos/ui/PosClosing.h"

#include "core/AppState.h"
#include "core/CashDrawer.h"
#include "core/Clock.h"
#include "core/DocumentNumbers.h"
#include "core/Messenger.h"
#include "core/db/Db.h"
#include "core/report/ReportRun.h"
#include "core/ui/report/ReportEngine.h"
#include "pos/BillPosting.h"
#include "pos/ui/PosWindow.h"

#include <QCoreApplication>
#include <memory>

namespace qv {

namespace {

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kGreen(0x00, 0xFF, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);

void closeBill(const ClosingSetup& setup, PosWindow& w, const BillSnapshot& bill)
{
    AppState& state = w.state();
    const Clock& clock = setup.clock ? *setup.clock : Clock::system();

    // Checks: credit, customer, then each product's quantity.
    const ClosingCheck check = checkBillForClosing(bill);
    if (check.refusal == ClosingRefusal::CreditLimit || check.refusal == ClosingRefusal::NoCustomer) {
        w.setNotice(check.notice);
        return;
    }
    w.setNotice(QString());
    w.showProgress(QStringLiteral("..... รอสักครู่ ....."), kRed);
    if (!check.ok()) {
        w.setNotice(check.notice);
        w.playSound(PosSound::Error);
        w.showCodeBox();
        return;
    }

    // The cash, or the confirmation of a credit sale.
    std::optional<TenderResult> cash;
    if (!bill.header.credit) {
        w.showProgress(QStringLiteral("..... รับเงินจากลูกค้า ....."), kGreen);
        cash = w.takeCash(bill.total);
        if (!cash) {
            w.showCodeBox();
            return;
        }
        // The program-wide hand-over of the tender, as the slip prints it.
        state.cashReceived = cash->typed;
        state.changeDue = cash->change.toDouble();
    } else {
        w.showProgress(QStringLiteral("..... ยืนยันการปิดบิล ....."), kRed);
        if (!w.confirmCredit()) {
            w.showCodeBox();
            return;
        }
    }
    w.showProgress(QStringLiteral("..... เตรียมการปิดบิล ....."), kRed);

    // The posting: all of it or nothing.
    std::optional<PostedBill> posted;
    try {
        posted = BillPosting(w.db(), clock, state.dateText, state.currentUserCode).post(bill);
    } catch (const DbError& e) {
        w.playSound(PosSound::Error);
        w.messenger().critical(state.appTitle, QStringLiteral("บันทึกบิลไม่สำเร็จ ยังไม่มีรายการใดของบิลนี้ถูกบันทึก\n")
                                                   + e.userMessage());
        w.showCodeBox();
        return;
    }
    if (!posted) {
        w.playSound(PosSound::Error);
        w.messenger().critical(state.appTitle, BillPosting::noTerminalRowMessage(bill.header.terminalCode));
        w.showCodeBox();
        return;
    }
    w.playSound(PosSound::Finish);
    if (posted->numberChanged)
        w.setNotice(QStringLiteral("บิลนี้บันทึกเป็นเลขที่ %1").arg(posted->number));
    w.repaint();

    // After the commit: the drawer of a cash bill, then the print.
    if (!bill.header.credit && setup.kickDrawer)
        setup.kickDrawer();
    if (bill.header.printSlip) {
        BillPrint print{*posted, bill.header, bill.total, bill.vatGoods, bill.noVatGoods, cash, clock.now()};
        ReportRunner run = setup.runReport;
        if (!run) {
            report::ReportEngine::Options o;
            o.clock = &clock;
            o.datePattern = state.dateText.pattern();
            o.messenger = &w.messenger();
            run = [o](const report::ReportRequest& r) { report::ReportEngine(o).run(r); };
        }
        const auto failure = report::guardReportRun([&] {
            PosPrints prints(w.db(), state, setup.programFolder);
            if (bill.header.credit)
                prints.printDeliveryNote(print, run);
            else
                prints.printCashSlip(print, run);
        });
        if (failure)
            w.messenger().critical(state.appTitle, failure->message());
    }

    w.showResult(cash);
    w.showProgress(QStringLiteral("..... บันทึกข้อมูลแล้ว ....."), kYellow);
}

} // namespace

BillCloser makeBillCloser(ClosingSetup setup)
{
    if (setup.programFolder.isEmpty())
        setup.programFolder = QCoreApplication::applicationDirPath();
    return [setup](PosWindow& w, const BillSnapshot& bill) { closeBill(setup, w, bill); };
}

void addClosingHooks(PosHooks& hooks, const AppState& state, ClosingSetup setup)
{
    if (setup.programFolder.isEmpty())
        setup.programFolder = QCoreApplication::applicationDirPath();
    auto drawer = std::make_shared<CashDrawer>(state.cashDrawerSetting, setup.programFolder, readDrawerSettings());
    hooks.openDrawerDevice = [drawer] { drawer->openDevice(); };
    hooks.closeDrawerDevice = [drawer] { drawer->closeDevice(); };
    hooks.kickDrawer = [drawer] { drawer->kickFromPos(); };
    if (!setup.kickDrawer)
        setup.kickDrawer = hooks.kickDrawer;
    hooks.nextBillNumber = [](Db& db, const AppState& s) {
        return proposeNextBillNumber(db, s.terminalCode).value_or(QString());
    };
    hooks.closeBill = makeBillCloser(std::move(setup));
}

} // namespace qv
