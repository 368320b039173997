/*
 * Sets up a cashier screen over the test shop's database and works it by simulated keys. The
 * constructor fills the state, settings and hooks, open() builds the window from them, and type()
 * feeds its code box. A dialog met while closing a bill is answered by a timer queued before the
 * Enter that opens it. What the sale did is left in prints, titles and drawerLog for the test to
 * read.
 */
#pragma once

#include "../PostingShop.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "core/db/Db.h"
#include "core/ui/report/ReportEngine.h"
#include "pos/ui/ClosingDialogs.h"
#include "pos/ui/PosClosing.h"
#include "pos/ui/PosWindow.h"
#include "support/LoggedInState.h"
#include "support/PrintedText.h"
#include "support/ScriptedMessenger.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace qv::test {

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// comparison.
inline QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The cashier screen of the test shop with the program's closing: the
// drawer of setting 7 through the recording usbcr stand-in, the templates
// of the program folder, and prints written to PDF files.
struct Road {
    explicit Road(PostingShop& shop)
    {
        state = test::loggedInState(shop.database());
        state.appTitle = QStringLiteral("Quorvane");
        state.currentUserCode = QStringLiteral("cashier");
        state.currentUserName = QStringLiteral("สมศรี ใจดี");
        state.shopDisplayName = QStringLiteral("ร้านสุขใจมินิมาร์ท");
        state.shopSettings.posCredit = true;
        state.shopSettings.receiptName = QStringLiteral("ร้านสุขใจมินิมาร์ท");
        state.shopSettings.receiptAddress = QStringLiteral("88/8 หมู่ 3");
        state.cashDrawerSetting = 7;
        settings.adminUserCode = QStringLiteral("QEMBR");
        // Links, so a test can take a template out of the folder and leave the one in the source
        // tree alone.
        for (const char* t : {"_SlipBill.rpt", "_Receipt.Rpt", "_Receipt_Form.Rpt"})
            QFile::link(QStringLiteral(QV_SOURCE_DIR "/assets/") + QLatin1String(t), folder.filePath(QLatin1String(t)));
        QFile::link(QStringLiteral(USBCR_TEST_DIR "/libusbcr.so"), folder.filePath(QStringLiteral("libusbcr.so")));
        drawerLog = folder.filePath(QStringLiteral("usbcr.log"));
        // The variable belongs to the whole process, so each Road points it at its own log before
        // its screen opens.
        qputenv("USBCR_LOG", QFile::encodeName(drawerLog));

        // Codes are taken from the front of the list, one per call; an empty list gives an empty
        // code.
        hooks.pickCustomer = [this](QWidget*) { return customers.isEmpty() ? QString() : customers.takeFirst(); };
        ClosingSetup setup;
        setup.programFolder = folder.path();
        setup.clock = &clock;
        // Files are numbered from the prints already made: print1.pdf, then print2.pdf. Both lists
        // grow only after run() returns, so a run that throws adds to neither.
        setup.runReport = [this](const report::ReportRequest& r) {
            report::ReportRequest pdf = r;
            pdf.destination = report::Destination::PdfFile;
            pdf.pdfPath = folder.filePath(QStringLiteral("print%1.pdf").arg(prints.size() + 1));
            report::ReportEngine::Options o;
            o.clock = &clock;
            report::ReportEngine(o).run(pdf);
            prints << pdf.pdfPath;
            titles << r.windowTitle;
        };
        addClosingHooks(hooks, state, setup);
    }
    // Runs before the members go, so the window is deleted while the state, messenger and clock it
    // was given still exist. If the test has deleted it already, the pointer is null and nothing
    // happens.
    ~Road() { delete w.data(); }

    PosWindow* open(PostingShop& shop) { return open(shop.open()); }
    // The screen on a connection of the test's choosing.
    PosWindow* open(std::unique_ptr<Db> db)
    {
        PosWindowSetup setup;
        setup.programFolder = folder.path();
        setup.clock = &clock;
        w = new PosWindow(state, settings, messenger, std::move(db), hooks, setup);
        w->show();
        return QTest::qWaitForWindowActive(w) ? w.data() : nullptr;
    }
    void type(const QString& text)
    {
        for (const QChar c : text) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(w->codeBox(), Qt::Key_Return);
            else
                QTest::keyClick(w->codeBox(), c.toLatin1());
        }
    }
    // Enter on the empty code box, with the cash typed into the tender dialog.
    void closeWithCash(const QString& cash)
    {
        // The dialog holds up type() until it closes, so the answer is queued first and runs in
        // the dialog's event loop. A failed QVERIFY here leaves only the lambda.
        QTimer::singleShot(0, [cash] {
            auto* d = qobject_cast<TenderDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTest::keyClicks(d->cashBox(), cash);
            QTest::keyClick(d->cashBox(), Qt::Key_Return);
        });
        type(QStringLiteral("\n"));
    }
    void closeWithConfirmation()
    {
        // OK is clicked because the dialog opens with the cancel button focused, where Enter would
        // cancel.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<ConfirmDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        type(QStringLiteral("\n"));
    }
    QString label(const char* name) const
    {
        auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }

    AppState state;
    ProgramSettings settings;
    ScriptedMessenger messenger;
    // Slips show this as 05/03/2024 (14:07:09), and a credit term of 15 days falls due on 20
    // March.
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    QTemporaryDir folder;
    QString drawerLog;
    PosHooks hooks;
    QStringList customers;
    QStringList prints;
    QStringList titles;
    QPointer<PosWindow> w;
};

} // namespace qv::test
