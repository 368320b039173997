#pragma once

#include "core/Settings.h"

#include <QList>
#include <QString>

namespace qv {

// What the machine identity needs to know of one network adapter.
struct AdapterInfo {
    QString hardwareAddress; // "AA:BB:CC:DD:EE:FF"
    bool up = false;
    bool loopback = false;
};

// The hardware address of the first adapter that is up, is not the loopback
// and has an address that is not all zeros; empty when there is none.
QString firstAdapterAddress(const QList<AdapterInfo>& adapters);

// This machine's adapters, as the system lists them.
QList<AdapterInfo> systemAdapters();

// This computer's identity in the terminal rows (`digitset.ClientMac`): the
// setting [terminal] machine_id when it is given, else the address of the
// first up, non-loopback adapter. Never "localhost", the shop row's mark:
// a setting of that value is passed over.
QString machineIdentity(const ProgramSettings& settings,
                        const QList<AdapterInfo>& adapters = systemAdapters());

// True when an identity can name a terminal row: not empty, not the "-" of
// unbound rows and not the shop row's "localhost".
bool isTerminalIdentity(const QString& machineId);

} // namespace qv
