#pragma once

#include "core/AppState.h"

#include <QString>
#include <array>
#include <optional>

namespace qv {

class Db;

// What the settings window edits of the shop row (digitset, ClientIP
// 'localhost'): seventeen texts in the order of its boxes (the four code
// widths, the six document counters, the receipt and tax headers, the two
// bill titles) and the five switches.
struct ShopSettingsValues {
    static constexpr int kTexts = 17;
    static constexpr int kSwitches = 5;
    static constexpr int kFirstCounter = 4; // boxes 4 to 9 hold the counters
    static constexpr int kCounters = 6;

    std::array<QString, kTexts> texts{};
    std::array<bool, kSwitches> switches{};

    static bool isCounter(int box) { return box >= kFirstCounter && box < kFirstCounter + kCounters; }
};

// The columns of the texts and of the switches, in box order.
const std::array<QString, ShopSettingsValues::kTexts>& shopTextColumns();
const std::array<QString, ShopSettingsValues::kSwitches>& shopSwitchColumns();

// The first box the settings cannot be saved with, and why.
struct SettingsProblem {
    enum class Kind { Empty, NotDigits };
    int box = -1; // 0 to 16
    Kind kind = Kind::Empty;
};

// The first box, in order, that is empty (blanks count as text) or is a
// counter that is not all digits 0 to 9 (a letter O for a zero would read as
// the end of the number and restart the numbering at 1).
std::optional<SettingsProblem> checkSettings(const ShopSettingsValues& values);
// The message of a problem: the box's own text for an empty box.
QString settingsProblemText(const SettingsProblem& problem);

// After a save: the bill titles and the five switches act at once in this
// program; the shop's name, address and tax texts wait for the next start.
void refreshSavedSettings(AppState& state, const ShopSettingsValues& values);

// The shop row. Failures throw DbError.
class ShopSettingsStore {
public:
    explicit ShopSettingsStore(Db& db) : db_(db) {}

    // The shop row as the boxes show it (a NULL text as empty, a NULL
    // switch as off); nothing when there is no shop row.
    std::optional<ShopSettingsValues> load();
    bool shopRowExists();

    // Inserts the shop row with every value. False, writing nothing, when a
    // shop row exists by now (another administrator saved first).
    bool insert(const ShopSettingsValues& values);

    // Updates the shop rows in one transaction. The texts and switches are
    // written as given; a counter only when its box differs from `loaded`
    // (what the window showed), so a number a till issued meanwhile under the
    // shop row's terminal code is never taken back. Gives whether a shop row
    // was there to update.
    bool update(const ShopSettingsValues& values, const ShopSettingsValues& loaded);

private:
    Db& db_;
};

} // namespace qv
