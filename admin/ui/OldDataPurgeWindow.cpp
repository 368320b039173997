/*
 * Asks for a cut-off date, confirms it and hands it to OldDataPurge, which reports each step back
 * so that its box can be ticked. The button and Enter in the date box lead to the same method,
 * which needs the connection from load. Events are processed during the purge, so busy_ guards
 * against a second start and against closing the window, which would drop the connection in use.
 */
#include "admin/ui/OldDataPurgeWindow.h"

#include "admin/OldDataPurge.h"
#include "core/db/Db.h"
#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The position is the step number less one: the caption at index 0 belongs to step 1 of the purge.
// A change in the order of the purge steps needs the same change here. The header's steps_ array
// has seven places, so kSteps must not grow past that without it.
const char* const kCaptions[OldDataPurge::kSteps] = {
    "แฟ้มข้อมูลการซื้อสินค้า",
    "แฟ้มส่งคืนสินค้า",
    "แฟ้มชำระหนี้เจ้าหนี้",
    "แฟ้มข้อมูลการขายสินค้า (ยกเว้นบิลค้างชำระ)",
    "แฟ้มข้อมูลรับคืนสินค้า",
    "แฟ้มข้อมูลการรับชำระหนี้ลูกหนี้",
    "แฟ้มข้อมูลใบวางบิล",
};

// The colour must also hold in the Disabled group, because the step boxes sit in a disabled frame
// and would otherwise be drawn in the style's own disabled colour.
void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Disabled, QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::Disabled, QPalette::Text, colour);
    w->setPalette(p);
}

} // namespace

