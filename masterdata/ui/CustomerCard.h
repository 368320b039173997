#pragma once

#include "masterdata/ui/MasterCard.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace qv {

// The customer card "รายละเอียดลูกค้า": code, name, address, telephone,
// credit limit and days of `customer`, its price level A to D, its type
// (general or trade) and, for administrators, the point of sale's default
// mark. Editing the code box empties the other fields; users who are not
// administrators cannot change the credit limit.
class CustomerCard : public MasterCard {
    Q_OBJECT
public:
    CustomerCard(AppState& state, Messenger& messenger);
    static CardSpec cardSpec();

    QRadioButton* priceOption(int level) const { return price_.at(level); }
    QRadioButton* typeOption(int index) const { return type_.at(index); }
    QCheckBox* defaultPos() const { return default_; }

protected:
    void showRecord(const Row& row) override;
    void clearFields() override;
    void prepareValues() override;
    QVariantMap values() const override;

private:
    void codeEdited();
    void selectPrice(int level);
    void selectType(int index);
    void restyle();

    std::array<QRadioButton*, 4> price_{};
    std::array<QRadioButton*, 2> type_{};
    QButtonGroup* priceGroup_ = nullptr;
    QButtonGroup* typeGroup_ = nullptr;
    QCheckBox* default_ = nullptr;
};

} // namespace qv
