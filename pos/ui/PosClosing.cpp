/*
 * Takes a bill from Enter on the empty code box to the result window. closeBill() runs the checks,
 * the payment and the posting in that order, and finishPostedBill() does what may happen only once
 * the bill is stored: drawer, print, result. A bill whose commit went unanswered is kept between
 * two closings in a slot that the closer's copies share, and closeBill() settles that slot before
 * it looks at the new snapshot. addClosingHooks() ties this closer to the screen's hooks together
 * with one shared drawer.
 */
#include "pos/ui/PosClosing.h"

#include "core/AppState.h"
#include "core/CashDrawer.h"
#include "core/Clock.h"
#include "core/DocumentNumbers.h"
#include "core/Messenger.h"
#include "core/db/Db.h"
#include "core/report/ReportRun.h"
#include "core/ui/report/ReportEngine.h"
#include "masterdata/ui/ListViews.h"
#include "pos/BillPosting.h"
#include "pos/ui/PosWindow.h"

#include <QCoreApplication>
#include <memory>

namespace qv {

namespace {

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kGreen(0x00, 0xFF, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);

// A bill whose COMMIT got no answer and whose outcome could not be learnt:
// the next closing learns it before anything else, so it is never posted twice.
struct UnknownBill {
    PostedBill posted;
    // A copy of its own, since the late answer comes in another closing, after the snapshot of
    // this one is gone. The tender is kept beside it because the slip and the result window need
    // it.
    BillSnapshot bill;
    std::optional<TenderResult> cash;
};

QString unknownBillMessage(const QString& number)
{
    return QStringLiteral("ยังไม่ทราบว่าบิลเลขที่ %1 บันทึกแล้วหรือไม่ เพราะติดต่อฐานข้อมูลไม่ได้\n"
                          "กด Enter ปิดบิลอีกครั้งเมื่อฐานข้อมูลกลับมา ระบบจะตรวจสอบก่อนและไม่บันทึกบิลซ้ำ")
        .arg(number);
}

// Declared ahead because closeBill() gets here on two paths: straight after a posting, and after a
// late answer that the bill is stored.
void finishPostedBill(const ClosingSetup& setup, PosWindow& w, const BillSnapshot& bill, const PostedBill& posted,
                      const std::optional<TenderResult>& cash);

void closeBill(const ClosingSetup& setup, PosWindow& w, const BillSnapshot& bill, std::optional<UnknownBill>& unknown)
{
    AppState& state = w.state();

    if (unknown) {
        // First learn what became of the bill whose answer was lost.
        bool stored = false;
        try {
            // Lives inside the try block, so it is gone before a handler opens its message box.
            BusyPointer wait; // while the screen waits for the server
            const QString number = unknown->posted.number;
            stored = w.db().resolveUnknownCommit(
                [number](Db& fresh) { return BillPosting::isBillStored(fresh, number); });
        } catch (const DbError& e) {
            w.playSound(PosSound::Error);
            w.messenger().critical(state.appTitle, unknownBillMessage(unknown->posted.number) + QLatin1Char('\n')
                                                       + e.userMessage());
            // The slot stays filled on this path, so the next Enter asks the server again before
            // it posts anything.
            w.showCodeBox();
            return;
        }
        if (stored) {
            // Copied first, because the reset destroys the bill that the rest of this branch works
            // with.
            const UnknownBill u = *unknown;
            unknown.reset();
            if (u.cash) {
                state.cashReceived = u.cash->typed;
                state.changeDue = u.cash->change.toDouble();
            }
            w.playSound(PosSound::Finish);
            w.setNotice(QStringLiteral("บิลเลขที่ %1 บันทึกไว้แล้ว").arg(u.posted.number));
            finishPostedBill(setup, w, u.bill, u.posted, u.cash);
            return;
        }
        // Not stored: the bill on the screen is closed as any other.
        unknown.reset();
    }

    // Checks: credit, customer, then each product's quantity.
    const ClosingCheck check = checkBillForClosing(bill);
    // These two refusals return before showProgress() has hidden the code box, so there is nothing
    // to bring back.
    if (check.refusal == ClosingRefusal::CreditLimit || check.refusal == ClosingRefusal::NoCustomer) {
        w.setNotice(check.notice);
        return;
    }
    // Removes the notice of an earlier refusal. From the next line on the code box is hidden, so
    // each exit must call showCodeBox() or reach the result window.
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
    const Clock& clock = setup.clock ? *setup.clock : Clock::system();
    std::optional<PostedBill> posted;
    // Built outside the try block because the handler for a lost answer still reads the bill from
    // it.
    BillPosting posting(w.db(), clock, state.dateText, state.currentUserCode);
    try {
        BusyPointer wait; // while the screen waits for the server
        posted = posting.post(bill);
    } catch (const CommitOutcomeUnknown&) {
        // A lost answer has its own handler ahead of DbError, whose text tells the cashier that
        // nothing was stored. post() must have filled unknownBill() before it throws this, since
        // the value is taken without a test.
        unknown = UnknownBill{*posting.unknownBill(), bill, cash};
        w.playSound(PosSound::Error);
        w.messenger().critical(state.appTitle, unknownBillMessage(unknown->posted.number));
        w.showCodeBox();
        return;
    } catch (const DbError& e) {
        w.playSound(PosSound::Error);
        w.messenger().critical(state.appTitle, QStringLiteral("บันทึกบิลไม่สำเร็จ ยังไม่มีรายการใดของบิลนี้ถูกบันทึก\n")
                                                   + e.userMessage());
        w.showCodeBox();
        return;
    }
    // An empty result without an exception means the terminal has no row to take a number from.
    if (!posted) {
        w.playSound(PosSound::Error);
        w.messenger().critical(state.appTitle, BillPosting::noTerminalRowMessage(bill.header.terminalCode));
        w.showCodeBox();
        return;
    }
    w.playSound(PosSound::Finish);
    if (posted->numberChanged)
        w.setNotice(QStringLiteral("บิลนี้บันทึกเป็นเลขที่ %1").arg(posted->number));
    finishPostedBill(setup, w, bill, *posted, cash);
}

// After the commit: the drawer of a cash bill, the print and the result window.
void finishPostedBill(const ClosingSetup& setup, PosWindow& w, const BillSnapshot& bill, const PostedBill& posted,
                      const std::optional<TenderResult>& cash)
{
    AppState& state = w.state();
    const Clock& clock = setup.clock ? *setup.clock : Clock::system();
    // Paints the screen now, as the drawer and the print run before control returns to the event
    // loop.
    w.repaint();

    // After the commit: the drawer of a cash bill, then the print.
    if (!bill.header.credit && setup.kickDrawer)
        setup.kickDrawer();
    if (bill.header.printSlip) {
        // Both posted and header go along because the stored number can differ from the one the
        // header proposed.
        BillPrint print{posted, bill.header, bill.total, bill.vatGoods, bill.noVatGoods, cash, clock.now()};
        ReportRunner run = setup.runReport;
        if (!run) {
            report::ReportEngine::Options o;
            o.clock = &clock;
            o.datePattern = state.dateText.pattern();
            o.messenger = &w.messenger();
            // The options are captured by value and a new engine is made for each run; clock and
            // messenger are passed as pointers and must last until the print is done.
            run = [o](const report::ReportRequest& r) { report::ReportEngine(o).run(r); };
        }
        // The guard turns a failed print into a value. The bill is already committed, so the
        // failure is shown and the result window still follows.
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

    // showResult() returns at once, so the progress text set after it stays on the screen while
    // the result is shown. The result's finished() signal clears it through showCodeBox().
    w.showResult(cash);
    w.showProgress(QStringLiteral("..... บันทึกข้อมูลแล้ว ....."), kYellow);
}

} // namespace

BillCloser makeBillCloser(ClosingSetup setup)
{
    if (setup.programFolder.isEmpty())
        setup.programFolder = QCoreApplication::applicationDirPath();
    // A std::function may be copied, and copies must see the same open question. With the slot
    // held by value, one copy could post a bill whose outcome another copy is still waiting for.
    auto unknown = std::make_shared<std::optional<UnknownBill>>();
    return [setup, unknown](PosWindow& w, const BillSnapshot& bill) { closeBill(setup, w, bill, *unknown); };
}

void addClosingHooks(PosHooks& hooks, const AppState& state, ClosingSetup setup)
{
    // Filled in here as well, because the drawer needs the folder before makeBillCloser() applies
    // its own default.
    if (setup.programFolder.isEmpty())
        setup.programFolder = QCoreApplication::applicationDirPath();
    // Shared by the three hooks, so opening, kicking and closing act on one device object, which
    // lives as long as the last hook that holds it.
    auto drawer = std::make_shared<CashDrawer>(state.cashDrawerSetting, setup.programFolder, readDrawerSettings());
    hooks.openDrawerDevice = [drawer] { drawer->openDevice(); };
    hooks.closeDrawerDevice = [drawer] { drawer->closeDevice(); };
    hooks.kickDrawer = [drawer] { drawer->kickFromPos(); };
    // A kick given by the caller serves the closing alone; the administrator's key keeps the
    // drawer made here.
    if (!setup.kickDrawer)
        setup.kickDrawer = hooks.kickDrawer;
    hooks.nextBillNumber = [](Db& db, const AppState& s) {
        return proposeNextBillNumber(db, s.terminalCode).value_or(QString());
    };
    // Moved last, since the folder and the kick are read from setup above.
    hooks.closeBill = makeBillCloser(std::move(setup));
}

} // namespace qv
