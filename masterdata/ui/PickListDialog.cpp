#include "masterdata/ui/PickListDialog.h"

#include "core/db/Db.h"
#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "masterdata/LookupKinds.h"
#include "masterdata/PickListStore.h"
#include "masterdata/ui/ListViews.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace qv {

namespace {

// Keys the list keeps for itself: Ctrl, Alt, Pause, Caps Lock, the input
// method keys, Esc, Space, Page Up, Page Down, End, Home and the arrows.
bool listKeepsKey(int key)
{
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Pause:
    case Qt::Key_CapsLock:
    case Qt::Key_Kana_Lock:
    case Qt::Key_Hangul:
    case Qt::Key_Hangul_Jeonja:
    case Qt::Key_Hangul_End:
    case Qt::Key_Hangul_Hanja:
    case Qt::Key_Kanji:
    case Qt::Key_Henkan:
    case Qt::Key_Muhenkan:
    case Qt::Key_Mode_switch:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

bool printable(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isPrint())
            return false;
    return true;
}

} // namespace

PickListDialog::PickListDialog(AppState& state, Messenger& messenger, QStringList args,
                               QWidget* parent, std::optional<QSize> salesWindowSize)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), state_(state), messenger_(messenger),
      args_(std::move(args)), kind_(currentPickKind(state))
{
    setObjectName(QStringLiteral("pickList"));
    setModal(true);
    setFont(tahoma(9.75));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    QSize size(twips(kWidth), twips(kHeight));
    const LookupKindInfo* info = lookupKindInfo(kind_);
    if (info && info->widerByTwips > 0) {
        // The sales bills open at the sales window's size with a wider list.
        size = salesWindowSize.value_or(QSize(twips(kSalesWidth), twips(kSalesHeight)));
        listWidthTwips_ = kListWidth + info->widerByTwips;
    }
    setFixedSize(size);

    header_ = new LookupHeaderStrip(QStringLiteral("........................"), this);
    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("list"));
    setUpReportList(list_);
    list_->setFont(tahoma(boundedLookupFont(state_.lookupFontSize)));
    model_ = new MarkedRowsModel(this);
    list_->setModel(model_);
    list_->installEventFilter(this);
    connect(list_, &QTreeView::doubleClicked, this, [this] { choose(); });
    connect(model_, &PagedTableModel::failed, this,
            [this](const QString& message) { messenger_.critical(databaseErrorTitle(), message); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, twips(60), twips(60));
    layout->setSpacing(twips(45));
    layout->addWidget(header_);
    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(twips(60), 0, 0, 0);
    listRow->addWidget(list_);
    layout->addLayout(listRow, 1);

    // The search frame floats over the list, centred in the designed size.
    searchFrame_ = new QFrame(this);
    searchFrame_->setObjectName(QStringLiteral("searchFrame"));
    searchFrame_->setFrameShape(QFrame::Box);
    searchFrame_->setAutoFillBackground(true);
    QPalette fp = searchFrame_->palette();
    fp.setColor(QPalette::Window, bgrColour(0x00D4D4D4));
    searchFrame_->setPalette(fp);
    searchFrame_->setGeometry(twips((kWidth - kFrameWidth) / 2), twips((kHeight - kFrameHeight) / 2),
                              twips(kFrameWidth), twips(kFrameHeight));
    searchBox_ = new QLineEdit(searchFrame_);
    searchBox_->setObjectName(QStringLiteral("searchBox"));
    searchBox_->setFont(tahoma(12.75));
    searchBox_->setGeometry(twips(150), twips(150), twips(3390), twips(435));
    searchFrame_->hide();

    boxes_ = new InputBoxes(this);
    boxes_->add(searchBox_);
    boxes_->onEnter(searchBox_, [this] {
        closeSearch(true);
        return true;
    });
    // Esc leaves the search box; in the list it does nothing.
    boxes_->onKey(Qt::Key_Escape, [this] {
        if (searchFrame_->isVisible() && searchBox_->hasFocus())
            closeSearch(false);
    });

    connect(header_, &LookupHeaderStrip::smallerClicked, this, [this] { changeFontSize(-1); });
    connect(header_, &LookupHeaderStrip::largerClicked, this, [this] { changeFontSize(+1); });
    connect(header_, &LookupHeaderStrip::closeClicked, this, &QDialog::reject);
}

