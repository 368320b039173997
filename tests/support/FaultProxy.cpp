/*
 * Relays loopback connections to the database server, and breaks or stalls them when a test asks.
 * One thread runs the poll loop in run() and alone touches the links until the destructor has
 * joined it; the test's thread leaves its orders in atomics and one mutex-guarded string. The
 * client's bytes are cut into whole protocol packets so that a COMMIT or a chosen statement can
 * meet its fault, while the server's bytes pass through unparsed.
 */
#include "support/FaultProxy.h"

#include "core/ConnectionString.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::test {

// One client connection and its partner to the server. It owns both sockets; -1 marks a side
// already closed, so whoever closes one must set it to -1 or the destructor closes that number
// again.
struct FaultProxy::Link {
    int client = -1;
    int server = -1;
    std::string fromClient;  // bytes of a packet not yet whole
    bool draining = false;   // client gone; the server's answer is read and dropped
    ~Link()
    {
        if (client >= 0)
            ::close(client);
        if (server >= 0)
            ::close(server);
    }
};

namespace {

// Loops because send() may take only part of the data. MSG_NOSIGNAL turns a write to a closed peer
// into a false return instead of a SIGPIPE that would end the test program.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Takes the payload without its 4-byte header. Trailing blanks, semicolons and newlines are
// trimmed and case is ignored, so "commit; " counts, but "COMMIT WORK" does not.
bool isCommit(const std::string& payload)
{
    if (payload.empty() || payload[0] != 0x03) // COM_QUERY
        return false;
    std::string text = payload.substr(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == ';' || text.back() == '\n'))
        text.pop_back();
    if (text.size() != 6)
        return false;
    for (auto& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text == "COMMIT";
}

// A statement's text: COM_QUERY, or COM_STMT_PREPARE.
bool isStatementHolding(const std::string& payload, const std::string& text)
{
    // The search starts at 1 to skip the command byte.
    return !payload.empty() && (payload[0] == 0x03 || payload[0] == 0x16)
        && payload.find(text, 1) != std::string::npos;
}

} // namespace

FaultProxy::FaultProxy(int serverPort) : serverPort_(serverPort)
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() below reads back which one, for
    // port_.
    a.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("the fault proxy cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (::pipe(wakePipe_) != 0)
        throw std::runtime_error("the fault proxy has no pipe");
    // Started last, since run() uses the listening socket and the pipe at once.
    thread_ = std::thread([this] { run(); });
}

