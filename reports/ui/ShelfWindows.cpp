/*
 * Joins the shelf windows to the main window and to the report engine. The two create functions
 * hand back a window for the caller to show, while the stock card opener runs its window to the
 * end before it returns. Prints go through the runner built here.
 */
#include "reports/ui/ShelfWindows.h"

#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/ReportEngine.h"
#include "reports/ui/BarCodeWindow.h"
#include "reports/ui/PriceListWindow.h"
#include "reports/ui/StockCardWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace qv {

EngineRunner engineRunner(const AppState& state, Messenger& messenger, const Clock& clock)
{
    // The runner holds references to all three arguments, so they must outlive every copy of it.
    return [&state, &messenger, &clock](const report::ReportRequest& request) {
        report::ReportEngine::Options o;
        o.clock = &clock;
        o.datePattern = state.dateText.pattern();
        o.messenger = &messenger;
        // A long report keeps the windows painted between its pages.
        o.keepGoing = [] {
            // Clicks and keys stay queued meanwhile, so the user cannot start a second print from
            // inside this one. Returning true means the run is never stopped from here.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        };
        report::ReportEngine(o).run(request);
    };
}

QLabel* headerBand(const QString& text, QWidget* parent)
{
    auto* band = new QLabel(text, parent);
    band->setFont(tahoma(15.75, true));
    band->setMinimumHeight(twips(525));
    band->setStyleSheet(QStringLiteral("QLabel { background-color: #003366; color: white; padding: 4px 12px; }"));
    return band;
}

std::function<void(QWidget* parent, const QString& code)> stockCardOpener(AppState& state, Messenger& messenger)
{
    return [&state, &messenger](QWidget* parent, const QString& code) {
        StockCardWindow window(state, messenger, parent);
        if (!window.load())
            return;
        // Must follow load(): without a store, the change of text would look up nothing.
        window.box(2)->setText(code); // loads the product
        window.box(2)->setFocus();
        window.exec();
    };
}

QWidget* createPriceListWindow(AppState& state, Messenger& messenger)
{
    return loadedWindow<PriceListWindow>(state, messenger);
}

QWidget* createBarCodeWindow(AppState& state, Messenger& messenger)
{
    return loadedWindow<BarCodeWindow>(state, messenger);
}

} // namespace qv
