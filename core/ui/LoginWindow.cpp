/*
 * Opens and upgrades the database, checks a user against it and publishes the result in the shared
 * program state. load() must succeed first, because login and repair both work on the connection
 * it opens and do nothing without one. The password box's Enter step leads to login(), which ends
 * in loggedIn() and a close, while Escape or a database error during login leads to endProgram().
 * Closing the window by either way drops the connection.
 */
#include "core/ui/LoginWindow.h"

#include "core/LocalHost.h"
#include "core/LoginStore.h"
#include "core/MachineIdentity.h"
#include "core/ProgramVersion.h"
#include "core/SchemaUpgrade.h"
#include "core/ui/AdminCheckDialog.h"
#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QThread>

namespace qv {

namespace {

// The window's picture: a database drum.
QPixmap drum(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::white);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(w * 0.18, h * 0.18, w * 0.64, h * 0.64);
    const qreal lid = body.height() * 0.22;
    QLinearGradient shade(body.topLeft(), body.topRight());
    shade.setColorAt(0, QColor(40, 90, 170));
    shade.setColorAt(0.5, QColor(110, 160, 230));
    shade.setColorAt(1, QColor(40, 90, 170));
    painter.setPen(QPen(QColor(20, 50, 110), 1.5));
    painter.setBrush(shade);
    // Bands are drawn from the bottom up so that each one covers the upper edge of the band below.
    // For a 100 by 100 picture the body runs from 18 to 82, the lid is 14.08 high and each band
    // 16.64; the lowest ellipse then spans 67.92 to 82, just meeting the end of the body.
    for (int band = 2; band >= 0; --band) {
        const qreal top = body.top() + band * (body.height() - lid) / 3;
        const qreal height = (body.height() - lid) / 3;
        painter.drawRect(QRectF(body.left(), top + lid / 2, body.width(), height));
        painter.drawEllipse(QRectF(body.left(), top + height, body.width(), lid));
    }
    painter.setBrush(QColor(150, 190, 240));
    painter.drawEllipse(QRectF(body.left(), body.top(), body.width(), lid));
    return p;
}

QLabel* caption(const QString& text, QWidget* parent, const QRect& where)
{
    auto* l = new QLabel(text, parent);
    l->setFont(tahoma(12, true));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setGeometry(where);
    return l;
}

QLineEdit* box(QWidget* parent, const QFont& f, const QRect& where)
{
    auto* e = new QLineEdit(parent);
    e->setFont(f);
    e->setAlignment(Qt::AlignCenter);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, bgrColour(0x00C00000));
    e->setPalette(p);
    e->setGeometry(where);
    return e;
}

} // namespace

LoginWindow::LoginWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger,
                         QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state), settings_(settings), messenger_(messenger)
{
    setFixedSize(twips(5880), twips(1905));
    setFont(tahoma(11.25));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    picture_ = new QLabel(this);
    picture_->setGeometry(twips(60), twips(90), twips(1695), twips(1680));
    picture_->setPixmap(drum(picture_->width(), picture_->height()));
    // A QLabel has no double-click signal, so the window watches the label's events in
    // eventFilter().
    picture_->installEventFilter(this);

    const int left = twips(1800);
    const int boxLeft = twips(3480);
    // The boxes take what is left of the width: 5880 - 3480 - 150 = 2250 twips, apart from
    // rounding to pixels.
    const int boxWidth = width() - boxLeft - twips(150);
    caption(QStringLiteral("รหัสผู้ใช้ : "), this, QRect(left, twips(180), boxLeft - left, twips(540)));
    caption(QStringLiteral("รหัสผ่าน : "), this, QRect(left, twips(840), boxLeft - left, twips(540)));
    code_ = box(this, tahoma(18, true), QRect(boxLeft, twips(150), boxWidth, twips(600)));
    password_ = box(this, namedFont(QStringLiteral("Arial"), 20.25, true), QRect(boxLeft, twips(810), boxWidth, twips(600)));
    password_->setEchoMode(QLineEdit::Password);

    address_ = new QLabel(QStringLiteral("0.0.0.0"), this);
    address_->setFont(namedFont(QStringLiteral("Verdana"), 8.25, true));
    QPalette green = address_->palette();
    green.setColor(QPalette::WindowText, bgrColour(0x003A813A));
    address_->setPalette(green);
    address_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    address_->setGeometry(boxLeft, height() - twips(330), boxWidth, twips(270));

    boxes_ = new InputBoxes(this, InputBoxes::Focus::Green);
    boxes_->add(code_);
    boxes_->add(password_);
    // Down in the password box logs in too.
    boxes_->onEnter(
        password_,
        [this] {
            login();
            // The key counts as taken whether or not the login was accepted.
            return true;
        },
        InputBoxes::EnterKeys::EnterAndDown);
    // Escape is no function key, so trigger() runs no leave step before the program ends.
    boxes_->onKey(Qt::Key_Escape, [this] { endProgram(0); });
    code_->setFocus();
}

