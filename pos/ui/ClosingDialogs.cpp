/*
 * Builds the windows that close a bill: cash entry, confirmation and the final result. The first
 * two run modally through their static ask functions, while the result window lives on its own,
 * reports through signals and deletes itself. Cash arithmetic is left to the tender functions; the
 * dialogs pass on the typed text and show what comes back. The tender result, or its absence for a
 * credit sale, decides what the result window shows.
 */
#include "pos/ui/ClosingDialogs.h"

#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "pos/PosLayout.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace qv {

namespace {


// palette() gives read-only access, so a copy is changed and set back.
void setBackground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The parent owns the label, so the returned pointer is valid only as long as the parent lives.
// The place is in pixels, unlike the window sizes, which are in twips.
QLabel* label(QWidget* parent, const QString& text, const QFont& font, const QColor& colour,
              const QRect& place, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->setAlignment(align);
    l->setGeometry(place);
    return l;
}

// Centred across the screen and 850 twips below its middle.
void placeOnScreen(QWidget* w, int widthTwips, int heightTwips)
{
    w->setFixedSize(twips(widthTwips), twips(heightTwips));
    // The parent's screen comes first, so that with several monitors the window opens where the
    // cashier is working.
    QScreen* screen = w->parentWidget() ? w->parentWidget()->screen() : w->screen();
    if (!screen)
        return;
    const QRect g = screen->geometry();
    // The factor 15 converts pixels to twips: 1920 by 1080 becomes 28800 by 16200. The result is
    // relative to the screen, so the screen's top left corner is added after converting back; it
    // need not be 0,0 on a second monitor.
    const QPoint at = dialogPlace(QSize(g.width() * 15, g.height() * 15), QSize(widthTwips, heightTwips));
    w->move(g.topLeft() + QPoint(twips(at.x()), twips(at.y())));
}

// Shared by the tender dialog and the result window, so the result appears in the same place and
// size as the cash entry.
constexpr int kResultWidth = 6630;
constexpr int kResultHeight = 2595;

} // namespace

// --- TenderDialog -----------------------------------------------------------

TenderDialog::TenderDialog(Money due, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), due_(due)
{
    const QColor back = bgrColour(0x00CECBC8);
    setBackground(this, back);
    setFixedSize(twips(kResultWidth), twips(kResultHeight));

    label(this, QStringLiteral("รับเงินสด"), tahoma(14, true), Qt::black, QRect(15, 20, 130, 50));
    cash_ = new QLineEdit(this);
    cash_->setObjectName(QStringLiteral("cash"));
    cash_->setFont(tahoma(27.75, true));
    cash_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cash_->setGeometry(150, 10, width() - 165, 66);
    // The box keeps the dialog's colour whatever the shared focus colour is.
    cash_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: black; border: 1px solid #808080; }")
                             .arg(back.name()));
    label(this, QStringLiteral("เงินทอน"), tahoma(14, true), Qt::black, QRect(15, 105, 130, 50));
    change_ = label(this, QString(), tahoma(36, true), bgrColour(0x000000C0),
                    QRect(150, 88, width() - 165, 80), Qt::AlignRight | Qt::AlignVCenter);
    change_->setObjectName(QStringLiteral("change"));

    boxes_ = new InputBoxes(this);
    boxes_->add(cash_);
    boxes_->onEnter(cash_, [this] {
        enter();
        return true;
    });
    // Leaves result_ unset, since only an accepted tender fills it.
    boxes_->onKey(Qt::Key_Escape, [this] { reject(); });
    connect(cash_, &QLineEdit::textChanged, this, &TenderDialog::typed);
}

std::optional<TenderResult> TenderDialog::ask(Money due, QWidget* parent)
{
    TenderDialog d(due, parent);
    d.exec();
    // The answer comes from the stored tender, so the return code of exec() is not needed.
    return d.tender();
}

void TenderDialog::showEvent(QShowEvent* event)
{
    // Placed on showing and not in the constructor, so the position follows the screen the parent
    // is on at that moment.
    placeOnScreen(this, kResultWidth, kResultHeight);
    QDialog::showEvent(event);
    cash_->setFocus(Qt::OtherFocusReason);
}

void TenderDialog::typed(const QString& text)
{
    // Worked out afresh from the whole text at each change, so the label can become empty again:
    // with 450 due, "500" shows -50.00, and cutting it to "50" clears it.
    setFittedText(change_, tenderView(due_, text).changeText, 36);
}

void TenderDialog::enter()
{
    switch (tenderEnter(due_, cash_->text())) {
    case TenderEnter::Stay:
        return;
    case TenderEnter::Cancel:
        reject();
        return;
    case TenderEnter::Accept:
        // Stored before accept() ends the dialog. The text is read again here, so the result
        // matches what the box holds at Enter.
        result_ = tenderResult(due_, cash_->text());
        // For the exact amount the label was empty while typing; now it shows the zero change.
        change_->setText(result_->changeText);
        accept();
        return;
    }
}

// --- ConfirmDialog ----------------------------------------------------------

