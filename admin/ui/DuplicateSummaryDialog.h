#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace qv {

class Db;

// The duplicate bill summaries ("Duplicate Delete -> SaleSummary"): lists
// the bill numbers with more than one summary row, and deletes all but one
// row of each. Opens its own connection at load and closes it when it goes.
class DuplicateSummaryDialog : public QDialog {
    Q_OBJECT
public:
    DuplicateSummaryDialog(AppState& state, Messenger& messenger, QWidget* parent = nullptr);
    ~DuplicateSummaryDialog() override;

    // Opens the connection; false, after a message, when it cannot.
    bool load();

    // The clicks of "แสดงทั้งหมด" and "ลบข้อมูลซ้ำซ้อน".
    void showDuplicates();
    void deleteDuplicates();

    QTreeWidget* list() const { return list_; }
    QGroupBox* deleteFrame() const { return frame2_; }
    QPushButton* showButton() const { return show_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* closeButton() const { return close_; }
    QLabel* progressLabel(int index) const { return labels_[index]; }

public slots:
    void reject() override;

private:
    void setBusy(bool busy);

    AppState& state_;
    Messenger& messenger_;
    std::unique_ptr<Db> db_;
    QTreeWidget* list_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QPushButton* show_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* close_ = nullptr;
    QLabel* labels_[5]{};
    bool busy_ = false;
};

} // namespace qv
