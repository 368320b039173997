/*
 * Helpers that control how windows take focus, input and screen space, and how they stay painted
 * during long work. The keyboard switch loads libX11 at run time, reads the server's layout list
 * and locks the group that usLayoutGroup() finds in it. runWhilePainting() moves work to a thread
 * and waits in a local event loop, while BusyWindow blocks one window's input for as long as the
 * object lives.
 */
#include "core/ui/WindowHelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QLibrary>
#include <QList>
#include <QThread>
#include <QWidget>
#include <exception>
#include <memory>

// After Qt: the X11 headers define macros (None, Bool, Status) Qt also uses.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>

namespace qv {

void orderTabStops(const QList<QWidget*>& controls)
{
    QWidget* previous = nullptr;
    for (QWidget* c : controls) {
        if (!c)
            continue;
        if (qobject_cast<QAbstractButton*>(c) && c->focusPolicy() == Qt::NoFocus)
            c->setFocusPolicy(Qt::TabFocus);
        // Tab leaves a grid or a list for the next control, as from a box.
        if (auto* view = qobject_cast<QAbstractItemView*>(c))
            view->setTabKeyNavigation(false);
        // setTabOrder() links one pair at a time, and null entries never become previous, so A,
        // null, B still links A to B.
        if (previous)
            QWidget::setTabOrder(previous, c);
        previous = c;
    }
}

void setTranslucency(QWidget* widget, int opacity)
{
    if (!widget || opacity < 0 || opacity > 255)
        return;
    // Opacity belongs to the top-level window, hence window(); 200 becomes about 0.78.
    widget->window()->setWindowOpacity(opacity / 255.0);
}

int usLayoutGroup(const QByteArray& layouts)
{
    const QList<QByteArray> names = layouts.split(',');
    // The position in the list is the group number, so "th,us" gives 1. XKB has four groups, so a
    // "us" in fifth place gives -1, as does a name that merely contains "us".
    for (int i = 0; i < names.size() && i < XkbNumKbdGroups; ++i)
        if (names.at(i).trimmed() == "us")
            return i;
    return -1;
}

namespace {

// libX11 is loaded when the switch is first asked for, so the program needs
// no X11 library where it runs without X.
struct X11 {
    // decltype takes each type from the X11 headers without referring to the function itself, so
    // nothing has to be linked.
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XDefaultRootWindow) defaultRootWindow = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XkbGetState) getState = nullptr;
    decltype(&XkbLockGroup) lockGroup = nullptr;

    // True only when all eight functions were found, so a caller that checks it can use each
    // pointer without a test of its own.
    bool load()
    {
        // One library object serves all calls: a later call finds it loaded and only looks the
        // names up again.
        static QLibrary lib(QStringLiteral("X11"), 6);
        if (!lib.isLoaded() && !lib.load())
            return false;
        openDisplay = reinterpret_cast<decltype(openDisplay)>(lib.resolve("XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype(closeDisplay)>(lib.resolve("XCloseDisplay"));
        internAtom = reinterpret_cast<decltype(internAtom)>(lib.resolve("XInternAtom"));
        defaultRootWindow = reinterpret_cast<decltype(defaultRootWindow)>(lib.resolve("XDefaultRootWindow"));
        getWindowProperty = reinterpret_cast<decltype(getWindowProperty)>(lib.resolve("XGetWindowProperty"));
        free = reinterpret_cast<decltype(free)>(lib.resolve("XFree"));
        getState = reinterpret_cast<decltype(getState)>(lib.resolve("XkbGetState"));
        lockGroup = reinterpret_cast<decltype(lockGroup)>(lib.resolve("XkbLockGroup"));
        return openDisplay && closeDisplay && internAtom && defaultRootWindow && getWindowProperty && free
            && getState && lockGroup;
    }
};

// The layout list the X server was configured with ("us,th"): the third of
// the NUL-separated texts of the root window's _XKB_RULES_NAMES.
QByteArray configuredLayouts(const X11& x, Display* display)
{
    // True asks for an existing atom only; the result is None when nothing has defined the name,
    // and no new atom is made.
    const Atom rules = x.internAtom(display, "_XKB_RULES_NAMES", True);
    if (rules == None)
        return QByteArray();
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (x.getWindowProperty(display, x.defaultRootWindow(display), rules, 0, 4096, False, XA_STRING, &type, &format,
                            &items, &after, &data)
            != Success
        || !data)
        return QByteArray();
    // Copied by length, since the text holds NULs that would end a C string early, and copied
    // before Xlib's buffer is freed.
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(items));
    x.free(data);
    // "evdev", "pc105" and "us,th" with NULs between them give "us,th" at index 2. With fewer than
    // three parts the result is empty, for which usLayoutGroup() returns -1.
    const QList<QByteArray> parts = all.split('\0');
    return parts.size() > 2 ? parts.at(2) : QByteArray();
}

} // namespace

void switchToEnglishKeyboard()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    X11 x;
    if (!x.load())
        return;
    Display* display = x.openDisplay(nullptr);
    if (!display)
        return;
    const int group = usLayoutGroup(configuredLayouts(x, display));
    XkbStateRec state{};
    // No request is made when "us" is already locked. If the state cannot be read, the group is
    // locked anyway.
    if (group >= 0 && (x.getState(display, XkbUseCoreKbd, &state) != Success || state.locked_group != group))
        x.lockGroup(display, XkbUseCoreKbd, unsigned(group));
    x.closeDisplay(display); // sends the request
}

void showMaximizedOnScreen(QWidget* window)
{
    if (const QScreen* s = window->screen())
        window->setGeometry(s->availableGeometry());
    window->showMaximized();
}

void runWhilePainting(const std::function<void()>& work)
{
    // An exception that left the thread's function would end the program, so it is stored here and
    // thrown again on the calling thread.
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Queued, so a thread that finishes before exec() begins still ends the loop; a quit() called
    // directly at that point would be lost.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    // Key and mouse events are kept for a later loop. Timers and queued calls still run, so the
    // caller's objects can change during the wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // finished is emitted while the thread is still winding down, and a QThread must not be
    // destroyed before it has ended.
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}

// The focus is read in the initialiser list, before the body disables the window and the focus is
// lost. window must not be null.
BusyWindow::BusyWindow(QWidget* window) : window_(window), focus_(window->focusWidget())
{
    window->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyWindow::~BusyWindow()
{
    // Undone even if the window is gone, because the override cursor belongs to the application
    // and would otherwise stay.
    QApplication::restoreOverrideCursor();
    if (!window_)
        return;
    // Enabled before the focus is restored: a control inside a disabled window reports isEnabled()
    // as false and would be passed over.
    window_->setEnabled(true);
    // Given back while another window (a preview) is the active one, it
    // takes the keys again when this window does.
    if (focus_ && focus_->isVisible() && focus_->isEnabled())
        focus_->setFocus(Qt::OtherFocusReason);
}

} // namespace qv
