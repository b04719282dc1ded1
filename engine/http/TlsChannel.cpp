// TLS for the game's client connections: the server verified, every byte through our own socket calls.
#include "engine/http/TlsChannel.h"

#include "engine/http/TlsLibrary.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <type_traits>

namespace engine::http {

namespace {

constexpr std::size_t socketChunk = 16 * 1024;

bool isIpAddress(const std::string& host) {
    unsigned char address[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), address) == 1 || inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// Adds every certificate of `pem` to `store`; false when there is none or one does not read.
bool addAuthorities(X509_STORE* store, const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio) return false;
    int added = 0;
    bool ok = true;
    while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        ok = ok && X509_STORE_add_cert(store, certificate) == 1;
        X509_free(certificate);
        ++added;
    }
    ERR_clear_error();  // the end of the text reads as an error
    BIO_free(bio);
    return ok && added > 0;
}

} // namespace

std::shared_ptr<TlsContext> TlsContext::make(const TlsTrust& trust, std::string& error) {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (!context) {
        error = "no TLS context";
        return nullptr;
    }
    std::shared_ptr<TlsContext> made(new TlsContext(context));
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_options(context, SSL_OP_NO_RENEGOTIATION);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    // The system's store where OpenSSL was built to find it (ca-certificates' bundle and folder),
    // not OpenSSL's default paths, which the environment (SSL_CERT_FILE) may point elsewhere.
    const bool trusted = trust.authoritiesPem.empty()
                             ? SSL_CTX_load_verify_locations(context, X509_get_default_cert_file(), X509_get_default_cert_dir()) == 1
                             : addAuthorities(SSL_CTX_get_cert_store(context), trust.authoritiesPem);
    ERR_clear_error();
    if (!trusted) {
        error = trust.authoritiesPem.empty() ? "the system's certificate authorities do not load"
                                             : "the given authorities hold no usable certificate";
        return nullptr;
    }
    return made;
}

TlsContext::~TlsContext() { SSL_CTX_free(context_); }

std::unique_ptr<TlsSession> TlsContext::open(int fd, const std::string& host, Deadline deadline) const {
    return TlsChannel::open(*this, fd, host, deadline);
}

std::unique_ptr<TlsChannel> TlsChannel::open(const TlsContext& context, int fd, const std::string& host, Deadline deadline) {
    std::unique_ptr<TlsChannel> channel(new TlsChannel(fd));
    channel->ssl_ = SSL_new(context.get());
    channel->in_ = BIO_new(BIO_s_mem());
    channel->out_ = BIO_new(BIO_s_mem());
    if (!channel->ssl_ || !channel->in_ || !channel->out_) {
        BIO_free(channel->in_);
        BIO_free(channel->out_);
        return nullptr;
    }
    // An empty input buffer means "wait for the socket", not the end of the stream.
    BIO_set_mem_eof_return(channel->in_, -1);
    SSL_set_bio(channel->ssl_, channel->in_, channel->out_);
    X509_VERIFY_PARAM* check = SSL_get0_param(channel->ssl_);
    X509_VERIFY_PARAM_set_hostflags(check, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    const bool named = isIpAddress(host) ? X509_VERIFY_PARAM_set1_ip_asc(check, host.c_str()) == 1
                                         : X509_VERIFY_PARAM_set1_host(check, host.c_str(), host.size()) == 1 &&
                                               SSL_set_tlsext_host_name(channel->ssl_, host.c_str()) == 1;
    if (!named) return nullptr;
    SSL_set_connect_state(channel->ssl_);
    SSL* ssl = channel->ssl_;
    if (channel->drive([ssl] { return SSL_do_handshake(ssl); }, deadline) <= 0) return nullptr;
    // SSL_VERIFY_PEER already fails a handshake whose chain or name does not check; this is
    // the same verdict read back, so that no setting elsewhere can turn the check off.
    if (SSL_get_verify_result(ssl) != X509_V_OK || !SSL_get0_peer_certificate(ssl)) return nullptr;
    return channel;
}

TlsChannel::~TlsChannel() {
    SSL_free(ssl_);
    ERR_clear_error();
}

Received TlsChannel::receive(char* into, std::size_t most, Deadline deadline, std::size_t& count) {
    count = 0;
    SSL* ssl = ssl_;
    const int n = drive([ssl, into, most] { return SSL_read(ssl, into, static_cast<int>(std::min<std::size_t>(most, 1 << 30))); },
                        deadline);
    if (n > 0) {
        count = static_cast<std::size_t>(n);
        return Received::Bytes;
    }
    return n == 0 ? Received::Closed : Received::Failed;
}

bool TlsChannel::send(std::string_view bytes, Deadline deadline) {
    SSL* ssl = ssl_;
    while (!bytes.empty()) {
        const int n = drive([ssl, bytes] { return SSL_write(ssl, bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 30))); },
                            deadline);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Runs the OpenSSL call `step` until it completes, carrying its bytes to and from the socket:
// its result when positive, 0 at the server's close notice, -1 on any failure.
template <class Step> int TlsChannel::drive(Step step, Deadline deadline) {
    for (;;) {
        const int result = step();
        const int error = result > 0 ? SSL_ERROR_NONE : SSL_get_error(ssl_, result);
        if (!flushOut(deadline)) return -1;
        if (error == SSL_ERROR_NONE) return result;
        if (error == SSL_ERROR_ZERO_RETURN) return 0;
        if (error != SSL_ERROR_WANT_READ || peerGone_ || !pullIn(deadline)) {
            ERR_clear_error();
            return -1;
        }
    }
}

bool TlsChannel::flushOut(Deadline deadline) {
    char chunk[socketChunk];
    while (BIO_ctrl_pending(out_) > 0) {
        const int n = BIO_read(out_, chunk, sizeof chunk);
        if (n <= 0 || !sendAll(fd_, std::string_view(chunk, static_cast<std::size_t>(n)), deadline)) return false;
    }
    return true;
}

// Hands what the socket has to OpenSSL. At the socket's end OpenSSL is told so too, so that a
// cut without a close notice fails as OpenSSL decides rather than waiting for bytes.
bool TlsChannel::pullIn(Deadline deadline) {
    char chunk[socketChunk];
    std::size_t count = 0;
    const Received got = receiveSome(fd_, chunk, sizeof chunk, deadline, count);
    if (got == Received::Failed) return false;
    if (got == Received::Closed) {
        peerGone_ = true;
        BIO_set_mem_eof_return(in_, 0);
        return true;
    }
    return BIO_write(in_, chunk, static_cast<int>(count)) == static_cast<int>(count);
}

} // namespace engine::http

// What makeTlsClient() finds in this library; its type is TlsClientEntry.
extern "C" __attribute__((visibility("default"))) bool orvball_tls_client(const engine::http::TlsTrust& trust,
                                                                          std::shared_ptr<engine::http::TlsClient>& client,
                                                                          std::string& error) {
    static_assert(std::is_same_v<decltype(&orvball_tls_client), engine::http::TlsClientEntry>);
    client = engine::http::TlsContext::make(trust, error);
    return client != nullptr;
}
