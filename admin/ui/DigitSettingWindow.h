#pragma once

#include "admin/ShopSettingsStore.h"
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/db/ColumnWidths.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QCheckBox;
class QPushButton;
class QTreeWidget;

namespace qv {

class Db;

// The shop settings (FrmDigitSetting): the seventeen texts and five switches
// of the shop row, and the terminal rows shown read-only. "เก็บข้อมูล" saves:
// a first save inserts the shop row silently, a later one updates it after
// a question. "จบ" closes.
class DigitSettingWindow : public QWidget {
    Q_OBJECT
public:
    DigitSettingWindow(AppState& state, Messenger& messenger, QWidget* mainWindow = nullptr);
    ~DigitSettingWindow() override;

    // Opens the connection, fills the boxes from the shop row and the
    // terminal list. False, after a message, when the database failed.
    bool load();

    void saveSettings();
    void updateSettings();
    void loadStationList();
    void closeForm();

    // Box 0 to 16 (Text1 to Text17); 11 and 13 are the address boxes.
    QWidget* box(int index) const;
    QString boxText(int index) const;
    void setBoxText(int index, const QString& text);
    QCheckBox* check(int index) const; // 0 to 4
    QTreeWidget* stationList() const { return stations_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* closeButton() const { return close_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ShopSettingsValues values() const;
    void showValues(const ShopSettingsValues& values);
    bool valid();
    void saved(const ShopSettingsValues& values);
    void reportFailure(const QString& message);

    AppState& state_;
    Messenger& messenger_;
    QPointer<QWidget> mainWindow_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<ShopSettingsStore> store_;
    ColumnWidths widths_;
    ShopSettingsValues loaded_; // what the boxes showed at load or after the last save
    QWidget* boxes_[ShopSettingsValues::kTexts]{};
    QCheckBox* checks_[ShopSettingsValues::kSwitches]{};
    QTreeWidget* stations_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
};

// The menu item: the window, loaded; nullptr after a message when it failed.
QWidget* createDigitSettingWindow(AppState& state, Messenger& messenger, QWidget* mainWindow);

} // namespace qv
