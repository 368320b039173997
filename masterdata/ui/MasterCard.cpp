#include "masterdata/ui/MasterCard.h"

#include "core/Tis620.h"
#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"
#include "masterdata/PickList.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {


const QString kUpdateTitle = QStringLiteral("ยืนยันการปรับปรุงข้อมูล");
const QString kUpdateText = QStringLiteral("ต้องการปรับปรุงข้อมูลนี้หรือไม่");
const QString kDeleteTitle = QStringLiteral("ยืนยันการลบข้อมูล");
const QString kDeleteText = QStringLiteral("ต้องการลบข้อมูลนี้หรือไม่");
const QString kInUseTitle = QStringLiteral("ลบไม่ได้");
const QString kInUseText = QStringLiteral("ไม่สามารถลบได้ ถูกใช้แล้วในระบบ");
const QString kMissingTitle = QStringLiteral("ข้อมูลไม่ครบ");
const QString kSaveFailedTitle = QStringLiteral("บันทึกไม่ได้");
const QString kReadFailedTitle = QStringLiteral("อ่านข้อมูลไม่ได้");

} // namespace

MasterCard::MasterCard(AppState& state, Messenger& messenger, CardSpec spec, const CardTable& table)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state), messenger_(messenger), spec_(std::move(spec))
{
    // The card's own connection, for as long as it is open.
    db_ = Db::open(state_.connectionString);
    store_ = std::make_unique<CardStore>(*db_, table);
    widths_ = ColumnWidths::read(*db_);
    codeWidth_ = store_->readCodeWidth();
    state_.codeWidth = codeWidth_;

    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(spec_.title);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("Picture1"));
    band->setFrameShape(QFrame::StyledPanel);
    auto* bandLayout = new QHBoxLayout(band);
    title_ = new QLabel(spec_.title, band);
    title_->setObjectName(QStringLiteral("Label1"));
    title_->setFont(tahoma(15.75, true));
    bandLayout->addWidget(title_);
    bandLayout->addStretch();
    layout->addWidget(band);

    fields_ = new QGridLayout;
    fields_->setColumnStretch(2, 1);
    layout->addLayout(fields_);

    boxes_ = new InputBoxes(this);
    connect(boxes_, &InputBoxes::enteredBox, this, [this](int index) { lastBoxIndex_ = index; });
    boxes_->onKey(Qt::Key_F1, [this] { browse(); });
    boxes_->onKey(Qt::Key_F2, [this] { save(); });
    boxes_->onKey(Qt::Key_F4, [this] { update(); });
    boxes_->onKey(Qt::Key_F6, [this] { remove(); });
    boxes_->onKey(Qt::Key_F8, [this] { newRecord(); });
    boxes_->onKey(Qt::Key_Escape, [this] { close(); });
}

MasterCard::~MasterCard() = default;

QLineEdit* MasterCard::box(int index) const
{
    return boxes_->box(index);
}

QString MasterCard::boxText(int index) const
{
    if (QLineEdit* line = box(index))
        return line->text();
    if (auto* lines = qobject_cast<MultiLineBox*>(boxes_->widget(index)))
        return lines->text();
    return {};
}

void MasterCard::setBoxText(int index, const QString& text)
{
    if (QLineEdit* line = box(index))
        line->setText(text);
    else if (auto* lines = qobject_cast<MultiLineBox*>(boxes_->widget(index)))
        lines->setText(text);
}

MultiLineBox* MasterCard::addMultiLineBox(const QString& caption, const QString& column, int widthTwips,
                                          int lines)
{
    const int index = boxes_->count();
    auto* edit = new MultiLineBox(this);
    edit->setObjectName(QStringLiteral("Text%1").arg(index));
    edit->setFont(tahoma(12.75));
    edit->setFixedWidth(twips(widthTwips));
    const QFontMetrics fm(edit->font());
    const int frame = 2 * (edit->frameWidth() + int(edit->document()->documentMargin()));
    edit->setFixedHeight(lines * fm.lineSpacing() + frame);
    boxes_->add(edit);
    columns_ << column;
    addRow(caption, edit);
    return edit;
}

QLineEdit* MasterCard::addBox(const QString& caption, const QString& column, int widthTwips,
                              std::function<void()> leave, std::function<void()> pickList)
{
    QLineEdit* edit = makeBox(column, widthTwips, std::move(leave), std::move(pickList));
    addRow(caption, edit);
    return edit;
}

