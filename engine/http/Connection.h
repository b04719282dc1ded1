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

/// One thread's connections, one per origin, kept alive between requests. get() is called by
/// one thread at a time; abort() may be called from any thread to end a get() in progress.
class Connection {
public:
    explicit Connection(ConnectionTimeouts timeouts = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// GET of the absolute address `url`, sent as given (no further encoding).
    Reply get(std::string_view url);
    /// Ends the get() in progress, if any, as a failure, and makes later ones fail at once.
    void abort();

private:
    httplib::Client& clientFor(const std::string& origin);

    ConnectionTimeouts timeouts_;
    std::mutex mutex_;  ///< guards clients_ and aborted_ against abort()
    std::map<std::string, std::unique_ptr<httplib::Client>> clients_;
    bool aborted_ = false;
};

} // namespace engine::http
