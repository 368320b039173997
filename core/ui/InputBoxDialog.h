#pragma once

#include "core/AppState.h"

#include <QDialog>

class QFrame;
class QLineEdit;
class QToolButton;

namespace qv {

// The one-line input box: a borderless grey strip centred on the screen with
// a text box, an accept picture button and a light grey frame around both.
// The accept button hands the text to scratch value 1 of the program state
// (the empty text too) and closes the box.
class InputBoxDialog : public QDialog {
    Q_OBJECT
public:
    explicit InputBoxDialog(AppState& state, QWidget* parent = nullptr);

    QLineEdit* textBox() const { return text_; }
    QToolButton* acceptButton() const { return accept_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void acceptText();

    AppState& state_;
    QLineEdit* text_ = nullptr;
    QToolButton* accept_ = nullptr;
    QFrame* frame_ = nullptr;
};

} // namespace qv
