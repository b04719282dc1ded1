// HTTP/1.1 GETs over one kept-alive connection, plain or TLS, with bounded replies.
#include "engine/http/BoundedConnection.h"

#include "engine/http/HeaderText.h"
#include "engine/http/TlsLibrary.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace engine::http {

// What a reply's head says about reading its body, read once per reply.
struct ReplyHead {
    int status = 0;
    bool keep = true;
    bool chunked = false;
    // Tells "Content-Length: 0", an empty body, from no length at all, where readBody() reads
    // until the server closes.
    bool lengthGiven = false;
    std::size_t length = 0;
};

namespace {

// How much fill() grows the buffer for one read, and so how far the buffer can run past a limit
// before the check sees it.
constexpr std::size_t readChunk = 16 * 1024;
// Bounds the line with a chunk's size, including any extension after the digits.
constexpr std::size_t longestChunkLine = 64;

// Host and port of an authority "host", "host:port" or "[v6]:port"; `port` comes in as the scheme's own.
bool splitAuthority(std::string_view authority, std::string& host, std::string& port) {
    // Brackets set an IPv6 address apart from the port, as its own colons would be ambiguous:
    // "[::1]:8080" gives host "::1" and port "8080".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = std::string(authority.substr(1, close - 1));
        authority.remove_prefix(close + 1);
        if (authority.starts_with(':')) port = std::string(authority.substr(1));
        return !host.empty() && (authority.empty() || authority.starts_with(':'));
    }
    // Without a colon the whole authority is the host and `port` keeps the scheme's default;
    // "host:" leaves an empty port and fails.
    const std::size_t colon = authority.find(':');
    host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) port = std::string(authority.substr(colon + 1));
    return !host.empty() && !port.empty();
}

// The status line and the headers that decide how the body is read; false when malformed.
bool parseHead(std::string_view head, ReplyHead& out) {
    const std::size_t lineEnd = head.find('\n');
    const std::string_view statusLine = trimBlanks(head.substr(0, lineEnd));
    // In "HTTP/1.1 200 OK" index 7 is the minor version, 8 the blank and 9 to 11 the status code,
    // so 12 characters are the least that can be read.
    if (!statusLine.starts_with("HTTP/1.") || statusLine.size() < 12 || statusLine[8] != ' ') return false;
    // HTTP/1.0 closes by default and later 1.x versions keep the connection. This must be set
    // before the headers are read, so that a Connection header can override it.
    out.keep = statusLine[7] != '0';
    const auto parsed = std::from_chars(statusLine.data() + 9, statusLine.data() + 12, out.status);
    // All three characters must be digits of the code: "20 " stops early, and "-20" parses but
    // falls below 100.
    if (parsed.ec != std::errc() || parsed.ptr != statusLine.data() + 12 || out.status < 100) return false;
    std::string_view rest = head.substr(lineEnd + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = trimBlanks(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        const std::size_t colon = line.find(':');
        if (line.empty() || colon == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimBlanks(line.substr(colon + 1));
        if (sameWord(name, "content-length")) {
            if (!readLength(value, out.length)) return false;
            out.lengthGiven = true;
        } else if (sameWord(name, "transfer-encoding")) {
            out.chunked = value.find("chunked") != std::string_view::npos;
        } else if (sameWord(name, "connection")) {
            readConnection(value, out.keep);
        }
    }
    return true;
}

} // namespace

BoundedConnection::BoundedConnection(ConnectionTimeouts timeouts, ReplyLimits limits, TlsTrust trust)
    : timeouts_(timeouts), limits_(limits), trust_(std::move(trust)) {}

BoundedConnection::~BoundedConnection() { closeSocket(); }

void BoundedConnection::abort() {
    std::lock_guard lock(mutex_);
    aborted_ = true;
    // Shuts down instead of closing: this wakes a get() waiting on the socket, while the
    // descriptor stays owned by that thread. Closing it here could let its number be reused while
    // get() still works with it.
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void BoundedConnection::closeSocket() {
    // The TLS session sits on fd_, so it goes before the descriptor is closed.
    tls_.reset();
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // Dropping the origin and the buffered bytes keeps a later connection from being mistaken for
    // this one or from reading its leftovers.
    origin_.clear();
    buffer_.clear();
    at_ = 0;
    ended_ = false;
    cut_ = false;
}

Reply BoundedConnection::get(const Address& address) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool reused = fd_ >= 0 && origin_ == address.origin;
        if (!reused) {
            closeSocket();
            if (!connectTo(address.origin)) return {};
        }
        Reply reply;
        bool keep = false;
        const Outcome outcome = exchange(address, reply, keep);
        if (outcome == Outcome::Done) {
            if (!keep) closeSocket();
            return reply;
        }
        closeSocket();
        // A kept-alive connection that the server closed meanwhile ends before any byte of a
        // reply: the request goes once more on a new connection.
        if (!reused || outcome != Outcome::Stale) return {};
    }
    return {};
}

