#pragma once

#include "core/Messenger.h"
#include "core/db/ColumnWidths.h"

#include <QList>
#include <QString>

class QLineEdit;

namespace qv {

// A box and the column its value is stored in, with the box's name as the
// window shows it (for messages).
struct ColumnBox {
    QLineEdit* box = nullptr;
    QString name;
    QString table;
    QString column;
    bool number = false; // a price, quantity, amount, count or number of days
};

// Text boxes take no more characters than their columns hold.
void limitToColumns(const ColumnWidths& widths, const QList<ColumnBox>& boxes);

// The check before a save: the first box whose value its column cannot hold
// gets a Thai message naming it (titled "บันทึกไม่ได้"), the focus goes back
// into it, and false comes back; nothing has been sent to the server.
bool boxesFitColumns(const ColumnWidths& widths, const QList<ColumnBox>& boxes, Messenger& messenger);

} // namespace qv
