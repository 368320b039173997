/*
 * Builds a fixed-size, frameless modal strip in code and passes its text on through the shared
 * program state instead of a return value. The constructor works out the positions from the twip
 * sizes and connects the button to acceptText(), which writes the text and then ends the dialog as
 * accepted. The two event overrides swallow Escape, and centre the strip and focus its text box at
 * each showing.
 */
#include "core/ui/InputBoxDialog.h"

#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace qv {

InputBoxDialog::InputBoxDialog(AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), state_(state)
{
    setObjectName(QStringLiteral("FrmInputBox"));
    setModal(true);
    setFixedSize(twips(7830), twips(900));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, bgrColour(0x00808080));
    setPalette(grey);
    setAutoFillBackground(true);

    // The frame is 5 pixels wide and holds the box and the button with a
    // pixel to spare; the three together sit in the middle of the strip.
    constexpr int border = 5;
    constexpr int gap = 1;
    const QSize box(twips(6735), twips(420));
    const QSize button(twips(525), twips(495));
    const int innerWidth = box.width() + gap + button.width();
    const int innerHeight = qMax(box.height(), button.height());
    // The 5 pixel line and 1 pixel gap count on both sides, so the frame is 2 * (5 + 1) = 12
    // pixels wider and higher than its contents.
    const QSize frame(innerWidth + 2 * (border + gap), innerHeight + 2 * (border + gap));
    const QPoint frameAt((width() - frame.width()) / 2, (height() - frame.height()) / 2);
    const QPoint inner = frameAt + QPoint(border + gap, border + gap);

    frame_ = new QFrame(this);
    frame_->setObjectName(QStringLiteral("Shape1"));
    frame_->setGeometry(QRect(frameAt, frame));
    // The selector matches the object name set above; if the two differ, the border is not drawn.
    frame_->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: %1px solid %2; background: transparent; }")
                              .arg(border)
                              .arg(bgrColour(0x00C0C0C0).name()));

    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setFont(namedFont(QStringLiteral("MS Sans Serif"), 12));
    text_->setGeometry(QRect(inner + QPoint(0, (innerHeight - box.height()) / 2), box));

    accept_ = new QToolButton(this);
    accept_->setObjectName(QStringLiteral("Command1"));
    accept_->setFocusPolicy(Qt::StrongFocus);
    accept_->setCursor(Qt::PointingHandCursor);
    accept_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    accept_->setIconSize(button - QSize(8, 8));
    accept_->setGeometry(QRect(inner + QPoint(box.width() + gap, (innerHeight - button.height()) / 2), button));
    connect(accept_, &QToolButton::clicked, this, &InputBoxDialog::acceptText);
    // The frame covers the area of the box and the button, so it stays lowest in the stacking
    // order and cannot take their clicks.
    frame_->lower();
}

void InputBoxDialog::acceptText()
{
    // Stored before accept(), so code that resumes when the dialog ends already finds the new
    // text.
    state_.scratchValue[1] = text_->text();
    accept();
}

void InputBoxDialog::keyPressEvent(QKeyEvent* event)
{
    // The box closes only through its button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InputBoxDialog::showEvent(QShowEvent* event)
{
    // Moving first marks the dialog as placed, which keeps QDialog::showEvent() from choosing a
    // position of its own.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    text_->setFocus(Qt::OtherFocusReason);
}

} // namespace qv