// The TCP connection and, for "https://", the TLS handshake, both within the connect timeout.
bool BoundedConnection::connectTo(const std::string& origin) {
    const bool secure = origin.starts_with("https://");
    if (!secure && !origin.starts_with("http://")) return false;
    std::string host;
    std::string port = secure ? "443" : "80";
    if (!splitAuthority(std::string_view(origin).substr(secure ? 8 : 7), host, port)) return false;
    const Deadline deadline = std::chrono::steady_clock::now() + timeouts_.connect;
    const int fd = openSocket(host, port, deadline);
    if (fd < 0) return false;
    const int yes = 1;
    // Sends the small request at once instead of holding it back to merge with later data.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (secure && !startTls(host, deadline)) {
        closeSocket();
        return false;
    }
    // Set only when the connection is fully up, so get() cannot reuse one whose handshake failed.
    origin_ = origin;
    return true;
}

// A connected socket in fd_ to the first address of `host` that answers; -1 when none does.
int BoundedConnection::openSocket(const std::string& host, const std::string& port, Deadline deadline) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
    bool connected = false;
    for (addrinfo* a = found; a && !connected; a = a->ai_next) {
        // Non-blocking, so connect() returns at once and the deadline governs the wait;
        // close-on-exec keeps the socket out of programs the process starts.
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        {
            // Checking aborted_ and publishing fd_ under one lock leaves no gap: either abort()
            // finds the descriptor and shuts it down, or this thread sees the flag and gives up.
            std::lock_guard lock(mutex_);
            if (aborted_) {
                ::close(fd);
                break;
            }
            fd_ = fd;
        }
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0 || errno == EINPROGRESS) {
            int error = 0;
            socklen_t length = sizeof error;
            pollfd p{fd, POLLOUT, 0};
            // A socket also turns writable when its connect fails, so writability alone proves
            // nothing: hang-up and error flags and the pending SO_ERROR must be clear as well.
            connected = waitFor(fd, POLLOUT, deadline) && ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR)) == 0 &&
                        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
        // Resets fd_ before the next address is tried, all of them sharing the one deadline.
        if (!connected) closeSocket();
    }
    freeaddrinfo(found);
    return connected ? fd_ : -1;
}

bool BoundedConnection::startTls(const std::string& host, Deadline deadline) {
    // Made once and kept across connections, since closeSocket() drops only the session.
    if (!tlsClient_) {
        std::string error;
        tlsClient_ = makeTlsClient(trust_, error);
        if (!tlsClient_) return false;
    }
    tls_ = tlsClient_->open(fd_, host, deadline);
    return tls_ != nullptr;
}

BoundedConnection::Outcome BoundedConnection::exchange(const Address& address, Reply& reply, bool& keep) {
    // Discards what the last reply used, so the buffer does not keep growing on a kept-alive
    // connection.
    buffer_.erase(0, at_);
    at_ = 0;
    const std::string authority = address.origin.substr(address.origin.find("://") + 3);
    const std::string request = "GET " + address.target + " HTTP/1.1\r\nHost: " + authority + "\r\n\r\n";
    // A failed send counts as stale, but get() repeats it only if the connection was a reused one.
    if (!sendRequest(request)) return Outcome::Stale;
    // The whole reply, head and body, is due within the read timeout: trickling it buys no time.
    replyDeadline_ = std::chrono::steady_clock::now() + timeouts_.read;
    std::string head;
    bool stale = false;
    if (!readHead(head, stale)) return stale ? Outcome::Stale : Outcome::Failed;
    ReplyHead parsed;
    if (!parseHead(head, parsed)) return Outcome::Failed;
    if (!readBody(parsed, reply, keep)) return Outcome::Failed;
    reply.status = parsed.status;
    return Outcome::Done;
}

bool BoundedConnection::readHead(std::string& head, bool& stale) {
    std::size_t searched = 0;
    for (;;) {
        const std::string_view bytes = std::string_view(buffer_).substr(at_);
        // Resumes a little before the bytes already searched, because the blank line may be split
        // between reads. If 100 bytes end in "\r\n\r" and "\n" follows, the search from 97 finds
        // the end there and the cut is 101.
        const std::size_t end = bytes.find("\r\n\r\n", searched > 3 ? searched - 3 : 0);
        const std::size_t bareEnd = bytes.find("\n\n", searched > 1 ? searched - 1 : 0);
        // npos is the largest value, so the minimum picks whichever blank line comes first, or
        // npos when neither is there.
        const std::size_t cut = std::min(end == std::string_view::npos ? bytes.npos : end + 4,
                                         bareEnd == std::string_view::npos ? bytes.npos : bareEnd + 2);
        if (cut != std::string_view::npos) {
            if (cut > limits_.head) return false;
            head = std::string(bytes.substr(0, cut));
            at_ += cut;
            return true;
        }
        if (bytes.size() > limits_.head) return false;
        searched = bytes.size();
        if (!fill()) {
            // `bytes` was taken before fill() resized the buffer, so its characters may no longer
            // be valid; only its size is used. A timeout leaves ended_ false and is therefore a
            // failure, not a stale connection to retry.
            stale = bytes.empty() && ended_;
            return false;
        }
    }
}

