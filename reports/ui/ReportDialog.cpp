/*
 * Builds a report dialog from a ReportDialogSpec, which decides the input fields that exist, and
 * prints through a ReportJob. A print runs in one direction: inputs() reads and checks the fields,
 * job_ prepares a ReportRequest from them, and runner_ passes that request to the report engine.
 * Fields the spec leaves out stay null pointers, so inputs() tests for them before reading. While
 * a print runs, printing_ keeps the window from closing and the progress widgets show the current
 * step.
 */
#include "reports/ui/ReportDialog.h"

#include "core/db/Db.h"
#include "core/report/ReportError.h"
#include "core/report/ReportRun.h"
#include "core/report/ScratchLock.h"
#include "core/ui/Fonts.h"
#include "core/ui/WindowHelpers.h"
#include "core/ui/report/ReportEngine.h"
#include "masterdata/PickList.h"
#include "reports/ReportDialogStore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

namespace {


// A large button with its picture above the caption.
QToolButton* bigButton(const QString& caption, const char* name, QStyle::StandardPixmap icon, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumSize(120, 72);
    b->setAutoRaise(false);
    b->setStyleSheet(QStringLiteral("QToolButton { background-color: #F5F5F5; border: 1px solid #A0A0A0; padding: 6px; }"));
    return b;
}

} // namespace

