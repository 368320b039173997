/*
 * Builds the product card and moves a product between its input boxes and the product store. A
 * record comes in through lookUp() and showRecord(); it goes out through checkInput(),
 * prepareValues() and cardValues(), and then to save() or update(). Two pieces of state tie these
 * together: the group name label, which is filled after a successful group lookup and without
 * which a save is refused, and loaded_, the quantity and cost the next update is compared with.
 * Changes to the group, code and quantity boxes are wired to slots that clear or restyle what
 * depends on them, so the order in which boxes are filled matters.
 */
#include "masterdata/ui/ProductCard.h"
#include "core/TypedNumber.h"

#include "core/ui/Fonts.h"
#include "core/ui/Twips.h"
#include "core/ui/WindowHelpers.h"
#include "masterdata/PickList.h"
#include "masterdata/ui/CostHistoryWindow.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace qv {

namespace {

const QString kMissingTitle = QStringLiteral("ข้อมูลไม่ครบ");
// Shown for an empty group box and also for a group code that has no name beside it.
const QString kMissingGroup = QStringLiteral("กรุณาใส่ข้อมูลรหัสกลุ่มสินค้า");
const QString kUpdateTitle = QStringLiteral("ยืนยันการปรับปรุงข้อมูล");
const QString kUpdateText = QStringLiteral("ต้องการปรับปรุงข้อมูลนี้หรือไม่");
const QString kDeleteTitle = QStringLiteral("ยืนยันการลบข้อมูล");
const QString kDeleteText = QStringLiteral("ต้องการลบข้อมูลนี้หรือไม่");
const QString kInUseText = QStringLiteral("ไม่สามารถลบสินค้านี้ได้ เนื่องจากมีการใช้งานในระบบแล้ว");
const QString kNotFoundTitle = QStringLiteral("ปรับปรุงไม่ได้");
const QString kNotFoundText = QStringLiteral("ไม่พบรหัสสินค้านี้ในระบบ ยังไม่ได้ปรับปรุงข้อมูล");
const QString kSaveFailedTitle = QStringLiteral("บันทึกไม่ได้");
const QString kDeleteFailedTitle = QStringLiteral("ลบไม่ได้");
const QString kReadFailedTitle = QStringLiteral("อ่านข้อมูลไม่ได้");

// The boxes of the product card.
enum Box {
    // The values follow the order in which the constructor calls makeBox, so a new box needs its
    // place in both. Several loops also rely on neighbours: Cost to Qty (4 to 9) are locked
    // together, PriceA to PriceD (5 to 8) are reached as PriceA + i, and Code to Plu (1 to 13) are
    // cleared together.
    Group = 0, Code, Name, Unit, Cost, PriceA, PriceB, PriceC, PriceD, Qty, MinQty, MaxQty, Bin, Plu
};


QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(tahoma(12));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A row of further captions and fields beside the first field.
QWidget* rowOf(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets)
        l->addWidget(x);
    // The stretch takes the spare width, so the widgets stay together at the left instead of
    // spreading over the row.
    l->addStretch();
    return w;
}

QToolButton* sideButton(const QString& text, const char* name, QStyle::StandardPixmap icon, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setFont(tahoma(9.75));
    return b;
}

QString columnOrEmpty(const Row& row, const char* column)
{
    return row.text(QLatin1String(column));
}

} // namespace

// Static because the constructor passes the result to the base class, at a time when no member of
// the card exists yet.
CardSpec ProductCard::cardSpec()
{
    CardSpec s;
    s.title = QStringLiteral("รายละเอียดสินค้า");
    s.lookupKind = PickKind::Products;
    s.codeIndex = Code;
    s.nameIndex = Name;
    s.emptyCodeText = QStringLiteral("กรุณาใส่ข้อมูลรหัสสินค้า");
    s.emptyNameText = QStringLiteral("กรุณาใส่ข้อมูลชื่อสินค้า");
    s.rewriteCode = true;
    s.focusBeforePickLookUp = true;
    return s;
}