PickListDialog::~PickListDialog() = default;

QLabel* PickListDialog::titleLabel() const
{
    return header_->title();
}

const PagedTableModel* PickListDialog::model() const
{
    return model_;
}

bool PickListDialog::load()
{
    try {
        db_ = Db::open(state_.connectionString);
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
        return false;
    }
    fill();
    list_->setFocus();
    return true;
}

void PickListDialog::fill()
{
    const LookupKindInfo* info = lookupKindInfo(kind_);
    if (!info || !db_)
        return; // a number without a list: the window stays as designed
    header_->title()->setText(info->title);
    BusyPointer busy;
    const QVector<ListColumn> columns = listColumns(info->columns);
    try {
        model_->reset(columns, lookupReader(*db_, *info, searchBox_->text(), args_));
    } catch (const DbError& e) {
        model_->reset(columns, nullptr);
        messenger_.critical(databaseErrorTitle(), e.userMessage());
    }
    setColumnWidthsTwips(list_, lookupColumnWidthsTwips(info->columns, listWidthTwips_));
    selectRow(list_, 0);
}

void PickListDialog::choose()
{
    const LookupKindInfo* info = lookupKindInfo(kind_);
    const int row = currentRow(list_);
    if (!info || model_->rowCount() == 0 || row < 0)
        return;
    chosenEntry_.clear();
    for (int c = 0; c < info->columns.size(); ++c)
        chosenEntry_ << model_->cell(row, c);
    storePick(state_, model_->cell(row, info->resultColumn));
    accept();
}

void PickListDialog::changeFontSize(int step)
{
    const int size = boundedLookupFont(list_->font().pointSize() + step);
    setListFontSize(list_, size);
    state_.lookupFontSize = size;
    list_->setFocus();
}

void PickListDialog::openSearch(const QString& typed)
{
    if (searchFrame_->isVisible())
        return;
    searchFrame_->show();
    searchFrame_->raise();
    searchBox_->clear();
    searchBox_->setFocus();
    // The key that opened the search is the first letter of it.
    if (printable(typed))
        searchBox_->insert(typed);
}

void PickListDialog::closeSearch(bool refill)
{
    list_->setFocus();
    searchFrame_->hide();
    if (refill)
        fill();
}

bool PickListDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            choose();
            return true;
        }
        if (listKeepsKey(key->key()))
            return false;
        openSearch(key->text());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PickListDialog::keyPressEvent(QKeyEvent* event)
{
    // Only a choice or the close icon ends the window; no key does.
    event->accept();
}

std::optional<QString> pickFromList(QWidget* parent, AppState& state, Messenger& messenger,
                                    const PickRequest& request, std::optional<QSize> salesWindowSize)
{
    beginPick(state, request.kind);
    PickListDialog dialog(state, messenger, request.args, parent, salesWindowSize);
    if (!dialog.load())
        return std::nullopt;
    dialog.exec();
    return pickResult(state, request.kind);
}

std::optional<QStringList> pickEntryFromList(QWidget* parent, AppState& state, Messenger& messenger,
                                             const PickRequest& request)
{
    beginPick(state, request.kind);
    PickListDialog dialog(state, messenger, request.args, parent);
    if (!dialog.load())
        return std::nullopt;
    dialog.exec();
    if (!pickResult(state, request.kind) || dialog.chosenEntry().isEmpty())
        return std::nullopt;
    return dialog.chosenEntry();
}

} // namespace qv
