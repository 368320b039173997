/*
 * Runs the table repair over the whole database and shows its progress, with a hidden way into the
 * duplicate bill dialog by a double click on the picture. The repair runs in the GUI thread and
 * processes events as it goes, so running_ has to block a second start, the duplicate dialog and
 * closing until it ends. A finished run reports its result and closes the dialog; a database error
 * leaves it open for another try.
 */
#include "admin/ui/TableRepairDialog.h"

#include "admin/TableRepair.h"
#include "admin/ui/DuplicateSummaryDialog.h"
#include "core/db/Db.h"
#include "core/ui/Fonts.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

TableRepairDialog::TableRepairDialog(AppState& state, Messenger& messenger, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state),
      messenger_(messenger)
{
    setObjectName(QStringLiteral("FrmFixProblem"));
    setWindowTitle(QStringLiteral("Database Fix Tool"));
    setModal(true);
    setFont(tahoma(9.75));

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Image1"));
    picture_->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(64, 64));
    // QLabel has no double-click signal, so the event is caught in eventFilter.
    picture_->installEventFilter(this);
    start_ = new QPushButton(QStringLiteral("Start Fixing"), this);
    start_->setObjectName(QStringLiteral("Command1"));
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {start_, close_})
        b->setAutoDefault(false);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    // A range of 0 to 0 would make Qt show a moving busy bar; 0 to 1 gives an empty one until the
    // first report sets the real total.
    progress_->setRange(0, 1);
    progress_->setValue(0);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(close_);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picture_);
    top->addStretch();
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(progress_);
    setFixedSize(sizeHint().expandedTo(QSize(360, 150)));

    connect(start_, &QPushButton::clicked, this, &TableRepairDialog::repairAllTables);
    connect(close_, &QPushButton::clicked, this, &TableRepairDialog::reject);
}

void TableRepairDialog::reject()
{
    // Esc and the close button both come here. Closing during a run could end the dialog while the
    // repair still calls back into it.
    if (!running_)
        QDialog::reject();
}

bool TableRepairDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture_ && event->type() == QEvent::MouseButtonDblClick) {
        openDuplicates();
        // True stops the event here; all others go on to the base class.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TableRepairDialog::openDuplicates()
{
    // The picture is not disabled during a repair, so a double click can still arrive through
    // processEvents.
    if (running_)
        return;
    DuplicateSummaryDialog dialog(state_, messenger_, this);
    if (dialog.load())
        dialog.exec();
}

void TableRepairDialog::repairAllTables()
{
    if (running_)
        return;
    running_ = true;
    start_->setEnabled(false);
    close_->setEnabled(false);
    std::vector<TableRepairOutcome> outcomes;
    // Tells a finished run from a failed one, which an empty outcome list alone could not do.
    bool done = false;
    try {
        // The connection belongs to this block, so it is gone before the closing message appears.
        auto db = Db::open(state_.connectionString);
        TableRepair repair(*db, serverLogon(state_));
        // Gives the repair a way to keep the window painted apart from its progress reports.
        repair.idle = [] { QApplication::processEvents(); };
        outcomes = repair.run([this](int tables, int total) {
            // The maximum is set with each report, as the total is known only to the repair: 3
            // tables of 12 fill a quarter of the bar.
            progress_->setMaximum(total);
            progress_->setValue(tables);
            QApplication::processEvents();
        });
        done = true;
    } catch (const DbError& e) {
        messenger_.critical(state_.appTitle, e.userMessage());
    }
    // Reset after success and after a DbError alike, so the dialog can be closed or the repair
    // started again.
    running_ = false;
    start_->setEnabled(true);
    close_->setEnabled(true);
    if (!done)
        return;
    const QString message = TableRepair::closingMessage(outcomes);
    // The text itself decides between a plain notice and a warning, so closingMessage has to
    // return exactly allWellText() for a run without problems.
    if (message == TableRepair::allWellText())
        messenger_.inform(state_.appTitle, message);
    else
        messenger_.warn(state_.appTitle, message);
    // Closes after either message, so a new run means opening the dialog again.
    accept();
}

} // namespace qv
