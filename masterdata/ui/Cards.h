#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"
#include "masterdata/ui/MasterCard.h"

class QWidget;

namespace qv {

class CustomerCard;

// The master-data cards as the main window's menu opens them ("group_of_product",
// "vender_detail", "customer_detail"): each a new top-level window that deletes
// itself when it closes, not yet shown. `opener`, when given, is enabled again
// when the card closes. When the database cannot be reached the message is
// shown through `messenger` and the result is nullptr.
QWidget* createGroupCard(AppState& state, Messenger& messenger, QWidget* opener = nullptr,
                         PickListOpener pickList = {});
QWidget* createVendorCard(AppState& state, Messenger& messenger, QWidget* opener = nullptr,
                          PickListOpener pickList = {});
QWidget* createCustomerCard(AppState& state, Messenger& messenger, QWidget* opener = nullptr,
                            PickListOpener pickList = {});
// The product card ("product_detail"), made the same way. Without a
// `pickList` it uses the program's pick-list window for F1 and Page Down.
QWidget* createProductCard(AppState& state, Messenger& messenger, QWidget* opener = nullptr,
                           PickListOpener pickList = {});

// The customer card opened by another window (the sales window): `caller` is
// disabled while the card is open and enabled again when it closes; with a
// `code` the card opens on that customer. The card is shown; nullptr (and
// `caller` left enabled) when the database cannot be reached.
CustomerCard* openCustomerCardFrom(QWidget* caller, AppState& state, Messenger& messenger,
                                   const QString& code = {}, PickListOpener pickList = {});

} // namespace qv
