#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"
#include "masterdata/PickList.h"

#include <QDialog>
#include <QSize>
#include <QStringList>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QTreeView;

namespace qv {

class Db;
class InputBoxes;
class LookupHeaderStrip;
class MarkedRowsModel;
class PagedTableModel;
struct LookupKindInfo;

// The pick-list: a modal window that lists the rows of the kind in
// AppState::lookupKind, lets the user narrow them by a search text and
// choose one with Enter or a double-click; the choice goes into the kind's
// slot of AppState::lookupResult. Callers use pickFromList() below.
class PickListDialog : public QDialog {
    Q_OBJECT
public:
    // Designed sizes, in twips.
    static constexpr int kWidth = 14970;
    static constexpr int kHeight = 8955;
    static constexpr int kListWidth = 14835;
    static constexpr int kFrameWidth = 3690;
    static constexpr int kFrameHeight = 735;
    // The sales window's outer size as designed; kind 7 opens at that size.
    static constexpr int kSalesWidth = 17970;
    static constexpr int kSalesHeight = 9465;

    // `args` are the values a kind takes from its caller's boxes (kind 13:
    // vendor code, product code). `salesWindowSize` is the sales window's
    // outer size in pixels when it is open (kind 7).
    PickListDialog(AppState& state, Messenger& messenger, QStringList args = {},
                   QWidget* parent = nullptr, std::optional<QSize> salesWindowSize = {});
    ~PickListDialog() override;

    // Opens the window's connection and fills the list. False, after a
    // message, when the database cannot be reached.
    bool load();
    // Builds the list for the present kind (FillLookupList).
    void fill();
    // Enter or a double-click: stores the selected row's value and closes.
    void choose();
    // Every cell of the entry chosen last, as shown; empty before a choice.
    const QStringList& chosenEntry() const { return chosenEntry_; }
    // The font icons: the list's size changes by `step` points.
    void changeFontSize(int step);

    QTreeView* list() const { return list_; }
    QLineEdit* searchBox() const { return searchBox_; }
    QFrame* searchFrame() const { return searchFrame_; }
    QLabel* titleLabel() const;
    LookupHeaderStrip* header() const { return header_; }
    const PagedTableModel* model() const;
    // The width in twips from which the column widths are computed.
    int listWidthTwips() const { return listWidthTwips_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openSearch(const QString& typed);
    void closeSearch(bool refill);

    AppState& state_;
    Messenger& messenger_;
    QStringList args_;
    int kind_ = 0;
    int listWidthTwips_ = kListWidth;
    std::unique_ptr<Db> db_;
    LookupHeaderStrip* header_ = nullptr;
    QTreeView* list_ = nullptr;
    MarkedRowsModel* model_ = nullptr;
    QFrame* searchFrame_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    InputBoxes* boxes_ = nullptr;
    QStringList chosenEntry_;
};

// The pick-list protocol for a caller: stores the kind, empties its slot,
// shows the pick-list modally and gives the choice (also left in
// AppState::lookupResult[kind]), or nothing when the user closed the list.
std::optional<QString> pickFromList(QWidget* parent, AppState& state, Messenger& messenger,
                                    const PickRequest& request,
                                    std::optional<QSize> salesWindowSize = {});

// The same protocol, giving every cell of the chosen entry (a document
// list's entry names its party beside its number).
std::optional<QStringList> pickEntryFromList(QWidget* parent, AppState& state, Messenger& messenger,
                                             const PickRequest& request);

} // namespace qv