ConfirmDialog::ConfirmDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setBackground(this, bgrColour(0x00808080));
    setFont(tahoma(12.75));
    setFixedSize(twips(6540), twips(2565));

    ok_ = new QPushButton(QStringLiteral("ปิดบิล"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setFont(tahoma(24, true));
    ok_->setStyleSheet(QStringLiteral("QPushButton { background: %1; } QPushButton:focus { border: 2px solid black; }")
                           .arg(bgrColour(0x0083DEDE).name()));
    cancel_ = new QPushButton(QStringLiteral("ยกเลิก"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setFont(tahoma(18, true));
    cancel_->setStyleSheet(QStringLiteral("QPushButton { background: white; } QPushButton:focus { border: 2px solid black; }"));
    const int h = height() - 40;
    ok_->setGeometry(20, 20, width() / 2 - 30, h);
    cancel_->setGeometry(width() / 2 + 10, 20, width() / 2 - 30, h);
    for (QPushButton* b : {ok_, cancel_}) {
        // With auto-default on both buttons, Enter presses the one that has the focus.
        b->setAutoDefault(true);
        b->setFocusPolicy(Qt::StrongFocus);
    }
    // Cancel is the default and also gets the focus on showing, so an Enter pressed too early does
    // not close the bill.
    cancel_->setDefault(true);
    setTabOrder(cancel_, ok_);

    connect(ok_, &QPushButton::clicked, this, [this] {
        // Set before the dialog ends, because closeEvent() refuses to close while this is false.
        answered_ = true;
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        answered_ = true;
        reject();
    });
}

bool ConfirmDialog::ask(QWidget* parent)
{
    ConfirmDialog d(parent);
    return d.exec() == QDialog::Accepted;
}

void ConfirmDialog::showEvent(QShowEvent* event)
{
    placeOnScreen(this, 6540, 2565);
    QDialog::showEvent(event);
    cancel_->setFocus(Qt::OtherFocusReason);
}

void ConfirmDialog::keyPressEvent(QKeyEvent* event)
{
    // No Esc: the dialog closes only through its buttons.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would treat Esc as reject(), so the key is consumed before the base class sees
        // it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ConfirmDialog::closeEvent(QCloseEvent* event)
{
    // A close request from the window system, such as Alt+F4, is refused until a button has been
    // clicked.
    if (!answered_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// --- ResultWindow -----------------------------------------------------------

ResultWindow::ResultWindow(const std::optional<TenderResult>& cash, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), credit_(!cash)
{
    // The window is deleted once closed, so it must be created with new, and its creator must not
    // use the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(twips(kResultWidth), twips(kResultHeight));
    // A credit sale has no cash figures: it gets one message and returns here, before the cash
    // labels are made. The code below may therefore dereference `cash`.
    if (credit_) {
        setBackground(this, bgrColour(0x00808080));
        label(this, QStringLiteral("ข้อมูลการขายเชื่อ ได้จัดเก็บเรียบร้อยแล้ว"), tahoma(26.25, true), Qt::white,
              rect().adjusted(10, 10, -10, -10), Qt::AlignCenter)
            ->setWordWrap(true);
        return;
    }
    setBackground(this, bgrColour(0x00CECBC8));
    label(this, QStringLiteral("รับเงินสด"), tahoma(14, true), Qt::black, QRect(15, 20, 130, 50));
    received_ = label(this, QString(), tahoma(27.75, true), Qt::black, QRect(150, 10, width() - 165, 66),
                      Qt::AlignRight | Qt::AlignVCenter);
    received_->setObjectName(QStringLiteral("received"));
    // Shows the cash as typed, not as a formatted amount: "1000" stays "1000".
    setFittedText(received_, cash->typed, 27.75);
    label(this, QStringLiteral("เงินทอน"), tahoma(14, true), bgrColour(0x000000C0), QRect(15, 105, 130, 50));
    change_ = label(this, QString(), tahoma(36, true), bgrColour(0x000000C0),
                    QRect(150, 88, width() - 165, 80), Qt::AlignRight | Qt::AlignVCenter);
    change_->setObjectName(QStringLiteral("change"));
    setFittedText(change_, cash->changeText, 36);
}

void ResultWindow::showEvent(QShowEvent* event)
{
    placeOnScreen(this, kResultWidth, kResultHeight);
    QWidget::showEvent(event);
    // The window closes on a key press, so it has to be active and hold the focus itself to
    // receive one.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void ResultWindow::keyPressEvent(QKeyEvent* event)
{
    // Function and arrow keys type no character and do nothing.
    if (event->text().isEmpty() || done_) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Set before the signal, so a further key arriving before the window is gone cannot emit
    // finished() twice.
    done_ = true;
    // Emitted while the window still exists; close() then starts its deletion.
    emit finished();
    close();
}

bool ResultWindow::event(QEvent* event)
{
    // Sent each time the window becomes active, not just the first time. The event still goes on
    // to QWidget for its normal handling.
    if (event->type() == QEvent::WindowActivate)
        emit activated();
    return QWidget::event(event);
}

} // namespace qv
