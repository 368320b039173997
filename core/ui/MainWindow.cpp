/*
 * Builds the main window, fills it from the shared application state and the database, and opens
 * the other windows from its menu. The constructor lays out surface, menus and status bar with
 * placeholder contents; load must follow to read the shop's details and the user's rights, after
 * which the menu and the clock come alive. A menu click goes through openItem, which finds the
 * opener in the registry by the item's name. Main window and working windows take turns: the main
 * window is disabled while a working window exists and comes back when the last one is destroyed.
 */
#include "core/ui/MainWindow.h"

#include "core/MachineIdentity.h"
#include "core/MainStore.h"
#include "core/ProgramVersion.h"
#include "core/db/Db.h"
#include "core/ui/AboutBox.h"
#include "core/ui/Fonts.h"
#include "core/ui/Picture.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowHelpers.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace qv {

// The window's surface: its grey back colour or the wallpaper, drawn from
// the top-left corner, and the shop's name and address at its bottom right.
// Shift+Ctrl+left click on it (not on the labels) changes the wallpaper.
class WallSurface : public QWidget {
public:
    explicit WallSurface(MainWindow* owner) : QWidget(owner), owner_(owner)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, bgrColour(0x00E0E0E0));
        setPalette(p);
    }

    QImage wallpaper;

protected:
    // The grey palette fill is done before this runs, so with no wallpaper there is nothing to
    // draw. The picture is not scaled here; where it is smaller than the surface, the grey stays
    // visible.
    void paintEvent(QPaintEvent*) override
    {
        if (wallpaper.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), wallpaper);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        owner_->layoutShopLabels();
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // The modifiers must match exactly: with Alt held as well, the click goes on to the base
        // class.
        if (e->button() == Qt::LeftButton && e->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier)) {
            e->accept();
            owner_->changeWallpaper();
            return;
        }
        QWidget::mousePressEvent(e);
    }

private:
    MainWindow* owner_;
};

namespace {

// A label that keeps its clicks: a click on the shop's name never reaches
// the surface below it.
class ShopLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

// A status bar panel that reports its clicks.
class PanelLabel : public QLabel {
public:
    // The number is the panel's 1-based position and is handed to the callback. A minimum width of
    // zero lets a long text be cut off instead of pushing the other panels out of their shares.
    PanelLabel(int number, std::function<void(int)> clicked) : number_(number), clicked_(std::move(clicked))
    {
        setObjectName(QStringLiteral("panel%1").arg(number));
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setMinimumWidth(0);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            clicked_(number_);
        e->accept();
    }

private:
    int number_;
    std::function<void(int)> clicked_;
};

// Shares of the screen's width, panels 1 to 7.
constexpr int kPanelShares[7] = {8, 18, 19, 25, 15, 10, 5};

// The size of the whole screen, not of the window. Without any screen it falls back to 800 by 600,
// so callers get a usable size.
QSize screenSize(const QWidget* w)
{
    const QScreen* s = w->screen() != nullptr ? w->screen() : QGuiApplication::primaryScreen();
    return s != nullptr ? s->size() : QSize(800, 600);
}

} // namespace

