#include "masterdata/ui/GroupCard.h"

#include "masterdata/GroupStore.h"
#include "masterdata/LookupKinds.h"

namespace qv {

CardSpec GroupCard::cardSpec()
{
    CardSpec s;
    s.title = QStringLiteral("กลุ่มสินค้า");
    s.lookupKind = PickKind::Groups;
    s.emptyNameText = QStringLiteral("กรุณาใส่ข้อมูลชื่อกลุ่มสินค้า");
    s.lookUpEmptyCode = false;
    s.rewriteCode = true;
    s.focusCodeAfterSave = true;
    s.focusBeforePickLookUp = true;
    return s;
}

GroupCard::GroupCard(AppState& state, Messenger& messenger)
    : MasterCard(state, messenger, cardSpec(), GroupStore::table())
{
    setObjectName(QStringLiteral("FrmProductGroup"));
    addBox(QStringLiteral("รหัสกลุ่มสินค้า : "), QStringLiteral("Code"), 1800);
    addBox(QStringLiteral("ชื่อกลุ่มสินค้า : "), QStringLiteral("Name"), 6000);
    finish();
}

} // namespace qv
