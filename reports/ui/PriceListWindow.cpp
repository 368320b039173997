/*
 * Runs a price lookup window that shows two kinds of result in one grid: a price list, narrowed by
 * a name fragment and a chosen customer or vendor, and the purchase history of the product in the
 * last box. load() has to succeed first, because it creates the connection and the store, without
 * which the listings return at once. Each listing takes a layout from PriceEnquiryStore, resets
 * the shared model with its columns and rows, then sets widths and title. Database errors end in a
 * critical message, whether thrown by the store or signalled by the model.
 */
#include "reports/ui/PriceListWindow.h"

#include "core/TypedNumber.h"
#include "core/db/Db.h"
#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "masterdata/PagedTableModel.h"
#include "masterdata/PickList.h"
#include "masterdata/ui/ListViews.h"
#include "masterdata/ui/PickListDialog.h"
#include "masterdata/ui/ProductFinderDialog.h"
#include "reports/PriceEnquiryStore.h"
#include "reports/ui/ShelfWindows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

PriceListWindow::PriceListWindow(AppState& state, Messenger& messenger)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      state_(state), messenger_(messenger)
{
    setObjectName(QStringLiteral("FrmPriceList"));
    setWindowTitle(QStringLiteral("สอบถามราคาสินค้า "));
    setFont(tahoma(9.75));

    QLabel* band = headerBand(QStringLiteral("สอบถามราคาสินค้า "), this);

    auto* frame = new QGroupBox(QStringLiteral("รายละเอียดสินค้า / ลูกค้า / ร้านค้า"), this);
    auto* g = new QGridLayout(frame);
    const char* const captions[4] = {"สินค้า : ", "ลูกค้า : ", "ร้านค้า : ", "สินค้า : "};
    // Row 0 is the typed name fragment and has no name label. Rows 1 to 3 are read-only with a
    // label beside them, stored one place lower: box 1 uses names_[0], whose object name is
    // Label5.
    for (int i = 0; i < 4; ++i) {
        boxes_[i] = new QLineEdit(this);
        boxes_[i]->setObjectName(QStringLiteral("Text%1").arg(i));
        boxes_[i]->setReadOnly(i > 0); // chosen with Page Down only
        auto* caption = new QLabel(QString::fromUtf8(captions[i]), this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(caption, i, 0);
        g->addWidget(boxes_[i], i, 1);
        if (i > 0) {
            auto* l = new QLabel(this);
            l->setObjectName(QStringLiteral("Label%1").arg(i + 4));
            l->setFrameShape(QFrame::Box);
            l->setMinimumWidth(twips(5000));
            names_[i - 1] = l;
            g->addWidget(l, i, 2);
        }
    }
    auto* limitCaption = new QLabel(QStringLiteral("จำนวนแสดง "), this);
    limit_ = new QLineEdit(QStringLiteral("50"), this);
    limit_->setObjectName(QStringLiteral("Text2"));
    limit_->setAlignment(Qt::AlignRight);
    limit_->setMaximumWidth(twips(900));
    // Row 0 has no name label, so its columns 2 and 3 are free for the row limit.
    g->addWidget(limitCaption, 0, 2, Qt::AlignRight);
    g->addWidget(limit_, 0, 3);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("LabelTitle"));
    title_->setFont(tahoma(11.25, true));

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    setUpRowGrid(grid_);
    grid_->setFixedSize(twips(kGridWidth), twips(5160));
    model_ = new PagedTableModel(this);
    grid_->setModel(model_);
    // Errors the model meets by itself arrive through this signal, outside the try blocks of the
    // listing methods.
    connect(model_, &PagedTableModel::failed, this, &PriceListWindow::reportFailure);

    const char* const texts[3] = {"F1 - แสดง", "ESC - จบ", "จัดซื้อ"};
    const char* const tips[3] = {"ค้นหาข้อมูล", "จบการทำงาน", ""};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(texts[i]), this);
        b->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        b->setToolTip(QString::fromUtf8(tips[i]));
        b->setMinimumSize(twips(1500), twips(600));
        buttons_[i] = b;
        buttons->addWidget(b);
    }
    // Clicks go through the key handlers, so button and key share one path. The lambda reads
    // inputs_ at click time; the pointer is still null here and is set further down.
    connect(buttons_[0], &QPushButton::clicked, this, [this] { inputs_->trigger(Qt::Key_F1); });
    connect(buttons_[1], &QPushButton::clicked, this, [this] { inputs_->trigger(Qt::Key_Escape); });
    connect(buttons_[2], &QPushButton::clicked, this, &PriceListWindow::showPurchaseHistory);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 12);
    body->addWidget(frame);
    body->addWidget(title_);
    body->addWidget(grid_);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    inputs_ = new InputBoxes(this);
    inputs_->add(boxes_[0]);
    // Page Down opens a list only in boxes 1 to 3; box 0 gets no handler because its text is
    // typed.
    for (int i = 1; i < 4; ++i)
        inputs_->add(boxes_[i], {}, [this, i] { pick(i); });
    inputs_->setTabOrder({buttons_[0], buttons_[1], buttons_[2]});
    inputs_->onKey(Qt::Key_F1, [this] { showPriceList(); });
    inputs_->onKey(Qt::Key_Escape, [this] { close(); });

    // The default picker; a caller may replace it after construction. Products use the finder
    // dialog, the other kinds a plain pick-list. An empty optional means that nothing was chosen.
    picker = [this](int kind) -> std::optional<QString> {
        if (kind == PickKind::Products)
            return findProduct(this, state_, messenger_);
        return pickFromList(this, state_, messenger_, PickRequest{kind, {}});
    };
}