OldDataPurgeWindow::OldDataPurgeWindow(AppState& state, Messenger& messenger)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state),
      messenger_(messenger)
{
    setObjectName(QStringLiteral("FrmDelOldData"));
    setWindowTitle(state_.appTitle);
    setFont(tahoma(9.75));

    auto* header = new QLabel(QStringLiteral("ลบข้อมูลเดิมออกจากระบบ"), this);
    header->setFont(tahoma(14.25, true));
    // Without this the label would not paint the Window colour set below, and the white text would
    // stand on the plain background.
    header->setAutoFillBackground(true);
    QPalette hp = header->palette();
    hp.setColor(QPalette::Window, QColor(0, 51, 102));
    hp.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(hp);
    header->setMargin(6);

    auto* input = new QGroupBox(QStringLiteral("ข้อมูลที่ต้องการลบ"), this);
    date_ = new QLineEdit(input);
    date_->setObjectName(QStringLiteral("Text1"));
    delete_ = new QPushButton(QStringLiteral("ลบข้อมูล"), input);
    delete_->setObjectName(QStringLiteral("Command1"));
    close_ = new QPushButton(QStringLiteral("จบการทำงาน"), input);
    close_->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {delete_, close_})
        b->setAutoDefault(false);
    auto* row = new QHBoxLayout(input);
    row->addWidget(new QLabel(QStringLiteral("ลบจนถึงวันที่ : "), input));
    row->addWidget(date_);
    row->addWidget(delete_);
    row->addWidget(close_);

    // The boxes only report progress: the frame is disabled.
    auto* progress = new QGroupBox(this);
    progress->setEnabled(false);
    auto* boxes = new QVBoxLayout(progress);
    for (int i = 0; i < OldDataPurge::kSteps; ++i) {
        steps_[i] = new QCheckBox(QString::fromUtf8(kCaptions[i]), progress);
        steps_[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        boxes->addWidget(steps_[i]);
        // Gives each box its "not done" colour from the start; index 0 is passed as step 1.
        markStep(i + 1, false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(input);
    layout->addWidget(progress);
    // At least 520 wide; the 0 leaves the height to the layout's own hint.
    setFixedSize(sizeHint().expandedTo(QSize(520, 0)));

    connect(delete_, &QPushButton::clicked, this, &OldDataPurgeWindow::deleteOldData);
    connect(close_, &QPushButton::clicked, this, &OldDataPurgeWindow::closeForm);
    connect(date_, &QLineEdit::returnPressed, this, &OldDataPurgeWindow::deleteOldData);
    date_->setFocus();
}

// Defined here because unique_ptr needs the full type of Db, which the header only declares.
OldDataPurgeWindow::~OldDataPurgeWindow() = default;

bool OldDataPurgeWindow::load()
{
    try {
        db_ = Db::open(state_.connectionString);
    } catch (const DbError& e) {
        messenger_.critical(state_.appTitle, e.userMessage());
        return false;
    }
    return true;
}

// Gives the year a second time as a Gregorian one, so the user can check it however shownDate
// writes its year. A cut-off in 2024 adds "(ปี ค.ศ. 2024)".
QString OldDataPurgeWindow::questionText(const QString& shownDate, int gregorianYear)
{
    return QStringLiteral("ต้องการลบเอกสารทั้งหมดที่ลงวันที่จนถึง %1 (ปี ค.ศ. %2) ยกเว้นบิลเงินเชื่อที่ยังค้างชำระ หรือไม่ ?")
        .arg(shownDate)
        .arg(gregorianYear);
}

// Steps count from 1 to kSteps; 0 would read before the array.
void OldDataPurgeWindow::markStep(int step, bool done)
{
    QCheckBox* box = steps_[step - 1];
    box->setChecked(done);
    setTextColour(box, done ? bgrColour(0x000000FF) : bgrColour(0x00C0C0C0));
}

void OldDataPurgeWindow::deleteOldData()
{
    // Enter in the date box does not pass through the button, so its disabled state has to be
    // checked here. That is what stops a second purge after a finished one.
    if (busy_ || !db_ || !delete_->isEnabled())
        return;
    const std::optional<QDate> cutOff = state_.dateText.read(date_->text());
    if (!cutOff) {
        messenger_.critical(QStringLiteral("ข้อมูลไม่ถูกต้อง"),
                            QStringLiteral("รูปแบบวันที่ผิดพลาด กรุณาใช้รูปแบบ วว/ดด/ปปปป"));
        date_->setFocus();
        return;
    }
    // The question shows the date as it was understood, not as it was typed, so a misread entry
    // can be noticed before anything is deleted.
    if (!messenger_.ask(state_.appTitle, questionText(state_.dateText.date(*cutOff), cutOff->year()))) {
        date_->setFocus();
        return;
    }
    // Must be set before the purge starts, since its first progress report already lets events in.
    busy_ = true;
    delete_->setEnabled(false);
    close_->setEnabled(false);
    try {
        OldDataPurge(*db_).purge(*cutOff, [this](int step) {
            markStep(step, true);
            // Paints the new tick at once; without it the boxes would change only after the whole
            // purge.
            QApplication::processEvents();
        });
    } catch (const DbError& e) {
        // Rolled back whole: no table has lost a row.
        for (int i = 1; i <= OldDataPurge::kSteps; ++i)
            markStep(i, false);
        // Both buttons come back before the message, so the same date can be tried again.
        busy_ = false;
        delete_->setEnabled(true);
        close_->setEnabled(true);
        messenger_.critical(state_.appTitle,
                            e.userMessage() + QStringLiteral("\nไม่มีข้อมูลใดถูกลบ"));
        return;
    }
    // Only the close button is enabled again; the delete button is left disabled on purpose.
    busy_ = false;
    close_->setEnabled(true);
    messenger_.critical(QStringLiteral("ลบเรียบร้อย"), QStringLiteral("ลบข้อมูลเรียบร้อยแล้ว"));
}

// Uses close(), so the busy check in closeEvent applies to the button and to Esc.
void OldDataPurgeWindow::closeForm()
{
    close();
}

void OldDataPurgeWindow::closeEvent(QCloseEvent* event)
{
    // The purge may be further up the call stack, still working on db_; resetting it now would
    // destroy the connection under it.
    if (busy_) {
        event->ignore();
        return;
    }
    // Releases the connection with the window. Another purge needs load to be called again.
    db_.reset();
    QWidget::closeEvent(event);
}

void OldDataPurgeWindow::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget, unlike a QDialog, does not close on Esc by itself.
    if (event->key() == Qt::Key_Escape) {
        closeForm();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
