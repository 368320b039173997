#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <vector>

namespace qv {

// How a menu item opens what it stands for.
enum class MenuOpen {
    None,      // a separator
    Window,    // a working window: the main window disables itself, shows it modeless
    Dialog,    // a modal dialog: the main window stays enabled
    EndProgram // the exit item
};

// One menu of the main window's menu bar.
struct MenuSection {
    QString name;    // object name, e.g. "transaction_section"
    QString caption; // Thai caption
    bool designVisible = true;
};

// One item of a menu, in menu order. A separator has the caption "-".
struct MenuItem {
    QString section; // object name of its menu
    QString name;    // object name, e.g. "purchase_press"
    QString caption;
    QString code;    // menu code keying the user's rights; empty when none
    MenuOpen opens = MenuOpen::None;
    bool designVisible = true;
    bool designEnabled = true;
    bool isSeparator() const { return opens == MenuOpen::None; }
};

// The menu bar as data: every menu and every item with its code.
const QList<MenuSection>& menuSections();
const QList<MenuItem>& menuItems();
const MenuItem* findMenuItem(const QString& name);

// One row of `userauthorize` for the current user.
struct MenuRight {
    QString menuCode;
    qint64 allowFlag = 0;
};

// Enabled and visible state of every item and every menu. A name that is
// not in the table reads as disabled and hidden.
class MenuState {
public:
    // The menu as designed: every item visible and enabled except the six
    // hidden items of the utility menu, which itself is hidden; the two
    // product-grid items among them are disabled too.
    static MenuState design();

    bool itemEnabled(const QString& name) const;
    bool itemVisible(const QString& name) const;
    bool sectionVisible(const QString& name) const;
    void setItemEnabled(const QString& name, bool enabled);
    void setItemVisible(const QString& name, bool visible);
    void setSectionVisible(const QString& name, bool visible);

private:
    struct ItemState {
        bool enabled = true;
        bool visible = true;
    };
    QHash<QString, ItemState> items_;
    QHash<QString, bool> sections_;
};

// A non-administrator's starting state: the 37 coded items and the three
// utility items without a code disabled, the special reports and their
// separator hidden. About and the exit item are never touched.
void turnMenuOff(MenuState& state);
// Enables the item whose code equals `code` exactly when `allowFlag` is 1;
// anything else changes nothing. Never disables or shows an item.
void turnMenu(MenuState& state, const QString& code, qint64 allowFlag);
// Hands every rights row to turnMenu.
void applyUserRights(MenuState& state, const std::vector<MenuRight>& rights);

// The menu a user sees after the main window has loaded: an administrator
// the design state (rights rows are not read); anyone else turnMenuOff, the
// Admin menu hidden, then the rights rows applied.
MenuState menuStateForUser(bool isAdmin, const std::vector<MenuRight>& rights);

} // namespace qv