// The state, settings, messenger and clock are kept as references, so they must outlive the
// window. The initialisers of clock_ and links_ read the member options_, because the parameter
// has been moved from by then; this relies on options_ being declared before both.
MainWindow::MainWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger,
                       WindowRegistry registry, Options options)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                               | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      state_(state),
      settings_(settings),
      messenger_(messenger),
      registry_(std::move(registry)),
      options_(std::move(options)),
      clock_(options_.clock != nullptr ? *options_.clock : Clock::system()),
      links_(options_.programDir.isEmpty() ? QCoreApplication::applicationDirPath() : options_.programDir),
      menuState_(MenuState::design())
{
    // links_ worked out the same default for itself above; from here on the wallpaper code can
    // rely on a folder that is filled in.
    if (options_.programDir.isEmpty())
        options_.programDir = QCoreApplication::applicationDirPath();
    setObjectName(QStringLiteral("MainMenu"));
    // The about box is part of this folder: About works unless the caller
    // registered another.
    if (!registry_.has(QStringLiteral("AboutItem")))
        registry_.addDialog(QStringLiteral("AboutItem"), [](const WindowContext& ctx) {
            AboutBox box(ctx.state.appTitle, programVersion(), ctx.mainWindow);
            box.exec();
        });
    setFont(tahoma(12.75, false));

    surface_ = new WallSurface(this);
    surface_->setObjectName(QStringLiteral("surface"));
    setCentralWidget(surface_);
    // Back to front: white address, white name, black name, black address,
    // so each black copy lies over its white one.
    auto makeLabel = [this](const char* caption, double points, QRgb colour, const char* name) {
        auto* label = new ShopLabel(QString::fromUtf8(caption), surface_);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(tahoma(points, true));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QColor(colour));
        label->setPalette(p);
        label->adjustSize();
        return label;
    };
    addresses_[0] = makeLabel("ที่อยู่ร้านค้า", 18, qRgb(255, 255, 255), "LabelOrgAddress0");
    names_[0] = makeLabel("ชื่อร้านค้า", 36, qRgb(255, 255, 255), "LabelOrgName0");
    names_[1] = makeLabel("ชื่อร้านค้า", 36, qRgb(0, 0, 0), "LabelOrgName1");
    addresses_[1] = makeLabel("ที่อยู่ร้านค้า", 18, qRgb(0, 0, 0), "LabelOrgAddress1");

    buildMenus();
    buildStatusBar();

    // The timer is only prepared here. load starts it once the database has answered, so a window
    // that failed to load never ticks.
    clockTimer_ = new QTimer(this);
    clockTimer_->setInterval(1000);
    connect(clockTimer_, &QTimer::timeout, this, &MainWindow::refreshClock);
}

MainWindow::~MainWindow() = default;

// Sections come first because every item looks up its menu by section name; an item that names an
// unknown section would get a null menu. Separators are stored in actions_ too, so that
// applyMenuState can hide them like other items.
void MainWindow::buildMenus()
{
    for (const MenuSection& section : menuSections()) {
        QMenu* menu = menuBar()->addMenu(section.caption);
        menu->setObjectName(section.name);
        menu->menuAction()->setObjectName(section.name);
        menus_.insert(section.name, menu);
    }
    for (const MenuItem& item : menuItems()) {
        QMenu* menu = menus_.value(item.section);
        QAction* action = item.isSeparator() ? menu->addSeparator() : menu->addAction(item.caption);
        action->setObjectName(item.name);
        if (item.opens == MenuOpen::EndProgram)
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
        if (!item.isSeparator()) {
            // The handler keeps its own copy of the name and looks the item up again on each
            // click, so it doesn't depend on the loop's reference.
            const QString name = item.name;
            connect(action, &QAction::triggered, this, [this, name] { openItem(name); });
        }
        actions_.insert(item.name, action);
    }
    applyMenuState();
}

