/*
 * Lists the installed print queues and makes the selected one the default. Each change of the
 * current row copies the queue's model and device address into two hidden labels, which the
 * accessors expose. Confirming closes the dialog whether or not the change worked; a failure is
 * only reported.
 */
#include "admin/ui/SelectPrinterDialog.h"

#include "admin/PrinterChoice.h"
#include "core/ui/Fonts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

SelectPrinterDialog::SelectPrinterDialog(Messenger& messenger, const QString& messageTitle, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), messenger_(messenger), messageTitle_(messageTitle)
{
    setObjectName(QStringLiteral("FrmSelectPrinter"));
    setFont(tahoma(9.75));

    auto* frame = new QGroupBox(QStringLiteral("เครื่องพิมพ์"));
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("Combo1"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(list_);

    text1_ = new QLabel(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    // Never shown: the label only carries a value for makeAndModel().
    text1_->hide();
    text2_ = new QLabel(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->hide();

    button_ = new QPushButton;
    button_->setObjectName(QStringLiteral("Command1"));
    button_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    button_->setIconSize(QSize(32, 32));
    // Lets Enter confirm the choice while the focus is in the list.
    button_->setDefault(true);
    connect(button_, &QPushButton::clicked, this, &SelectPrinterDialog::setDefaultPrinter);
    auto* heading = new QLabel(QStringLiteral("เปลี่ยนเครื่องพิมพ์"));
    heading->setFont(tahoma(12, true));

    auto* side = new QHBoxLayout;
    side->addWidget(button_);
    side->addWidget(heading);
    side->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addWidget(frame);
    top->addLayout(side);
    resize(420, 300);

    const QStringList names = QPrinterInfo::availablePrinterNames();
    list_->addItems(names);
    const QString current = QPrinterInfo::defaultPrinterName();
    const int at = names.indexOf(current);
    // indexOf gives -1 when there is no default queue or it is not listed; then no row is
    // preselected and both labels stay empty.
    if (at >= 0) {
        list_->setCurrentRow(at);
        // The signal is connected only further down, so the labels for the first selection have to
        // be filled by hand.
        hold(current);
    }
    connect(list_, &QListWidget::currentTextChanged, this, &SelectPrinterDialog::hold);
    list_->setFocus();
}

void SelectPrinterDialog::hold(const QString& queueName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(queueName);
    // An unknown or empty name, as when the list loses its current row, leaves the previous texts
    // in place.
    if (info.isNull())
        return;
    text1_->setText(info.makeAndModel());
    text2_->setText(printerDeviceUri(queueName));
}

void SelectPrinterDialog::setDefaultPrinter()
{
    const QListWidgetItem* item = list_->currentItem();
    // The current row can be deselected with Ctrl and a click, so being current is not enough to
    // count as chosen.
    const QString name = item != nullptr && item->isSelected() ? item->text() : QString();
    // The queues are read again, since one may have been removed while the dialog was open. An
    // empty or vanished name skips the change without a message. The qv:: prefix is needed because
    // this method hides the free function of the same name.
    if (!name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name) && !qv::setDefaultPrinter(name))
        messenger_.warn(messageTitle_, QStringLiteral("เปลี่ยนเครื่องพิมพ์เป็น \"%1\" ไม่ได้").arg(name));
    accept();
}

void selectPrinter(QWidget* parent, Messenger& messenger, const QString& messageTitle)
{
    SelectPrinterDialog dialog(messenger, messageTitle, parent);
    dialog.exec();
}

} // namespace qv
