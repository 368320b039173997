#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"

#include <QDialog>
#include <memory>
#include <optional>

class QLineEdit;
class QTreeView;

namespace qv {

class Db;
class InputBoxes;
class LookupHeaderStrip;
class PagedTableModel;

// The product finder: a modal window in which the products whose name or
// code holds the typed text are listed at every keystroke (at most 50); Enter
// or a double-click on the list chooses one for AppState::lookupResult. It
// always opens at 11 points; its font icons change the shared size that the
// pick-list opens at. Callers use findProduct() below.
class ProductFinderDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 14970; // twips
    static constexpr int kHeight = 8955;
    static constexpr int kListWidth = 14835;

    ProductFinderDialog(AppState& state, Messenger& messenger, QWidget* parent = nullptr);
    ~ProductFinderDialog() override;

    // Opens the window's connection. False, after a message, when the
    // database cannot be reached.
    bool load();
    // Lists the products for the search box's text (FillProductFinder).
    void fill();
    void choose();
    void changeFontSize(int step);

    QLineEdit* searchBox() const { return searchBox_; }
    QTreeView* list() const { return list_; }
    LookupHeaderStrip* header() const { return header_; }
    const PagedTableModel* model() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppState& state_;
    Messenger& messenger_;
    std::unique_ptr<Db> db_;
    LookupHeaderStrip* header_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QTreeView* list_ = nullptr;
    PagedTableModel* model_ = nullptr;
    InputBoxes* boxes_ = nullptr;
};

// Kind 2 for the product boxes of the document windows: stores the kind,
// empties its slot, shows the finder modally and gives the chosen code (also
// left in AppState::lookupResult[2]), or nothing when it was closed.
std::optional<QString> findProduct(QWidget* parent, AppState& state, Messenger& messenger);

} // namespace qv
