#pragma once

#include <QString>
#include <vector>

namespace qv {

class Db;

// One terminal row of digitset (any row but the shop row, ClientIP 'localhost').
struct TerminalRowInfo {
    QString clientMac;
    QString clientPos;
    QString clientName;
    QString clientIp;
};

// The terminal rows and the binding of this computer to one of them.
// Failures throw DbError.
class TerminalBindingStore {
public:
    explicit TerminalBindingStore(Db& db) : db_(db) {}

    // Every terminal row in ClientPos order; the shop row never.
    std::vector<TerminalRowInfo> terminalRows();

    enum class BindResult {
        Bound,
        IdentityRefused, // the identity cannot name a terminal (empty, "-", "localhost")
        NoRow,           // no terminal row has that code (any more)
    };
    // In one transaction: takes this computer's identity off every other
    // terminal row ('-' as identity and host name), then writes its address,
    // identity and host name into the rows whose ClientPos is `terminalCode`.
    // The shop row is never touched, even when its ClientPos is that code.
    BindResult bind(const QString& terminalCode, const QString& machineId, const QString& ipAddress,
                    const QString& hostName);

    // True when the login is to ask for a binding first: this identity names
    // no terminal row and at least one terminal row exists. An identity that
    // cannot name a terminal never asks: no binding could take it, and the
    // window's Cancel would end every start.
    bool needsBinding(const QString& machineId);

private:
    Db& db_;
};

} // namespace qv
