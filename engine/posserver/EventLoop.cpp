// One thread's share of the position server's connections, driven by epoll.
#include "engine/posserver/EventLoop.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace engine::posserver {

namespace {

// Serves HTTP requests for many connections on one thread, waiting in epoll and never blocking on
// a socket. Bytes read are cut into requests, each is put to the handler, and the replies of one
// read gather in a loop-wide buffer that is sent or queued before another connection is served.
// After that the connection gets its next deadline or is closed, and closing destroys its state,
// so a caller must not touch it afterwards. Other threads may call stop() and read the connection
// count; the remaining state belongs to the loop's thread.
constexpr std::size_t readSize = 64 * 1024;
// Past this many reply bytes that the client has not taken, its further requests wait unread.
constexpr std::size_t mostUnsent = 64 * 1024;
// Bounds one turn of accept(), so that a flood of newcomers cannot starve the connections already
// open. The rest stay in the backlog, and epoll reports the socket again.
constexpr int acceptsPerWake = 64;
constexpr std::chrono::milliseconds acceptPause{100};

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
    }
}

} // namespace

// State of one client. It lives on the heap, so its address holds while byFd_ grows, which the
// deadline lists rely on.
struct EventLoop::Connection {
    int fd = -1;
    std::string in;       ///< the start of a request not yet complete
    HeadScan scan;        ///< how far `in` was searched
    std::string out;      ///< reply bytes the kernel has not taken yet
    std::size_t skip = 0; ///< body bytes of the last request still to drop
    bool readClosed = false;  ///< the client half-closed: answer what came, then close
    bool closeAfter = false;  ///< close once `out` is written (an error, "Connection: close")
    bool lingering = false;   ///< replies done, dropping what the client still sends
    bool answered = false;    ///< a request was answered since the deadline was last set
    // The event mask epoll holds for `fd`; watch() compares against it to save a system call.
    std::uint32_t watching = 0;
    // The deadline list this connection is in and its place there; both change together in
    // schedule().
    Deadlines* list = nullptr;
    std::list<Connection*>::iterator where;
    std::chrono::steady_clock::time_point deadline;
};

EventLoop::EventLoop(int listenSocket, const HeadLimits& limits, const LoopTimes& times, RequestHandler& handler)
    : listen_(listenSocket),
      limits_(limits),
      handler_(handler),
      request_{times.request, {}},
      idle_{times.idle, {}},
      linger_{times.linger, {}},
      in_(new char[readSize]) {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0) return;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wake_;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    // Already due, so the first turn of run() adds the listening socket.
    acceptAgainAt_ = std::chrono::steady_clock::now();
}

// The listening socket stays open here: the loops share it and its creator closes it.
EventLoop::~EventLoop() {
    for (auto& c : byFd_)
        if (c) ::close(c->fd);
    if (epoll_ >= 0) ::close(epoll_);
    if (wake_ >= 0) ::close(wake_);
}

// The flag is set before the write, so a loop woken by the eventfd finds it set. The eventfd is
// never read back, as that one wake ends the loop.
void EventLoop::stop() {
    stopping_ = true;
    const std::uint64_t one = 1;
    if (wake_ >= 0) (void)!::write(wake_, &one, sizeof one);
}

void EventLoop::run() {
    if (!ready()) return;
    epoll_event events[256];
    while (!stopping_) {
        now_ = std::chrono::steady_clock::now();
        if (!accepting_ && now_ >= acceptAgainAt_) {
            epoll_event event{};
            // Exclusive: a new connection wakes one waiting loop, not all of them.
            event.events = EPOLLIN | EPOLLEXCLUSIVE;
            event.data.fd = listen_;
            accepting_ = epoll_ctl(epoll_, EPOLL_CTL_ADD, listen_, &event) == 0;
            if (!accepting_) acceptAgainAt_ = now_ + acceptPause;
        }
        const int n = epoll_wait(epoll_, events, 256, waitMilliseconds());
        // Read again because the wait may have been long. Deadlines set while handling this batch
        // count from here.
        now_ = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == wake_) continue;
            if (fd == listen_) {
                accept();
            } else if (static_cast<std::size_t>(fd) < byFd_.size() && byFd_[fd]) {
                onEvent(*byFd_[fd], events[i].events);
            }
        }
        expire();
    }
    for (auto& c : byFd_)
        if (c) close(*c);
}

// The time until the earliest deadline or the next try at accepting, or -1 (no limit) when there
// is neither. Only the front of each list needs a look.
int EventLoop::waitMilliseconds() const {
    std::chrono::steady_clock::time_point soonest = std::chrono::steady_clock::time_point::max();
    for (const Deadlines* list : {&request_, &idle_, &linger_})
        if (!list->order.empty()) soonest = std::min(soonest, list->order.front()->deadline);
    if (!accepting_) soonest = std::min(soonest, acceptAgainAt_);
    if (soonest == std::chrono::steady_clock::time_point::max()) return -1;
    if (soonest <= now_) return 0;
    // Rounded up: with 0.4 ms left, rounding down would give 0 and the loop would spin until the
    // deadline passed.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(soonest - now_).count());
}

