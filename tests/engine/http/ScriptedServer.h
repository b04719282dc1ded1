// A loopback HTTP server, plain or TLS, that answers each request with whatever bytes a test
// scripts, for replies no well-behaved server sends: endless bodies and heads, NaN, replies that
// never come.
#pragma once

#include <openssl/ssl.h>

#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tests {

/// Serves 127.0.0.1 on a free port, a thread per connection, over TLS when given a server
/// context. For each request head the script gets the request target and a writer; it returns
/// whether the connection stays open.
class ScriptedServer {
public:
    /// Sends bytes; false once the client has gone (or the server stops), which ends endless replies.
    class Writer {
    public:
        Writer(int fd, SSL* tls, const std::atomic<bool>& stopping) : fd_(fd), tls_(tls), stopping_(stopping) {}
        bool send(std::string_view bytes) const {
            if (stopping_) return false;
            if (tls_) return SSL_write(tls_, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
            return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
        }
        /// Ends the connection at once: over TLS without the close notice, as a cut would.
        void cut() const { ::shutdown(fd_, SHUT_RDWR); }
        /// Waits until the client closes or the server stops: a reply that never comes.
        void hang() const {
            char byte;
            while (!stopping_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 20) == 1 && ::recv(fd_, &byte, 1, MSG_PEEK) <= 0) return;
            }
        }

    private:
        int fd_;
        SSL* tls_;
        const std::atomic<bool>& stopping_;
    };
    using Script = std::function<bool(const std::string& target, const Writer& out)>;

    explicit ScriptedServer(Script script, std::shared_ptr<SSL_CTX> tls = nullptr)
        : script_(std::move(script)), tls_(std::move(tls)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listen_, 64) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptAll(); });
    }
    ~ScriptedServer() {
        stopping_ = true;
        ::shutdown(listen_, SHUT_RDWR);
        if (acceptor_.joinable()) acceptor_.join();
        {
            std::lock_guard lock(mutex_);
            for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : connections_) t.join();
        for (int fd : fds_) ::close(fd);
        ::close(listen_);
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int port() const { return port_; }
    /// The address of `path` on this server, "http" or "https" as it serves, by IP or by `host`.
    std::string address(const std::string& path, const std::string& host = "127.0.0.1") const {
        return std::string(tls_ ? "https://" : "http://") + host + ":" + std::to_string(port_) + path;
    }
    /// Connections taken, and those that ended, by either side (a failed handshake too).
    int accepted() const { return accepted_; }
    int ended() const { return ended_; }
    /// Requests handed to the script.
    int requests() const { return requests_; }

private:
    void acceptAll() {
        while (!stopping_) {
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) return;
            std::lock_guard lock(mutex_);
            ++accepted_;
            fds_.push_back(fd);
            connections_.emplace_back([this, fd] { serve(fd); });
        }
    }
    void serve(int fd) {
        // A TLS write to a client that has gone raises SIGPIPE in the writing thread: keep it
        // pending here rather than ending the test, and leave the client's threads as they are.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        std::unique_ptr<SSL, decltype(&SSL_free)> tls(tls_ ? SSL_new(tls_.get()) : nullptr, SSL_free);
        if (tls && (SSL_set_fd(tls.get(), fd) != 1 || SSL_accept(tls.get()) != 1)) {
            ::shutdown(fd, SHUT_RDWR);
            ++ended_;
            return;
        }
        serveRequests(fd, tls.get());
        if (tls) SSL_shutdown(tls.get());
        ::shutdown(fd, SHUT_RDWR);
        ++ended_;
    }
    void serveRequests(int fd, SSL* tls) {
        std::string in;
        const Writer writer(fd, tls, stopping_);
        for (bool open = true; open && !stopping_;) {
            std::size_t end;
            while ((end = in.find("\r\n\r\n")) == std::string::npos) {
                char buffer[4096];
                const ssize_t n = tls ? SSL_read(tls, buffer, sizeof buffer) : ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) return;
                in.append(buffer, static_cast<std::size_t>(n));
            }
            const std::size_t start = in.find(' ') + 1;
            const std::string target = in.substr(start, in.find(' ', start) - start);
            in.erase(0, end + 4);
            ++requests_;
            open = script_(target, writer);
        }
    }

    Script script_;
    std::shared_ptr<SSL_CTX> tls_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> ended_{0};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::vector<int> fds_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

} // namespace tests
