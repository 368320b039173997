/*
 * Lets the user choose a folder and runs the database backup into it on the window's own thread.
 * The drive list sets the root of the folder tree, and both feed setDestination(), whose label
 * text is the one record of the chosen path and is what the backup reads. While the backup runs,
 * events are still processed, so busy_ and the disabled controls keep clicks and close requests
 * from interfering. Success and failure leave different controls enabled.
 */
#include "admin/ui/BackupWindow.h"

#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace qv {

namespace {

// The colour number has red in its low byte, so 0x000000FF is red and 0x00008000 is green. The
// palette is copied, changed and set again, which leaves its other roles as they were.
void setTextColour(QWidget* w, quint32 bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, bgrColour(bgr));
    w->setPalette(p);
}

} // namespace

// The window hints ask for a title without a close button, so closing normally goes through the
// close button of the form. Its signals are connected last, after the lists have their starting
// values.
BackupWindow::BackupWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state),
      settings_(settings), messenger_(messenger)
{
    setObjectName(QStringLiteral("FrmBackupData"));
    setWindowTitle(state_.appTitle);
    setFont(tahoma(9.75));

    title_ = new QLabel(QStringLiteral("• สำรองข้อมูล [BACKUP DATA] •"), this);
    title_->setObjectName(QStringLiteral("Label10"));
    title_->setFont(tahoma(14.25, true));
    title_->setAutoFillBackground(true);
    QPalette hp = title_->palette();
    hp.setColor(QPalette::Window, QColor(0, 51, 102));
    hp.setColor(QPalette::WindowText, Qt::white);
    title_->setPalette(hp);
    title_->setMargin(6);
    // A QLabel has no click signal, so eventFilter() watches for the mouse release.
    title_->installEventFilter(this);

    destination_ = new QLabel(this);
    destination_->setObjectName(QStringLiteral("Label4"));
    destination_->setFrameShape(QFrame::Box);
    setTextColour(destination_, 0x00008000);

    drives_ = new QComboBox(this);
    drives_->setObjectName(QStringLiteral("Drive1"));
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            drives_->addItem(volume.rootPath(), volume.rootPath());
    // The volume of the home folder comes first; the folder list starts at home.
    const QString home = QDir::homePath();
    // The home volume ends up at index 0 whether it was listed or not: found at index 2 it is
    // removed and inserted in front, found at 0 it stays, and not found (-1) it is added. This
    // agrees with lastDrive_, which starts at 0.
    const QString homeVolume = QStorageInfo(home).rootPath();
    const int homeIndex = drives_->findData(homeVolume);
    if (homeIndex > 0) {
        drives_->removeItem(homeIndex);
        drives_->insertItem(0, homeVolume, homeVolume);
    } else if (homeIndex < 0) {
        drives_->insertItem(0, homeVolume, homeVolume);
    }
    // Inserting in front of the current item shifts the current index, so it is set back to the
    // first entry.
    drives_->setCurrentIndex(0);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(home);
    folders_ = new QTreeView(this);
    folders_->setObjectName(QStringLiteral("Dir1"));
    folders_->setModel(model_);
    folders_->setRootIndex(model_->index(home));
    for (int c = 1; c < model_->columnCount(); ++c)
        folders_->hideColumn(c);
    folders_->header()->hide();

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Label5"));
    status_->setFont(tahoma(9.75, true));
    setTextColour(status_, 0x00C00000);

    backup_ = new QPushButton(QStringLiteral("สำรองข้อมูลระบบ"), this);
    backup_->setObjectName(QStringLiteral("Command2"));
    // Stays disabled until setDestination() at the end of the constructor supplies a folder.
    backup_->setEnabled(false);
    close_ = new QPushButton(QStringLiteral("จบการทำงาน"), this);
    close_->setObjectName(QStringLiteral("Command3"));
    for (QPushButton* b : {backup_, close_})
        b->setAutoDefault(false);

    auto* to = new QHBoxLayout;
    to->addWidget(new QLabel(QStringLiteral("ไปยัง : "), this));
    to->addWidget(destination_, 1);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel(QStringLiteral("Status"), this));
    statusRow->addWidget(status_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(backup_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addLayout(to);
    layout->addWidget(drives_);
    layout->addWidget(folders_, 1);
    layout->addLayout(statusRow);
    layout->addLayout(buttons);
    resize(560, 520);

    // activated fires for the user's choice and not for setCurrentIndex(), so driveChanged() can
    // restore the old entry without calling itself.
    connect(drives_, &QComboBox::activated, this, &BackupWindow::driveChanged);
    // The selection model exists only after setModel(), so this connection has to follow it.
    // currentChanged covers the keyboard as well as the mouse.
    connect(folders_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    setDestination(model_->filePath(current));
            });
    connect(backup_, &QPushButton::clicked, this, &BackupWindow::backupDatabase);
    connect(close_, &QPushButton::clicked, this, &BackupWindow::closeForm);
    setDestination(home);
}