QLineEdit* MasterCard::makeBox(const QString& column, int widthTwips, std::function<void()> leave,
                               std::function<void()> pickList)
{
    const int index = boxes_->count();
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("Text%1").arg(index));
    edit->setFont(tahoma(12.75));
    edit->setFixedWidth(twips(widthTwips));
    if (index == spec_.codeIndex && !leave)
        leave = [this] { lookUp(); };
    boxes_->add(edit, std::move(leave), std::move(pickList));
    columns_ << column;
    return edit;
}

void MasterCard::alsoStoredIn(int index, const QString& table, const QString& column)
{
    furtherColumns_.append({index, table, column});
}

void MasterCard::addRow(const QString& caption, QWidget* field)
{
    const int row = fields_->rowCount();
    // Each box is named by its own caption: the row's for the first box, the
    // label just before it for a further box of the row ("ทุน @ : " gives "ทุน").
    static const QRegularExpression tail(QStringLiteral("[\\s@]*:\\s*$"));
    const auto name = [](QString text) { return text.remove(tail).trimmed(); };
    QHash<QWidget*, QString> ownCaptions;
    if (QLayout* layout = field->layout()) {
        QString before;
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* w = layout->itemAt(i)->widget();
            if (auto* label = qobject_cast<QLabel*>(w))
                before = label->text();
            else if (w && !before.isEmpty())
                ownCaptions.insert(w, before);
        }
    }
    captions_.resize(boxes_->count());
    for (int i = 0; i < boxes_->count(); ++i)
        if (QWidget* b = boxes_->widget(i); captions_.at(i).isEmpty() && (b == field || field->isAncestorOf(b)))
            captions_[i] = name(ownCaptions.value(b, caption));
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, this);
        label->setFont(tahoma(12));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fields_->addWidget(label, row, 0);
    }
    fields_->addWidget(field, row, 1, 1, 2, Qt::AlignLeft);
}

QToolButton* MasterCard::commandButton(const QString& caption, int icon)
{
    auto* b = new QToolButton(this);
    b->setFixedSize(twips(1335), twips(1035));
    if (icon >= 0) {
        b->setText(caption);
        b->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFont(tahoma(9.75));
        b->setStyleSheet(QStringLiteral("QToolButton { background-color: rgb(215, 213, 200); }"));
    } else {
        b->setStyleSheet(QStringLiteral("QToolButton { background-color: rgb(212, 212, 212); }"));
    }
    return b;
}

void MasterCard::finish(const QList<QWidget*>& ownButtons)
{
    // Line boxes take no more characters than their columns hold.
    for (int i = 0; i < boxes_->count(); ++i)
        if (QLineEdit* line = box(i); line && !columns_.value(i).isEmpty())
            if (const int length = widths_.textLength(store_->table().table, columns_.at(i)); length > 0)
                line->setMaxLength(length);

    QList<QWidget*> tabOrder = ownButtons;
    auto* row = new QHBoxLayout;
    struct Command {
        const char* name;
        QString caption;
        QStyle::StandardPixmap icon;
        int key;
    };
    const Command commands[] = {
        {"CommandLine0", QStringLiteral("F1 - ทั้งหมด"), QStyle::SP_FileDialogDetailedView, Qt::Key_F1},
        {"CommandLine1", QStringLiteral("F2 - บันทึก"), QStyle::SP_DialogSaveButton, Qt::Key_F2},
        {"CommandLine2", QStringLiteral("F6 - ลบ"), QStyle::SP_TrashIcon, Qt::Key_F6},
        {"CommandLine3", QStringLiteral("F4 - ปรับปรุง"), QStyle::SP_BrowserReload, Qt::Key_F4},
        {"CommandLine4", QStringLiteral("F8 - ยกเลิก"), QStyle::SP_FileIcon, Qt::Key_F8},
    };
    const auto wire = [this](QToolButton* b, int key) {
        connect(b, &QToolButton::clicked, this, [this, key] {
            // A box that still has the focus runs its leave step first; from
            // any other control the focus goes back to the remembered box.
            const bool inBox = boxes_->current() != nullptr;
            boxes_->trigger(key);
            if (!inBox && isVisible() && !boxes_->current())
                focusLastBox();
        });
    };
    for (const Command& c : commands) {
        QToolButton* b = commandButton(c.caption, c.icon);
        b->setObjectName(QLatin1String(c.name));
        wire(b, c.key);
        row->addWidget(b);
        tabOrder << b;
    }
    for (int i = 0; i < 2; ++i) {
        QToolButton* b = commandButton(QString(), -1);
        b->setObjectName(i == 0 ? QStringLiteral("Command2") : QStringLiteral("Command3"));
        // Backward and forward arrows.
        b->setText(i == 0 ? QStringLiteral("\u25C0") : QStringLiteral("\u25B6"));
        QFont arrows = b->font();
        arrows.setPointSize(28);
        b->setFont(arrows);
        connect(b, &QToolButton::clicked, this, [this, i] {
            boxes_->runLeave();
            focusLastBox();
            if (i == 0)
                previous();
            else
                next();
        });
        row->addWidget(b);
        tabOrder << b;
    }
    QToolButton* esc = commandButton(QStringLiteral("ESC - จบ"), QStyle::SP_DialogCloseButton);
    esc->setObjectName(QStringLiteral("CommandLine5"));
    wire(esc, Qt::Key_Escape);
    row->addWidget(esc);
    tabOrder << esc;
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    boxes_->setTabOrder(tabOrder);
}

