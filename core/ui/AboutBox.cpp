/*
 * Builds a fixed-size modal box from plain widgets and labels, then handles its closing, keys and
 * position through event overrides. The constructor places the icon and the close label first,
 * because the title is fitted into the room left between them. A left click on the close label
 * reaches eventFilter(), which accepts the dialog.
 */
#include "core/ui/AboutBox.h"

#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace qv {

namespace {

// A white square with a dark cross: the close picture.
QPixmap closeCross(int w, int h)
{
    QPixmap p(w, h);
    // A new pixmap holds undefined pixels, so it is filled before anything is drawn.
    p.fill(Qt::white);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(64, 64, 64), 3, Qt::SolidLine, Qt::RoundCap));
    // The arms reach m / 2 + 2 from the centre: a 36 by 36 picture has m = 12, and its cross runs
    // from (10, 10) to (26, 26).
    const int m = qMin(w, h) / 3;
    const QPoint c(w / 2, h / 2);
    painter.drawLine(c + QPoint(-m / 2 - 2, -m / 2 - 2), c + QPoint(m / 2 + 2, m / 2 + 2));
    painter.drawLine(c + QPoint(m / 2 + 2, -m / 2 - 2), c + QPoint(-m / 2 - 2, m / 2 + 2));
    return p;
}

} // namespace

AboutBox::AboutBox(const QString& appTitle, const ProgramVersion& version, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
{
    setModal(true);
    setFixedSize(twips(6150), twips(3150));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    auto* strip = new QWidget(this);
    strip->setGeometry(0, 0, width(), twips(525));
    // Without its own fill the strip would let the black of the box show through. The colour comes
    // from the application palette, because the strip inherits the changed Window colour.
    strip->setAutoFillBackground(true);
    QPalette face = strip->palette();
    face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    strip->setPalette(face);

    auto* icon = new QLabel(strip);
    icon->setGeometry(twips(45), (strip->height() - twips(480)) / 2, twips(480), twips(480));
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(twips(480), twips(480)));

    title_ = new QLabel(aboutTitle(appTitle, version), strip);
    QFont f = tahoma(15.75, true);
    title_->setFont(f);
    QPalette text = title_->palette();
    text.setColor(QPalette::WindowText, bgrColour(0x00404040));
    title_->setPalette(text);
    close_ = new QLabel(strip);
    close_->setGeometry(width() - twips(525), 0, twips(525), strip->height());

    // Sized to its text; where Tahoma is missing a wider font stands in, and
    // the line is made smaller until it fits between the icon and the close picture.
    const int left = icon->geometry().right() + twips(120);
    const int room = close_->x() - left - twips(60);
    title_->adjustSize();
    // The size is tested before each step of 0.75, so from 15.75 points the text can go down to
    // 7.5 but no further, even if it is still too wide.
    while (title_->width() > room && f.pointSizeF() > 8) {
        f.setPointSizeF(f.pointSizeF() - 0.75);
        title_->setFont(f);
        title_->adjustSize();
    }
    // Centred only now, since the label's height changes with the font size.
    title_->move(left, (strip->height() - title_->height()) / 2);
    close_->setPixmap(closeCross(close_->width(), close_->height()));
    close_->setCursor(Qt::PointingHandCursor);
    close_->installEventFilter(this);
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event)
{
    // QLabel has no click signal, so the filter installed on close_ watches for the release of the
    // left button; other events go on to QDialog.
    if (watched == close_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::keyPressEvent(QKeyEvent* event)
{
    // No keys of its own: Esc and Enter do not close the box.
    event->accept();
}

void AboutBox::showEvent(QShowEvent* event)
{
    // Runs at each show, so the box is centred again on the free area of its current screen,
    // without the space taken by task bars.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

} // namespace qv
