/*
 * Edits the shop's single settings record and lists the registered terminals beside it. Text
 * boxes, captions and stored texts share one index, as do the switches, so showValues() and
 * values() copy between form and record by plain loops. load() fills the form and keeps the record
 * in loaded_ as the basis for later updates. saveSettings() inserts the first record or hands over
 * to updateSettings(), and both end in saved(), which renews loaded_ and the program state.
 */
#include "admin/ui/DigitSettingWindow.h"

#include "admin/TerminalBindingStore.h"
#include "core/db/Db.h"
#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/WindowRegistry.h"
#include "masterdata/ui/ListViews.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// These two indexes get a multi-line box, the others a QLineEdit. Object names count from one, so
// they are Text12 and Text14.
bool isAddressBox(int index)
{
    return index == 11 || index == 13;
}

// The position here is the index into boxes_ and into the texts of ShopSettingsValues. Moving an
// entry without the matching value would label a box with the wrong setting.
const char* const kCaptions[ShopSettingsValues::kTexts] = {
    "รหัสกลุ่มสินค้า : ", "รหัสสินค้า : ", "รหัสผู้ขายสินค้า : ", "รหัสลูกค้า : ",
    "หมายเลขบิล : ", "หมายเลขใบวางบิล : ", "หมายเลขใบลดหนี้ร้านค้า : ", "หมายเลขใบลดหนี้ลูกค้า : ",
    "หมายเลขใบสำคัญจ่าย : ", "หมายเลขใบ สำคัญรับ : ", "ชื่อ : ", "ที่อยู่ : ", "ชื่อ : ", "ที่อยู่ : ",
    "เลขประจำตัวผู้เสียภาษี : ", "บิลเงินสด : ", "บิลเงินเชื่อ : "};

// Runs parallel to the switches of ShopSettingsValues and to checks_ in the same way.
const char* const kSwitchCaptions[ShopSettingsValues::kSwitches] = {
    " ห้ามขายสินค้าที่ไม่มียอดคงเหลือ", " แสดงรายการขายตามลำดับการบันทึก", " พิมพ์รายการขายตามลำดับการบันทึก",
    " เปิดระบบสลับภาษาอัตโนมัติ", " POS ขายเงินเชื่อได้"};

} // namespace

DigitSettingWindow::DigitSettingWindow(AppState& state, Messenger& messenger, QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state),
      messenger_(messenger), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("FrmDigitSetting"));
    setWindowTitle(state_.appTitle);
    setFont(tahoma(9.75));

    auto* heading = new QLabel(QStringLiteral("กำหนดจำนวนหลักของรหัสต่าง ๆ ในระบบ"), this);
    heading->setFont(tahoma(14.25, true));

    // Builds one caption and box. The row counts within the group while the index counts over the
    // whole form: index 13 sits in row 1 of the tax group and is named Text14.
    auto boxRow = [this](QGridLayout* grid, int row, int index) {
        grid->addWidget(new QLabel(QString::fromUtf8(kCaptions[index])), row, 0, Qt::AlignRight | Qt::AlignTop);
        QWidget* w = nullptr;
        if (isAddressBox(index)) {
            auto* e = new MultiLineBox;
            e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            e->setFixedHeight(60);
            // The filter is installed on the multi-line boxes alone, so Enter in other fields is
            // not affected.
            e->installEventFilter(this);
            w = e;
        } else {
            w = new QLineEdit;
        }
        w->setObjectName(QStringLiteral("Text%1").arg(index + 1));
        grid->addWidget(w, row, 1);
        boxes_[index] = w;
    };

    auto* codes = new QGroupBox;
    auto* codesGrid = new QGridLayout(codes);
    for (int i = 0; i < 10; ++i)
        boxRow(codesGrid, i, i);

    // Both bounds are inclusive and rows start at 0 in each group. With the ten code boxes above,
    // the calls for 10 to 11, 12 to 14 and 15 to 16 cover the indexes 0 to 16 without a gap;
    // values() and showValues() run over all of them, so a new text needs a place in a group too.
    auto frame = [&](const QString& caption, int first, int last) {
        auto* g = new QGroupBox(caption);
        auto* grid = new QGridLayout(g);
        for (int i = first; i <= last; ++i)
            boxRow(grid, i - first, i);
        return g;
    };
    QGroupBox* receipt = frame(QStringLiteral(": ใบเสร็จรับเงิน / ใบส่งของชั่วคราว :"), 10, 11);
    QGroupBox* tax = frame(QStringLiteral(": รายละเอียดประจำตัวผู้เสียภาษี :"), 12, 14);
    QGroupBox* bills = frame(QStringLiteral(": หัวบิลเงินสด / เงินเชื่อ :"), 15, 16);

    auto* switches = new QWidget;
    auto* switchLayout = new QVBoxLayout(switches);
    for (int i = 0; i < ShopSettingsValues::kSwitches; ++i) {
        checks_[i] = new QCheckBox(QString::fromUtf8(kSwitchCaptions[i]));
        checks_[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        // The window's own background behind the boxes.
        checks_[i]->setAutoFillBackground(false);
        switchLayout->addWidget(checks_[i]);
    }

    stations_ = new QTreeWidget;
    stations_->setObjectName(QStringLiteral("ListView1"));
    stations_->setRootIsDecorated(false);
    stations_->setHeaderLabels({QStringLiteral("MacAddress"), QStringLiteral("Client No"), QStringLiteral("Client Name")});
    // The terminal list is for reading: no selection, no editing and no stop in the tab order.
    stations_->setSelectionMode(QAbstractItemView::NoSelection);
    stations_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stations_->setFocusPolicy(Qt::NoFocus);
    keepColumnShares(stations_, {0.4, 0.2, 0.4});

    save_ = new QPushButton(QStringLiteral("เก็บข้อมูล"));
    save_->setObjectName(QStringLiteral("CommandLine1"));
    close_ = new QPushButton(QStringLiteral("จบ"));
    close_->setObjectName(QStringLiteral("CommandLine3"));
    connect(save_, &QPushButton::clicked, this, &DigitSettingWindow::saveSettings);
    connect(close_, &QPushButton::clicked, this, &DigitSettingWindow::closeForm);

    auto* left = new QVBoxLayout;
    left->addWidget(codes);
    left->addWidget(switches);
    auto* right = new QVBoxLayout;
    right->addWidget(receipt);
    right->addWidget(tax);
    right->addWidget(bills);
    right->addWidget(new QLabel(QStringLiteral("STATION ")));
    right->addWidget(stations_);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(close_);
    auto* top = new QVBoxLayout(this);
    top->addWidget(heading);
    top->addLayout(columns);
    top->addLayout(buttons);
}