ProductCard::ProductCard(AppState& state, Messenger& messenger, const Clock& clock)
    : MasterCard(state, messenger, cardSpec(), ProductStore::table()), clock_(clock)
{
    setObjectName(QStringLiteral("FrmProduct"));
    // A border and no title bar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
    // The product store gets the database of the base card's own store, so reads through store()
    // and saves through products_ go to the same Db.
    products_ = std::make_unique<ProductStore>(store().db(), clock_, state.dateText, state.currentUserCode);
    keyboardSwitch_ = [] { switchToEnglishKeyboard(); };

    // The first callback fetches the name for the typed code, the second offers the list of
    // groups. The bin box further down has a list but no lookup, hence its empty first callback.
    QLineEdit* group = makeBox(QStringLiteral("GCode"), 1800, [this] { lookUpGroup(); }, [this] { pickGroup(); });
    groupName_ = new QLabel(this);
    groupName_->setObjectName(QStringLiteral("LabelText0"));
    groupName_->setFrameShape(QFrame::Panel);
    groupName_->setFrameShadow(QFrame::Sunken);
    groupName_->setFont(tahoma(12));
    groupName_->setFixedWidth(twips(5400));
    addRow(QStringLiteral("กลุ่มสินค้า : "), rowOf(this, {group, groupName_}));
    addRow(QStringLiteral("รหัสสินค้า : "), makeBox(QStringLiteral("Code"), 2400));
    addRow(QStringLiteral("ชื่อสินค้า : "), makeBox(QStringLiteral("Name"), 7200));

    const auto number = [this](const char* column) {
        QLineEdit* b = makeBox(QLatin1String(column), 1500);
        b->setAlignment(Qt::AlignRight);
        return b;
    };
    QLineEdit* unit = makeBox(QStringLiteral("Unit"), 1500);
    QLineEdit* cost = number("UCost");
    QLineEdit* priceA = number("Price");
    addRow(QStringLiteral("หน่วยนับ : "), rowOf(this, {unit, caption(QStringLiteral("ทุน @ : "), this), cost,
                                                    caption(QStringLiteral("ขาย-A @ : "), this), priceA}));
    QLineEdit* priceB = number("Price2");
    QLineEdit* priceC = number("Price3");
    QLineEdit* priceD = number("Price4");
    addRow(QStringLiteral("ขาย-B @ : "), rowOf(this, {priceB, caption(QStringLiteral("ขาย-C @ : "), this), priceC,
                                                   caption(QStringLiteral("ขาย-D @ : "), this), priceD}));
    QLineEdit* qty = number("Qty");
    QLineEdit* minQty = number("MinQty");
    QLineEdit* maxQty = number("MaxQty");
    addRow(QStringLiteral("จำนวนคงเหลือ : "),
           rowOf(this, {qty, caption(QStringLiteral("จุดสั่งซื้อ : "), this), minQty,
                        caption(QStringLiteral("จุดสูงสุด : "), this), maxQty}));
    addRow(QStringLiteral("คลังสินค้า : "), makeBox(QStringLiteral("BinLocation"), 7200, {}, [this] { pickBin(); }));
    // The cost history row of a save holds the quantity, the cost and the
    // four prices again, in columns of its own.
    const QString history = QStringLiteral("costhistory");
    alsoStoredIn(Qty, history, QStringLiteral("qty_new"));
    alsoStoredIn(Cost, history, QStringLiteral("cost_new"));
    alsoStoredIn(PriceA, history, QStringLiteral("price"));
    alsoStoredIn(PriceB, history, QStringLiteral("price2"));
    alsoStoredIn(PriceC, history, QStringLiteral("price3"));
    alsoStoredIn(PriceD, history, QStringLiteral("price4"));
    QLineEdit* plu = makeBox(QStringLiteral("Plu"), 2400);
    pluButton_ = sideButton(QString(), "Image1", QStyle::SP_FileDialogContentsView, this);
    pluButton_->setToolTip(QStringLiteral("ค้นหาสินค้าตาม PLU"));
    // sideButton() sets text beside the icon; this button has no text, so the style is replaced.
    pluButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(pluButton_, &QToolButton::clicked, this, [this] { findByPlu(); });
    addRow(QStringLiteral("PLU : "), rowOf(this, {plu, pluButton_}));

    noCut_ = new QCheckBox(QStringLiteral("ไม่ตัดสต๊อกสินค้า"), this);
    noCut_->setObjectName(QStringLiteral("ChkNoCut"));
    noPrice_ = new QCheckBox(QStringLiteral("ไม่มีราคาขาย"), this);
    noPrice_->setObjectName(QStringLiteral("ChkNoPrice"));
    // The unit pair is never shown: it carries BigUnit and SmallUnit from
    // loading to saving.
    const QString unitNames[] = {QStringLiteral("หน่วยใหญ่"), QStringLiteral("หน่วยเล็ก")};
    for (int i = 0; i < 2; ++i) {
        units_[i] = new QRadioButton(unitNames[i], this);
        units_[i]->setObjectName(QStringLiteral("OptionProduct%1").arg(i));
        // Qt makes radio buttons of one parent exclusive and then refuses to uncheck the checked
        // one. selectUnit() must be able to switch both off, for a product with neither unit set.
        units_[i]->setAutoExclusive(false);
        units_[i]->setVisible(false);
    }
    addRow(QString(), rowOf(this, {noCut_, noPrice_, units_[0], units_[1]}));

    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("FrameStat"));
    auto* panelLayout = new QGridLayout(panel);
    const QString statCaptions[] = {QStringLiteral("ซื้อล่าสุด : "), QStringLiteral("ส่งคืนล่าสุด : "),
                                    QStringLiteral("ขายล่าสุด : "), QStringLiteral("รับคืนล่าสุด : ")};
    for (int i = 0; i < 4; ++i) {
        stats_[i] = new QLabel(QStringLiteral("-"), panel);
        stats_[i]->setObjectName(QStringLiteral("LabelStat%1").arg(i));
        stats_[i]->setFont(tahoma(11));
        stats_[i]->setMinimumWidth(twips(2400));
        QLabel* c = caption(statCaptions[i], panel);
        c->setFont(tahoma(11));
        // Two movements to a grid row, each taking a caption column and a value column. For i = 3
        // the caption goes to row 1, column 2 and the value to row 1, column 3.
        panelLayout->addWidget(c, i / 2, (i % 2) * 2);
        panelLayout->addWidget(stats_[i], i / 2, (i % 2) * 2 + 1);
    }
    stockCardButton_ = sideButton(QStringLiteral("Stock Card"), "Command1", QStyle::SP_FileDialogListView, this);
    costHistoryButton_ = sideButton(QStringLiteral("ประวัติราคาทุน"), "Command4", QStyle::SP_FileDialogInfoView, this);
    // The stock card window plugs in through setStockCardOpener.
    stockCardButton_->setEnabled(false);
    connect(stockCardButton_, &QToolButton::clicked, this, [this] { openStockCard(); });
    connect(costHistoryButton_, &QToolButton::clicked, this, [this] { openCostHistory(); });
    addRow(QString(), rowOf(this, {panel, stockCardButton_, costHistoryButton_}));
    // The card keeps its size while a loaded product shows these buttons and
    // the big-unit picture, and stays where it was centred.
    for (QWidget* w : std::initializer_list<QWidget*>{stockCardButton_, costHistoryButton_}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }

    bigPicture_ = new QLabel(this);
    bigPicture_->setObjectName(QStringLiteral("ImageBig"));
    bigPicture_->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(32, 32));
    // The band is found by its object name. Without it, or with another kind of layout in it, the
    // picture remains a child of the card but is placed by no layout.
    if (auto* band = findChild<QFrame*>(QStringLiteral("Picture1")))
        if (auto* bandLayout = qobject_cast<QHBoxLayout*>(band->layout()))
            bandLayout->insertWidget(0, bigPicture_);
    QSizePolicy bigPolicy = bigPicture_->sizePolicy();
    bigPolicy.setRetainSizeWhenHidden(true);
    bigPicture_->setSizePolicy(bigPolicy);

    // Users who are not administrators see no cost and change no cost,
    // price, quantity or mark.
    if (!state.isAdmin) {
        box(Cost)->setEchoMode(QLineEdit::Password);
        // 42 is the character code of the asterisk, which replaces the style's own password
        // character.
        box(Cost)->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        // Covers the cost, the four prices and the quantity in one run of the Box values. The
        // reorder point, the maximum, the bin and the PLU lie outside it and stay open. Locked
        // boxes are still filled by showRecord().
        for (int i = Cost; i <= Qty; ++i)
            inputBoxes().setLocked(box(i), true);
        noCut_->setEnabled(false);
        noPrice_->setEnabled(false);
    }

    // A changed group code drops the old name at once, so a name beside the box belongs to the
    // code now in it. checkInput() depends on this.
    connect(box(Group), &QLineEdit::textChanged, groupName_, &QLabel::clear);
    // The buttons open windows about the loaded product, so they go as soon as the code differs
    // from it. showRecord() sets the code too and must therefore show them again afterwards.
    connect(box(Code), &QLineEdit::textChanged, this, [this] { showProductButtons(false); });
    connect(box(Qty), &QLineEdit::textChanged, this, [this] { showRedWhenNegative(); });
    // toggled also fires when showRecord() or clearFields() sets a mark, so the font follows in
    // those cases too. clicked fires for the user's own action, so loading a product does not move
    // the focus.
    for (QCheckBox* c : {noCut_, noPrice_}) {
        connect(c, &QCheckBox::toggled, this, [this] { restyle(); });
        connect(c, &QCheckBox::clicked, this, [this] { focusLastBox(); });
    }
    connect(&inputBoxes(), &InputBoxes::entered, this, [this](QLineEdit* b) { boxEntered(b); });

    // Runs after the marks, the unit pair and the picture have been made, because restyle() uses
    // them all.
    selectUnit(true, false);
    showProductButtons(false);
    finish({pluButton_, stockCardButton_, costHistoryButton_});
}