ReportDialog::ReportDialog(AppState& state, Messenger& messenger, ReportDialogSpec spec,
                           std::unique_ptr<ReportJob> job, const Clock& clock)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      state_(state), messenger_(messenger), spec_(std::move(spec)), job_(std::move(job)), clock_(clock),
      programFolder_(QCoreApplication::applicationDirPath())
{
    // A DbError is not caught here and leaves the constructor, so the caller has to handle it. In
    // return, a dialog that exists has both db_ and store_, and the methods below use them without
    // a test.
    db_ = Db::open(state_.connectionString);
    store_ = std::make_unique<ReportDialogStore>(*db_);

    setObjectName(spec_.objectName);
    setWindowTitle(spec_.heading);
    setFont(tahoma(10));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);

    // Stays null when the heading appears in the title bar only; the layout code below tests for
    // that.
    QLabel* strip = nullptr;
    if (!spec_.captionOnly) {
        strip = new QLabel(spec_.heading, this);
        strip->setObjectName(QStringLiteral("Label10"));
        strip->setFont(tahoma(15.75, true));
        strip->setAlignment(Qt::AlignCenter);
        strip->setMinimumHeight(48);
        strip->setMinimumWidth(420);
        strip->setStyleSheet(
            QStringLiteral("QLabel#Label10 { background-color: #1F3F6F; color: white; padding: 4px 16px; }"));
    }

    auto* grid = new QGridLayout;
    // The next free grid row. Each optional part moves it on, so parts the spec leaves out leave
    // no gap.
    int row = 0;
    if (spec_.dateRange) {
        auto* l2 = new QLabel(QStringLiteral("ระหว่างวันที่ : "), this);
        l2->setObjectName(QStringLiteral("Label2"));
        text1_ = new QLineEdit(this);
        text1_->setObjectName(QStringLiteral("Text1"));
        auto* l3 = new QLabel(QStringLiteral("ถึงวันที่ : "), this);
        l3->setObjectName(QStringLiteral("Label3"));
        text2_ = new QLineEdit(this);
        text2_->setObjectName(QStringLiteral("Text2"));
        // Both dates start as today, written with the same dateText that inputs() later reads them
        // with, so an untouched dialog passes the check.
        const QString today = state_.dateText.date(clock_.today());
        text1_->setText(today);
        text2_->setText(today);
        grid->addWidget(l2, row, 0, Qt::AlignRight);
        grid->addWidget(text1_, row, 1);
        grid->addWidget(l3, row, 2, Qt::AlignRight);
        grid->addWidget(text2_, row, 3);
        ++row;
    }
    // Captures row by reference and writes into the current one, so it has to be called before row
    // is moved on for that field.
    auto caption = [&](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QStringLiteral("Label4"));
        grid->addWidget(l, row, 0, Qt::AlignRight);
    };
    // Kind 0 means the report takes no code; codeBox_ and codeName_ then stay null.
    if (spec_.codeKind != 0) {
        using CodeBox = ReportDialogSpec::CodeBox;
        codeBox_ = new QLineEdit(this);
        // Lets eventFilter() see Page Down before the line edit handles it.
        codeBox_->installEventFilter(this);
        switch (spec_.codeBox) {
        case CodeBox::Text3:
            codeBox_->setObjectName(QStringLiteral("Text3"));
            codeName_ = nameLabel(QStringLiteral("LabelCusName"));
            caption(spec_.codeCaption);
            grid->addWidget(codeBox_, row, 1);
            grid->addWidget(codeName_, row, 2, 1, 2);
            break;
        case CodeBox::TextArray:
            codeBox_->setObjectName(QStringLiteral("Text(0)"));
            codeName_ = nameLabel(QStringLiteral("LabelText(0)"));
            caption(spec_.codeCaption);
            grid->addWidget(codeBox_, row, 1);
            // The name goes under the box here, not beside it, so this case takes two rows; the
            // shared increment after the switch moves past the second.
            ++row;
            grid->addWidget(codeName_, row, 1, 1, 3);
            break;
        case CodeBox::PickOnly:
            // Locked: the code comes only from the pick-list.
            codeBox_->setObjectName(QStringLiteral("Text1"));
            codeBox_->setReadOnly(true);
            codeName_ = nameLabel(QStringLiteral("LabelText(0)"));
            grid->addWidget(codeBox_, row, 1);
            grid->addWidget(codeName_, row, 2, 1, 2);
            break;
        }
        // With the signal connected, typing and setText() both refresh the name. A PickOnly box is
        // not connected, so openLookup() refreshes the name itself.
        if (spec_.codeBox != CodeBox::PickOnly)
            connect(codeBox_, &QLineEdit::textChanged, this, &ReportDialog::showCodeName);
        ++row;
    }
    if (spec_.stationBox) {
        // The beginning of the bill numbers to report: a free text.
        caption(QStringLiteral("จุดขาย : "));
        station_ = new QLineEdit(this);
        station_->setObjectName(QStringLiteral("Text3"));
        grid->addWidget(station_, row, 1);
        ++row;
    }
    if (!spec_.daysCaption.isEmpty()) {
        caption(spec_.daysCaption);
        days_ = new QLineEdit(QStringLiteral("30"), this);
        days_->setObjectName(QStringLiteral("Text(0)"));
        days_->setAlignment(Qt::AlignCenter);
        grid->addWidget(days_, row, 1);
        ++row;
    }

    options_ = new QVBoxLayout;
    if (!spec_.checkCaption.isEmpty())
        addCheck(spec_.checkCaption);
    // Options are numbered from 1: the first entry of the list becomes Option1, which starts
    // selected.
    for (int i = 0; i < spec_.options.size(); ++i)
        addOption(i + 1, spec_.options.at(i));
    int frame = 0;
    for (const auto& [title, boxes] : spec_.checkGroups) {
        auto* group = new QGroupBox(title, this);
        group->setObjectName(QStringLiteral("Frame%1").arg(++frame));
        auto* l = new QHBoxLayout(group);
        for (const QString& c : boxes) {
            auto* box = new QCheckBox(c, group);
            // Numbering goes on across groups and counts a single check added above. With that
            // check and one group of two, the group's boxes are Check2 and Check3. inputs()
            // reports the states in this same order.
            box->setObjectName(QStringLiteral("Check%1").arg(checks_.size() + 1));
            box->setChecked(true);
            l->addWidget(box);
            checks_ << box;
        }
        options_->addWidget(group);
    }

    print_ = bigButton(QStringLiteral("พิมพ์รายงาน"), "Command3", QStyle::SP_FileDialogDetailedView, this);
    close_ = bigButton(QStringLiteral("จบ"), "Command1", QStyle::SP_DialogCloseButton, this);
    connect(print_, &QToolButton::clicked, this, &ReportDialog::printReport);
    connect(close_, &QToolButton::clicked, this, &ReportDialog::closeForm);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(24);
    buttons->addStretch(1);
    buttons->addWidget(print_);
    buttons->addWidget(close_);
    buttons->addStretch(1);

    // What the print is doing, while it runs.
    progressText_ = new QLabel(this);
    progressText_->setObjectName(QStringLiteral("progressText"));
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("progressBar"));
    // An equal minimum and maximum make the bar a busy indicator without a percentage, as the
    // number of steps is not known.
    progressBar_->setRange(0, 0);
    progressBar_->setTextVisible(false);
    progressText_->hide();
    progressBar_->hide();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 16, 24, 16);
    body->setSpacing(12);
    body->addLayout(grid);
    body->addLayout(options_);
    body->addLayout(buttons);
    body->addWidget(progressText_);
    body->addWidget(progressBar_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (strip)
        layout->addWidget(strip);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The default runner; it builds fresh engine options for each print, so the date pattern is
    // the one in force at that moment.
    runner_ = [this](const report::ReportRequest& request) {
        report::ReportEngine::Options o;
        o.clock = &clock_;
        o.datePattern = state_.dateText.pattern();
        o.messenger = &messenger_;
        o.progress = [this](const QString& step) { showProgress(step); };
        // A long report keeps the windows painted between its pages.
        o.keepGoing = [] {
            // User input is left out, so no click or key can start a second print between two
            // pages.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // Returning true lets the engine go on; this dialog offers no way to cancel.
            return true;
        };
        report::ReportEngine(o).run(request);
    };
}

