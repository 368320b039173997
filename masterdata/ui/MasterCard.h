#pragma once

#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/db/ColumnWidths.h"
#include "core/db/Db.h"
#include "core/ui/InputBoxes.h"
#include "masterdata/CardStore.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace qv {

// Shows the pick-list modally for the kind in AppState::lookupKind; the card
// has emptied that kind's slot before and reads it afterwards.
using PickListOpener = std::function<void(QWidget* parent)>;

// What one kind of card shows and how it differs from the others.
struct CardSpec {
    QString title;                  // title band and window title
    int lookupKind = 0;             // the pick-list kind of F1
    int codeIndex = 0;              // the code box
    int nameIndex = 1;              // the name box, required
    QString emptyCodeText = QStringLiteral("กรุณาใส่ข้อมูลรหัส");
    QString emptyNameText;
    bool lookUpEmptyCode = true;    // false: no look-up while the code box is empty
    bool rewriteCode = false;       // the look-up writes the stored code into the code box
    bool focusCodeAfterSave = false; // a save that became an update ends in the code box
    bool focusBeforePickLookUp = false; // after a pick the focus goes back before the look-up
};

// The window every master-data card is built on: a title band, one row per
// field with a caption and a box of the control array, and the button row
// "F1 - ทั้งหมด", "F2 - บันทึก", "F6 - ลบ", "F4 - ปรับปรุง", "F8 - ยกเลิก",
// previous, next, "ESC - จบ".
//
// The card opens its own connection and reads the shop's code width when it
// is made; leaving the code box loads the record with that code. F2 saves (an
// existing code takes the update road), F4 updates after a confirmation, F6
// deletes after the usage checks and a confirmation, F8 clears the card and
// proposes the next free code, F1 opens the pick-list, Esc closes the card and
// enables the window that opened it again. Every write runs in one
// transaction; a database refusal is shown and the boxes stay as they are.
//
// A kind of card builds its rows in its constructor (addBox, addRow), then
// calls finish(); it overrides the steps below where it differs.
class MasterCard : public QWidget {
    Q_OBJECT
public:
    ~MasterCard() override;

    // The window that is enabled again when the card closes.
    void setOpener(QWidget* opener) { opener_ = opener; }
    QWidget* opener() const { return opener_; }
    void setPickListOpener(PickListOpener opener) { pickList_ = std::move(opener); }

    // Puts a code into the code box and loads its record, as a pick does.
    void openOnCode(const QString& code);

    InputBoxes& inputBoxes() const { return *boxes_; }
    // The line box at `index`; nullptr for a multi-line box.
    QLineEdit* box(int index) const;
    // The text of any box, one-line or multi-line, and its change.
    QString boxText(int index) const;
    void setBoxText(int index, const QString& text);
    QLineEdit* codeBox() const { return box(spec_.codeIndex); }
    // The box the buttons, refusals and cancelled confirmations go back to.
    int lastBoxIndex() const { return lastBoxIndex_; }
    int codeWidth() const { return codeWidth_; }
    const CardSpec& spec() const { return spec_; }
    CardStore& store() const { return *store_; }

    // The operations of the keys and buttons.
    virtual void browse();   // F1
    virtual void save();     // F2
    virtual void update();   // F4
    virtual void remove();   // F6
    virtual void newRecord(); // F8: clear the card and propose the next code
    virtual void previous();
    virtual void next();
    // The code box's leave step: load the record with the code in the box.
    virtual void lookUp();

signals:
    // The card has closed (it deletes itself afterwards).
    void closed();

protected:
    // Opens the card's connection and reads its code width; throws DbError
    // when the database cannot be reached.
    MasterCard(AppState& state, Messenger& messenger, CardSpec spec, const CardTable& table);

    // Appends a row with a caption and a box of the array. The box holds
    // `column` (empty: none). The code box's leave step is the look-up;
    // other boxes may have their own leave and Page Down steps.
    QLineEdit* addBox(const QString& caption, const QString& column, int widthTwips,
                      std::function<void()> leave = {}, std::function<void()> pickList = {});
    // A box of the array as addBox makes it, without a row: for a card that
    // lays out several boxes on one row (see addRow).
    QLineEdit* makeBox(const QString& column, int widthTwips, std::function<void()> leave = {},
                       std::function<void()> pickList = {});
    // Appends a row with a caption and a box of several lines (an address),
    // `lines` lines high; Enter moves on from it as from any other box.
    MultiLineBox* addMultiLineBox(const QString& caption, const QString& column, int widthTwips,
                                  int lines);
    // A further column the value of box `index` is written to (a history
    // row): the check before a save refuses a value that it cannot hold too.
    void alsoStoredIn(int index, const QString& table, const QString& column);
    // Appends a row with a caption (may be empty) and any other control.
    // A box of the control is named by the row's caption, or by the label
    // just before it when the control lays out labels and boxes in a row.
    void addRow(const QString& caption, QWidget* field);
    // Adds the button row and fixes the window's size; call once at the end.
    // The Tab order runs through the boxes, `ownButtons` (the buttons of the
    // kind of card, in their order), then the button row.
    void finish(const QList<QWidget*>& ownButtons = {});

    // Shows a loaded record in the boxes (the code box only with rewriteCode).
    virtual void showRecord(const Row& row);
    // Empties every box.
    virtual void clearFields();
    // The required boxes; false (with the message shown) when one is empty.
    virtual bool checkInput();
    // Fills and normalises the boxes before a save or update.
    virtual void prepareValues() {}
    // The value of every column of the table but the code.
    virtual QVariantMap values() const;
    // What follows a successful write: the card is cleared and a code proposed.
    virtual void afterSave() { newRecord(); }
    virtual void afterUpdate() { newRecord(); }
    virtual void afterDelete() { newRecord(); }

    void focusLastBox();
    void focusBox(int index);
    void setLastBoxIndex(int index) { lastBoxIndex_ = index; }
    // The pick-list protocol for `kind`: the slot is emptied, the pick-list
    // shown, and the choice given when the slot is not empty afterwards.
    std::optional<QString> pick(int kind);
    void showError(const QString& title, const DbError& error);
    AppState& state() const { return state_; }
    Messenger& messenger() const { return messenger_; }

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* commandButton(const QString& caption, int icon);
    void setLastBox(QLineEdit* box);

    AppState& state_;
    Messenger& messenger_;
    CardSpec spec_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<CardStore> store_;
    InputBoxes* boxes_ = nullptr;
    QGridLayout* fields_ = nullptr;
    QLabel* title_ = nullptr;
    ColumnWidths widths_;
    QStringList columns_; // per box
    QStringList captions_; // per box: its caption, for messages
    struct FurtherColumn {
        int box;
        QString table;
        QString column;
    };
    QList<FurtherColumn> furtherColumns_;
    QPointer<QWidget> opener_;
    PickListOpener pickList_;
    int codeWidth_ = 0;
    int lastBoxIndex_ = 0;
    QString proposed_; // the code the card proposed last, until a record is loaded
    bool centred_ = false;
};

} // namespace qv