// Carries menuState_ over to the menu's actions. It runs twice: at the end of buildMenus with the
// design state, and in load with the user's rights. It expects an action for every item and a menu
// for every section, so it can't run before buildMenus has filled both tables.
void MainWindow::applyMenuState()
{
    for (const MenuSection& section : menuSections())
        menus_.value(section.name)->menuAction()->setVisible(menuState_.sectionVisible(section.name));
    for (const MenuItem& item : menuItems()) {
        QAction* action = actions_.value(item.name);
        action->setVisible(menuState_.itemVisible(item.name));
        // An item whose window is not part of this program stays disabled.
        const bool built = item.opens == MenuOpen::EndProgram || item.isSeparator() || registry_.has(item.name);
        // Both conditions must hold: a right doesn't enable an item without a registered window,
        // and a registered window doesn't enable an item the user has no right to.
        action->setEnabled(built && menuState_.itemEnabled(item.name));
    }
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    bar->setMinimumHeight(twips(435));
    // The status bar's colour: red 192, green 255, blue 192.
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, bgrColour(0x00C0FFC0));
    bar->setPalette(p);
    for (int i = 0; i < 7; ++i) {
        auto* label = new PanelLabel(i + 1, [this](int n) { panelClicked(n); });
        // The shares are stretch factors that add up to 100, so each reads as a percentage: panel
        // 4 with 25 gets about a quarter of the bar.
        bar->addPermanentWidget(label, kPanelShares[i]);
        panels_ << label;
    }
    // Room for the panels at the height of a line of their font with
    // stacked Thai marks, and the bar's own edges round them.
    QLabel* first = panels_.at(0);
    // Polishing applies the style to the label now instead of at first show, so that the minimum
    // height read next already reflects it.
    first->ensurePolished();
    bar->setMinimumHeight(std::max(twips(435), first->minimumHeight() + 6));
    QLabel* screenPanel = panels_.at(6);
    screenPanel->setAlignment(Qt::AlignCenter);
    screenPanel->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
}

// Takes the number as counted from 1, while panels_ counts from 0; a number outside the range
// gives nullptr.
QLabel* MainWindow::panel(int number) const
{
    return number >= 1 && number <= panels_.size() ? panels_.at(number - 1) : nullptr;
}

QWidget* MainWindow::surface() const
{
    return surface_;
}

QImage MainWindow::wallpaper() const
{
    return surface_->wallpaper;
}

// Bundles references to the window's own state, settings and messenger, so an opened window works
// on the same state object and not on a snapshot.
WindowContext MainWindow::context()
{
    return WindowContext{state_, settings_, messenger_, this};
}

// Run this once, before the window is shown. Shortcuts and wallpaper come before the database and
// are done even when it fails. On a DbError some panels may already be filled, but the menu keeps
// its design state and the clock stays stopped; open then deletes the window.
bool MainWindow::load()
{
    const QString version = versionText(programVersion());
    setWindowTitle(state_.appTitle + QStringLiteral(" [") + version + QStringLiteral("]"));

    if (options_.placeShortcuts) {
        const ShortcutFolders folders = options_.folders ? *options_.folders : shortcutFolders();
        placeProgramShortcuts(state_, links_, folders, QCoreApplication::applicationFilePath(), version);
    }

    // Steps 5, 14 and 17 of the load give one menu state; the rights are
    // read with the other statements below.
    loadWallpaper();

    // An identity that is already set is kept. It has to be there before the terminal's code is
    // looked up with it below.
    if (state_.machineId.isEmpty())
        state_.machineId = machineIdentity(settings_);
    try {
        auto db = Db::open(state_.connectionString);
        MainStore store(*db);
        store.loadShopSettings(state_);
        // The labels take their texts from state_, so the shop settings must have been loaded into
        // it first.
        showShop();
        panels_.at(1)->setText(state_.localHostName);
        panels_.at(2)->setText(state_.localIpAddress);
        panels_.at(3)->setText(QStringLiteral("[") + state_.currentUserCode + QStringLiteral("] ")
                               + state_.currentUserName);
        state_.terminalCode = store.terminalCode(state_.machineId);
        panels_.at(0)->setText(state_.terminalCode);
        state_.receiptBillMode = false;
        // For an administrator the rights aren't queried at all; the flag passed to
        // menuStateForUser stands in for the empty list.
        const std::vector<MenuRight> rights =
            state_.isAdmin ? std::vector<MenuRight>{} : store.userRights(state_.currentUserCode);
        menuState_ = menuStateForUser(state_.isAdmin, rights);
    } catch (const DbError& e) {
        messenger_.critical(state_.appTitle, e.userMessage());
        return false;
    }
    applyMenuState();
    refreshClock();
    clockTimer_->start();
    return true;
}