PriceListWindow::~PriceListWindow() = default;

QLabel* PriceListWindow::nameLabel(int box) const
{
    // Box 0 has no name label, so it gives null, as does an index above 3.
    return box >= 1 && box <= 3 ? names_[box - 1] : nullptr;
}

bool PriceListWindow::load()
{
    try {
        // If this throws, store_ stays null, and the listing and name methods test for that before
        // they query.
        db_ = Db::open(state_.connectionString);
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
        return false;
    }
    // The store is built on *db_. db_ is declared before store_ in the class, so the store is
    // destroyed first.
    store_ = std::make_unique<PriceEnquiryStore>(*db_);
    boxes_[0]->setFocus();
    return true;
}

void PriceListWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centred at the first show only; a window shown again stays where the user moved it.
    if (placed_)
        return;
    placed_ = true;
    if (const QScreen* s = screen()) {
        // The frame geometry includes the title bar, and move() also places the frame, so the
        // whole window is centred.
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void PriceListWindow::setWidths(const QVector<int>& widthsTwips)
{
    for (int c = 0; c < widthsTwips.size(); ++c)
        grid_->setColumnWidth(c, twips(widthsTwips.at(c)));
}

void PriceListWindow::reportFailure(const QString& message)
{
    messenger_.critical(databaseErrorTitle(), message);
}

void PriceListWindow::showPriceList()
{
    if (!store_)
        return;
    long long limit = 0;
    // A limit that cannot be read stops here, before any query, and the grid keeps its earlier
    // content.
    if (!typedWholeNumber(limit_->text(), limit)) {
        messenger_.warn(QStringLiteral("ข้อมูลไม่ถูกต้อง"), QStringLiteral("จำนวนแสดงมากเกินไป"));
        limit_->setFocus();
        limit_->selectAll();
        return;
    }
    // The two code boxes alone decide the kind of list. For Customer the party and its name come
    // from box 1; for any other kind they come from box 2.
    const auto kind = PriceEnquiryStore::kindFor(boxes_[1]->text(), boxes_[2]->text());
    const QString party = kind == PriceEnquiryStore::Kind::Customer ? boxes_[1]->text() : boxes_[2]->text();
    const QString partyName = kind == PriceEnquiryStore::Kind::Customer ? names_[0]->text() : names_[1]->text();
    const auto layout = PriceEnquiryStore::listLayout(kind, partyName);
    BusyPointer busy;
    try {
        model_->reset(layout.columns, store_->list(kind, party, boxes_[0]->text(), limit));
    } catch (const DbError& e) {
        // The new columns are set with no row source, so rows of an earlier listing do not stay
        // under the headings and title set below.
        model_->reset(layout.columns, nullptr);
        reportFailure(e.userMessage());
    }
    // The widths belong to the columns just set, so they follow the reset, after a failure too.
    setWidths(layout.widthsTwips);
    title_->setText(layout.title);
}

void PriceListWindow::showPurchaseHistory()
{
    // The click moved the focus to the button; this returns it to the box last used.
    if (QLineEdit* last = inputs_->lastBox())
        last->setFocus();
    if (!store_)
        return;
    const auto layout = PriceEnquiryStore::historyLayout(kGridWidth);
    BusyPointer busy;
    try {
        // Only the product in box 3 counts here; the name fragment, the party and the row limit
        // play no part.
        model_->reset(layout.columns, store_->purchaseHistory(boxes_[3]->text()));
    } catch (const DbError& e) {
        model_->reset(layout.columns, nullptr);
        reportFailure(e.userMessage());
    }
    setWidths(layout.widthsTwips);
    // A title left from a price list would describe the wrong rows.
    title_->clear();
}

void PriceListWindow::pick(int box)
{
    const int kind = box == 1 ? PickKind::Customers : box == 2 ? PickKind::Vendors : PickKind::Products;
    // Cancelling is not neutral: without a code the else branch empties the box and its name,
    // which is how a choice is taken back.
    const std::optional<QString> code = picker(kind);
    if (code) {
        boxes_[box]->setText(*code);
        showSelectedName(box);
        // The customer and the vendor are never chosen at once.
        if (box == 1 || box == 2) {
            // Choosing a customer in box 1 gives other = 2, so box 2 and names_[1] are cleared;
            // choosing a vendor clears box 1 and names_[0]. The product in box 3 is left alone.
            const int other = box == 1 ? 2 : 1;
            boxes_[other]->clear();
            names_[other - 1]->clear();
        }
    } else {
        boxes_[box]->clear();
        names_[box - 1]->clear();
    }
    boxes_[box]->setFocus();
}

void PriceListWindow::showSelectedName(int box)
{
    if (!store_)
        return;
    const QString code = boxes_[box]->text();
    std::optional<QString> name;
    try {
        name = box == 1 ? store_->customerName(code) : box == 2 ? store_->vendorName(code) : store_->productName(code);
    } catch (const DbError& e) {
        reportFailure(e.userMessage());
    }
    // An unknown code and a failed lookup both leave the label empty, while the code stays in its
    // box.
    names_[box - 1]->setText(name.value_or(QString()));
}

} // namespace qv
