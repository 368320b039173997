#pragma once

#include "core/Money.h"
#include "pos/Tender.h"

#include <QDialog>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class InputBoxes;

// The cash of a cash bill: the cashier types the cash received and sees the
// change; Enter with enough cash closes the dialog with the hand-over, Esc
// cancels. A bill of 0 or less closed with an empty box counts as a cancel.
class TenderDialog : public QDialog {
    Q_OBJECT
public:
    explicit TenderDialog(Money due, QWidget* parent = nullptr);

    // The hand-over once the cash was taken; nothing when cancelled.
    const std::optional<TenderResult>& tender() const { return result_; }
    // Shows the dialog modally and gives its hand-over.
    static std::optional<TenderResult> ask(Money due, QWidget* parent);

    QLineEdit* cashBox() const { return cash_; }
    QLabel* changeLabel() const { return change_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void typed(const QString& text);
    void enter();

    Money due_;
    QLineEdit* cash_ = nullptr;
    QLabel* change_ = nullptr;
    InputBoxes* boxes_ = nullptr;
    std::optional<TenderResult> result_;
};

// The confirmation of a credit bill: "ปิดบิล" closes the bill, "ยกเลิก"
// (which has the focus when the dialog opens) cancels. Esc does nothing.
class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConfirmDialog(QWidget* parent = nullptr);
    // Shows the dialog modally; true when the bill is to be closed.
    static bool ask(QWidget* parent);

    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool answered_ = false;
};

// The result shown after a bill was posted: the cash received and the change
// of a cash bill, or the stored notice of a credit bill. The first key that
// types a character (Enter, Esc and Space included) finishes it.
class ResultWindow : public QWidget {
    Q_OBJECT
public:
    // A cash bill's result; without a tender, the credit bill's notice.
    explicit ResultWindow(const std::optional<TenderResult>& cash, QWidget* parent = nullptr);

    bool isCredit() const { return credit_; }
    QLabel* receivedLabel() const { return received_; }
    QLabel* changeLabel() const { return change_; }

signals:
    void activated();
    // The cashier pressed a key: the next bill starts.
    void finished();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool credit_ = false;
    bool done_ = false;
    QLabel* received_ = nullptr;
    QLabel* change_ = nullptr;
};

} // namespace qv
