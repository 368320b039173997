#include "masterdata/ui/CustomerCard.h"

#include "core/TypedNumber.h"
#include "core/ui/Fonts.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/LookupKinds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace qv {

namespace {

const char* const kLevels[] = {"A", "B", "C", "D"};

void setChoiceFont(QAbstractButton* b, bool chosen)
{
    b->setFont(tahoma(chosen ? 13 : 11, chosen && qobject_cast<QRadioButton*>(b) != nullptr));
}

} // namespace

CardSpec CustomerCard::cardSpec()
{
    CardSpec s;
    s.title = QStringLiteral("รายละเอียดลูกค้า");
    s.lookupKind = PickKind::Customers;
    s.emptyNameText = QStringLiteral("กรุณาใส่ข้อมูลชื่อลูกค้า");
    return s;
}

CustomerCard::CustomerCard(AppState& state, Messenger& messenger)
    : MasterCard(state, messenger, cardSpec(), CustomerStore::table())
{
    setObjectName(QStringLiteral("FrmCustomer"));
    addBox(QStringLiteral("รหัสลูกค้า : "), QStringLiteral("Code"), 1800);
    addBox(QStringLiteral("ชื่อลูกค้า : "), QStringLiteral("Name"), 6000);
    // The address takes several lines: Enter moves on to the telephone box,
    // Shift+Enter or Ctrl+Enter starts a new line.
    addMultiLineBox(QStringLiteral("ที่อยู่ : "), QStringLiteral("Address"), 8400, 3);
    addBox(QStringLiteral("โทรศัพท์ : "), QStringLiteral("Telephone"), 3600);
    addBox(QStringLiteral("วงเงิน : "), QStringLiteral("CreditLimit"), 1800)->setAlignment(Qt::AlignRight);
    addBox(QStringLiteral("จำนวนวัน : "), QStringLiteral("Days"), 1200)->setAlignment(Qt::AlignRight);

    auto* levels = new QWidget(this);
    auto* levelsLayout = new QHBoxLayout(levels);
    levelsLayout->setContentsMargins(0, 0, 0, 0);
    priceGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        price_[i] = new QRadioButton(QStringLiteral("ราคา ") + QLatin1String(kLevels[i]), levels);
        price_[i]->setObjectName(QStringLiteral("OptionPrice%1").arg(i));
        priceGroup_->addButton(price_[i], i);
        levelsLayout->addWidget(price_[i]);
    }
    addRow(QString(), levels);

    auto* frame = new QGroupBox(QStringLiteral("ประเภท"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QHBoxLayout(frame);
    typeGroup_ = new QButtonGroup(this);
    const QString types[] = {QStringLiteral("ทั่วไป"), QStringLiteral("ค้าช่วง")};
    for (int i = 0; i < 2; ++i) {
        type_[i] = new QRadioButton(types[i], frame);
        type_[i]->setObjectName(QStringLiteral("CusType%1").arg(i));
        typeGroup_->addButton(type_[i], i);
        frameLayout->addWidget(type_[i]);
    }
    addRow(QString(), frame);

    default_ = new QCheckBox(QStringLiteral("Default Pos"), this);
    default_->setObjectName(QStringLiteral("CheckDefault"));
    addRow(QString(), default_);
    // Only administrators see the default mark or change the credit limit.
    default_->setVisible(state.isAdmin);
    inputBoxes().setLocked(box(4), !state.isAdmin);

    connect(priceGroup_, &QButtonGroup::buttonToggled, this, [this] { restyle(); });
    connect(typeGroup_, &QButtonGroup::buttonToggled, this, [this] { restyle(); });
    connect(default_, &QCheckBox::toggled, this, [this] { restyle(); });
    connect(default_, &QCheckBox::clicked, this, [this] { focusLastBox(); });
    connect(codeBox(), &QLineEdit::textChanged, this, [this] { codeEdited(); });

    // Level A at the start; no type until the code box first changes.
    price_[0]->setChecked(true);
    restyle();
    finish();
}

void CustomerCard::selectPrice(int level)
{
    price_[level]->setChecked(true);
}

void CustomerCard::selectType(int index)
{
    type_[index]->setChecked(true);
}

void CustomerCard::restyle()
{
    for (QRadioButton* b : price_)
        setChoiceFont(b, b->isChecked());
    for (QRadioButton* b : type_)
        setChoiceFont(b, b->isChecked());
    setChoiceFont(default_, default_->isChecked());
}

void CustomerCard::codeEdited()
{
    for (int i = 1; i <= 5; ++i)
        setBoxText(i, QString());
    selectPrice(0);
    selectType(0);
}

void CustomerCard::showRecord(const Row& row)
{
    MasterCard::showRecord(row);
    const QString level = row.text(QStringLiteral("Price"));
    for (int i = 0; i < 4; ++i)
        if (level == QLatin1String(kLevels[i]))
            selectPrice(i);
    // Trade wins when both marks are set; neither changes the choice.
    if (row.integer(QStringLiteral("Retail")) == 1)
        selectType(0);
    if (row.integer(QStringLiteral("WholeSale")) == 1)
        selectType(1);
    default_->setChecked(row.integer(QStringLiteral("DefaultPos")) != 0);
}

void CustomerCard::clearFields()
{
    MasterCard::clearFields();
    default_->setChecked(false);
    selectPrice(0);
    selectType(0);
}

void CustomerCard::prepareValues()
{
    for (int i : {2, 3})
        setBoxText(i, dashIfEmpty(boxText(i)));
    for (int i : {4, 5})
        box(i)->setText(typedPlain(box(i)->text()));
}

QVariantMap CustomerCard::values() const
{
    QVariantMap v = MasterCard::values();
    QString level;
    for (int i = 0; i < 4; ++i)
        if (price_[i]->isChecked())
            level = QLatin1String(kLevels[i]);
    v.insert(QStringLiteral("Price"), level);
    v.insert(QStringLiteral("CreditLimit"), typedPlain(box(4)->text()));
    v.insert(QStringLiteral("Days"), typedPlain(box(5)->text()));
    v.insert(QStringLiteral("Retail"), type_[0]->isChecked() ? 1 : 0);
    v.insert(QStringLiteral("WholeSale"), type_[1]->isChecked() ? 1 : 0);
    v.insert(QStringLiteral("DefaultPos"), default_->isChecked() ? 1 : 0);
    return v;
}

} // namespace qv
