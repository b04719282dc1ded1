// Fuzz target: whatever bytes a server sends as its reply, the game's connection ends within
// its timeouts with no reply or one within its bounds, never a crash, a hang or a body past the
// cap. Plain and TLS connections share this reader, so plain bytes reach all of it.
#include "engine/http/Connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

struct Listener {
    int fd = -1;
    int port = 0;
};

// A loopback socket that listens for the whole run; each input is one connection to it.
const Listener& listener() {
    static const Listener listening = [] {
        Listener made;
        made.fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (made.fd < 0 || ::bind(made.fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(made.fd, 16) != 0 ||
            ::getsockname(made.fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        made.port = ntohs(address.sin_port);
        return made;
    }();
    return listening;
}

// Takes the one connection, reads its request head and answers with `reply`, then closes.
void answer(int listening, const std::uint8_t* reply, std::size_t size) {
    pollfd p{listening, POLLIN, 0};
    if (::poll(&p, 1, 2000) != 1) return;
    const int fd = ::accept(listening, nullptr, nullptr);
    if (fd < 0) return;
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd in{fd, POLLIN, 0};
        const ssize_t n = ::poll(&in, 1, 2000) == 1 ? ::recv(fd, buffer, sizeof buffer, 0) : -1;
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    (void)::send(fd, reply, size, MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Listener& listening = listener();
    engine::http::ConnectionTimeouts timeouts;
    timeouts.connect = std::chrono::milliseconds(500);
    timeouts.read = std::chrono::milliseconds(200);
    timeouts.write = std::chrono::milliseconds(200);
    const engine::http::ReplyLimits limits;
    std::thread server([&] { answer(listening.fd, data, size); });
    engine::http::Connection connection(timeouts, limits);
    const engine::http::Reply reply = connection.get("http://127.0.0.1:" + std::to_string(listening.port) + "/orvball/readx.php");
    server.join();
    if (reply.status == 0 && !reply.body.empty()) std::abort();
    if (reply.status != 0 && (reply.status < 100 || reply.status > 999 || reply.body.size() > limits.body)) std::abort();
    return 0;
}