DigitSettingWindow::~DigitSettingWindow() = default;

// Gives null for an index outside the form, which boxText() and setBoxText() rely on.
QWidget* DigitSettingWindow::box(int index) const
{
    return index >= 0 && index < ShopSettingsValues::kTexts ? boxes_[index] : nullptr;
}

QString DigitSettingWindow::boxText(int index) const
{
    // qobject_cast of a null pointer gives null, so an invalid index falls through both casts to
    // the empty string.
    if (auto* e = qobject_cast<QLineEdit*>(box(index)))
        return e->text();
    if (auto* e = qobject_cast<MultiLineBox*>(box(index)))
        return e->text();
    return QString();
}

// Handles both kinds of box; an invalid index changes nothing.
void DigitSettingWindow::setBoxText(int index, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(box(index)))
        e->setText(text);
    else if (auto* e = qobject_cast<MultiLineBox*>(box(index)))
        e->setText(text);
}

QCheckBox* DigitSettingWindow::check(int index) const
{
    return index >= 0 && index < ShopSettingsValues::kSwitches ? checks_[index] : nullptr;
}

bool DigitSettingWindow::load()
{
    try {
        db_ = Db::open(state_.connectionString);
        store_ = std::make_unique<ShopSettingsStore>(*db_);
        // Without a settings record the form stays blank and loaded_ keeps its initial value. This
        // is no error: the first save then inserts the record.
        if (const auto row = store_->load()) {
            loaded_ = *row;
            showValues(*row);
        }
    } catch (const DbError& e) {
        reportFailure(e.userMessage());
        return false;
    }
    // A failure in the terminal list is reported there and does not make load() fail, since the
    // settings can be edited without it.
    loadStationList();
    return true;
}

void DigitSettingWindow::showValues(const ShopSettingsValues& values)
{
    for (int i = 0; i < ShopSettingsValues::kTexts; ++i)
        setBoxText(i, values.texts[std::size_t(i)]);
    for (int i = 0; i < ShopSettingsValues::kSwitches; ++i)
        checks_[i]->setChecked(values.switches[std::size_t(i)]);
}

