#include "masterdata/ui/ProductBrowserDialog.h"

#include "core/db/Db.h"
#include "core/ui/Fonts.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/Twips.h"
#include "masterdata/LookupKinds.h"
#include "masterdata/PickListStore.h"
#include "masterdata/ProductBrowserStore.h"
#include "masterdata/ui/ListViews.h"

#include <QFrame>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>

namespace qv {

namespace {

// Column widths as shares of the list's own width.
QVector<int> ownWidthShares(const QVector<LookupColumn>& columns, int listWidthTwips)
{
    QVector<int> widths;
    for (const LookupColumn& c : columns)
        widths << int(std::lround(listWidthTwips * c.share));
    return widths;
}

} // namespace

ProductBrowserDialog::ProductBrowserDialog(AppState& state, Messenger& messenger, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      state_(state), messenger_(messenger)
{
    setObjectName(QStringLiteral("productBrowser"));
    setWindowTitle(QStringLiteral("ค้นหาสินค้า"));
    setModal(true);
    setFixedSize(twips(kWidth), twips(kHeight));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    auto* caption = new QLabel(QStringLiteral("ค้นหา : "), this);
    caption->setFont(tahoma(9.75));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    searchBox_ = new QLineEdit(this);
    searchBox_->setObjectName(QStringLiteral("searchBox"));
    searchBox_->setFont(tahoma(12.75));
    searchBox_->setFixedWidth(twips(4000));
    records_ = new QLabel(this);
    records_->setObjectName(QStringLiteral("records"));

    auto makeList = [this](const char* name, int widthTwips, MarkedRowsModel*& model) {
        auto* view = new QTreeView(this);
        view->setObjectName(QString::fromLatin1(name));
        setUpReportList(view);
        setListFontSize(view, 10);
        view->setFixedSize(twips(widthTwips), twips(kListHeight));
        model = new MarkedRowsModel(this);
        view->setModel(model);
        connect(model, &PagedTableModel::failed, this,
                [this](const QString& message) { messenger_.critical(databaseErrorTitle(), message); });
        return view;
    };
    groups_ = makeList("groups", kGroupListWidth, groupModel_);
    products_ = makeList("products", kProductListWidth, productModel_);
    groupModel_->reset(listColumns(browserGroupColumns()), nullptr);
    productModel_->reset(listColumns(browserProductColumns()), nullptr);
    keepColumnWidthsTwips(groups_->header(), ownWidthShares(browserGroupColumns(), kGroupListWidth));
    keepColumnWidthsTwips(products_->header(), ownWidthShares(browserProductColumns(), kProductListWidth));

    auto* bar = new QFrame(this);
    bar->setFixedWidth(twips(105));
    bar->setAutoFillBackground(true);
    QPalette bp = bar->palette();
    bp.setColor(QPalette::Window, QColor(224, 224, 224));
    bar->setPalette(bp);

    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(searchBox_);
    top->addWidget(records_);
    top->addStretch(1);
    auto* lists = new QHBoxLayout;
    lists->setSpacing(0);
    lists->addWidget(groups_);
    lists->addWidget(bar);
    lists->addWidget(products_);
    lists->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips(60), twips(60), twips(60), twips(60));
    layout->addLayout(top);
    layout->addLayout(lists, 1);

    boxes_ = new InputBoxes(this);
    boxes_->add(searchBox_);
    boxes_->onEnter(searchBox_, [this] {
        searchByName();
        return true;
    });
    // The search box taking the focus empties the product list.
    connect(boxes_, &InputBoxes::entered, this, [this](QLineEdit* box) {
        if (box == searchBox_)
            clearProducts();
    });
    connect(searchBox_, &QLineEdit::textChanged, records_, &QLabel::clear);
    connect(groups_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    showGroup(current.row());
            });
    connect(groups_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && groupModel_->cell(index.row(), 0) != shownGroup_)
            showGroup(index.row());
    });
}

ProductBrowserDialog::~ProductBrowserDialog() = default;

bool ProductBrowserDialog::load()
{
    try {
        db_ = Db::open(state_.connectionString);
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
        return false;
    }
    fillGroups();
    return true;
}

void ProductBrowserDialog::fillGroups()
{
    if (!db_)
        return;
    BusyPointer busy;
    const QSignalBlocker block(groups_->selectionModel());
    try {
        groupModel_->reset(listColumns(browserGroupColumns()), browserGroupsReader(*db_));
    } catch (const DbError& e) {
        groupModel_->reset(listColumns(browserGroupColumns()), nullptr);
        messenger_.critical(databaseErrorTitle(), e.userMessage());
    }
}

void ProductBrowserDialog::clearProducts()
{
    productModel_->clearRows();
    shownGroup_.clear();
}

void ProductBrowserDialog::showGroup(int row)
{
    if (!db_ || row < 0 || row >= groupModel_->rowCount())
        return;
    BusyPointer busy;
    const QString code = groupModel_->cell(row, 0);
    clearProducts();
    try {
        productModel_->reset(listColumns(browserProductColumns()),
                             browserGroupProductsReader(*db_, code));
        shownGroup_ = code;
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
    }
}

void ProductBrowserDialog::searchByName()
{
    const QString text = searchBox_->text();
    if (text.isEmpty() || !db_)
        return;
    BusyPointer busy;
    clearProducts();
    try {
        BrowserNameSearch s = browserNameSearch(*db_, text);
        productModel_->reset(listColumns(browserProductColumns()), std::move(s.reader));
        records_->setText(QString::number(s.count) + QStringLiteral(" รายการ"));
    } catch (const DbError& e) {
        messenger_.critical(databaseErrorTitle(), e.userMessage());
    }
}

void ProductBrowserDialog::keyPressEvent(QKeyEvent* event)
{
    // No key closes the window; only its title bar's close button does.
    event->accept();
}

void browseProducts(QWidget* parent, AppState& state, Messenger& messenger)
{
    ProductBrowserDialog dialog(state, messenger, parent);
    if (!dialog.load())
        return;
    dialog.exec();
}

} // namespace qv
