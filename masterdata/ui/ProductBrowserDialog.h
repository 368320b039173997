#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QTreeView;

namespace qv {

class Db;
class InputBoxes;
class MarkedRowsModel;

// The read-only product browser: the groups with their product counts on
// the left, the products of the clicked group (or of a name search) on the
// right. It hands nothing back and writes nothing.
class ProductBrowserDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 17910; // twips
    static constexpr int kHeight = 8190;
    static constexpr int kGroupListWidth = 5685;
    static constexpr int kProductListWidth = 11880;
    static constexpr int kListHeight = 7455;

    ProductBrowserDialog(AppState& state, Messenger& messenger, QWidget* parent = nullptr);
    ~ProductBrowserDialog() override;

    // Opens the connection and fills the group list. False, after a
    // message, when the database cannot be reached.
    bool load();
    void fillGroups();
    // The products of the group in row `row` of the group list.
    void showGroup(int row);
    // Enter in the search box.
    void searchByName();

    QLineEdit* searchBox() const { return searchBox_; }
    QLabel* recordsLabel() const { return records_; }
    QTreeView* groupList() const { return groups_; }
    QTreeView* productList() const { return products_; }
    const MarkedRowsModel* groupModel() const { return groupModel_; }
    const MarkedRowsModel* productModel() const { return productModel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void clearProducts();

    AppState& state_;
    Messenger& messenger_;
    std::unique_ptr<Db> db_;
    QLineEdit* searchBox_ = nullptr;
    QLabel* records_ = nullptr;
    QTreeView* groups_ = nullptr;
    QTreeView* products_ = nullptr;
    MarkedRowsModel* groupModel_ = nullptr;
    MarkedRowsModel* productModel_ = nullptr;
    InputBoxes* boxes_ = nullptr;
    QString shownGroup_; // the group whose products are listed, if any
};

// Shows the product browser modally.
void browseProducts(QWidget* parent, AppState& state, Messenger& messenger);

} // namespace qv
