/*
 * Sets up the windows under test and feeds them keys. start() creates the shop and its connection
 * once, reset() puts data, state and queues back before a test, and open() builds a window on its
 * own connection with hooks that replace pick-lists and printing. The free helpers send keys to
 * whichever widget has focus, so a window must be active before they are used.
 */
#pragma once

#include "../SalesShop.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/report/ReportEngine.h"
#include "sales/ui/Sales.h"
#include "support/LoggedInState.h"
#include "support/ScriptedMessenger.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace qv::test {

// What the offscreen tests of the sales windows share: the shop, the
// program's state for terminal P01 as an administrator, the scripted
// messages, the pick-lists answered from a list, and prints rendered to PDF
// files in a folder that holds the templates.
struct SalesHarness {
    // Declared before db, so that db is destroyed first even when stop() was not called.
    std::unique_ptr<SalesShop> shop;
    std::unique_ptr<Db> db;
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    AppState state;
    ScriptedMessenger messenger;
    QTemporaryDir folder;
    // Answers for the pick-lists, taken from the front; the three pick hooks share this one queue,
    // so fill it in the order the lists will open.
    QStringList picks;
    QStringList pdfs;

    void start(const QStringList& templates)
    {
        shop = std::make_unique<SalesShop>();
        db = shop->open();
        for (const QString& t : templates)
            QFile::link(QStringLiteral(QV_SOURCE_DIR "/assets/") + t, folder.filePath(t));
    }
    void stop()
    {
        db.reset();
        shop.reset();
    }
    void reset()
    {
        // The shop and its connection survive; the state is rebuilt from scratch, so settings a
        // test changed do not reach the next one.
        shop->reset(*db);
        state = test::loggedInState(shop->database());
        state.appTitle = QStringLiteral("Quorvane");
        state.currentUserCode = QStringLiteral("admin");
        state.isAdmin = true;
        state.shopSettings.receiptName = QStringLiteral("ร้านสุขใจมินิมาร์ท");
        state.shopSettings.receiptAddress = QStringLiteral("88/8 ถนนพหลโยธิน");
        messenger.shown.clear();
        messenger.answers.clear();
        picks.clear();
        pdfs.clear();
    }
    SalesHooks hooks()
    {
        SalesHooks h;
        // With no pick queued the answer is an empty string.
        h.pickCustomer = [this](QWidget*) { return picks.isEmpty() ? QString() : picks.takeFirst(); };
        h.findProduct = h.pickCustomer;
        h.browseBills = h.pickCustomer;
        h.runReport = [this](const report::ReportRequest& r) {
            report::ReportRequest pdf = r;
            pdf.destination = report::Destination::PdfFile;
            // Numbered from the prints so far: the first after a reset is print1.pdf, the second
            // print2.pdf.
            pdf.pdfPath = folder.filePath(QStringLiteral("print%1.pdf").arg(pdfs.size() + 1));
            report::ReportEngine::Options o;
            o.clock = &clock;
            o.datePattern = state.dateText.pattern();
            report::ReportEngine(o).run(pdf);
            // Listed after the run, so a report that throws adds no path.
            pdfs << pdf.pdfPath;
        };
        return h;
    }
    SalesWindowSetup setup() { return SalesWindowSetup{folder.path(), &clock}; }
    template <typename Window>
    Window* open()
    {
        auto* w = new Window(state, messenger, shop->open(), hooks(), setup());
        // The window deletes itself on close, so callers hold it in a QPointer.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            return nullptr;
        return w;
    }
    QString rows(const QString& table, const QString& columns)
    {
        // Rows come in id order, as "a b | c d". An empty table gives NULL, hence an empty string,
        // and CONCAT_WS skips NULL columns. Both arguments go into the SQL as they are.
        return db
            ->scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', %1) ORDER BY id SEPARATOR ' | ') FROM %2")
                         .arg(columns, table))
            .toString();
    }
};

inline QWidget* focused()
{
    return QApplication::focusWidget();
}

inline void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(focused(), Qt::Key(k), m);
}

inline void type(const QString& s)
{
    typeText(focused(), s);
}

// Types into box i of `boxes` (given the focus first, its text replaced)
// and, unless `leave` is false, leaves it with Enter.
inline void enter(InputBoxes* boxes, int i, const QString& s, bool leave = true)
{
    boxes->focusBox(i);
    boxes->box(i)->selectAll();
    // Typing nothing would leave the selected old text in place, so Delete removes it.
    if (s.isEmpty())
        key(Qt::Key_Delete);
    else
        type(s);
    if (leave)
        key(Qt::Key_Return);
}

} // namespace qv::test
