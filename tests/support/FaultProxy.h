#pragma once

#include "core/Settings.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv::test {

// A loopback TCP proxy in front of the database server that breaks the link
// on command, for the tests of lost connections. It forwards in a thread of
// its own, so it keeps working while the test's thread waits in the driver.
// It reads the client's side as MariaDB protocol packets to find a COMMIT.
class FaultProxy {
public:
    explicit FaultProxy(int serverPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // The port that clients connect to instead of the server's.
    int port() const { return port_; }
    // The connect text of `server` reached through the proxy, with short
    // time-outs so that a fault shows within seconds: 3 s to connect,
    // `seconds` to read and to write. A connect is a new server thread's
    // greeting and the logon through two hops of the proxy; on a loaded
    // machine a healthy server can take more than 1 s for that.
    QString connectText(ConnectionSettings server, int seconds = 2) const;

    // The next COMMIT is not forwarded: its connection is closed on both
    // sides (the server rolls the transaction back).
    // With thenFreeze, the proxy freezes right after (see freeze()), so the
    // outcome cannot be learnt until thaw().
    void dropBeforeCommit(bool thenFreeze = false);
    // The next COMMIT is forwarded, then the client's side is closed before
    // the server's answer comes back (the server commits).
    void dropAfterCommit(bool thenFreeze = false);
    // Nothing is forwarded either way, for connections open now and new
    // ones (a frozen server); thaw() forwards again.
    void freeze();
    void thaw();
    // Closes every connection now (a network blip).
    void dropAll();
    // The next statement a client sends whose text holds `text` (a query,
    // or a statement to prepare) is swallowed, and the proxy freezes at
    // once: a server that goes silent after the connect.
    void freezeAtStatement(const std::string& text);

    // COMMITs that clients have sent through the proxy.
    int commitsSeen() const { return commits_; }

private:
    struct Link;
    enum class Arm { None, DropBefore, DropAfter };
    void run();
    void wake();
    void handleClientData(Link& l);

    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    int serverPort_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> frozen_{false};
    std::atomic<bool> dropAll_{false};
    std::atomic<bool> freezeAfterDrop_{false};
    std::atomic<Arm> arm_{Arm::None};
    std::atomic<int> commits_{0};
    std::mutex freezeAtMutex_;
    std::string freezeAt_;
    std::vector<std::unique_ptr<Link>> links_;
    std::thread thread_;
};

} // namespace qv::test