// The returned window deletes itself when closed, so the caller must not delete it and must not
// use the pointer after that. A window whose load failed was never shown and is deleted here
// directly.
MainWindow* MainWindow::open(AppState& state, const ProgramSettings& settings, Messenger& messenger,
                             WindowRegistry registry, Options options)
{
    auto* window = new MainWindow(state, settings, messenger, std::move(registry), std::move(options));
    if (!window->load()) {
        delete window;
        return nullptr;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    showMaximizedOnScreen(window);
    return window;
}

void MainWindow::showShop()
{
    for (QLabel* l : names_) {
        l->setText(state_.shopDisplayName);
        l->adjustSize();
    }
    for (QLabel* l : addresses_) {
        l->setText(state_.shopDisplayAddress);
        l->adjustSize();
    }
    layoutShopLabels();
}

// Called after each change of the texts and on every resize of the surface, since the labels are
// anchored to its bottom right corner.
void MainWindow::layoutShopLabels()
{
    // A resize can arrive while the constructor is still at work. addresses_[1] is the last label
    // made, so once it is set all four exist.
    if (names_[0] == nullptr || addresses_[1] == nullptr)
        return;
    // T is the top of the status bar (the surface's bottom), W its width.
    const int t = surface_->height();
    const int w = surface_->width();
    const int addressHeight = addresses_[0]->height();
    const int nameHeight = names_[0]->height();
    // Each black copy sits 30 twips further right and down than its white one, which at 15 twips
    // to the pixel is 2 pixels. The white text shows as an edge at the upper left.
    addresses_[0]->move(w - addresses_[0]->width() - twips(300), t - (addressHeight + twips(60)));
    addresses_[1]->move(w - addresses_[1]->width() - twips(270), t - (addressHeight + twips(30)));
    names_[0]->move(w - names_[0]->width() - twips(300), t - (addressHeight + nameHeight + twips(360)));
    names_[1]->move(w - names_[1]->width() - twips(270), t - (addressHeight + nameHeight + twips(330)));
}

// Compares names itself because file systems may tell "wall.JPG" from "Wall.jpg". When none is
// there it still returns the standard name, which changeWallpaper needs as its target. Hidden and
// system entries count as well, so a match need not be a regular file; loadWallpaper checks that.
QString MainWindow::wallpaperPath() const
{
    const QDir dir(options_.programDir);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : entries)
        if (name.compare(QLatin1String("Wall.jpg"), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return dir.filePath(QStringLiteral("Wall.jpg"));
}

// The picture is stretched to the size of the screen without keeping its proportions: 1024 by 768
// becomes 1920 by 1080 on such a screen. Since the surface is no larger than that when maximised
// on it, resizing needs no reload.
void MainWindow::loadWallpaper()
{
    const QString path = wallpaperPath();
    if (!QFileInfo(path).isFile())
        return;
    const QSize size = screenSize(this);
    int width = size.width();
    int height = size.height();
    try {
        // The assignment happens only after a successful load, so a PictureError keeps the
        // wallpaper shown so far.
        surface_->wallpaper = loadPictureResized(path, width, height, Qt::white, false);
        surface_->update();
    } catch (const PictureError&) {
        // A picture that cannot be loaded leaves the window as it is.
    }
}

// Reached from the surface's Shift+Ctrl+click. An empty choice means cancelled and changes
// nothing.
void MainWindow::changeWallpaper()
{
    QString chosen;
    if (options_.chooseWallpaper) {
        chosen = options_.chooseWallpaper(this);
    } else {
        chosen = QFileDialog::getOpenFileName(this, QString(), options_.programDir, QStringLiteral("*.Jpg"));
    }
    if (chosen.isEmpty())
        return;
    // The chosen file replaces "Wall.jpg" whole or not at all; a copy that
    // fails still reloads the file that is there.
    QFile source(chosen);
    if (source.open(QIODevice::ReadOnly)) {
        // The whole source is in memory before the target is opened, so a read error is known
        // before anything is written. QSaveFile writes to a temporary file and puts it in place
        // only at commit.
        const QByteArray bytes = source.readAll();
        QSaveFile target(wallpaperPath());
        if (source.error() == QFileDevice::NoError && target.open(QIODevice::WriteOnly)) {
            target.write(bytes);
            target.commit();
        }
    }
    loadWallpaper();
}

void MainWindow::refreshClock()
{
    // The time is read once for both panels, so date and time can't disagree around midnight.
    const QDateTime now = clock_.now();
    panels_.at(4)->setText(state_.dateText.date(now.date()));
    panels_.at(5)->setText(now.time().toString(QStringLiteral("HH:mm")));
}

// Panel 4 shows the user and leads to the password change, panel 7 to the product browser. Other
// panels, or a dialog that isn't registered, ignore the click.
void MainWindow::panelClicked(int number)
{
    // Both dialogs are modal: the main window stays enabled.
    if (number == 4 && registry_.passwordChange())
        registry_.passwordChange()(context());
    else if (number == 7 && registry_.productBrowser())
        registry_.productBrowser()(context());
}

// Can be called directly as well as by a click, so it repeats the checks the menu would make: an
// unknown name, a disabled item or a disabled main window does nothing.
void MainWindow::openItem(const QString& itemName)
{
    const MenuItem* item = findMenuItem(itemName);
    const QAction* action = actions_.value(itemName);
    if (item == nullptr || action == nullptr || !action->isEnabled() || !isEnabled())
        return;
    switch (item->opens) {
    case MenuOpen::Window: {
        const auto factory = registry_.window(itemName);
        if (!factory)
            return;
        // Disabled before the factory runs, so no second item can be opened while the window is
        // being built. If the factory gives no window or throws a DbError, the main window must be
        // enabled again here, as no destroyed signal will do it.
        setEnabled(false);
        QWidget* window = nullptr;
        try {
            window = factory(context());
        } catch (const DbError& e) {
            messenger_.critical(state_.appTitle, e.userMessage());
        }
        if (window == nullptr) {
            setEnabled(true);
            return;
        }
        openWorkingWindow(window);
        break;
    }
    case MenuOpen::Dialog:
        if (const auto opener = registry_.dialog(itemName))
            opener(context());
        break;
    case MenuOpen::EndProgram:
        if (options_.endProgram)
            options_.endProgram();
        else
            QCoreApplication::quit();
        break;
    case MenuOpen::None:
        break;
    }
}

void MainWindow::openWorkingWindow(QWidget* window)
{
    if (window == nullptr)
        return;
    // Top-level, so that the disabled main window does not disable it too.
    if (window->parentWidget() != nullptr)
        window->setParent(nullptr, window->windowFlags() | Qt::Window);
    // Re-enabling hangs on the destroyed signal, so closing must really delete the window; one
    // that was merely hidden would leave the main window disabled.
    window->setAttribute(Qt::WA_DeleteOnClose);
    working_.append(window);
    setEnabled(false);
    // Enabled again once the last working window has gone.
    connect(window, &QObject::destroyed, this, [this](QObject* gone) {
        // The QPointer may already be null when the signal arrives, so null entries go as well as
        // a matching one. With two windows open, closing one leaves one entry and the main window
        // stays disabled.
        working_.removeIf([gone](const QPointer<QWidget>& w) { return w.isNull() || w.data() == gone; });
        if (working_.isEmpty())
            setEnabled(true);
    });
    window->show();
}

// Searches from the newest entry back and skips windows that are already gone; nullptr when none
// is open.
QWidget* MainWindow::workingWindow() const
{
    for (auto it = working_.crbegin(); it != working_.crend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // While a working window is open the main window takes no input.
    working_.removeAll(nullptr);
    if (!working_.isEmpty()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace qv
