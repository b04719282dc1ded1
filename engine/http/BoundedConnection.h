// HTTP/1.1 GETs over one kept-alive connection, plain or TLS, with bounded replies.
#pragma once

#include "engine/http/Connection.h"
#include "engine/http/Socket.h"

#include <memory>
#include <mutex>
#include <string>

namespace engine::http {

class TlsClient;
class TlsSession;
struct ReplyHead;

/// One connection at a time, to the origin of the last request, kept alive between requests;
/// "https://" origins get TLS under the same reader. A reply whose head or body passes its
/// limit, that breaks the protocol or that does not arrive whole within the read timeout ends
/// the connection and fails: a server cannot make the game collect bytes, or wait, without
/// end. get() is called by one thread at a time; abort() may be called from any thread.
class BoundedConnection {
public:
    BoundedConnection(ConnectionTimeouts timeouts, ReplyLimits limits, TlsTrust trust);
    ~BoundedConnection();
    BoundedConnection(const BoundedConnection&) = delete;
    BoundedConnection& operator=(const BoundedConnection&) = delete;

    /// GET of `address`; status 0 when no whole reply came.
    Reply get(const Address& address);
    /// Ends the get() in progress, if any, as a failure, and makes later ones fail at once.
    void abort();

private:
    enum class Outcome { Done, Stale, Failed };

    bool connectTo(const std::string& origin);
    int openSocket(const std::string& host, const std::string& port, Deadline deadline);
    bool startTls(const std::string& host, Deadline deadline);
    Outcome exchange(const Address& address, Reply& reply, bool& keep);
    bool readHead(std::string& head, bool& stale);
    bool readBody(const ReplyHead& parsed, Reply& reply, bool& keep);
    bool readChunked(std::string& body);
    bool readLine(std::string& line, std::size_t most);
    bool need(std::size_t bytes);
    bool fill();
    bool sendRequest(std::string_view bytes);
    void closeSocket();

    ConnectionTimeouts timeouts_;
    ReplyLimits limits_;
    TlsTrust trust_;
    std::shared_ptr<TlsClient> tlsClient_;  ///< made at the first "https://" request
    std::unique_ptr<TlsSession> tls_;       ///< on fd_, for an "https://" origin
    std::mutex mutex_;  ///< guards fd_ and aborted_ against abort()
    int fd_ = -1;
    bool aborted_ = false;
    bool ended_ = false;  ///< the server closed its side
    bool cut_ = false;    ///< ... and over TLS without its close notice, so a body to the close is cut short
    Deadline replyDeadline_{};
    std::string origin_;
    std::string buffer_;  ///< received and not yet used, from `at_` on
    std::size_t at_ = 0;
};

} // namespace engine::http
