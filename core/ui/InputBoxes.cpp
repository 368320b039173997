#include "core/ui/InputBoxes.h"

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
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
    bool& flag;
};

} // namespace

InputBoxes::InputBoxes(QWidget* window, Focus focus)
    : QObject(window), window_(window), focusColour_(colourOf(focus))
{
}

void InputBoxes::add(QLineEdit* box, std::function<void()> leave, std::function<void()> pickList)
{
    if (!box || find(box))
        return;
    Box b;
    b.edit = box;
    b.leave = std::move(leave);
    b.pickList = std::move(pickList);
    boxes_.append(std::move(b));
    box->installEventFilter(this);
    if (box->hasFocus()) {
        current_ = box;
        last_ = box;
        paint(box, focusColour_);
    } else {
        paint(box, normalColour());
    }
}

void InputBoxes::onEnter(QLineEdit* box, std::function<bool()> enter)
{
    if (Box* b = find(box))
        b->enter = std::move(enter);
}

void InputBoxes::setLocked(QLineEdit* box, bool locked)
{
    Box* b = find(box);
    if (!b)
        return;
    b->locked = locked;
    box->setReadOnly(locked);
    if (current_ == box)
        paint(box, locked ? lockedColour() : focusColour_);
}

bool InputBoxes::isLocked(QLineEdit* box) const
{
    const Box* b = find(box);
    return b && b->locked;
}

void InputBoxes::onKey(int qtKey, std::function<void()> action)
{
    actions_.insert(qtKey, std::move(action));
    if (shortcuts_.contains(qtKey))
        return;
    auto* shortcut = new QShortcut(QKeySequence(qtKey), window_);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, qtKey] { trigger(qtKey); });
    shortcuts_.insert(qtKey, shortcut);
}

void InputBoxes::trigger(int qtKey)
{
    const auto it = actions_.constFind(qtKey);
    if (it == actions_.constEnd() || !*it)
        return;
    const std::function<void()> action = *it; // the action may replace itself
    if (isFunctionKey(qtKey))
        runLeave();
    action();
}

void InputBoxes::runLeave()
{
    if (Box* b = find(current_.data()))
        runLeaveOf(*b);
}

QLineEdit* InputBoxes::box(int index) const
{
    return index >= 0 && index < boxes_.size() ? boxes_.at(index).edit.data() : nullptr;
}

int InputBoxes::indexOf(const QLineEdit* box) const
{
    for (int i = 0; i < boxes_.size(); ++i)
        if (boxes_.at(i).edit == box)
            return i;
    return -1;
}

void InputBoxes::focusBox(int index)
{
    if (QLineEdit* b = box(index))
        b->setFocus(Qt::OtherFocusReason);
}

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

void InputBoxes::paint(QLineEdit* box, const QColor& colour)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

void InputBoxes::move(int from, int step)
{
    for (int i = from + step; i >= 0 && i < boxes_.size(); i += step) {
        QLineEdit* b = boxes_.at(i).edit;
        if (b && b->isEnabled() && b->isVisibleTo(b->window())) {
            b->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void InputBoxes::runLeaveOf(Box& b)
{
    if (leaving_ || !b.leave)
        return;
    const std::function<void()> leave = b.leave; // boxes_ may change meanwhile
    FlagScope scope(leaving_);
    leave();
}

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
        emit entered(b->edit);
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
        QLineEdit* left = b->edit;
        paint(left, normalColour());
        if (current_ == left)
            current_ = nullptr;
        // The widget that takes the focus is already the focus widget here.
        const QWidget* next = QApplication::focusWidget();
        if (next && next != left && next->window() == left->window())
            runLeaveOf(*b);
        break;
    }
    case QEvent::KeyPress: {
        Box* b = find(watched);
        if (!b)
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            break;
        const int index = indexOf(b->edit);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            if (b->enter) {
                const std::function<bool()> enter = b->enter;
                if (enter())
                    return true;
            }
            move(index, +1);
            return true;
        }
        case Qt::Key_Down:
            move(index, +1);
            return true;
        case Qt::Key_Up:
            move(index, -1);
            return true;
        case Qt::Key_PageDown:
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
