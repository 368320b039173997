#pragma once

#include "sales/ui/SalesWindow.h"

class QWidget;

namespace qv {

struct AppState;
class Messenger;

// The sales invoice for the main window's menu ("sales_press"): a top-level
// window, not yet shown. Gives nullptr, after saying why, when the database
// cannot be reached. `messenger` must outlive the window.
QWidget* createSalesWindow(AppState& state, Messenger& messenger);

// The same with the hooks and set-up given.
SalesWindow* createSalesWindow(AppState& state, Messenger& messenger, SalesHooks hooks, SalesWindowSetup setup = {});

// The customer return ("receive_press"), the quoted prices
// ("quotation_section") and the customer sales enquiry ("customer_request")
// for the main window's menu, with the program's hooks; nullptr, after
// saying why, when the database cannot be reached.
QWidget* createReturnWindow(AppState& state, Messenger& messenger);
QWidget* createQuotationWindow(AppState& state, Messenger& messenger);
QWidget* createCustomerEnquiryWindow(AppState& state, Messenger& messenger);

// The hooks of the program's sales window: the pick-lists, the customer
// card, the report engine and the cash drawer.
SalesHooks defaultSalesHooks(AppState& state, Messenger& messenger, const QString& programFolder = {});

} // namespace qv
