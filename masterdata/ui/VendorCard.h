#pragma once

#include "masterdata/ui/MasterCard.h"

namespace qv {

// The vendor card "รายละเอียดผู้ขายสินค้า": code, name, address and
// telephone of `vender`; an empty address or telephone is saved as "-".
class VendorCard : public MasterCard {
    Q_OBJECT
public:
    VendorCard(AppState& state, Messenger& messenger);
    static CardSpec cardSpec();

protected:
    void prepareValues() override;
};

} // namespace qv