FaultProxy::~FaultProxy()
{
    // The order matters: the flag, then the wake-up, then the join. Only after that may the links
    // and descriptors go, as the loop would still be using them.
    stop_ = true;
    wake();
    thread_.join();
    links_.clear();
    ::close(listenFd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

// A byte in the pipe ends a poll() in progress, so that a changed flag is seen without waiting out
// its time-out.
void FaultProxy::wake()
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(wakePipe_[1], &c, 1);
}

void FaultProxy::dropBeforeCommit(bool thenFreeze)
{
    // Set before arm_, so that the proxy thread never finds the fault armed with an old freeze
    // choice.
    freezeAfterDrop_ = thenFreeze;
    arm_ = Arm::DropBefore;
}

void FaultProxy::dropAfterCommit(bool thenFreeze)
{
    freezeAfterDrop_ = thenFreeze;
    arm_ = Arm::DropAfter;
}

void FaultProxy::freeze()
{
    frozen_ = true;
    wake();
}

void FaultProxy::thaw()
{
    frozen_ = false;
    wake();
}

void FaultProxy::freezeAtStatement(const std::string& text)
{
    std::lock_guard lock(freezeAtMutex_);
    freezeAt_ = text;
}

void FaultProxy::dropAll()
{
    dropAll_ = true;
    wake();
    // Done once the thread has seen it.
    while (dropAll_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Forwards the whole packets that arrived from the client; a COMMIT meets
// the armed fault.
void FaultProxy::handleClientData(Link& l)
{
    // One recv() may bring several packets or part of one; an incomplete rest stays in fromClient
    // for the next call.
    while (l.fromClient.size() >= 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(l.fromClient.data());
        // The length is three bytes, lowest first, and excludes the 4-byte header: a plain COMMIT
        // has 07 00 00 (command byte plus six letters), so 11 bytes are taken in all.
        const size_t len = size_t(b[0]) | size_t(b[1]) << 8 | size_t(b[2]) << 16;
        if (l.fromClient.size() < 4 + len)
            return;
        const std::string packet = l.fromClient.substr(0, 4 + len);
        l.fromClient.erase(0, 4 + len);
        {
            std::lock_guard lock(freezeAtMutex_);
            if (!freezeAt_.empty() && isStatementHolding(packet.substr(4), freezeAt_)) {
                // Cleared so that the freeze happens once; after thaw() the same statement passes.
                freezeAt_.clear();
                frozen_ = true;
                return;
            }
        }
        if (isCommit(packet.substr(4))) {
            ++commits_;
            // The exchange disarms the fault as it reads it, so only one COMMIT meets it.
            const Arm arm = arm_.exchange(Arm::None);
            // Frozen before the client's socket is closed, so a client that reconnects on seeing
            // the loss gets no answer.
            if (arm != Arm::None && freezeAfterDrop_)
                frozen_ = true;
            if (arm == Arm::DropBefore) {
                ::close(l.client);
                l.client = -1;
                ::close(l.server);
                l.server = -1;
                return;
            }
            if (arm == Arm::DropAfter) {
                writeAll(l.server, packet.data(), packet.size());
                ::close(l.client);
                l.client = -1;
                // The server reads the COMMIT, runs it, answers into the
                // void and then sees the end of the stream.
                ::shutdown(l.server, SHUT_WR);
                l.draining = true;
                l.fromClient.clear();
                return;
            }
        }
        // Only the client's side is closed here; run() then closes the server's side.
        if (!writeAll(l.server, packet.data(), packet.size())) {
            ::close(l.client);
            l.client = -1;
            return;
        }
    }
}

void FaultProxy::run()
{
    char buf[65536];
    while (!stop_) {
        if (dropAll_) {
            // Cleared before the flag is reset, because dropAll() returns as soon as the flag is
            // false.
            links_.clear();
            dropAll_ = false;
        }
        std::vector<pollfd> fds;
        fds.push_back({wakePipe_[0], POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        const bool frozen = frozen_;
        // A frozen link is not polled at all: nothing is read, nothing is
        // closed, whatever the peers do.
        for (auto& l : links_) {
            // poll() ignores negative descriptors, so frozen or closed sides keep their places and
            // the index arithmetic below holds.
            fds.push_back({frozen ? -1 : l->client, POLLIN, 0});
            fds.push_back({frozen ? -1 : l->server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR)
            break;
        // A link accepted below has no entry in fds yet, so the loop must stop at the count
        // polled.
        const size_t polled = links_.size();
        if (fds[0].revents & POLLIN)
            [[maybe_unused]] auto n = ::read(wakePipe_[0], buf, sizeof buf);
        if (fds[1].revents & POLLIN) {
            const int c = ::accept(listenFd_, nullptr, nullptr);
            if (c >= 0) {
                const int s = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                a.sin_port = htons(uint16_t(serverPort_));
                // The link owns both sockets before the connect, so a failed connect closes them
                // both when it goes out of scope.
                auto link = std::make_unique<Link>();
                link->client = c;
                link->server = s;
                if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
                    links_.push_back(std::move(link));
            }
        }
        // Frozen while polling: what arrived stays unread.
        for (size_t i = 0; i < polled && !frozen_; ++i) {
            Link& l = *links_[i];
            // Two fixed entries come first, then two per link: link 0 has 2 and 3, link 1 has 4
            // and 5.
            const pollfd& pc = fds[2 + 2 * i];
            const pollfd& ps = fds[3 + 2 * i];
            if (l.client >= 0 && (pc.revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(l.client, buf, sizeof buf, 0);
                if (n <= 0) {
                    ::close(l.client);
                    l.client = -1;
                } else {
                    l.fromClient.append(buf, size_t(n));
                    handleClientData(l);
                }
            }
            // Checked again because handleClientData() may just have closed this side.
            if (l.server >= 0 && (ps.revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(l.server, buf, sizeof buf, 0);
                if (n <= 0) {
                    ::close(l.server);
                    l.server = -1;
                } else if (!l.draining && l.client >= 0 && !writeAll(l.client, buf, size_t(n))) {
                    ::close(l.client);
                    l.client = -1;
                }
            }
            // A link with one side gone closes the other, except while the
            // server's answer to a dropped COMMIT drains.
            if (l.client < 0 && l.server >= 0 && !l.draining) {
                ::close(l.server);
                l.server = -1;
            }
            if (l.server < 0 && l.client >= 0) {
                ::close(l.client);
                l.client = -1;
            }
        }
        // Removed only after the loop, as erasing earlier would shift links against their fds
        // entries.
        std::erase_if(links_, [](const std::unique_ptr<Link>& l) { return l->client < 0 && l->server < 0; });
    }
}

QString FaultProxy::connectText(ConnectionSettings server, int seconds) const
{
    // `server` is a copy, so the caller's settings keep their own port and time-outs.
    server.port = port_;
    server.connectTimeout = 3;
    server.readTimeout = seconds;
    server.writeTimeout = seconds;
    return buildConnectionString(server) + timeoutOptions(server);
}

} // namespace qv::test
