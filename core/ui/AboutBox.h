#pragma once

#include "core/ProgramVersion.h"

#include <QDialog>

class QLabel;

namespace qv {

// The about box: a black box with a header strip holding the program's icon,
// "About <title> <major.minor.revision>" and a close picture. It has no close
// box and no keys of its own; a click on the close picture closes it.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(const QString& appTitle, const ProgramVersion& version = programVersion(),
                      QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* closePicture() const { return close_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* title_ = nullptr;
    QLabel* close_ = nullptr;
};

} // namespace qv
