// Waiting socket calls with deadlines, for the game's client connections.
#include "engine/http/Socket.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace engine::http {

bool waitFor(int fd, short events, Deadline deadline) {
    for (;;) {
        // Recomputed on each pass, so interrupted polls do not stretch the wait. Rounding up turns
        // 0.3 ms left into 1 rather than 0, which would give up before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready == 1) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// Tries to send before it waits, so the deadline counts only once the socket's buffer is full.
// After a false return, part of `bytes` may already be sent.
bool sendAll(int fd, std::string_view bytes, Deadline deadline) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, deadline)) continue;
        return false;
    }
    return true;
}

// `most` must be above 0: a recv() of zero bytes returns 0, which reads here as Closed.
Received receiveSome(int fd, char* into, std::size_t most, Deadline deadline, std::size_t& count) {
    count = 0;
    for (;;) {
        const ssize_t n = ::recv(fd, into, most, 0);
        if (n > 0) {
            count = static_cast<std::size_t>(n);
            return Received::Bytes;
        }
        // Zero is tested first because recv() sets errno only when it returns -1.
        if (n == 0 || errno == ECONNRESET) return Received::Closed;
        if (errno == EINTR) continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(fd, POLLIN, deadline)) return Received::Failed;
    }
}

} // namespace engine::http
