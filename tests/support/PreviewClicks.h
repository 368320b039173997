#pragma once

#include "core/ui/report/ReportPreview.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace qv::test {

// A left click on `w` as the window system delivers it, through its
// window: a window that a modal one blocks does not take it.
inline void windowClick(QWidget* w)
{
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
}

// The visible preview, when there is one.
inline report::ReportPreview* shownPreview()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report::ReportPreview*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// Turns the preview's page with its ">" button (`turnPage`: it has several)
// and closes it with its close button, by window clicks. Empty when it took
// them, else what went wrong.
inline QString clickThroughPreview(report::ReportPreview* preview, bool turnPage)
{
    QPointer<report::ReportPreview> p(preview);
    if (!p || !QTest::qWaitForWindowActive(p))
        return QStringLiteral("no active preview");
    if (turnPage) {
        if (p->layingOut()) {
            QSignalSpy done(p.data(), &report::ReportPreview::laidOut);
            if (!done.wait(30000))
                return QStringLiteral("the pages were never laid out");
        }
        if (p->pageCount() < 2)
            return QStringLiteral("one page only");
        windowClick(p->findChild<QPushButton*>(QStringLiteral("nextPage")));
        if (p->currentPage() != 1)
            return QStringLiteral("the next-page click was not taken");
    }
    windowClick(p->findChild<QPushButton*>(QStringLiteral("closeButton")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (p)
        return QStringLiteral("the close click was not taken");
    return QString();
}

} // namespace qv::test
