#pragma once

#include "core/AppState.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// The kinds of the pick-list. Numbers 5, 9, 11 and 12 have no list.
namespace PickKind {
inline constexpr int Groups = 1;
inline constexpr int Products = 2;
inline constexpr int Vendors = 3;
inline constexpr int Customers = 4;
inline constexpr int VendorReturns = 6;
inline constexpr int SalesBills = 7;
inline constexpr int CustomerReturns = 8;
inline constexpr int Purchases = 10;
inline constexpr int VendorProductPurchases = 13; // args: vendor code, product code
inline constexpr int BinLocations = 14;
} // namespace PickKind

// What a window asks the pick-list for: a kind (PickKind) and, for a kind
// that lists the rows of another window's boxes (13: vendor code, product
// code), those boxes' values.
struct PickRequest {
    int kind = 0;
    QStringList args;
};

// The hand-over through the program-wide state, kept as every subsystem
// expects it: the caller stores the kind in lookupKind and empties its slot
// lookupResult[kind]; the dialog writes the chosen value into the slot of
// lookupKind; afterwards a slot that is not empty is the choice.
void beginPick(AppState& state, int kind);
// The kind the dialog serves (0 when lookupKind holds no number).
int currentPickKind(const AppState& state);
// Stores a choice in the slot of the present kind. An empty value is no
// choice and stores nothing.
void storePick(AppState& state, const QString& value);
// The slot of `kind` when it holds a choice.
std::optional<QString> pickResult(const AppState& state, int kind);

// The shared font size of the pick-list and the product finder, in points.
inline constexpr int kLookupFontStart = 11;
inline constexpr int kLookupFontMin = 6;
inline constexpr int kLookupFontMax = 36;
int boundedLookupFont(int points);

} // namespace qv