void MasterCard::focusBox(int index)
{
    if (QWidget* b = boxes_->widget(index); b && b->isVisibleTo(this) && b->isEnabled())
        b->setFocus(Qt::OtherFocusReason);
}

void MasterCard::focusLastBox()
{
    focusBox(lastBoxIndex_);
}

void MasterCard::showError(const QString& title, const DbError& error)
{
    messenger_.critical(title, error.userMessage());
}

void MasterCard::openOnCode(const QString& code)
{
    codeBox()->setText(code);
    lookUp();
    focusLastBox();
}

void MasterCard::lookUp()
{
    lastBoxIndex_ = spec_.codeIndex;
    const QString code = codeBox()->text();
    if (!spec_.lookUpEmptyCode && code.isEmpty())
        return;
    try {
        if (const auto row = store_->find(code)) {
            proposed_.clear();
            showRecord(*row);
        }
    } catch (const DbError& e) {
        showError(kReadFailedTitle, e);
    }
}

void MasterCard::showRecord(const Row& row)
{
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_.at(i).isEmpty() || (i == spec_.codeIndex && !spec_.rewriteCode))
            continue;
        setBoxText(i, columnText(row, columns_.at(i)));
    }
}

void MasterCard::clearFields()
{
    for (int i = 0; i < boxes_->count(); ++i)
        setBoxText(i, QString());
}

QVariantMap MasterCard::values() const
{
    QVariantMap v;
    for (int i = 0; i < columns_.size(); ++i)
        if (i != spec_.codeIndex && !columns_.at(i).isEmpty())
            v.insert(columns_.at(i), boxText(i));
    return v;
}

bool MasterCard::checkInput()
{
    // Text the database cannot store is refused before any statement, and
    // the message names its box; only a multi-line box holds a tab or a
    // line break.
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]"));
    for (int i = 0; i < boxes_->count(); ++i) {
        const QString t = boxText(i);
        if (!isStorableText(t) || (box(i) && t.contains(breaks))) {
            messenger_.critical(kSaveFailedTitle,
                                QStringLiteral("ช่อง \"%1\" มีอักขระที่ระบบบันทึกไม่ได้ (อักขระควบคุม หรืออักขระที่ไม่ใช่"
                                               "อักษรไทยหรืออังกฤษ) ยังไม่ได้บันทึกข้อมูล")
                                    .arg(captions_.value(i)));
            focusBox(i);
            return false;
        }
    }
    // A value too long or too large for its column is refused before any
    // statement, the message naming its box.
    QList<TypedField> fields;
    QList<int> indexes;
    const QString table = store_->table().table;
    for (int i = 0; i < boxes_->count(); ++i) {
        const QString column = columns_.value(i);
        if (column.isEmpty())
            continue;
        fields.append({captions_.value(i), table, column, boxText(i), widths_.isNumber(table, column)});
        indexes.append(i);
        for (const FurtherColumn& further : furtherColumns_) {
            if (further.box != i)
                continue;
            fields.append({captions_.value(i), further.table, further.column, boxText(i),
                           widths_.isNumber(further.table, further.column)});
            indexes.append(i);
        }
    }
    if (const auto refusal = refuseTooWide(widths_, fields)) {
        messenger_.critical(kSaveFailedTitle, refusal->message);
        focusBox(indexes.at(refusal->index));
        return false;
    }
    // A box of blanks is as empty as an empty one.
    if (codeBox()->text().trimmed().isEmpty()) {
        messenger_.critical(kMissingTitle, spec_.emptyCodeText);
        focusBox(spec_.codeIndex);
        return false;
    }
    if (box(spec_.nameIndex)->text().trimmed().isEmpty()) {
        messenger_.critical(kMissingTitle, spec_.emptyNameText);
        focusBox(spec_.nameIndex);
        return false;
    }
    return true;
}

