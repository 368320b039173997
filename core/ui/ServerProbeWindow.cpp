/*
 * Shows a small modal dialog while the database server is probed, and turns the probe's result
 * into the return value of run(). run() calls the prepare step and then exec(); the first
 * showEvent() starts the probe, whose signal leads to finished(), which stores the outcome and
 * ends exec() through done(). Until that moment done_ is false, and close events and reject() are
 * ignored, so neither the close button nor Esc cuts the probe short.
 */
#include "core/ui/ServerProbeWindow.h"

#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace qv {

namespace {

// Sized to its text before it is returned, because the constructor reads the title's right edge to
// decide how wide the window must be.
QLabel* titleLabel(QWidget* parent, quint32 bgr, int left, int top)
{
    auto* label = new QLabel(QStringLiteral("Database Server Connecting ........................."), parent);
    label->setFont(namedFont(QStringLiteral("Haettenschweiler"), 18));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, bgrColour(bgr));
    label->setPalette(p);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->adjustSize();
    label->move(twips(left), twips(top));
    return label;
}

} // namespace

ServerProbeWindow::ServerProbeWindow(const QString& host, int port, ServerProbe::Timing timing,
                                     std::function<void()> prepare, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      host_(host), port_(port), timing_(timing), prepare_(std::move(prepare))
{
    setWindowTitle(QStringLiteral("[Checking]"));
    // 434 by 78 pixels: 6510 / 15 and 1170 / 15.
    setFixedSize(twips(6510), twips(1170));
    QPalette p = palette();
    p.setColor(QPalette::Window, bgrColour(0x00FFFFFF));
    setPalette(p);
    setAutoFillBackground(true);

    auto* status = new QLabel(this);
    status->setObjectName(QStringLiteral("Status"));
    status->setGeometry(twips(150), twips(150), twips(960), twips(960));
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_DriveNetIcon);
    status->setPixmap(icon.pixmap(status->size()));

    // The offset copy lies under the title, as its shadow.
    titleLabel(this, 0x00FFFFC0, 1245, 420)->setObjectName(QStringLiteral("Label2"));
    // A later sibling is painted above an earlier one, so the title is created second. At pixel
    // 85,27 it lies two to the right of and one above the copy at 83,28.
    QLabel* title = titleLabel(this, 0x00FE9B49, 1275, 405);
    title->setObjectName(QStringLiteral("Label1"));
    // Our stand-in for the title's narrow font is wider: the window grows to hold it.
    setFixedSize(std::max(width(), title->geometry().right() + 1 + twips(150)), height());

    connect(&probe_, &ServerProbe::finished, this, &ServerProbeWindow::finished);
}

bool ServerProbeWindow::run()
{
    if (prepare_)
        prepare_();
    exec();
    return found_;
}

void ServerProbeWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; only the first show places it and starts the probe.
    if (started_)
        return;
    started_ = true;
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    probe_.start(host_, port_, timing_);
}

void ServerProbeWindow::finished(ServerProbe::Outcome outcome)
{
    outcome_ = outcome;
    found_ = outcome == ServerProbe::Outcome::Online;
    // An outcome that is neither of the two, such as TimedOut, leaves "[Checking]" in the title.
    if (outcome == ServerProbe::Outcome::Online)
        setWindowTitle(QStringLiteral("[Online]"));
    else if (outcome == ServerProbe::Outcome::Offline)
        setWindowTitle(QStringLiteral("[Offline]"));
    // Set before done(), so that a close or reject that follows from it is let through.
    done_ = true;
    done(found_ ? QDialog::Accepted : QDialog::Rejected);
}

void ServerProbeWindow::closeEvent(QCloseEvent* event)
{
    if (done_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void ServerProbeWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc does not end the probe.
    event->accept();
}

// Guards calls that reach reject() without passing closeEvent() or keyPressEvent(), which would
// otherwise end exec() with no outcome.
void ServerProbeWindow::reject()
{
    if (done_)
        QDialog::reject();
}

} // namespace qv
