#include "core/ui/ColumnBoxes.h"

#include <QLineEdit>

namespace qv {

void limitToColumns(const ColumnWidths& widths, const QList<ColumnBox>& boxes)
{
    for (const ColumnBox& b : boxes) {
        if (b.number || !b.box)
            continue;
        if (const int length = widths.textLength(b.table, b.column); length > 0)
            b.box->setMaxLength(length);
    }
}

bool boxesFitColumns(const ColumnWidths& widths, const QList<ColumnBox>& boxes, Messenger& messenger)
{
    QList<TypedField> fields;
    for (const ColumnBox& b : boxes)
        fields.append(TypedField{b.name, b.table, b.column, b.box ? b.box->text() : QString(), b.number});
    const std::optional<FieldRefusal> refusal = refuseTooWide(widths, fields);
    if (!refusal)
        return true;
    messenger.critical(refusalTitle(), refusal->message);
    if (QLineEdit* box = boxes.at(refusal->index).box)
        box->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace qv
