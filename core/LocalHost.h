#pragma once

#include <QString>

namespace qv {

// This computer's host name, as the network layer reports it.
QString localHostName();

// This computer's network address: the first IPv4 address of the first
// interface that is up, running and not the loopback; "127.0.0.1" when the
// computer has none.
QString localIpAddress();

} // namespace qv