QString BackupWindow::questionText()
{
    return QStringLiteral("ก่อนทำการสำรองข้อมูล คุณต้องแน่ใจว่าไม่มีผู้ใช้งาน ต้องการทำงานต่อหรือไม่ ? ");
}

QString BackupWindow::destination() const
{
    return destination_->text();
}

// An empty folder disables the backup button, and so does a running backup, so a change of folder
// cannot enable it in the middle of a run.
void BackupWindow::setDestination(const QString& folder)
{
    destination_->setText(folder);
    backup_->setEnabled(!folder.isEmpty() && !busy_);
}

// A drive that is no longer a readable folder, such as a removed medium, puts the list back to the
// last good entry and leaves tree and destination alone.
void BackupWindow::driveChanged(int index)
{
    const QString root = drives_->itemData(index).toString();
    if (!QFileInfo(root).isDir() || !QFileInfo(root).isReadable()) {
        drives_->setCurrentIndex(lastDrive_);
        return;
    }
    lastDrive_ = index;
    model_->setRootPath(root);
    folders_->setRootIndex(model_->index(root));
    setDestination(root);
}

void BackupWindow::setStatus(const QString& text, quint32 bgr)
{
    status_->setText(text);
    setTextColour(status_, bgr);
}

void BackupWindow::showSource()
{
    messenger_.inform(state_.appTitle,
                      QStringLiteral("%1:%2 / %3").arg(state_.serverHost).arg(state_.serverPort).arg(state_.dbName));
}

void BackupWindow::backupDatabase()
{
    // The method can also be called directly, without a click, so it checks the button's state
    // itself. After a failure the disabled button makes a further call return here.
    if (busy_ || !backup_->isEnabled())
        return;
    if (!messenger_.ask(state_.appTitle, questionText()))
        return;
    // Set before the first processEvents(), which may already deliver a queued click or close
    // request.
    busy_ = true;
    drives_->setEnabled(false);
    folders_->setEnabled(false);
    backup_->setEnabled(false);
    close_->setEnabled(false);
    setStatus(QStringLiteral("Starting Backup Data .........."), 0x000000FF);
    // Lets the status line and the disabled controls be painted before run() takes over the
    // thread.
    QApplication::processEvents();

    DatabaseBackup backup(serverLogon(state_), settings_.backupService);
    backup.idle = [] { QApplication::processEvents(); };
    // Runs after idle is set, so a hook may replace that callback too.
    if (prepareBackup)
        prepareBackup(backup);
    const BackupResult result = backup.run(destination());

    // Drive and folder lists stay disabled after either result, so a repeated backup goes to the
    // same folder.
    busy_ = false;
    close_->setEnabled(true);
    if (result.ok) {
        setStatus(finishedText(), 0x00008000);
        backup_->setEnabled(true);
        return;
    }
    messenger_.critical(state_.appTitle, result.message());
    setStatus(failedText(), 0x000000FF);
}

void BackupWindow::closeForm()
{
    close();
}

void BackupWindow::closeEvent(QCloseEvent* event)
{
    // A close request can arrive through processEvents() while run() is still on the stack and
    // using this window's members, so it is refused until the run ends.
    if (busy_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool BackupWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the release; events of other kinds go on to the base class.
    if (watched == title_ && event->type() == QEvent::MouseButtonRelease) {
        showSource();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qv
