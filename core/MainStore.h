#pragma once

#include "core/AppState.h"
#include "core/MenuRights.h"
#include "core/db/Db.h"

#include <optional>
#include <vector>

namespace qv {

// What the main window shows while no shop row names the shop.
inline const char* const kDemoShopName = "DEMO";
inline const char* const kDemoShopAddress = "QuorvaneSoft Demo Online";

// The main window's data work at its load: the shop-wide settings row, this
// terminal's code and the user's menu rights. Failures throw DbError.
class MainStore {
public:
    explicit MainStore(Db& db) : db_(db) {}

    // Reads the shop row (ClientIP 'localhost', the first the server returns)
    // into state.shopSettings, state.shopDisplayName and shopDisplayAddress.
    void loadShopSettings(AppState& state);
    // ClientPos of the first terminal row whose ClientMac is machineId; empty
    // when there is none or the identity cannot name a terminal.
    QString terminalCode(const QString& machineId);
    // The user's rows of userauthorize, as the server returns them.
    std::vector<MenuRight> userRights(const QString& userCode);

private:
    Db& db_;
};

// The rules of the shop row, without the database: no row gives the default
// bill titles and switches off (StockControl keeps its value); a row sets
// every field, and its TaxName and TaxAddress become the display name and
// address unless TaxName is "-". A NULL or missing text column reads as "-",
// a NULL bill title as its default, a NULL switch as off.
void applyShopRow(const std::optional<Row>& row, AppState& state);

} // namespace qv
