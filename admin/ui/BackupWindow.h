#pragma once

#include "admin/Backup.h"
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Settings.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace qv {

// The database backup ("• สำรองข้อมูล [BACKUP DATA] •"): the user picks a
// folder among the mounted volumes, and "สำรองข้อมูลระบบ" writes the
// database there as one SQL file while every terminal goes on working.
// Ready -> Running -> Finished (both buttons again, the folder fixed) or
// Failed (only "จบการทำงาน").
class BackupWindow : public QWidget {
    Q_OBJECT
public:
    BackupWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger);

    // The clicks of "สำรองข้อมูลระบบ" and "จบการทำงาน".
    void backupDatabase();
    void closeForm();
    // The title's click: where the backup reads from.
    void showSource();

    // The destination folder, as the list and label show it.
    QString destination() const;
    void setDestination(const QString& folder);

    QComboBox* driveList() const { return drives_; }
    QTreeView* folderList() const { return folders_; }
    QLabel* destinationLabel() const { return destination_; }
    QLabel* statusLine() const { return status_; }
    QLabel* titleLabel() const { return title_; }
    QPushButton* backupButton() const { return backup_; }
    QPushButton* closeButton() const { return close_; }

    // Tests set the backup's bounds and hooks here before it runs.
    std::function<void(DatabaseBackup&)> prepareBackup;

    static QString questionText();
    static QString failedText() { return QStringLiteral("Can not BackUp Data Press Try Again !!!"); }
    static QString finishedText() { return QStringLiteral("Finish Backup Data .........."); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void driveChanged(int index);
    void setStatus(const QString& text, quint32 bgr);

    AppState& state_;
    const ProgramSettings& settings_;
    Messenger& messenger_;
    QLabel* title_ = nullptr;
    QLabel* destination_ = nullptr;
    QComboBox* drives_ = nullptr;
    QTreeView* folders_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* backup_ = nullptr;
    QPushButton* close_ = nullptr;
    int lastDrive_ = 0;
    bool busy_ = false;
};

} // namespace qv
