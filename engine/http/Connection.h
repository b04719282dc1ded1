// Blocking HTTP GETs over kept-alive connections, for one thread at a time.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::http {

/// An absolute address split into what opens the connection and what is asked of it.
struct Address {
    std::string origin;  ///< "http://host:port" or "https://host:port"
    std::string target;  ///< "/path?query", "/" when the address has none
};

/// Splits "http://host[:port][/target]" (or https); nothing when it is not such an address.
std::optional<Address> splitAddress(std::string_view url);

/// What a GET brought back. `status` is 0 when no reply came (no connection, timeout).
struct Reply {
    int status = 0;
    std::string body;
};

/// Timeouts of a connection, per attempt: `connect` for the connection and, over TLS, its
/// handshake; `write` for sending a request; `read` for the whole reply, head and body.
struct ConnectionTimeouts {
    std::chrono::milliseconds connect{2000};
    std::chrono::milliseconds read{2000};
    std::chrono::milliseconds write{2000};
};

/// Bounds on a reply. The game asks for numbers: a few kB is plenty, and a reply past either
/// bound fails and drops its connection rather than filling memory.
struct ReplyLimits {
    std::size_t head = 8192;  ///< status line and headers, chunk trailers included
    std::size_t body = 8192;
};

/// Whom a client trusts to vouch for servers: the system's authorities (ca-certificates) unless
/// code hands in its own in PEM, as a test does for the server it starts. There is no way to
/// skip the check; nothing read from outside the program belongs here.
struct TlsTrust {
    std::string authoritiesPem;
};

class BoundedConnection;

/// One thread's connection, kept alive between requests, to the origin of its last request:
/// "http://" or "https://", read by one bounded reader. get() is called by one thread at a
/// time; abort() may be called from any thread to end a get() in progress.
class Connection {
public:
    explicit Connection(ConnectionTimeouts timeouts = {}, ReplyLimits limits = {}, TlsTrust trust = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// GET of the absolute address `url`, sent as given (no further encoding).
    Reply get(std::string_view url);
    /// Ends the get() in progress, if any, as a failure, and makes later ones fail at once.
    void abort();

private:
    std::unique_ptr<BoundedConnection> connection_;
};

} // namespace engine::http
