#include "core/ui/report/ReportPreview.h"

#include "core/Messenger.h"
#include "core/report/ReportError.h"
#include "core/ui/BoxMessenger.h"
#include "core/ui/WindowHelpers.h"
#include "core/ui/report/ReportRenderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace qv::report {

ReportPreview::ReportPreview(std::unique_ptr<LayoutRun> run, Messenger* messenger, QWidget* owner)
    : QWidget(owner, Qt::Window), layout_(std::move(run)),
      renderer_(std::make_unique<ReportRenderer>(layout_->document())), messenger_(messenger)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReportPreview"));
    // The pages are laid out in this window's own slices, which run between
    // the program's events and never start an event loop of their own: a
    // close, by a click or a queued call, can only come between them.
    layout_->setKeepGoing({});
    if (owner) {
        // A child window of the one that printed takes its input while that
        // one is modal, and goes when it is deleted; it is enabled while the
        // print that opened it still holds its owner disabled.
        setEnabled(true);
        owner->installEventFilter(this);
    }
    if (!messenger_) {
        ownMessenger_ = std::make_unique<BoxMessenger>(this);
        messenger_ = ownMessenger_.get();
    }
    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus); // a click leaves the focus where it was
        bar->addWidget(b);
        return b;
    };
    auto* print = print_ = button(QStringLiteral("พิมพ์"), "printButton");
    first_ = button(QStringLiteral("|<"), "firstPage");
    prev_ = button(QStringLiteral("<"), "previousPage");
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    bar->addWidget(pageLabel_);
    next_ = button(QStringLiteral(">"), "nextPage");
    last_ = button(QStringLiteral(">|"), "lastPage");
    bar->addStretch(1);
    auto* close = button(QStringLiteral("ปิด"), "closeButton");

    image_ = new QLabel;
    image_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(image_);
    scroll_->setWidgetResizable(true);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    // Tab reaches every button, Enter presses it; the page keys work from any of them.
    orderTabStops({print, first_, prev_, next_, last_, close});
    connect(print, &QPushButton::clicked, this, &ReportPreview::printReport);
    connect(first_, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(prev_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(last_, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 700);
    layoutTimer_ = new QTimer(this);
    layoutTimer_->setInterval(0);
    connect(layoutTimer_, &QTimer::timeout, this, &ReportPreview::layOutMore);
    if (layingOut())
        layoutTimer_->start();
    showPage(0);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::showPage(int index)
{
    page_ = std::clamp(index, 0, std::max(0, pageCount() - 1));
    const double dpi = 96.0 * std::max<qreal>(1.0, devicePixelRatioF());
    QPixmap pix = QPixmap::fromImage(renderer_->pageImage(page_, dpi));
    pix.setDevicePixelRatio(std::max<qreal>(1.0, devicePixelRatioF()));
    image_->setPixmap(pix);
    showPageLabel();
}

void ReportPreview::showPageLabel()
{
    const QString count = QString::number(std::max(1, pageCount())) + (layingOut() ? QStringLiteral("+") : QString());
    pageLabel_->setText(QStringLiteral("หน้า %1 / %2").arg(page_ + 1).arg(count)
                        + (printWhenLaidOut_ ? QStringLiteral("  จะพิมพ์เมื่อจัดหน้าครบ...")
                           : layingOut()     ? QStringLiteral("  กำลังจัดหน้าที่เหลือ...")
                                             : QString()));
    first_->setEnabled(page_ > 0);
    prev_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < pageCount());
    last_->setEnabled(page_ + 1 < pageCount());
}

void ReportPreview::layOutMore()
{
    QElapsedTimer slice;
    slice.start();
    bool waiting = false;
    bool redone = false;
    try {
        // A slice short enough for the window to answer at once; it ends
        // early when the rows the next page needs have not come yet.
        while (true) {
            const int before = pageCount();
            if (layout_->layOut(1))
                break;
            redone = redone || pageCount() < before;
            if (pageCount() <= before) {
                waiting = true;
                break;
            }
            if (slice.elapsed() >= 30)
                break;
        }
        renderer_->loadPictures();
    } catch (const ReportError& e) {
        layoutFailed(e.message());
        return;
    }
    if (!layingOut()) {
        layoutTimer_->stop();
        // The pages shown so far wait for the count.
        showPage(page_);
        emit laidOut();
        if (printWhenLaidOut_)
            sendToPrinter();
        return;
    }
    // While the rows come, the next slice waits a little.
    layoutTimer_->setInterval(waiting ? 10 : 0);
    if (redone)
        showPage(page_);
    else
        showPageLabel();
}

void ReportPreview::layoutFailed(const QString& message)
{
    layoutTimer_->stop();
    // No report stays on the screen without its last pages.
    hide();
    messenger_->critical(windowTitle(), message);
    close();
}

void ReportPreview::printReport()
{
    if (!layingOut()) {
        sendToPrinter();
        return;
    }
    // The print goes once the last page is laid out; the window stays
    // open to the clerk meanwhile, and closing it prints nothing.
    printWhenLaidOut_ = true;
    print_->setEnabled(false);
    showPageLabel();
}

void ReportPreview::sendToPrinter()
{
    printWhenLaidOut_ = false;
    print_->setEnabled(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<QString> failure;
    try {
        renderer_->print();
    } catch (const ReportError& e) {
        failure = e.message();
    }
    QApplication::restoreOverrideCursor();
    if (failure) {
        emit printFailed(*failure);
        messenger_->critical(windowTitle(), *failure);
    }
}

QWidget* ReportPreview::printingWindow()
{
    // While a modal window is open, only it and the windows it owns take
    // input, so the print comes from one of them.
    QWidget* active = QApplication::activeWindow();
    // A print started while a preview is the active window comes from the
    // window the preview belongs to.
    while (qobject_cast<ReportPreview*>(active))
        active = active->parentWidget();
    QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* w = active; w && modal; w = w->parentWidget())
        if (w == modal)
            return active;
    return modal ? modal : active;
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* e)
{
    // The window that printed goes (closed, or hidden by its code): so does its preview.
    if (watched == parentWidget() && e->type() == QEvent::Hide && !e->spontaneous() && isVisible()) {
        ownerGone_ = true;
        close();
    }
    return QWidget::eventFilter(watched, e);
}

void ReportPreview::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // The window that printed takes the keys again, in the control that had them.
    QWidget* owner = parentWidget();
    if (!e->spontaneous() && owner && !ownerGone_ && owner->isVisible()) {
        owner->activateWindow();
        if (QWidget* f = owner->focusWidget())
            f->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void ReportPreview::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageDown:
        showPage(page_ + 1);
        return;
    case Qt::Key_PageUp:
        showPage(page_ - 1);
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(pageCount() - 1);
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

} // namespace qv::report