LoginWindow::~LoginWindow() = default;

bool LoginWindow::load(const Clock& clock)
{
    setWindowTitle(loginCaption(state_.appTitle, programVersion()));
    try {
        // The upgrade runs on the fresh connection before anything else reads the tables, and an
        // error from either step ends in the same handler.
        db_ = Db::open(state_.connectionString);
        SchemaUpgrade upgrade(*db_, messenger_, state_.appTitle, settings_.adminUserCode, clock,
                              state_.dateText);
        upgrade.run();
    } catch (const DbError& e) {
        // Dropping the connection leaves db_ null, the state in which login() and openRepair()
        // return at once.
        db_.reset();
        messenger_.critical(state_.appTitle, e.userMessage());
        return false;
    }
    state_.localHostName = localHostName();
    state_.localIpAddress = localIpAddress();
    // Known before the first login attempt, which registers the terminal by it.
    if (state_.machineId.isEmpty())
        state_.machineId = machineIdentity(settings_);
    address_->setText(state_.localIpAddress);
    return true;
}

bool LoginWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture_ && event->type() == QEvent::MouseButtonDblClick) {
        openRepair();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LoginWindow::login()
{
    // Closing also resets db_, so a further Enter after an accepted login has no effect.
    if (!db_ || ended_)
        return;
    LoginCheck check;
    try {
        LoginStore store(*db_);
        check = store.attempt(state_.machineId, state_.localIpAddress, state_.localHostName,
                              code_->text(), password_->text());
    } catch (const DbError& e) {
        messenger_.critical(state_.appTitle, e.userMessage());
        // A database error ends the program with exit code 1, whereas the memory shortage below
        // leaves the window open for another try.
        endProgram(1);
        return;
    } catch (const std::exception&) {
        // Hashing the password found no memory.
        messenger_.critical(state_.appTitle, QStringLiteral("หน่วยความจำไม่พอสำหรับตรวจสอบรหัสผ่าน"));
        return;
    }
    // A wrong code or password: nothing is said, the boxes keep their texts.
    if (!check.accepted())
        return;
    // The user is stored before the signal, so slots called by it already see who logged in. The
    // signal in turn comes before close(): a main window shown directly by a slot is then open
    // when this one goes, and Qt does not take this for the last window closing.
    state_.currentUserCode = check.user.code;
    state_.currentUserName = check.user.name;
    state_.isAdmin = check.user.isAdmin;
    emit loggedIn();
    close();
}

void LoginWindow::openRepair()
{
    if (!db_)
        return;
    LoginStore store(*db_);
    // The order of the test matters: the administrator is asked first, and the opener runs only
    // after a yes and only if one was set.
    if (AdminCheckDialog::confirm(store, messenger_, state_.appTitle, this) && repairOpener_)
        repairOpener_();
    // The login window is as it was.
    activateWindow();
}

void LoginWindow::endProgram(int exitCode)
{
    if (ended_)
        return;
    // Set before the signal, so a second call made while a slot runs returns at once and
    // programEnded() is emitted once at most.
    ended_ = true;
    emit programEnded(exitCode);
    close();
    // Only a running event loop is told to end: an exit asked for before
    // the loop runs would make every later loop return at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(exitCode);
}

void LoginWindow::closeEvent(QCloseEvent* event)
{
    // The connection lives only as long as the window is open; to log in again after a close,
    // load() has to run again.
    db_.reset();
    QWidget::closeEvent(event);
}

void LoginWindow::showEvent(QShowEvent* event)
{
    // The window is centred at every showing, within the screen area that task bars leave free.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QWidget::showEvent(event);
}

} // namespace qv
