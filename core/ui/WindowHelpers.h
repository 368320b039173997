#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace qv {

// Makes the window that holds `widget` see-through: 255 is fully opaque,
// 200 lets what lies behind show through slightly. A value outside 0..255
// changes nothing.
void setTranslucency(QWidget* widget, int opacity);

// Puts the controls in their window's Tab order one after the other, in the
// order given. A button among them that took no focus takes it by Tab, so
// Tab reaches it and Enter presses it, while a click still leaves the focus
// where it was; Tab leaves a grid or a list among them for the next control
// instead of moving between its cells. After the last control, Tab goes on
// round the window.
void orderTabStops(const QList<QWidget*>& controls);

// Shows the window maximised. It first takes the screen's free area itself,
// so that it fills the screen also where no window manager maximises it.
void showMaximizedOnScreen(QWidget* window);

// Switches the keyboard to the US English layout: on X11, locks the XKB
// group of a configured "us" layout. Without such a group, or on another
// platform (Wayland, offscreen), nothing happens. The program never switches
// back; the user does with the desktop's own keys.
void switchToEnglishKeyboard();

// The XKB group (0 to 3) of the "us" layout in a layout list such as
// "th,us", or -1 when there is none.
int usLayoutGroup(const QByteArray& layouts);

// Runs `work` on a thread of its own while this thread keeps its windows
// painted (input held back), then gives back what `work` threw. For one
// long wait on the server that cannot be cut into steps; nothing else may
// use what `work` uses until it has returned.
void runWhilePainting(const std::function<void()>& work);

// Holds a window's input while it works (a print): the window disabled,
// the wait cursor shown; when it goes, the window takes input again with
// the focus back in the control that had it, which disabling took away.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* window);
    ~BusyWindow();
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

} // namespace qv
