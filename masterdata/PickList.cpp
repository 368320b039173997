/*
 * Passes a choice between the caller and the pick-list through two AppState fields, lookupKind and
 * lookupResult. The caller runs `beginPick`, the dialog `storePick`, and the caller then reads
 * `pickResult`; clearing the slot first keeps an earlier choice from being taken for a new one.
 */
#include "masterdata/PickList.h"

#include <algorithm>
#include <array>

namespace qv {

namespace {

bool validSlot(int kind)
{
    // Slot 0 is refused, so the 0 that `currentPickKind` returns for an unreadable kind stores
    // nothing.
    return kind >= 1 && kind < int(std::tuple_size_v<decltype(AppState::lookupResult)>);
}

} // namespace

void beginPick(AppState& state, int kind)
{
    state.lookupKind = kind;
    if (validSlot(kind))
        state.lookupResult[std::size_t(kind)].clear();
}

int currentPickKind(const AppState& state)
{
    bool ok = false;
    const int kind = state.lookupKind.toInt(&ok);
    return ok ? kind : 0;
}

void storePick(AppState& state, const QString& value)
{
    const int kind = currentPickKind(state);
    if (value.isEmpty() || !validSlot(kind))
        return;
    state.lookupResult[std::size_t(kind)] = value;
}

std::optional<QString> pickResult(const AppState& state, int kind)
{
    if (!validSlot(kind) || state.lookupResult[std::size_t(kind)].isEmpty())
        return std::nullopt;
    return state.lookupResult[std::size_t(kind)];
}

int boundedLookupFont(int points)
{
    return std::clamp(points, kLookupFontMin, kLookupFontMax);
}

} // namespace qv