std::optional<QString> MasterCard::pick(int kind)
{
    beginPick(state_, kind);
    if (pickList_)
        pickList_(this);
    return pickResult(state_, kind);
}

void MasterCard::browse()
{
    const QString picked = pick(spec_.lookupKind).value_or(QString());
    if (spec_.focusBeforePickLookUp)
        focusLastBox();
    if (!picked.isEmpty()) {
        codeBox()->setText(picked);
        lookUp();
    }
    if (!spec_.focusBeforePickLookUp)
        focusLastBox();
}

void MasterCard::save()
{
    if (!checkInput())
        return;
    prepareValues();
    const QString code = codeBox()->text();
    try {
        if (store_->exists(code)) {
            // The code the card proposed was saved by another terminal since.
            if (code == proposed_) {
                messenger_.critical(kSaveFailedTitle, DbError(DbError::Kind::Duplicate, {}, 0, {}).userMessage());
                focusLastBox();
                return;
            }
            update();
            if (spec_.focusCodeAfterSave)
                focusBox(spec_.codeIndex);
            return;
        }
        store_->insert(code, values());
    } catch (const DbError& e) {
        showError(kSaveFailedTitle, e);
        focusLastBox();
        return;
    }
    afterSave();
}

void MasterCard::update()
{
    if (!checkInput())
        return;
    prepareValues();
    if (!messenger_.ask(kUpdateTitle, kUpdateText)) {
        focusLastBox();
        return;
    }
    try {
        store_->update(codeBox()->text(), values());
    } catch (const DbError& e) {
        showError(kSaveFailedTitle, e);
        focusLastBox();
        return;
    }
    afterUpdate();
}

void MasterCard::remove()
{
    const QString code = codeBox()->text();
    if (code.isEmpty())
        return;
    try {
        if (store_->inUse(code)) {
            messenger_.critical(kInUseTitle, kInUseText);
            focusLastBox();
            return;
        }
        if (!messenger_.ask(kDeleteTitle, kDeleteText)) {
            focusLastBox();
            return;
        }
        // Checked again with the delete: a document may have named it meanwhile.
        if (store_->remove(code) == CardStore::Removal::InUse) {
            messenger_.critical(kInUseTitle, kInUseText);
            focusLastBox();
            return;
        }
    } catch (const DbError& e) {
        showError(kInUseTitle, e);
        focusLastBox();
        return;
    }
    afterDelete();
}

void MasterCard::newRecord()
{
    clearFields();
    QString proposal;
    try {
        proposal = store_->proposeCode(codeWidth_);
    } catch (const DbError& e) {
        showError(kReadFailedTitle, e);
    }
    codeBox()->setText(proposal);
    proposed_ = proposal;
    focusBox(spec_.codeIndex);
}

void MasterCard::previous()
{
    try {
        if (const auto code = store_->previousCode(codeBox()->text())) {
            codeBox()->setText(*code);
            lookUp();
        }
    } catch (const DbError& e) {
        showError(kReadFailedTitle, e);
    }
}

void MasterCard::next()
{
    try {
        if (const auto code = store_->nextCode(codeBox()->text())) {
            codeBox()->setText(*code);
            lookUp();
        }
    } catch (const DbError& e) {
        showError(kReadFailedTitle, e);
    }
}

void MasterCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (centred_)
        return;
    centred_ = true;
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    focusBox(0);
}

void MasterCard::closeEvent(QCloseEvent* event)
{
    if (opener_)
        opener_->setEnabled(true);
    event->accept();
    emit closed();
}

} // namespace qv
