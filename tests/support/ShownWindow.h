#pragma once

#include <QTest>
#include <QWidget>
#include <memory>

namespace qv::test {

// Shows a window and waits until it is the active one, as the window
// manager makes it when it opens; false when it never became active.
inline bool showActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// A window or dialog after its load(), shown and active; null when the load
// refused or the window never became active.
template <typename W>
std::unique_ptr<W> loadedAndShown(std::unique_ptr<W> w)
{
    if (!w->load() || !showActive(w.get()))
        return nullptr;
    return w;
}

} // namespace qv::test
