#pragma once

#include "masterdata/ui/MasterCard.h"

namespace qv {

// The product-group card "กลุ่มสินค้า": code and name of `productgroup`.
class GroupCard : public MasterCard {
    Q_OBJECT
public:
    GroupCard(AppState& state, Messenger& messenger);
    static CardSpec cardSpec();
};

} // namespace qv
