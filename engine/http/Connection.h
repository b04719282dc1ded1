// Blocking HTTP GETs over kept-alive connections, for one thread at a time.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
class Client;
}

namespace engine::http {

/// An absolute address split into what opens the connection and what is asked of it.
struct Address {
    std::string origin;  ///< "http://host:port"
    std::string target;  ///< "/path?query", "/" when the address has none
};

/// Splits "http://host[:port][/target]" (or https); nothing when it is not such an address.
std::optional<Address> splitAddress(std::string_view url);

/// What a GET brought back. `status` is 0 when no reply came (no connection, timeout).
struct Reply {
    int status = 0;
    std::string body;
};

/// Timeouts of a connection, per attempt.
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

class PlainConnection;

/// One thread's connections, kept alive between requests: plain ones of our own, and
/// cpp-httplib's for "https://", of which only the bodies are bounded (that library collects a
/// reply head whole). get() is called by one thread at a time; abort() may be called from any
/// thread to end a get() in progress.
class Connection {
public:
    explicit Connection(ConnectionTimeouts timeouts = {}, ReplyLimits limits = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// GET of the absolute address `url`, sent as given (no further encoding).
    Reply get(std::string_view url);
    /// Ends the get() in progress, if any, as a failure, and makes later ones fail at once.
    void abort();

private:
    httplib::Client& secureClientFor(const std::string& origin);

    ConnectionTimeouts timeouts_;
    ReplyLimits limits_;
    std::unique_ptr<PlainConnection> plain_;
    std::mutex mutex_;  ///< guards clients_ and aborted_ against abort()
    std::map<std::string, std::unique_ptr<httplib::Client>> clients_;
    bool aborted_ = false;
};

} // namespace engine::http