ProductCard::~ProductCard() = default;

void ProductCard::setStockCardOpener(StockCardOpener opener)
{
    stockCard_ = std::move(opener);
    // Tests the member, since the parameter has been moved from. An empty opener disables the
    // button again.
    stockCardButton_->setEnabled(bool(stockCard_));
}

// Switches the keyboard for the three code-like boxes when the shop setting asks for it. An empty
// function given to setKeyboardSwitch() turns the switch off.
void ProductCard::boxEntered(QLineEdit* b)
{
    const int index = inputBoxes().indexOf(b);
    if ((index == Group || index == Code || index == Plu) && state().shopSettings.autoSwitch && keyboardSwitch_)
        keyboardSwitch_();
}

void ProductCard::showProductButtons(bool shown)
{
    stockCardButton_->setVisible(shown);
    costHistoryButton_->setVisible(shown);
}

// Sets the colour in both cases, so the text returns to black when the quantity is no longer
// negative.
void ProductCard::showRedWhenNegative()
{
    QPalette p = box(Qty)->palette();
    p.setColor(QPalette::Text, ProductStore::isNegative(box(Qty)->text()) ? QColor(255, 0, 0) : QColor(0, 0, 0));
    box(Qty)->setPalette(p);
}

// With both flags set, only the small unit ends up checked; with neither set, both buttons are off
// and the big-unit picture is hidden.
void ProductCard::selectUnit(bool big, bool small)
{
    // As two options set one after the other: the small unit wins.
    units_[1]->setChecked(small);
    units_[0]->setChecked(big && !small);
    // The unit buttons have no toggled connection, unlike the two marks, so their look is
    // refreshed here.
    restyle();
}

