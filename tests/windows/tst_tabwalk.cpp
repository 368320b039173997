#include "support/ShownWindow.h"
#include "support/windows/WindowCatalogue.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace qv;
using namespace qv::test;

namespace {

// Buttons that are pictures on their window, not command buttons, and so
// take no focus, by window ("*": any window) and object name, with the
// reason.
struct NoTabStop {
    const char* window;
    const char* button;
    const char* reason;
};
const NoTabStop kNoTabStops[] = {
    {"*", "smallerText", "a picture on a pick-list's title strip"},
    {"*", "largerText", "a picture on a pick-list's title strip"},
    {"*", "close", "a picture on a pick-list's title strip"},
    {"*", "Label4", "the open-bill list's close mark is a label"},
};

bool tabStopExcused(const QString& window, const QAbstractButton* b)
{
    for (const NoTabStop& n : kNoTabStops)
        if ((QLatin1String(n.window) == QLatin1String("*") || window == QLatin1String(n.window))
            && b->objectName() == QLatin1String(n.button))
            return true;
    return false;
}

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The window's command buttons a clerk can press: visible and enabled.
QList<QAbstractButton*> commandButtons(const QWidget* window)
{
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if ((qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) && b->window() == window
            && b->isVisible() && b->isEnabled())
            out << b;
    return out;
}

// A modal window a step opened is answered with Esc, so a walk never waits
// on it; the names of the ones seen are kept.
class ModalGuard {
public:
    explicit ModalGuard(QWidget* own)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, own] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != own) {
                seen << nameOf(modal);
                modal->close();
            }
        });
        timer_.start(50);
    }
    QStringList seen;

private:
    QTimer timer_;
};

} // namespace

class TestTabWalk : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoShop> shop_;

private slots:
    void initTestCase() { shop_ = std::make_unique<DemoShop>(); }
    void cleanupTestCase() { shop_.reset(); }

    // Tab from the control that has the focus when the window opens goes
    // round the window: it reaches every button a clerk can press and comes
    // back where it started. Enter on each button reached presses it once
    // (the buttons' own steps are cut off first, so the walk changes nothing).
    void tabReachesEveryButton_data()
    {
        addCatalogueRows();
    }
    void tabReachesEveryButton()
    {
        QFETCH(int, entry);
        const CatalogueWindow& entryWindow = windowCatalogue().at(entry);
        shop_->messenger.shown.clear();
        std::unique_ptr<QWidget> w = entryWindow.open(*shop_);
        QVERIFY2(w, qPrintable(shop_->messenger.texts().join(QLatin1Char('\n'))));
        QVERIFY(showActive(w.get()));
        QCoreApplication::processEvents();
        const QList<QAbstractButton*> buttons = commandButtons(w.get());
        if (QApplication::focusWidget() == nullptr)
            QTest::keyClick(w.get(), Qt::Key_Tab);
        QWidget* start = QApplication::focusWidget();
        if (start == nullptr || start == w.get() || start->window() != w.get()) {
            QVERIFY2(buttons.isEmpty(), "the window's buttons are out of reach: nothing in it takes the focus");
            return;
        }

        ModalGuard guard(w.get());
        QList<QWidget*> visited{start};
        bool back = false;
        for (int step = 0; step < 4 * int(w->findChildren<QWidget*>().size()) + 8; ++step) {
            QWidget* focus = QApplication::focusWidget();
            if (focus == nullptr || focus->window() != w.get())
                break;
            QTest::keyClick(focus, Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            if (next == start) {
                back = true;
                break;
            }
            if (next == nullptr || next == focus || visited.contains(next))
                break;
            visited << next;
        }
        QStringList path;
        for (const QWidget* v : visited)
            path << nameOf(v);
        QStringList problems;
        if (!back)
            problems << QStringLiteral("Tab does not come back to %1: %2").arg(nameOf(start), path.join(" > "));
        for (const QAbstractButton* b : buttons)
            if (!visited.contains(const_cast<QAbstractButton*>(b)) && !tabStopExcused(entryWindow.name, b))
                problems << QStringLiteral("Tab never reaches the button %1 \"%2\"").arg(nameOf(b), b->text());
        if (!guard.seen.isEmpty())
            problems << QStringLiteral("Tab opened %1").arg(guard.seen.join(", "));

        for (QWidget* v : visited) {
            auto* b = qobject_cast<QAbstractButton*>(v);
            if (!buttons.contains(b) || !b->isVisible() || !b->isEnabled())
                continue;
            QObject::disconnect(b, nullptr, nullptr, nullptr);
            QSignalSpy clicked(b, &QAbstractButton::clicked);
            b->setFocus(Qt::TabFocusReason);
            QTest::keyClick(b, Qt::Key_Return);
            if (clicked.count() != 1)
                problems << QStringLiteral("Enter on %1 pressed it %2 times").arg(nameOf(b)).arg(clicked.count());
        }
        w->close();
        QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestTabWalk)
#include "tst_tabwalk.moc"
