#include "masterdata/ui/VendorCard.h"

#include "masterdata/VendorStore.h"
#include "masterdata/LookupKinds.h"

#include <QLineEdit>

namespace qv {

CardSpec VendorCard::cardSpec()
{
    CardSpec s;
    s.title = QStringLiteral("รายละเอียดผู้ขายสินค้า");
    s.lookupKind = PickKind::Vendors;
    s.emptyNameText = QStringLiteral("กรุณาใส่ข้อมูลชื่อผู้จำหน่าย");
    return s;
}

VendorCard::VendorCard(AppState& state, Messenger& messenger)
    : MasterCard(state, messenger, cardSpec(), VendorStore::table())
{
    setObjectName(QStringLiteral("FrmVender"));
    addBox(QStringLiteral("รหัสผู้ขายสินค้า : "), QStringLiteral("Code"), 1800);
    addBox(QStringLiteral("ชื่อผู้จำหน่าย : "), QStringLiteral("Name"), 6000);
    // The address takes several lines: Enter moves on to the telephone box,
    // Shift+Enter or Ctrl+Enter starts a new line.
    addMultiLineBox(QStringLiteral("ที่อยู่ : "), QStringLiteral("Address"), 8400, 3);
    addBox(QStringLiteral("โทรศัพท์ : "), QStringLiteral("Telephone"), 3600);
    finish();
}

void VendorCard::prepareValues()
{
    for (int i : {2, 3})
        setBoxText(i, dashIfEmpty(boxText(i)));
}

} // namespace qv