void ProductCard::restyle()
{
    for (QCheckBox* c : {noCut_, noPrice_})
        c->setFont(tahoma(c->isChecked() ? 13 : 11));
    for (QRadioButton* o : units_) {
        o->setFont(tahoma(11, o->isChecked()));
        QPalette p = o->palette();
        p.setColor(QPalette::WindowText, o->isChecked() ? QColor(0, 0, 0) : bgrColour(0x808080));
        o->setPalette(p);
    }
    // The picture stands for the big unit. It keeps its space while hidden, so the band does not
    // shift.
    bigPicture_->setVisible(units_[0]->isChecked());
}

// An unknown code gives an empty name, and a failed read clears the name as well. In both cases
// checkInput() refuses a save until a later lookup finds the group.
void ProductCard::lookUpGroup()
{
    try {
        groupName_->setText(products_->groupName(box(Group)->text()).value_or(QString()));
    } catch (const DbError& e) {
        groupName_->clear();
        showError(kReadFailedTitle, e);
    }
}

void ProductCard::pickGroup()
{
    if (const auto picked = pick(PickKind::Groups)) {
        box(Group)->setText(*picked);
        // Must follow setText, which clears the name when the code changes. Setting the text alone
        // would leave the card without a group name.
        lookUpGroup();
    }
    focusLastBox();
}