// Removes the socket instead of changing its mask, since epoll allows the exclusive flag only when
// adding. Left in place, the waiting newcomers would wake the loop again at once. run() adds it
// back after acceptPause.
void EventLoop::pauseAccepting() {
    // Out of descriptors: the backlog keeps the newcomers until a connection closes.
    epoll_ctl(epoll_, EPOLL_CTL_DEL, listen_, nullptr);
    accepting_ = false;
    acceptAgainAt_ = now_ + acceptPause;
}

void EventLoop::accept() {
    for (int i = 0; i < acceptsPerWake; ++i) {
        const int fd = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) pauseAccepting();
            // These concern one attempt only, so the next newcomer is tried. Other errors end the
            // turn, among them EAGAIN when the backlog is empty or another loop was quicker.
            if (errno == ECONNABORTED || errno == EINTR) continue;
            return;
        }
        const int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // Indexed by descriptor: fd 9 needs ten slots. The kernel hands out the lowest free
        // number, so the vector stays about as long as the most descriptors open at once.
        if (static_cast<std::size_t>(fd) >= byFd_.size()) byFd_.resize(static_cast<std::size_t>(fd) + 1);
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
            ::close(fd);
            continue;
        }
        c->watching = EPOLLIN;
        // The request deadline starts at the accept, so a client that connects and says nothing is
        // dropped too.
        schedule(*c, request_);
        byFd_[static_cast<std::size_t>(fd)] = std::move(c);
        open_.fetch_add(1, std::memory_order_relaxed);
    }
}

void EventLoop::onEvent(Connection& c, std::uint32_t events) {
    const int fd = c.fd;
    if (events & EPOLLOUT) {
        if (flush(c)) settle(c);
        // flush() or settle() may have closed the connection and destroyed `c`; only the copied
        // `fd` may be used to find out.
        if (!byFd_[fd]) return;
    }
    if (events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
        if (c.watching & EPOLLIN) {
            readFrom(c);
        } else if (events & (EPOLLHUP | EPOLLERR)) {
            // epoll reports these two even when not asked for. With reading off nothing else would
            // consume them, and the loop would wake without end.
            close(c);
        }
    }
}

// Reads once per event. Whatever is left makes epoll report the socket again, so a busy client
// takes turns with the others.
void EventLoop::readFrom(Connection& c) {
    const ssize_t n = ::recv(c.fd, in_.get(), readSize, 0);
    if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) close(c);
        return;
    }
    if (c.lingering) {
        if (n == 0) close(c);
        return;
    }
    if (n == 0) {
        c.readClosed = true;
    } else {
        answerAll(c, std::string_view(in_.get(), static_cast<std::size_t>(n)));
    }
    if (flush(c)) settle(c);
}

// Answers every complete request in `bytes`, joined to what was kept from before, and keeps the
// unfinished rest. With nothing kept, it parses straight from the read buffer and copies only that
// rest.
void EventLoop::answerAll(Connection& c, std::string_view bytes) {
    std::string_view data = bytes;
    const bool fromBuffer = c.in.empty();
    if (!fromBuffer) {
        c.in.append(bytes);
        data = c.in;
    }
    while (!data.empty() && !c.closeAfter) {
        if (c.skip > 0) {
            const std::size_t dropped = std::min(c.skip, data.size());
            data.remove_prefix(dropped);
            c.skip -= dropped;
        } else if (!answerOne(c, data)) {
            break;
        }
    }
    if (c.closeAfter) data = {};
    if (fromBuffer) {
        c.in.assign(data);
    } else {
        // `data` is a view of the end of `c.in`, so the difference is what was consumed: 30 bytes
        // held and 12 left means 18 go.
        c.in.erase(0, c.in.size() - data.size());
    }
}

// Takes one request off the front of `data`. False means stop: either more bytes are needed or the
// request was refused and the connection will close.
bool EventLoop::answerOne(Connection& c, std::string_view& data) {
    const HeadResult result = readHead(data, c.scan, limits_);
    if (result.kind == HeadResult::Kind::Incomplete) return false;
    body_.clear();
    c.answered = true;
    if (result.kind == HeadResult::Kind::Refused) {
        handler_.refused(result.status, body_);
        reply(result.status, body_, true, false);
        c.closeAfter = true;
        return false;
    }
    const int status = handler_.answer(result.head, body_);
    reply(status, body_, !result.head.keepAlive, result.head.oldVersion);
    data.remove_prefix(result.length);
    c.scan = {};
    // The reply does not wait for the body, which is dropped unread by the handler. With a body of
    // 10 bytes and 4 at hand, answerAll() drops 4 and leaves 6 for the next read.
    c.skip = result.head.bodyLength;
    if (!result.head.keepAlive) c.closeAfter = true;
    return true;
}

