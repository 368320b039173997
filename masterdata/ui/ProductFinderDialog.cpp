/*
 * Runs a modal product search in which every change of the search text queries the database again
 * and replaces the list, and choosing a row stores its first cell as the pick and closes the
 * dialog. findProduct() sets the order: beginPick() first, then load(), which opens the connection
 * that fill() needs, then exec(), and last pickResult(), which reads from the shared AppState what
 * choose() left there. Keys are divided between the event filter, for Down in the box and Enter in
 * the list, and InputBoxes, for Esc.
 */
#include "masterdata/ui/ProductFinderDialog.h"

#include "core/db/Db.h"
#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "masterdata/LookupKinds.h"
#include "masterdata/PickList.h"
#include "masterdata/PickListStore.h"
#include "masterdata/ProductFinderStore.h"
#include "masterdata/ui/ListViews.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace qv {

ProductFinderDialog::ProductFinderDialog(AppState& state, Messenger& messenger, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), state_(state), messenger_(messenger)
{
    setObjectName(QStringLiteral("productFinder"));
    setModal(true);
    setFixedSize(twips(kWidth), twips(kHeight));
    setFont(tahoma(9.75));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    header_ = new LookupHeaderStrip(QStringLiteral("ค้นหาสินค้า"), this);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("image"));
    image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(twips(435), twips(435)));
    searchBox_ = new QLineEdit(this);
    searchBox_->setObjectName(QStringLiteral("searchBox"));
    searchBox_->setFont(tahoma(12.75));
    searchBox_->setFrame(false);

    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("list"));
    setUpReportList(list_);
    list_->setFont(tahoma(kLookupFontStart)); // always 11 at opening
    model_ = new PagedTableModel(this);
    list_->setModel(model_);
    list_->installEventFilter(this);
    connect(list_, &QTreeView::doubleClicked, this, [this] { choose(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, twips(60), twips(60));
    layout->setSpacing(twips(60));
    layout->addWidget(header_);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(twips(60), 0, 0, 0);
    searchRow->addWidget(image);
    searchRow->addWidget(searchBox_, 1);
    layout->addLayout(searchRow);
    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(twips(60), 0, 0, 0);
    listRow->addWidget(list_);
    layout->addLayout(listRow, 1);

    boxes_ = new InputBoxes(this, InputBoxes::Focus::LightGreen);
    boxes_->add(searchBox_);
    boxes_->onEnter(searchBox_, [] { return true; }); // Enter in the box chooses nothing
    // Down in the box goes to the list (before the shared Down, which would
    // look for a next box).
    searchBox_->installEventFilter(this);
    // Esc in the box closes without a result; in the list it goes back to the box.
    boxes_->onKey(Qt::Key_Escape, [this] {
        if (list_->hasFocus())
            searchBox_->setFocus();
        else
            reject();
    });

    // load() runs no query itself, so the first one comes with the first change of the text.
    connect(searchBox_, &QLineEdit::textChanged, this, [this] { fill(); });
    connect(header_, &LookupHeaderStrip::smallerClicked, this, [this] { changeFontSize(-1); });
    connect(header_, &LookupHeaderStrip::largerClicked, this, [this] { changeFontSize(+1); });
    connect(header_, &LookupHeaderStrip::closeClicked, this, &QDialog::reject);
}

ProductFinderDialog::~ProductFinderDialog() = default;

const PagedTableModel* ProductFinderDialog::model() const
{
    return model_;
}

bool ProductFinderDialog::load()
{
    // A failed open leaves db_ null, and fill() then returns at once.
    try {
        db_ = Db::open(state_.connectionString);
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
        return false;
    }
    searchBox_->setFocus();
    return true;
}

void ProductFinderDialog::fill()
{
    if (!db_)
        return;
    const QVector<LookupColumn> columns = finderColumns(state_.isAdmin);
    std::vector<ListRow> rows;
    // After a failed query rows is still empty and the code goes on, so the list is emptied
    // instead of keeping matches for an earlier text.
    try {
        rows = findProducts(*db_, searchBox_->text(), state_.isAdmin);
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
    }
    // At most one page: the rows are read already.
    auto shared = std::make_shared<std::vector<ListRow>>(std::move(rows));
    // The reader shares ownership of the rows, so they outlive this call. Offsets other than 0
    // give an empty vector, which keeps the same rows from being listed twice.
    model_->reset(listColumns(columns),
                  [shared](int offset, int) { return offset == 0 ? *shared : std::vector<ListRow>{}; },
                  kFinderRowLimit + 1);
    setColumnWidthsTwips(list_, lookupColumnWidthsTwips(columns, kListWidth));
    // With the first row selected, Down followed by Enter chooses the top match.
    selectRow(list_, 0);
}

void ProductFinderDialog::choose()
{
    // Without rows or a current row nothing is stored and the dialog stays open.
    const int row = currentRow(list_);
    if (model_->rowCount() == 0 || row < 0)
        return;
    storePick(state_, model_->cell(row, 0));
    accept();
}

void ProductFinderDialog::changeFontSize(int step)
{
    // The step is added to the list's present size, so one click on the larger icon at the opening
    // size of 11 asks for 12 before the bounds are applied.
    const int size = boundedLookupFont(list_->font().pointSize() + step);
    setListFontSize(list_, size);
    state_.lookupFontSize = size;
    list_->setFocus();
}

bool ProductFinderDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == searchBox_ && key->key() == Qt::Key_Down) {
            list_->setFocus();
            return true;
        }
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
        // tested.
        if (watched == list_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Replaces QDialog's handler without calling it, so a key that arrives here has no effect.
void ProductFinderDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc is handled above; Enter must not reach the dialog's default button.
    event->accept();
}

std::optional<QString> findProduct(QWidget* parent, AppState& state, Messenger& messenger)
{
    beginPick(state, PickKind::Products);
    ProductFinderDialog dialog(state, messenger, parent);
    if (!dialog.load())
        return std::nullopt;
    // The return value of exec() is not needed: only choose() stores a pick, so after a rejected
    // dialog the slot is as beginPick() left it.
    dialog.exec();
    return pickResult(state, PickKind::Products);
}

} // namespace qv