void ProductCard::pickBin()
{
    if (const auto picked = pick(PickKind::BinLocations))
        box(Bin)->setText(*picked);
    focusLastBox();
}

// Loads the product of the code box. A failed read reports the error and leaves the card's
// contents alone. An unknown code is a normal case, the start of a new product, and leaves loaded_
// with the code and amounts of the product loaded before.
void ProductCard::lookUp()
{
    setLastBoxIndex(Code);
    std::optional<Row> row;
    try {
        row = store().find(box(Code)->text());
    } catch (const DbError& e) {
        showError(kReadFailedTitle, e);
        return;
    }
    if (row) {
        showRecord(*row);
        return;
    }
    // The other boxes stay, to be saved under the new code; the movements
    // were the other product's.
    showProductButtons(false);
    for (QLabel* l : stats_)
        l->setText(QStringLiteral("-"));
}

void ProductCard::showRecord(const Row& row)
{
    const std::pair<int, const char*> texts[] = {{Group, "GCode"}, {Code, "Code"}, {Name, "Name"},
                                                 {Unit, "Unit"},   {Bin, "BinLocation"}, {Plu, "Plu"}};
    // Filling these boxes triggers their change signals: a different group code empties the name
    // label and a different code hides the product buttons. The end of this method puts both
    // right.
    for (const auto& [index, column] : texts)
        box(index)->setText(columnOrEmpty(row, column));
    const std::pair<int, const char*> numbers[] = {{Cost, "UCost"},   {PriceA, "Price"}, {PriceB, "Price2"},
                                                   {PriceC, "Price3"}, {PriceD, "Price4"}, {Qty, "Qty"},
                                                   {MinQty, "MinQty"}, {MaxQty, "MaxQty"}};
    for (const auto& [index, column] : numbers)
        box(index)->setText(ProductStore::shownAmount(row.number(QLatin1String(column))));

    const char* const movements[] = {"Last_purchase", "Last_SendBack", "Last_Sale", "Last_Return"};
    const QDate today = clock_.today();
    // The columns follow the order of the captions in the constructor. Each movement is read from
    // a pair of columns: for i = 2 these are Last_Sale and Last_Sale_format.
    for (int i = 0; i < 4; ++i) {
        const QString shown = row.text(QLatin1String(movements[i]));
        const QString sortable = row.text(QLatin1String(movements[i]) + QStringLiteral("_format"));
        stats_[i]->setText(ProductStore::lastMovementText(shown, sortable, today));
    }
    selectUnit(row.integer(QStringLiteral("BigUnit")) != 0, row.integer(QStringLiteral("SmallUnit")) != 0);
    noCut_->setChecked(row.integer(QStringLiteral("NoCut")) != 0);
    noPrice_->setChecked(row.integer(QStringLiteral("NoPrice")) != 0);
    lookUpGroup();
    // Quantity and cost are taken from the boxes just filled, not from the row, and pass through
    // the same typedPlain as in baselineOf(). A box nobody touches therefore compares equal in the
    // next update, whatever formatting shownAmount applied.
    loaded_ = LoadedStock{row.text(QStringLiteral("Code")), typedPlain(box(Qty)->text()),
                          typedPlain(box(Cost)->text())};
    // Comes after the code box is filled, since a change there hides the buttons.
    showProductButtons(true);
}

