/*
 * Keeps the functions that open windows and dialogs by menu item name, accepting one only when the
 * menu item is of the matching kind.
 */
#include "core/ui/WindowRegistry.h"

#include "core/MenuRights.h"

namespace qv {

bool WindowRegistry::addWindow(const QString& itemName, WindowFactory factory)
{
    const MenuItem* item = findMenuItem(itemName);
    if (item == nullptr || item->opens != MenuOpen::Window || !factory)
        return false;
    // Registering a name again replaces its earlier factory.
    windows_.insert(itemName, std::move(factory));
    return true;
}

bool WindowRegistry::addDialog(const QString& itemName, DialogOpener opener)
{
    const MenuItem* item = findMenuItem(itemName);
    if (item == nullptr || item->opens != MenuOpen::Dialog || !opener)
        return false;
    dialogs_.insert(itemName, std::move(opener));
    return true;
}

QStringList WindowRegistry::windowItems() const
{
    QStringList items = windows_.keys();
    // QHash returns its keys in no fixed order.
    items.sort();
    return items;
}

} // namespace qv
