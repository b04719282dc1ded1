// TLS for the game's client connections: the server verified, every byte through our own socket calls.
// Built into a library of its own (with OpenSSL), which the game loads through TlsLibrary.h.
#pragma once

#include "engine/http/Connection.h"
#include "engine/http/Socket.h"
#include "engine/http/TlsSession.h"

#include <memory>
#include <string>
#include <string_view>

struct ssl_ctx_st;
struct ssl_st;
struct bio_st;

namespace engine::http {

/// What every TLS connection of one client shares: its trust, TLS 1.2 and later only, the
/// server's certificate checked, renegotiation refused.
class TlsContext : public TlsClient {
public:
    /// Null (and a reason in `error`) when `trust` holds no usable certificate.
    static std::shared_ptr<TlsContext> make(const TlsTrust& trust, std::string& error);
    ~TlsContext() override;
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    std::unique_ptr<TlsSession> open(int fd, const std::string& host, Deadline deadline) const override;

    ssl_ctx_st* get() const { return context_; }

private:
    explicit TlsContext(ssl_ctx_st* context) : context_(context) {}
    ssl_ctx_st* context_;
};

/// One TLS session over a connected non-blocking socket that the caller owns. OpenSSL sees
/// only memory buffers: the socket is read and written here, under the caller's deadlines, so
/// a shutdown() of the socket from another thread ends any wait, and a closed peer never
/// raises SIGPIPE.
class TlsChannel : public TlsSession {
public:
    /// Handshakes as a client of `host` (a name or an IP address, checked against the
    /// certificate) by `deadline`; null when the handshake or the check fails.
    static std::unique_ptr<TlsChannel> open(const TlsContext& context, int fd, const std::string& host, Deadline deadline);
    ~TlsChannel() override;
    TlsChannel(const TlsChannel&) = delete;
    TlsChannel& operator=(const TlsChannel&) = delete;

    Received receive(char* into, std::size_t most, Deadline deadline, std::size_t& count) override;
    bool send(std::string_view bytes, Deadline deadline) override;
    bool peerGone() const override { return peerGone_; }

private:
    explicit TlsChannel(int fd) : fd_(fd) {}
    template <class Step> int drive(Step step, Deadline deadline);
    bool flushOut(Deadline deadline);
    bool pullIn(Deadline deadline);

    int fd_;
    ssl_st* ssl_ = nullptr;
    bio_st* in_ = nullptr;   ///< bytes from the socket, for OpenSSL (owned by ssl_)
    bio_st* out_ = nullptr;  ///< bytes from OpenSSL, for the socket (owned by ssl_)
    bool peerGone_ = false;
};

} // namespace engine::http
