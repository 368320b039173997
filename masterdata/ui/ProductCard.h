#pragma once

#include "core/Clock.h"
#include "masterdata/ProductStore.h"
#include "masterdata/ui/MasterCard.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QRadioButton;
class QToolButton;

namespace qv {

// The product card "รายละเอียดสินค้า": group, code, name, unit, cost, four
// prices, stock, reorder point and maximum, bin location and PLU of
// `product`, with its stock-keeping and no-price marks and the last purchase,
// return, sale and customer return. Box 0 is the group (its name beside it,
// Page Down lists the groups), box 1 the code, box 12 the bin location (Page
// Down lists those in use), box 13 the PLU with its search icon.
//
// A save of a new code starts the stock card and the cost history with an
// opening row; an update starts the stock card again only when the quantity
// box was changed, and writes the cost only when the cost box was changed,
// so the sales and purchases of other terminals stay. After a save the card
// keeps its contents; after an update the focus stays where it is.
//
// A user who is not an administrator sees the cost as asterisks and cannot
// change the cost, the prices, the quantity or the two marks.
class ProductCard : public MasterCard {
    Q_OBJECT
public:
    // Shows the stock card of `code` modally.
    using StockCardOpener = std::function<void(QWidget* parent, const QString& code)>;

    ProductCard(AppState& state, Messenger& messenger, const Clock& clock = Clock::system());
    ~ProductCard() override;
    static CardSpec cardSpec();

    // Without an opener the stock-card button stays disabled.
    void setStockCardOpener(StockCardOpener opener);
    // What entering the group, code and PLU boxes runs when the shop asks for
    // the US keyboard (the platform's switch unless replaced).
    void setKeyboardSwitch(std::function<void()> keyboardSwitch) { keyboardSwitch_ = std::move(keyboardSwitch); }

    // What the arrows do; the cost history window moves the card with these.
    void showPreviousProduct();
    void showNextProduct();
    // The search icon beside the PLU box.
    void findByPlu();
    void openStockCard();
    void openCostHistory();

    void save() override;
    void update() override;
    void remove() override;
    void previous() override;
    void next() override;
    void lookUp() override;

    QLabel* groupNameLabel() const { return groupName_; }
    QLabel* lastMovementLabel(int i) const { return stats_.at(i); }
    QCheckBox* noCutBox() const { return noCut_; }
    QCheckBox* noPriceBox() const { return noPrice_; }
    QRadioButton* unitOption(int i) const { return units_.at(i); }
    QLabel* bigUnitPicture() const { return bigPicture_; }
    QToolButton* stockCardButton() const { return stockCardButton_; }
    QToolButton* costHistoryButton() const { return costHistoryButton_; }
    QToolButton* pluSearchButton() const { return pluButton_; }
    ProductStore& products() const { return *products_; }

protected:
    void showRecord(const Row& row) override;
    void clearFields() override;
    bool checkInput() override;
    void prepareValues() override;

private:
    void lookUpGroup();
    void pickGroup();
    void pickBin();
    void selectUnit(bool big, bool small);
    void restyle();
    void showProductButtons(bool shown);
    void showRedWhenNegative();
    void boxEntered(QLineEdit* box);
    void step(bool forward);
    ProductValues cardValues() const;
    // What the card holds now as the loaded baseline for the next update.
    LoadedStock baselineOf(const ProductValues& values) const;

    const Clock& clock_;
    std::unique_ptr<ProductStore> products_;
    QLabel* groupName_ = nullptr;
    QCheckBox* noCut_ = nullptr;
    QCheckBox* noPrice_ = nullptr;
    std::array<QRadioButton*, 2> units_{};
    QLabel* bigPicture_ = nullptr;
    std::array<QLabel*, 4> stats_{};
    QToolButton* stockCardButton_ = nullptr;
    QToolButton* costHistoryButton_ = nullptr;
    QToolButton* pluButton_ = nullptr;
    StockCardOpener stockCard_;
    std::function<void()> keyboardSwitch_;
    // Quantity and cost as the card loaded them, for the code shown.
    std::optional<LoadedStock> loaded_;
};

} // namespace qv