void ProductCard::clearFields()
{
    // The group stays for the next product.
    for (int i = Code; i <= Plu; ++i)
        box(i)->clear();
    selectUnit(true, false);
    noCut_->setChecked(false);
    noPrice_->setChecked(false);
    for (QLabel* l : stats_)
        l->setText(QStringLiteral("-"));
    showProductButtons(false);
    // Without a product on the card there is no baseline; an update after this passes an empty
    // loaded_ to the store.
    loaded_.reset();
}

bool ProductCard::checkInput()
{
    // The name label is the proof that the group exists: a code that was typed but not found has
    // no name and is refused like an empty one. The base class then checks the rest.
    if (box(Group)->text().trimmed().isEmpty() || groupName_->text().isEmpty()) {
        messenger().critical(kMissingTitle, kMissingGroup);
        focusBox(Group);
        return false;
    }
    return MasterCard::checkInput();
}

// Sends the box texts through ProductStore::prepared and back into the boxes. Callers run
// cardValues() afterwards, so what is stored is what the user sees. Group, code, name and the
// marks are not written back.
void ProductCard::prepareValues()
{
    // The boxes show the prepared values, also when the update is cancelled.
    const ProductValues v = ProductStore::prepared(cardValues());
    box(Unit)->setText(v.unit);
    box(Cost)->setText(v.cost);
    // Relies on the four prices being neighbours in Box: i = 3 reaches PriceD.
    for (int i = 0; i < 4; ++i)
        box(PriceA + i)->setText(v.prices[i]);
    box(Qty)->setText(v.qty);
    box(MinQty)->setText(v.minQty);
    box(MaxQty)->setText(v.maxQty);
    box(Bin)->setText(v.binLocation);
    box(Plu)->setText(v.plu);
}

ProductValues ProductCard::cardValues() const
{
    ProductValues v;
    v.groupCode = box(Group)->text();
    v.code = box(Code)->text();
    v.name = box(Name)->text();
    v.unit = box(Unit)->text();
    v.cost = box(Cost)->text();
    for (int i = 0; i < 4; ++i)
        v.prices[i] = box(PriceA + i)->text();
    v.qty = box(Qty)->text();
    v.minQty = box(MinQty)->text();
    v.maxQty = box(MaxQty)->text();
    v.binLocation = box(Bin)->text();
    v.plu = box(Plu)->text();
    v.bigUnit = units_[0]->isChecked();
    v.smallUnit = units_[1]->isChecked();
    v.noCut = noCut_->isChecked();
    v.noPrice = noPrice_->isChecked();
    return v;
}

LoadedStock ProductCard::baselineOf(const ProductValues& values) const
{
    return {values.code, typedPlain(values.qty), typedPlain(values.cost)};
}

// Inserts a new product, or hands over to update() when the code exists. After that hand-over the
// focus goes to the code box, whether the update was confirmed, cancelled or failed.
void ProductCard::save()
{
    if (!checkInput())
        return;
    prepareValues();
    // Read after prepareValues(), so the store receives the prepared texts and not the raw ones.
    const ProductValues values = cardValues();
    try {
        // update() checks and prepares the card again and catches its own database errors, so the
        // handler below deals with exists() and the insert.
        if (store().exists(values.code)) {
            update();
            focusBox(Code);
            return;
        }
        products_->save(values);
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::Duplicate) {
            // Another terminal saved this code since the check: the save
            // becomes an update of that product, as for any existing code.
            update();
            focusBox(Code);
            return;
        }
        showError(kSaveFailedTitle, e);
        focusLastBox();
        return;
    }
    // The values just inserted become the baseline. An update right after the save then finds
    // quantity and cost unchanged unless they are edited.
    loaded_ = baselineOf(values);
    focusBox(Code);
}

