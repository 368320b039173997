#pragma once

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/report/ReportRequest.h"

#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace qv {

// What runs a print's engine request: the report engine, which shows the
// preview window.
using EngineRunner = std::function<void(const report::ReportRequest&)>;
EngineRunner engineRunner(const AppState& state, Messenger& messenger, const Clock& clock);

// The header band across the top of the price enquiry and the stickers:
// white bold Tahoma on dark blue.
QLabel* headerBand(const QString& text, QWidget* parent);

// The stock card as the product card opens it: modal over `parent`, on the
// product code handed over. A message, and nothing opens, when the database
// cannot be reached.
std::function<void(QWidget* parent, const QString& code)> stockCardOpener(AppState& state, Messenger& messenger);

// The price enquiry ("PriceList_Request_Item") and the barcode stickers
// ("BarcodeRepPrint") as the main window's menu opens them: each a new
// top-level window, not yet shown, that the main window shows and deletes
// when it closes; nullptr after a message when the database cannot be
// reached.
QWidget* createPriceListWindow(AppState& state, Messenger& messenger);
QWidget* createBarCodeWindow(AppState& state, Messenger& messenger);

} // namespace qv
