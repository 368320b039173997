#pragma once

#include <QColor>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>

class QShortcut;
class QWidget;

namespace qv {

// The input-box behaviour every card and dialog shares:
//
// - Focus colours: the box with the focus turns yellow (light green or green
//   in the windows that ask for it) and white again when it loses the focus;
//   a locked box turns light grey instead of the focus colour.
// - Enter and Down move the focus to the next box of the order, Up to the
//   previous one; nothing happens past the last or before the first. Boxes
//   that are hidden or disabled are passed over. A multi-line box (an
//   address) takes Enter the same way; Shift+Enter or Ctrl+Enter starts a
//   new line in it.
// - Page Down runs the box's pick-list step, when it has one.
// - The window's keys (F1 list, F2 save, F4 update, F6 delete, F8 new,
//   F12 print, Esc close) run the actions given to onKey(). Before an action
//   of a function key (F1 to F12) the leave step of the box that holds the
//   focus runs, so the action works on what the boxes show.
// - A box's leave step runs when the focus leaves it for another widget of
//   the same window (not when the window itself loses the focus or a popup
//   opens). While a leave step runs, focus moves it makes run no other leave
//   step.
// - A box may have a check that runs first when the focus leaves it that
//   way: when the check refuses the box's text (it says why and puts the
//   focus back), the leave step does not run.
// - Whatever moved the focus, only the box that has it shows the focus
//   colour: one the window focused while another window was active (a
//   question, a pick-list) takes it when the window is active again, and
//   the box that had it turns white.
//
// Typical use in a card:
//     boxes_ = new InputBoxes(this);
//     boxes_->add(code_, [this] { loadByCode(); }, [this] { pickCode(); });
//     boxes_->add(name_);
//     boxes_->onKey(Qt::Key_F2, [this] { save(); });
//     boxes_->onKey(Qt::Key_Escape, [this] { close(); });
//     connect(saveButton, &QPushButton::clicked, [this] { boxes_->trigger(Qt::Key_F2); });
// A box of several lines (an address) for the Enter/Down order. Its text
// keeps the line breaks it was given: a stored text with CR LF between its
// lines reads back with CR LF, one with LF with LF.
class MultiLineBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineBox(QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);

private:
    bool crlf_ = false;
};

class InputBoxes : public QObject {
    Q_OBJECT
public:
    enum class Focus {
        Yellow,     // red 255, green 255, blue 0: cards and documents
        Green,      // red 0, green 255, blue 0: the login window
        LightGreen, // red 191, green 240, blue 192: the product finder's search box
    };

    // The window owns this object; keys are caught while the window is active.
    // One InputBoxes per window: two registering one key would cancel out.
    explicit InputBoxes(QWidget* window, Focus focus = Focus::Yellow);

    // Appends a box to the Enter/Down order. `leave` runs when the focus
    // leaves the box (see above); `pickList` runs on Page Down.
    void add(QLineEdit* box, std::function<void()> leave = {}, std::function<void()> pickList = {});
    void add(MultiLineBox* box, std::function<void()> leave = {});

    // Which keys run a box's Enter step: Enter alone, or Enter and Down where
    // the window's key table gives both keys one row.
    enum class EnterKeys { Enter, EnterAndDown };
    // Enter (and Down, when asked) in this box runs `enter` first; when it
    // returns true the key is taken, when false the focus moves on as usual.
    void onEnter(QWidget* box, std::function<bool()> enter, EnterKeys keys = EnterKeys::Enter);

    // The check of a box's text when the focus leaves it (see above); it
    // returns false when it refused the text.
    void setCheck(QWidget* box, std::function<bool()> check);

    // A locked box is read-only and turns light grey while it has the focus.
    void setLocked(QWidget* box, bool locked);
    bool isLocked(QWidget* box) const;

    // The action of a window key (Qt::Key_F1 ... Qt::Key_F12, Qt::Key_Escape,
    // or any other key without modifiers). A second call replaces the action.
    void onKey(int qtKey, std::function<void()> action);
    // Runs the key's action as if pressed (for the buttons that carry the
    // keys): the focused box's leave step first for F1 to F12.
    void trigger(int qtKey);

    // Runs the leave step of the box that has the focus, if any.
    void runLeave();

    // The window's Tab order: the boxes in their order, then `controls`
    // (its buttons in their order, and a grid or a tree where it has one).
    // See orderTabStops().
    void setTabOrder(const QList<QWidget*>& controls) const;

    int count() const { return int(boxes_.size()); }
    // The line box at `index`; nullptr for a multi-line box.
    QLineEdit* box(int index) const;
    // Any box at `index`, one-line or multi-line.
    QWidget* widget(int index) const;
    int indexOf(const QWidget* box) const;
    // The line box that has the focus, or nullptr.
    QLineEdit* current() const { return qobject_cast<QLineEdit*>(current_.data()); }
    // The line box that had the focus last (it keeps it while it has it), or nullptr.
    QLineEdit* lastBox() const { return qobject_cast<QLineEdit*>(last_.data()); }
    // Moves the focus to box `index`; the box it leaves runs its leave step
    // as with any other focus move.
    void focusBox(int index);

    QColor focusColour() const { return focusColour_; }
    static QColor lockedColour() { return QColor(224, 224, 224); }
    static QColor normalColour() { return QColor(255, 255, 255); }

signals:
    // A line box received the focus (after its colour changed).
    void entered(QLineEdit* box);
    // Any box received the focus, by its place in the order.
    void enteredBox(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Box {
        QPointer<QWidget> edit;
        std::function<void()> leave;
        std::function<void()> pickList;
        std::function<bool()> enter;
        std::function<bool()> check;
        bool enterOnDown = false;
        bool locked = false;
    };
    Box* find(const QObject* o);
    const Box* find(const QObject* o) const;
    void addWidget(QWidget* box, std::function<void()> leave, std::function<void()> pickList);
    void paint(QWidget* box, const QColor& colour);
    // Every box of the focused widget's window but the focused one in the
    // normal colour.
    void showFocusOn(const QWidget* focused);
    void move(int from, int step);
    void runLeaveOf(Box& b);

    QWidget* window_;
    QColor focusColour_;
    QList<Box> boxes_;
    QHash<int, std::function<void()>> actions_;
    QHash<int, QShortcut*> shortcuts_;
    QPointer<QWidget> current_;
    QPointer<QWidget> last_;
    bool leaving_ = false;
};

} // namespace qv
