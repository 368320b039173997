#pragma once

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "reports/StickerStore.h"
#include "reports/ui/ShelfWindows.h"

#include <QVector>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Db;
class InputBoxes;

// "พิมพ์บาร์โค๊ด": a list of products with the number of stickers for each,
// printed through "_BarCode.Rpt" from the shared table `barcode`. Every
// product code is taken; adding one whose sticker cannot carry it in bars
// says so, and that sticker prints the code as text only.
// Text(0) the code (Enter shows the product, Page Down opens the finder),
// Text(1) the count (Enter adds the line). Lines are never removed; every
// print prints the whole list. Esc or "กลับเมนูระบบ" closes.
class BarCodeWindow : public QWidget {
    Q_OBJECT
public:
    BarCodeWindow(AppState& state, Messenger& messenger, const Clock& clock = Clock::system());
    ~BarCodeWindow() override;

    // Opens the connection and sets up the list. False, after a message, when
    // the database cannot be reached.
    bool load();

    void showStickerProduct();
    void addStickerLine();
    void clearStickerInput();
    void printStickers();
    void pickProduct();

    QLineEdit* box(int index) const { return boxes_.at(index); }
    QLabel* nameLabel() const { return name_; }   // Label7
    QLabel* unitLabel() const { return unit_; }   // Label2
    QLabel* priceLabel() const { return price_; } // Label4
    QTableWidget* grid() const { return grid_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* closeButton() const { return close_; }
    // The lines of the list, in order.
    QVector<StickerStore::Line> lines() const;

    void setRunner(EngineRunner runner) { runner_ = std::move(runner); }
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    std::function<std::optional<QString>()> finder;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refuse(const QString& title, const QString& text, int focusBox);

    AppState& state_;
    Messenger& messenger_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<StickerStore> store_;
    EngineRunner runner_;
    QString programFolder_;
    std::array<QLineEdit*, 2> boxes_{};
    QLabel* name_ = nullptr;
    QLabel* unit_ = nullptr;
    QLabel* price_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
    InputBoxes* inputs_ = nullptr;
    int nextLine_ = 1;
    bool placed_ = false;
};

} // namespace qv