ReportDialog::~ReportDialog() = default;

QCheckBox* ReportDialog::addCheck(const QString& caption)
{
    // Adds a box only while there is none. Any later call returns the first box and ignores its
    // caption.
    if (checks_.isEmpty()) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QStringLiteral("Check1"));
        options_->addWidget(box);
        checks_ << box;
    }
    return checks_.first();
}

QRadioButton* ReportDialog::addOption(int number, const QString& caption)
{
    // The group is created with the first option, so a dialog without options shows no empty frame
    // and optionGroup_ stays null. The shared parent also makes the buttons exclude each other.
    if (!optionGroup_) {
        optionGroup_ = new QGroupBox(this);
        optionGroup_->setLayout(new QHBoxLayout);
        options_->addWidget(optionGroup_);
    }
    auto* b = new QRadioButton(caption, optionGroup_);
    b->setObjectName(QStringLiteral("Option%1").arg(number));
    // inputs() reads the choice back from this property, so the number does not depend on the
    // caption or the object name.
    b->setProperty("optionNumber", number);
    if (number == 1)
        b->setChecked(true);
    optionGroup_->layout()->addWidget(b);
    return b;
}

void ReportDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show centres the window; later shows keep the position the user gave it.
    if (!centred_) {
        centred_ = true;
        if (QScreen* screen = this->screen()) {
            QRect r = frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            move(r.topLeft());
        }
    }
}

