/*
 * Builds the master-data cards and hands each its opener and its pick-list function. The create
 * functions differ only in the card type they pass to make(), which turns a database failure into
 * a message and nullptr. openCustomerCardFrom() goes further and shows the card as well.
 */
#include "masterdata/ui/Cards.h"

#include "masterdata/ui/CustomerCard.h"
#include "masterdata/ui/GroupCard.h"
#include "masterdata/ui/PickListDialog.h"
#include "masterdata/ui/ProductCard.h"
#include "masterdata/ui/VendorCard.h"

namespace qv {

namespace {

// The default pick list captures state and messenger by reference, so both must outlive the card
// that keeps the function.
template <typename Card>
Card* make(AppState& state, Messenger& messenger, QWidget* opener, PickListOpener pickList)
{
    if (!pickList)
        pickList = [&state, &messenger](QWidget* parent) {
            // The card has stored the kind and emptied its slot.
            PickListDialog dialog(state, messenger, {}, parent);
            // The dialog runs only when its list could be loaded; otherwise the user stays on the
            // card.
            if (dialog.load())
                dialog.exec();
        };
    try {
        auto* card = new Card(state, messenger);
        card->setOpener(opener);
        card->setPickListOpener(std::move(pickList));
        return card;
    } catch (const DbError& e) {
        messenger.critical(QStringLiteral("เปิดหน้าจอไม่ได้"), e.userMessage());
        return nullptr;
    }
}

} // namespace

QWidget* createGroupCard(AppState& state, Messenger& messenger, QWidget* opener, PickListOpener pickList)
{
    return make<GroupCard>(state, messenger, opener, std::move(pickList));
}

QWidget* createVendorCard(AppState& state, Messenger& messenger, QWidget* opener, PickListOpener pickList)
{
    return make<VendorCard>(state, messenger, opener, std::move(pickList));
}

QWidget* createCustomerCard(AppState& state, Messenger& messenger, QWidget* opener, PickListOpener pickList)
{
    return make<CustomerCard>(state, messenger, opener, std::move(pickList));
}

QWidget* createProductCard(AppState& state, Messenger& messenger, QWidget* opener, PickListOpener pickList)
{
    return make<ProductCard>(state, messenger, opener, std::move(pickList));
}

CustomerCard* openCustomerCardFrom(QWidget* caller, AppState& state, Messenger& messenger, const QString& code,
                                   PickListOpener pickList)
{
    CustomerCard* card = make<CustomerCard>(state, messenger, caller, std::move(pickList));
    if (!card)
        return nullptr;
    // Disabled only once the card exists, because it is the card's closing that enables the caller
    // again.
    if (caller)
        caller->setEnabled(false);
    card->show();
    // An empty code leaves the card as it first opens.
    if (!code.isEmpty())
        card->openOnCode(code);
    return card;
}

} // namespace qv
