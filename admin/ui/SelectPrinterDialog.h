#pragma once

#include "core/Messenger.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace qv {

// The printer choice (FrmSelectPrinter): the CUPS queues in the order the
// scheduler lists them, the default one selected. Enter or the button makes
// the selected queue this user's default printer and closes; Esc closes
// without a change.
class SelectPrinterDialog : public QDialog {
    Q_OBJECT
public:
    SelectPrinterDialog(Messenger& messenger, const QString& messageTitle, QWidget* parent = nullptr);

    // Sets the selected queue as the default (when it is still installed),
    // then closes.
    void setDefaultPrinter();

    QListWidget* list() const { return list_; }
    QLabel* makeAndModel() const { return text1_; } // Text1
    QLabel* deviceUri() const { return text2_; }    // Text2
    QPushButton* button() const { return button_; }

private:
    void hold(const QString& queueName);

    Messenger& messenger_;
    QString messageTitle_;
    QListWidget* list_ = nullptr;
    QLabel* text1_ = nullptr;
    QLabel* text2_ = nullptr;
    QPushButton* button_ = nullptr;
};

// The menu item: shows the dialog modally over `parent`.
void selectPrinter(QWidget* parent, Messenger& messenger, const QString& messageTitle);

} // namespace qv
