/*
 * Keeps what is typed into a window's boxes within what the database columns can hold, at three
 * moments: a length limit while typing, a date check when the focus leaves a box, and a full check
 * before saving. All three work from the same list of ColumnBox entries, and both date checks
 * share one rule and one message.
 */
#include "core/ui/ColumnBoxes.h"

#include "core/DateText.h"
#include "core/ui/InputBoxes.h"

#include <QLineEdit>
#include <QPointer>

namespace qv {

namespace {

bool checksDate(const ColumnBox& b)
{
    return b.kind == ColumnBox::Date && b.box && !b.box->isReadOnly();
}

// A date of the shown pattern, or none at all (empty or "-").
bool holdsDateOrNothing(const DateText& dates, const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("-") || dates.read(t).has_value();
}

QString notADateMessage(const DateText& dates, const QString& boxName)
{
    return QStringLiteral("%1 ไม่ใช่วันที่ที่ถูกต้อง กรุณาใส่วันที่แบบ %2").arg(boxName, dates.pattern());
}

} // namespace

void limitToColumns(const ColumnWidths& widths, const QList<ColumnBox>& boxes)
{
    for (const ColumnBox& b : boxes) {
        // A count of characters does not describe the range of a number, so number boxes are left
        // to the check before saving.
        if (b.kind == ColumnBox::Number || !b.box)
            continue;
        // A length of 0 or less sets no limit. Qt cuts text already in the box to the new length.
        if (const int length = widths.textLength(b.table, b.column); length > 0)
            b.box->setMaxLength(length);
    }
}

bool boxesFitColumns(const ColumnWidths& widths, const DateText& dates, const QList<ColumnBox>& boxes,
                     Messenger& messenger)
{
    // Returns false so that callers can report, move the focus and leave in one statement.
    const auto refuse = [&](QLineEdit* box, const QString& message) {
        messenger.critical(refusalTitle(), message);
        if (box)
            box->setFocus(Qt::OtherFocusReason);
        return false;
    };
    for (const ColumnBox& b : boxes) {
        // An entry without a box is checked as empty text.
        const QString text = b.box ? b.box->text() : QString();
        // The date comes before the width, so a mistyped date is reported as a wrong date and not
        // as text that is too long.
        if (checksDate(b) && !holdsDateOrNothing(dates, text))
            return refuse(b.box, notADateMessage(dates, b.name) + QStringLiteral(" ยังไม่ได้บันทึกข้อมูล"));
        const TypedField field{b.name, b.table, b.column, text, b.kind == ColumnBox::Number};
        if (const std::optional<FieldRefusal> refusal = refuseTooWide(widths, {field}))
            return refuse(b.box, refusal->message);
    }
    return true;
}

void checkDatesOnLeave(InputBoxes& inputs, const DateText& dates, const QList<ColumnBox>& boxes,
                       Messenger& messenger)
{
    for (const ColumnBox& b : boxes) {
        if (b.kind != ColumnBox::Date || !b.box)
            continue;
        // The check runs long after this function returns: dates and messenger are held by
        // reference and must outlive it, the name is copied, and QPointer turns null if the box is
        // deleted, which then passes. Read-only is tested at that moment, so later changes count.
        inputs.setCheck(b.box, [&dates, &messenger, box = QPointer<QLineEdit>(b.box), name = b.name] {
            if (!box || box->isReadOnly() || holdsDateOrNothing(dates, box->text()))
                return true;
            messenger.critical(QStringLiteral("ข้อมูลไม่ถูกต้อง"), notADateMessage(dates, name));
            box->setFocus(Qt::OtherFocusReason);
            // With the text selected, the next key typed replaces the wrong date.
            box->selectAll();
            return false;
        });
    }
}

} // namespace qv