// Writes the card over an existing product after a confirmation. The boxes are prepared before the
// question, so the user confirms the values as they will be stored.
void ProductCard::update()
{
    if (!checkInput())
        return;
    prepareValues();
    if (!messenger().ask(kUpdateTitle, kUpdateText)) {
        focusLastBox();
        return;
    }
    const ProductValues values = cardValues();
    ProductStore::UpdateOutcome out;
    try {
        // loaded_ tells the store which quantity and cost the card started from, so that untouched
        // boxes do not overwrite what other terminals have changed.
        out = products_->update(values, loaded_);
    } catch (const DbError& e) {
        showError(kSaveFailedTitle, e);
        focusLastBox();
        return;
    }
    // Nothing was written, so loaded_ keeps its former baseline.
    if (out.result == ProductStore::UpdateResult::NotFound) {
        messenger().critical(kNotFoundTitle, kNotFoundText);
        return;
    }
    // What was not written equals what was loaded, so the card's boxes are
    // the new baseline either way.
    LoadedStock now = baselineOf(values);
    // The code comes from the store's result, the amounts from the boxes. With 10 loaded and 12
    // typed, the baseline becomes 12, and a second update without further typing counts the
    // quantity as unchanged.
    now.code = out.code;
    loaded_ = now;
}

// Does nothing for an empty code. A failure or a refusal leaves the product on the card; otherwise
// newRecord() empties the card at the end.
void ProductCard::remove()
{
    const QString code = box(Code)->text();
    if (code.isEmpty())
        return;
    try {
        // Asked before the confirmation, so the user is not made to confirm a deletion that would
        // be refused.
        if (products_->inUse(code)) {
            messenger().critical(state().appTitle, kInUseText);
            focusLastBox();
            return;
        }
        if (!messenger().ask(kDeleteTitle, kDeleteText)) {
            focusLastBox();
            return;
        }
        // Checked again with the delete: a document may have named it meanwhile.
        if (products_->removeProduct(code) == CardStore::Removal::InUse) {
            messenger().critical(state().appTitle, kInUseText);
            focusLastBox();
            return;
        }
    } catch (const DbError& e) {
        showError(kDeleteFailedTitle, e);
        focusLastBox();
        return;
    }
    newRecord();
}

void ProductCard::previous()
{
    // A failed read leaves the card as it is.
    try {
        // No neighbouring code means nothing happens. The silent handler covers this search for
        // the code; lookUp() reports its own read errors. Setting the code box does not load the
        // product, hence the explicit call.
        if (const auto code = store().previousCode(box(Code)->text())) {
            box(Code)->setText(*code);
            lookUp();
        }
    } catch (const DbError&) {
    }
}

void ProductCard::next()
{
    try {
        // Works like previous() in the other direction, and also starts from the text in the code
        // box, whether or not that product was loaded.
        if (const auto code = store().nextCode(box(Code)->text())) {
            box(Code)->setText(*code);
            lookUp();
        }
    } catch (const DbError&) {
    }
}

void ProductCard::step(bool forward)
{
    // Runs the pending leave action first, because the move that follows reads the code box and
    // may replace the contents of the card.
    inputBoxes().runLeave();
    focusLastBox();
    if (forward)
        next();
    else
        previous();
}

void ProductCard::showPreviousProduct()
{
    step(false);
}

void ProductCard::showNextProduct()
{
    step(true);
}

void ProductCard::findByPlu()
{
    std::optional<QString> code;
    try {
        // The PLU is read before newRecord(), which clears that box too. With no match the method
        // returns without a message and the card stays as it is.
        code = products_->codeByPlu(box(Plu)->text());
    } catch (const DbError& e) {
        showError(kReadFailedTitle, e);
        return;
    }
    if (!code)
        return;
    // The card is emptied but for the group; the product loads when the
    // focus leaves the code box.
    newRecord();
    box(Code)->setText(*code);
}

void ProductCard::openStockCard()
{
    focusLastBox();
    // The button is disabled without an opener, but this method is public and can be called
    // without it.
    if (stockCard_)
        stockCard_(this, box(Code)->text());
}

void ProductCard::openCostHistory()
{
    focusLastBox();
    // The window receives the card itself, so its arrows can move the card to another product. It
    // runs modally, and not at all when load() fails.
    CostHistoryWindow window(state(), messenger(), *this, this);
    if (window.load())
        window.exec();
}

} // namespace qv
