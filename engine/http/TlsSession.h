// What the game's connections see of TLS, whose code lives in a library loaded when first needed.
#pragma once

#include "engine/http/Socket.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine::http {

/// One TLS session over a connected non-blocking socket that the caller owns.
class TlsSession {
public:
    virtual ~TlsSession() = default;
    /// Some of the plaintext by `deadline`. Closed when the server ended the session with its
    /// close notice; Failed on timeout, a broken record, or a connection cut without that notice
    /// (then peerGone() is true).
    virtual Received receive(char* into, std::size_t most, Deadline deadline, std::size_t& count) = 0;
    /// Sends all of `bytes` by `deadline`.
    virtual bool send(std::string_view bytes, Deadline deadline) = 0;
    /// The server closed or reset the socket.
    virtual bool peerGone() const = 0;
};

/// What every TLS session of one client shares: its trust and its rules.
class TlsClient {
public:
    virtual ~TlsClient() = default;
    /// Handshakes on `fd` as a client of `host` (a name or an IP address, checked against the
    /// server's certificate) by `deadline`; null when the handshake or the check fails.
    virtual std::unique_ptr<TlsSession> open(int fd, const std::string& host, Deadline deadline) const = 0;
};

} // namespace engine::http