bool ReportDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == codeBox_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_PageDown) {
        openLookup();
        // Returning true consumes the key, so the line edit does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QLabel* ReportDialog::nameLabel(const QString& objectName)
{
    auto* l = new QLabel(this);
    l->setObjectName(objectName);
    l->setFrameShape(QFrame::Box);
    l->setMinimumWidth(240);
    l->setAutoFillBackground(true);
    QPalette white = l->palette();
    white.setColor(QPalette::Window, Qt::white);
    l->setPalette(white);
    return l;
}

void ReportDialog::openLookup()
{
    // Without a code box or a pick-list function, Page Down does nothing.
    if (!codeBox_ || !pickList_)
        return;
    // The choice travels through state_: beginPick() has to come before the list opens, and the
    // result is read as soon as pickList_ returns, so that function may return only once the user
    // has chosen or closed the list.
    beginPick(state_, spec_.codeKind);
    pickList_(this);
    const auto code = pickResult(state_, spec_.codeKind);
    if (spec_.codeBox == ReportDialogSpec::CodeBox::PickOnly) {
        // Closing the list without a choice clears an earlier one.
        codeBox_->setText(code.value_or(QString()));
        showCodeName(codeBox_->text());
    } else if (code) {
        // Here cancelling keeps what was typed. The name follows by itself through textChanged.
        codeBox_->setText(*code);
    }
    codeBox_->setFocus();
}

void ReportDialog::showCodeName(const QString& code)
{
    QString name;
    // An empty code skips the query and clears the name.
    if (!code.isEmpty()) {
        try {
            name = store_->codeName(spec_.codeKind, code).value_or(QString());
        } catch (const DbError&) {
            // A code the database cannot look up names nothing; the report
            // then covers every code, as for an unknown code.
        }
    }
    codeName_->setText(name);
}

std::optional<ReportInputs> ReportDialog::inputs()
{
    ReportInputs in;
    if (text1_ && text2_) {
        in.dateBeg = text1_->text();
        in.dateEnd = text2_->text();
        // The beginning is checked first, and the first date that cannot be read ends the call
        // with its text selected for retyping; no inputs are returned then.
        for (QLineEdit* box : {text1_, text2_}) {
            const auto date = state_.dateText.read(box->text());
            if (!date) {
                messenger_.warn(QStringLiteral("ข้อมูลไม่ถูกต้อง"),
                                QStringLiteral("กรุณาใส่วันที่ให้ถูกต้อง (%1)").arg(state_.dateText.pattern()));
                box->setFocus();
                box->selectAll();
                return std::nullopt;
            }
            (box == text1_ ? in.beginBound : in.endBound) = DateText::sortable(*date);
        }
    }
    if (codeBox_) {
        in.codeText = codeBox_->text();
        in.codeLabel = codeName_->text();
        // A typed code counts only when a name was found for it. If "X9" is unknown, codeText
        // holds "X9" but code is not set. A PickOnly code is passed on as it is, even when empty.
        if (spec_.codeBox == ReportDialogSpec::CodeBox::PickOnly
            || (!in.codeText.isEmpty() && !in.codeLabel.isEmpty()))
            in.code = in.codeText;
    }
    if (station_)
        in.station = station_->text();
    if (days_)
        in.days = days_->text();
    for (QCheckBox* box : checks_)
        in.checks << box->isChecked();
    // A shortcut for dialogs with a single check: it repeats the first entry of checks and is
    // false when there are none.
    in.checked = !checks_.isEmpty() && checks_.first()->isChecked();
    in.today = clock_.today();
    // Without an option group, in.option keeps the value it was constructed with.
    if (optionGroup_)
        for (auto* b : optionGroup_->findChildren<QRadioButton*>())
            if (b->isChecked())
                in.option = b->property("optionNumber").toInt();
    return in;
}

void ReportDialog::showProgress(const QString& step)
{
    progressText_->setText(step);
    progressText_->show();
    progressBar_->show();
    // The step has to be painted now, because the work that follows may not return to the event
    // loop for some time.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ReportDialog::printReport()
{
    // Read before the window is blocked, so that after a warning the user can correct the date
    // straight away. An empty result means the user has already been told.
    const std::optional<ReportInputs> in = inputs();
    if (!in)
        return;
    // The window takes no input while the print runs, and stays painted: the
    // staging waits for the server on a thread of its own.
    std::optional<report::ReportError> failure;
    {
        // Lives only in this inner block, so the window takes input again before an error message
        // appears below.
        const BusyWindow busy(this);
        // Events are still processed during the run, so a close request can arrive; closeEvent()
        // refuses it while this is set.
        printing_ = true;
        // A failure comes back as a value, so the progress widgets are hidden and printing_ is
        // reset after a failed run as well as a good one.
        failure = report::guardReportRun([&] {
            // Held from the first drop until the engine has the rows from the server.
            const std::unique_ptr<report::ScratchLock> lock = job_->lockScratch(*db_, state_);
            showProgress(QStringLiteral("กำลังเตรียมข้อมูลของรายงาน"));
            report::ReportRequest request;
            // The lambda fills request by reference, and the runner uses it on the next line, so
            // the preparation has to be finished when this call returns.
            runWhilePainting([&] { request = job_->prepare(*db_, state_, *in, programFolder_); });
            runner_(request);
        });
        progressText_->hide();
        progressBar_->hide();
        printing_ = false;
    }
    // Errors the job lists as silent end the print without a message; any other failure is shown.
    if (failure && !job_->silentErrors().contains(failure->number()))
        messenger_.critical(state_.appTitle, failure->message());
}

void ReportDialog::closeEvent(QCloseEvent* event)
{
    // Not while a print is using the connection.
    if (printing_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ReportDialog::closeForm()
{
    // Goes through closeEvent(), so the button is held back during a print like any other way of
    // closing.
    close();
}

} // namespace qv
