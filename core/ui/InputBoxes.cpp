/*
 * Drives focus colours, key movement and leave steps for a window's boxes through one event filter
 * installed on each of them. Focus events keep current_ and last_ up to date, paint the boxes and
 * start the check and leave steps, while key presses move through boxes_ in the order the boxes
 * were added. Window keys go a separate way, from a QShortcut to trigger() and the action stored
 * for the key. The flag leaving_ is shared by checks and leave steps and keeps them from starting
 * one another. Callbacks may change boxes_, so they are copied before they run.
 */
#include "core/ui/InputBoxes.h"

#include "core/ui/WindowHelpers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

namespace qv {

namespace {

QColor colourOf(InputBoxes::Focus focus)
{
    switch (focus) {
    case InputBoxes::Focus::Green:
        return QColor(0, 255, 0);
    case InputBoxes::Focus::LightGreen:
        return QColor(191, 240, 192);
    case InputBoxes::Focus::Yellow:
        break;
    }
    return QColor(255, 255, 0);
}

bool isFunctionKey(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F12;
}

// Clears a flag when the scope ends, also when a step throws.
struct FlagScope {
    // The destructor writes false and does not restore an earlier value, so scopes on one flag
    // must not nest. Both places that open one test leaving_ first.
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
    bool& flag;
};

} // namespace

MultiLineBox::MultiLineBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

QString MultiLineBox::text() const
{
    // QPlainTextEdit gives its lines back separated by LF alone, so the CR is put back here when
    // setText() saw CR LF. For example, A CR LF B is held as A LF B and read back as A CR LF B.
    QString t = toPlainText();
    if (crlf_)
        t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void MultiLineBox::setText(const QString& text)
{
    crlf_ = text.contains(QStringLiteral("\r\n"));
    setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

InputBoxes::InputBoxes(QWidget* window, Focus focus)
    : QObject(window), window_(window), focusColour_(colourOf(focus))
{
    // A window that moves the focus while another window is active (after a
    // question or a pick-list) sends no focus events for it; the move shows
    // when the window is active again, and only then can the colours follow.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { showFocusOn(now); });
}

void InputBoxes::add(QLineEdit* box, std::function<void()> leave, std::function<void()> pickList)
{
    addWidget(box, std::move(leave), std::move(pickList));
}

void InputBoxes::add(MultiLineBox* box, std::function<void()> leave)
{
    addWidget(box, std::move(leave), {});
}

void InputBoxes::addWidget(QWidget* box, std::function<void()> leave, std::function<void()> pickList)
{
    // A null box is ignored, and so is one added before: it keeps its place and its first
    // callbacks, and the event filter is not installed again.
    if (!box || find(box))
        return;
    Box b;
    b.edit = box;
    b.leave = std::move(leave);
    b.pickList = std::move(pickList);
    boxes_.append(std::move(b));
    box->installEventFilter(this);
    // A box that already has the focus gets no FocusIn for it, so the state that event would set
    // is set here.
    if (box->hasFocus()) {
        current_ = box;
        last_ = box;
        paint(box, focusColour_);
    } else {
        paint(box, normalColour());
    }
}

void InputBoxes::onEnter(QWidget* box, std::function<bool()> enter, EnterKeys keys)
{
    // The box must have been added before; for an unknown one the call does nothing.
    if (Box* b = find(box)) {
        b->enter = std::move(enter);
        b->enterOnDown = keys == EnterKeys::EnterAndDown;
    }
}

void InputBoxes::setCheck(QWidget* box, std::function<bool()> check)
{
    if (Box* b = find(box))
        b->check = std::move(check);
}

void InputBoxes::setLocked(QWidget* box, bool locked)
{
    Box* b = find(box);
    if (!b)
        return;
    b->locked = locked;
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setReadOnly(locked);
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
        lines->setReadOnly(locked);
    // Only the box with the focus changes colour at once. Any other stays white and picks its
    // colour from the locked flag at its next FocusIn.
    if (current_ == box)
        paint(box, locked ? lockedColour() : focusColour_);
}

bool InputBoxes::isLocked(QWidget* box) const
{
    const Box* b = find(box);
    return b && b->locked;
}

void InputBoxes::onKey(int qtKey, std::function<void()> action)
{
    actions_.insert(qtKey, std::move(action));
    // The shortcut looks its action up when it fires, so replacing the entry above is enough. A
    // second QShortcut on the same key and window would make the key ambiguous, and activated()
    // would no longer be emitted.
    if (shortcuts_.contains(qtKey))
        return;
    auto* shortcut = new QShortcut(QKeySequence(qtKey), window_);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, qtKey] { trigger(qtKey); });
    shortcuts_.insert(qtKey, shortcut);
}

void InputBoxes::trigger(int qtKey)
{
    // A key without an action, or with an empty one, does nothing, and no leave step runs for it
    // either.
    const auto it = actions_.constFind(qtKey);
    if (it == actions_.constEnd() || !*it)
        return;
    const std::function<void()> action = *it; // the action may replace itself
    if (isFunctionKey(qtKey))
        runLeave();
    action();
}

void InputBoxes::setTabOrder(const QList<QWidget*>& controls) const
{
    QList<QWidget*> order;
    for (const Box& b : boxes_)
        order << b.edit.data();
    orderTabStops(order + controls);
}

void InputBoxes::runLeave()
{
    // When a clicked button has taken the focus, current_ is already null, so the leave step is
    // not run a second time here.
    if (Box* b = find(current_.data()))
        runLeaveOf(*b);
}

QLineEdit* InputBoxes::box(int index) const
{
    return qobject_cast<QLineEdit*>(widget(index));
}

QWidget* InputBoxes::widget(int index) const
{
    return index >= 0 && index < boxes_.size() ? boxes_.at(index).edit.data() : nullptr;
}

int InputBoxes::indexOf(const QWidget* box) const
{
    for (int i = 0; i < boxes_.size(); ++i)
        if (boxes_.at(i).edit == box)
            return i;
    return -1;
}

void InputBoxes::focusBox(int index)
{
    if (QWidget* b = widget(index))
        b->setFocus(Qt::OtherFocusReason);
}

// The result points into boxes_ itself, so it holds only until the list changes.
InputBoxes::Box* InputBoxes::find(const QObject* o)
{
    if (!o)
        return nullptr;
    for (Box& b : boxes_)
        if (b.edit == o)
            return &b;
    return nullptr;
}

const InputBoxes::Box* InputBoxes::find(const QObject* o) const
{
    return const_cast<InputBoxes*>(this)->find(o);
}

void InputBoxes::paint(QWidget* box, const QColor& colour)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

void InputBoxes::showFocusOn(const QWidget* focused)
{
    // Qt reports a null widget when the whole application loses the focus; colours and current_
    // then stay as they are.
    if (!focused)
        return;
    bool here = false;
    for (const Box& b : boxes_) {
        // Boxes of other windows are left alone: focus in a dialog above a card does not clear the
        // card's current_.
        if (!b.edit || b.edit->window() != focused->window())
            continue;
        here = true;
        if (b.edit != focused && b.edit->palette().color(QPalette::Base) != normalColour())
            paint(b.edit, normalColour());
    }
    // Reached when the focus went elsewhere in this window without a FocusOut for the old box;
    // left set, runLeave() would run the step of a box that no longer has the focus.
    if (here && current_ && current_ != focused)
        current_ = nullptr;
}

void InputBoxes::move(int from, int step)
{
    // From box 1 with step +1 and box 2 disabled, the loop goes on to box 3; with no usable box
    // left it ends and the focus stays where it is.
    for (int i = from + step; i >= 0 && i < boxes_.size(); i += step) {
        QWidget* b = boxes_.at(i).edit;
        if (b && b->isEnabled() && b->isVisibleTo(b->window())) {
            b->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void InputBoxes::runLeaveOf(Box& b)
{
    // The flag is also up while a check runs, so a check that puts the focus back starts no leave
    // step by that move.
    if (leaving_ || !b.leave)
        return;
    const std::function<void()> leave = b.leave; // boxes_ may change meanwhile
    FlagScope scope(leaving_);
    leave();
}

// Focus events are observed and still reach the box. Only keys handled here return true, which
// keeps them from the box's own editing.
bool InputBoxes::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        Box* b = find(watched);
        if (!b)
            break;
        current_ = b->edit;
        last_ = b->edit;
        paint(b->edit, b->locked ? lockedColour() : focusColour_);
        if (auto* line = qobject_cast<QLineEdit*>(b->edit.data()))
            emit entered(line);
        emit enteredBox(indexOf(b->edit));
        break;
    }
    case QEvent::FocusOut: {
        Box* b = find(watched);
        if (!b)
            break;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The window losing the focus or a popup opening is no leaving.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        QWidget* left = b->edit;
        paint(left, normalColour());
        if (current_ == left)
            current_ = nullptr;
        // The widget that takes the focus is already the focus widget here.
        const QWidget* next = QApplication::focusWidget();
        // With no next widget, or one in another window, only the colour changes; neither the
        // check nor the leave step runs.
        if (next && next != left && next->window() == left->window()) {
            if (b->check && !leaving_) {
                const std::function<bool()> check = b->check; // boxes_ may change meanwhile
                bool passed = false;
                {
                    FlagScope scope(leaving_);
                    passed = check();
                }
                if (!passed)
                    break;
                // The check may have added boxes and moved the list's storage, so the old pointer
                // is not used again.
                b = find(left);
                if (!b)
                    break;
            }
            runLeaveOf(*b);
        }
        break;
    }
    case QEvent::KeyPress: {
        Box* b = find(watched);
        if (!b)
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries the keypad modifier; without this mask it would count as
        // a modified key and not move the focus.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (auto* lines = qobject_cast<MultiLineBox*>(b->edit.data());
            lines && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (mods == Qt::ShiftModifier || mods == Qt::ControlModifier)) {
            // A read-only box takes the key too but inserts nothing.
            if (!lines->isReadOnly())
                lines->insertPlainText(QStringLiteral("\n"));
            return true;
        }
        // Keys with Shift, Ctrl or Alt stay with the box, so Shift+Up, say, does not move the
        // focus.
        if (mods != Qt::NoModifier)
            break;
        const int index = indexOf(b->edit);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down: {
            const bool enterKey = key->key() != Qt::Key_Down;
            // A step that returns false falls through to the move below, as does Down when it was
            // not asked for in onEnter().
            if (b->enter && (enterKey || b->enterOnDown)) {
                const std::function<bool()> enter = b->enter;
                if (enter())
                    return true;
            }
            move(index, +1);
            return true;
        }
        case Qt::Key_Up:
            move(index, -1);
            return true;
        case Qt::Key_PageDown:
            // Without a pick-list step, Page Down goes on to the box, which may scroll with it.
            if (b->pickList) {
                const std::function<void()> pick = b->pickList;
                pick();
                return true;
            }
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qv
