#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qv {

// The table repair ("Database Fix Tool"): "Start Fixing" checks, optimizes,
// analyzes and repairs every table of the database on a connection of its
// own, counting the tables on the bar, then reports what it found and
// closes. A double-click on the picture opens the duplicate bill summaries.
// Nothing acts while a run is going.
class TableRepairDialog : public QDialog {
    Q_OBJECT
public:
    TableRepairDialog(AppState& state, Messenger& messenger, QWidget* parent = nullptr);

    // The click of "Start Fixing".
    void repairAllTables();
    // The picture's double-click: the duplicate window, modal over this one.
    void openDuplicates();

    QPushButton* startButton() const { return start_; }
    QPushButton* closeButton() const { return close_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* picture() const { return picture_; }
    bool running() const { return running_; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppState& state_;
    Messenger& messenger_;
    QPushButton* start_ = nullptr;
    QPushButton* close_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* picture_ = nullptr;
    bool running_ = false;
};

} // namespace qv