// Appends to `out_` without sending, so the replies to pipelined requests leave together and in
// order.
void EventLoop::reply(int status, std::string_view body, bool close, bool oldVersion) {
    char number[24];
    out_ += "HTTP/1.1 ";
    out_.append(number, std::to_chars(number, number + sizeof number, status).ptr);
    out_ += ' ';
    out_ += reason(status);
    out_ += "\r\nContent-Type: text/plain\r\nContent-Length: ";
    out_.append(number, std::to_chars(number, number + sizeof number, body.size()).ptr);
    if (close) {
        out_ += "\r\nConnection: close";
    } else if (oldVersion) {
        out_ += "\r\nConnection: keep-alive";
    }
    out_ += "\r\n\r\n";
    out_ += body;
}

// Sends what is queued, then the new replies. False means the connection was closed and `c` is
// gone. On every path `out_` ends empty, or the next connection would be sent these replies.
bool EventLoop::flush(Connection& c) {
    if (!c.out.empty()) {
        // Older bytes must go first, so new replies join the queue behind them.
        c.out += out_;
        out_.clear();
    }
    std::string& pending = c.out.empty() ? out_ : c.out;
    std::size_t sent = 0;
    while (sent < pending.size()) {
        const ssize_t n = ::send(c.fd, pending.data() + sent, pending.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            out_.clear();
            close(c);
            return false;
        }
    }
    // Sent directly from `out_`; only the remainder is copied. Of 300 bytes with 200 taken, the
    // last 100 wait in `c.out`.
    if (&pending == &out_) {
        c.out.assign(out_, sent);
        out_.clear();
    } else {
        c.out.erase(0, sent);
    }
    return true;
}

// Decides what the connection waits for next, once its replies so far are with the kernel or queued.
void EventLoop::settle(Connection& c) {
    if (c.lingering) return;
    // The client may still be sending, so the connection lingers. After a half-close nothing more
    // can come, and the next case closes it directly.
    if (c.out.empty() && c.closeAfter && !c.readClosed) {
        startLinger(c);
        return;
    }
    if (c.out.empty() && (c.closeAfter || c.readClosed)) {
        close(c);
        return;
    }
    // A deadline runs from a request's first byte to its reply: bytes of the same unfinished
    // request do not move it, so trickling them buys no time.
    if (c.out.empty() && c.in.empty()) {
        schedule(c, idle_);
    } else if (c.list != &request_ || c.answered) {
        schedule(c, request_);
    }
    c.answered = false;
    watch(c);
}

void EventLoop::watch(Connection& c) {
    std::uint32_t wanted = 0;
    // Reading stops after a half-close, since the end of the stream would be reported forever, and
    // while too many replies are unsent, which pushes back on the client.
    if (c.lingering || (!c.readClosed && !c.closeAfter && c.out.size() <= mostUnsent)) wanted |= EPOLLIN;
    if (!c.out.empty()) wanted |= EPOLLOUT;
    if (wanted == c.watching) return;
    epoll_event event{};
    event.events = wanted;
    event.data.fd = c.fd;
    epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &event);
    c.watching = wanted;
}

// Ends the sending side so that the client sees the replies are complete, then reads and drops
// until the client closes or the linger time is up.
void EventLoop::startLinger(Connection& c) {
    ::shutdown(c.fd, SHUT_WR);
    c.lingering = true;
    c.in.clear();
    schedule(c, linger_);
    watch(c);
}

// Appending keeps a list sorted, because its entries share one length and `now_` does not run
// backwards.
void EventLoop::schedule(Connection& c, Deadlines& list) {
    c.deadline = now_ + list.length;
    if (c.list) {
        // Moves the node without allocating, and `c.where` stays valid even when the list changes.
        list.order.splice(list.order.end(), c.list->order, c.where);
    } else {
        c.where = list.order.insert(list.order.end(), &c);
    }
    c.list = &list;
}

void EventLoop::expire() {
    // close() removes the front entry, which is what moves this loop on.
    for (Deadlines* list : {&request_, &idle_, &linger_}) {
        while (!list->order.empty() && list->order.front()->deadline <= now_) close(*list->order.front());
    }
}

// Destroys `c`. Its list entry must go first, or expire() would later follow a dangling pointer.
// Closing the descriptor also takes it out of the epoll set.
void EventLoop::close(Connection& c) {
    const int fd = c.fd;
    if (c.list) c.list->order.erase(c.where);
    ::close(fd);
    open_.fetch_sub(1, std::memory_order_relaxed);
    byFd_[static_cast<std::size_t>(fd)].reset();
}

} // namespace engine::posserver
