// HTTP/1.1 GETs over a kept-alive plain TCP connection, with bounded replies.
#pragma once

#include "engine/http/Connection.h"

#include <mutex>
#include <string>

namespace engine::http {

/// One connection at a time, to the origin of the last request, kept alive between requests.
/// A reply whose head or body passes its limit, or that breaks the protocol, ends the
/// connection and fails: a server cannot make the game collect bytes without end. get() is
/// called by one thread at a time; abort() may be called from any thread.
class PlainConnection {
public:
    PlainConnection(ConnectionTimeouts timeouts, ReplyLimits limits);
    ~PlainConnection();
    PlainConnection(const PlainConnection&) = delete;
    PlainConnection& operator=(const PlainConnection&) = delete;

    /// GET of `address` (an "http://" origin); status 0 when no whole reply came.
    Reply get(const Address& address);
    /// Ends the get() in progress, if any, as a failure, and makes later ones fail at once.
    void abort();

private:
    enum class Outcome { Done, Stale, Failed };

    bool connectTo(const std::string& origin);
    Outcome exchange(const Address& address, Reply& reply, bool& keep);
    bool readHead(std::string& head, bool& stale);
    bool readBody(const std::string& head, int status, Reply& reply, bool& keep);
    bool readChunked(std::string& body);
    bool readLine(std::string& line, std::size_t most);
    bool need(std::size_t bytes);
    bool fill();
    bool sendAll(std::string_view bytes);
    void closeSocket();

    ConnectionTimeouts timeouts_;
    ReplyLimits limits_;
    std::mutex mutex_;  ///< guards fd_ and aborted_ against abort()
    int fd_ = -1;
    bool aborted_ = false;
    bool ended_ = false;  ///< the server closed its side
    std::string origin_;
    std::string buffer_;  ///< received and not yet used, from `at_` on
    std::size_t at_ = 0;
};

} // namespace engine::http