// Takes a snapshot of the form as it stands, unchecked; valid() passes such a snapshot to
// checkSettings().
ShopSettingsValues DigitSettingWindow::values() const
{
    ShopSettingsValues v;
    for (int i = 0; i < ShopSettingsValues::kTexts; ++i)
        v.texts[std::size_t(i)] = boxText(i);
    for (int i = 0; i < ShopSettingsValues::kSwitches; ++i)
        v.switches[std::size_t(i)] = checks_[i]->isChecked();
    return v;
}

void DigitSettingWindow::loadStationList()
{
    // Emptied first, so that a repeated call does not list the terminals twice, and a failed query
    // leaves no outdated rows.
    stations_->clear();
    if (!db_)
        return;
    try {
        for (const TerminalRowInfo& r : TerminalBindingStore(*db_).terminalRows())
            stations_->addTopLevelItem(new QTreeWidgetItem(QStringList{r.clientMac, r.clientPos, r.clientName}));
    } catch (const DbError& e) {
        reportFailure(e.userMessage());
    }
}

// Reports the one problem that checkSettings() returns, with a title for missing or for invalid
// data.
bool DigitSettingWindow::valid()
{
    const auto problem = checkSettings(values());
    if (!problem)
        return true;
    // The problem carries the index of its box. Focus is set before the message, so the user is at
    // the right field once it is dismissed.
    boxes_[problem->box]->setFocus();
    messenger_.critical(problem->kind == SettingsProblem::Kind::Empty ? QStringLiteral("ข้อมูลไม่ครบ")
                                                                      : QStringLiteral("ข้อมูลไม่ถูกต้อง"),
                        settingsProblemText(*problem));
    return false;
}

// Chooses between the first save and an update. An insert needs no confirmation because there is
// nothing to overwrite; as soon as a record exists, updateSettings() asks before replacing it.
void DigitSettingWindow::saveSettings()
{
    if (!store_ || !valid())
        return;
    try {
        // The database is asked at each save instead of relying on what load() found, as another
        // terminal may have added or removed the record since.
        if (store_->shopRowExists()) {
            updateSettings();
            return;
        }
        const ShopSettingsValues v = values();
        if (!store_->insert(v)) {
            // Another administrator saved the first row meanwhile.
            updateSettings();
            return;
        }
        saved(v);
    } catch (const DbError& e) {
        reportFailure(e.userMessage());
    }
}

// Checks the form itself and does not rely on its caller, so coming from saveSettings() the same
// boxes are checked a second time.
void DigitSettingWindow::updateSettings()
{
    if (!store_ || !valid())
        return;
    // A refusal leaves database, loaded_ and form untouched.
    if (!messenger_.ask(QStringLiteral("ยืนยันการปรับปรุงข้อมูล"), QStringLiteral("ต้องการปรับปรุงข้อมูลนี้หรือไม่")))
        return;
    // One snapshot serves the update, the insert in its place and saved(), so all three work with
    // the same values.
    const ShopSettingsValues v = values();
    try {
        // A shop row deleted meanwhile is written again whole.
        if (!store_->update(v, loaded_))
            store_->insert(v);
    } catch (const DbError& e) {
        reportFailure(e.userMessage());
        // loaded_ keeps the former values after an error, so a retry still starts from the last
        // known record.
        return;
    }
    saved(v);
    messenger_.inform(QStringLiteral("ปรับปรุงเรียบร้อย"), QStringLiteral("ปรับปรุงข้อมูลเรียบร้อย"));
}

// Called after the database accepted the values. loaded_ is what the next update() receives as the
// previous record, so it has to follow each save; the program state is refreshed with the same
// values.
void DigitSettingWindow::saved(const ShopSettingsValues& values)
{
    loaded_ = values;
    refreshSavedSettings(state_, values);
}

void DigitSettingWindow::reportFailure(const QString& message)
{
    messenger_.critical(databaseErrorTitle(), message);
}

void DigitSettingWindow::closeForm()
{
    close();
}

// Return is the main key and Enter the one on the keypad. Returning true drops the key press
// before the box sees it.
bool DigitSettingWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The address boxes wrap long text but take no line break from the keyboard.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The store works on *db_ and is therefore released first. Once it is null, saveSettings() and
// updateSettings() return at once.
void DigitSettingWindow::closeEvent(QCloseEvent* event)
{
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    store_.reset();
    db_.reset();
    QWidget::closeEvent(event);
}

QWidget* createDigitSettingWindow(AppState& state, Messenger& messenger, QWidget* mainWindow)
{
    return loadedWindow<DigitSettingWindow>(state, messenger, mainWindow);
}

} // namespace qv