bool BoundedConnection::readBody(const ReplyHead& parsed, Reply& reply, bool& keep) {
    keep = parsed.keep;
    // These statuses carry no body, so waiting for one would only run into the timeout.
    if (parsed.status < 200 || parsed.status == 204 || parsed.status == 304) return true;
    // Chunked framing takes precedence over a Content-Length sent with it.
    if (parsed.chunked) return readChunked(reply.body);
    if (parsed.lengthGiven) {
        // The announced length is checked first, so an oversized body is refused before any of it
        // is waited for.
        if (parsed.length > limits_.body || !need(parsed.length)) return false;
        reply.body.assign(buffer_, at_, parsed.length);
        at_ += parsed.length;
        return true;
    }
    // No length: the body runs to the close.
    keep = false;
    while (fill()) {
        if (buffer_.size() - at_ > limits_.body) return false;
    }
    // fill() also stops on timeouts and errors; only a proper close shows that the body is whole.
    if (!ended_ || cut_) return false;
    reply.body.assign(buffer_, at_);
    at_ = buffer_.size();
    return true;
}

bool BoundedConnection::readChunked(std::string& body) {
    for (;;) {
        std::string line;
        if (!readLine(line, longestChunkLine)) return false;
        std::size_t size = 0;
        // Sizes are hexadecimal and parsing stops at the first other character, so "1a;x" gives 26
        // and the extension is ignored.
        const auto parsed = std::from_chars(line.data(), line.data() + line.size(), size, 16);
        if (parsed.ec != std::errc() || parsed.ptr == line.data()) return false;
        if (size == 0) break;
        // body never exceeds the limit, so the subtraction cannot wrap, whereas adding a huge size
        // to it could. With a limit of 100 and 90 bytes held, a chunk of 11 is refused. The extra
        // 2 bytes are the line end after the data.
        if (size > limits_.body - body.size() || !need(size + 2)) return false;
        body.append(buffer_, at_, size);
        at_ += size;
        // Nothing may stand between the data and its line end, or the size was wrong.
        if (!readLine(line, 0) || !line.empty()) return false;
    }
    // Trailer lines up to the blank one, within the head's limit.
    std::size_t trailer = 0;
    for (std::string line; readLine(line, limits_.head);) {
        if (line.empty()) return true;
        trailer += line.size();
        if (trailer > limits_.head) return false;
    }
    return false;
}

// The next line without its line end, of at most `most` bytes.
bool BoundedConnection::readLine(std::string& line, std::size_t most) {
    for (std::size_t searched = 0;;) {
        const std::size_t end = buffer_.find('\n', at_ + searched);
        if (end != std::string::npos) {
            std::size_t stop = end;
            if (stop > at_ && buffer_[stop - 1] == '\r') --stop;
            if (stop - at_ > most) return false;
            line.assign(buffer_, at_, stop - at_);
            at_ = end + 1;
            return true;
        }
        searched = buffer_.size() - at_;
        // The one byte beyond `most` leaves room for a '\r' whose '\n' has not arrived: at a limit
        // of 64, 65 pending bytes wait for more and 66 fail.
        if (searched > most + 1 || !fill()) return false;
    }
}

bool BoundedConnection::need(std::size_t bytes) {
    while (buffer_.size() - at_ < bytes)
        if (!fill()) return false;
    return true;
}

// Waits for more bytes and appends them; false on timeout, error, abort or the server's close.
bool BoundedConnection::fill() {
    if (ended_ || fd_ < 0) return false;
    const std::size_t had = buffer_.size();
    // Grows the buffer to receive in place, then shrinks it to what arrived, so no filler bytes
    // stay behind when the read fails.
    buffer_.resize(had + readChunk);
    std::size_t count = 0;
    const Received got = tls_ ? tls_->receive(buffer_.data() + had, readChunk, replyDeadline_, count)
                              : receiveSome(fd_, buffer_.data() + had, readChunk, replyDeadline_, count);
    buffer_.resize(had + count);
    if (got == Received::Closed) ended_ = true;
    // A TLS peer that vanishes without a close notice sets both flags: ended_ lets readHead()
    // recognise a stale connection, while cut_ makes readBody() reject a body that runs to the
    // close.
    if (got == Received::Failed && tls_ && tls_->peerGone()) ended_ = cut_ = true;
    return got == Received::Bytes;
}

bool BoundedConnection::sendRequest(std::string_view bytes) {
    // Sending has its own time limit; the reply's deadline starts only after the request is out.
    const Deadline deadline = std::chrono::steady_clock::now() + timeouts_.write;
    return tls_ ? tls_->send(bytes, deadline) : sendAll(fd_, bytes, deadline);
}

} // namespace engine::http
