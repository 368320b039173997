#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qv {

class Db;

// The purge of old documents ("ลบข้อมูลเดิมออกจากระบบ"): deletes the rows of
// the seven document tables dated on or before the typed date, open credit
// bills excepted, in one transaction, ticking a box per table. After a purge
// the delete button stays disabled until the window is opened again.
class OldDataPurgeWindow : public QWidget {
    Q_OBJECT
public:
    OldDataPurgeWindow(AppState& state, Messenger& messenger);
    ~OldDataPurgeWindow() override;

    // Opens the window's connection; false, after a message, when it cannot.
    bool load();

    // The clicks of "ลบข้อมูล" and "จบการทำงาน".
    void deleteOldData();
    void closeForm();

    QLineEdit* dateBox() const { return date_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* closeButton() const { return close_; }
    QCheckBox* stepBox(int step) const { return steps_[step - 1]; } // 1 to 7

    static QString questionText(const QString& shownDate, int gregorianYear);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void markStep(int step, bool done);

    AppState& state_;
    Messenger& messenger_;
    std::unique_ptr<Db> db_;
    QLineEdit* date_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* close_ = nullptr;
    QCheckBox* steps_[7]{};
    bool busy_ = false;
};

} // namespace qv
