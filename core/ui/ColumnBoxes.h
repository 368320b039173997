#pragma once

#include "core/Messenger.h"
#include "core/db/ColumnWidths.h"

#include <QList>
#include <QString>

class QLineEdit;

namespace qv {

class DateText;
class InputBoxes;

// A box and the column its value is stored in, with the box's name as the
// window shows it (for messages).
struct ColumnBox {
    enum Kind {
        Text,
        Number, // a price, quantity, amount, count or number of days
        Date,   // a date of the shown pattern; empty or "-" for none
    };
    QLineEdit* box = nullptr;
    QString name;
    QString table;
    QString column;
    Kind kind = Text;
};

// Text and date boxes take no more characters than their columns hold.
void limitToColumns(const ColumnWidths& widths, const QList<ColumnBox>& boxes);

// The check before a save: the first box whose value its column cannot hold,
// or a date box whose text is no date, gets a Thai message naming it (titled
// "บันทึกไม่ได้"), the focus goes back into it, and false comes back; nothing
// has been sent to the server. A box the user cannot type in (read-only) is
// not checked for a date. Whether a date box may be empty is the save's own
// rule.
bool boxesFitColumns(const ColumnWidths& widths, const DateText& dates, const QList<ColumnBox>& boxes,
                     Messenger& messenger);

// The date boxes of `boxes` refuse, when the focus leaves them, text that is
// not a date: a Thai message names the box and the focus goes back into it.
// A read-only box, and one that holds nothing (empty or "-"), passes.
void checkDatesOnLeave(InputBoxes& inputs, const DateText& dates, const QList<ColumnBox>& boxes,
                       Messenger& messenger);

} // namespace qv
