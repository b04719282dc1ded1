// Fuzz target: arbitrary bytes sent to the position server must get an answer or a closed
// connection, never a crash, and never a kept position that is not a number.
#include "engine/posserver/PositionServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

engine::posserver::PositionServer& server() {
    static const auto running = [] {
        engine::posserver::ServerSettings settings;
        settings.port = 0;
        settings.threads = 4;
        auto s = std::make_unique<engine::posserver::PositionServer>(settings);
        if (s->start()) std::abort();
        return s;
    }();
    return *running;
}

// Sends `bytes` on a fresh loopback connection and returns what came back within 2 s. Fuzzed
// bytes end with a half-close so that an incomplete request does not hold the connection open.
std::string exchange(int port, const std::uint8_t* bytes, std::size_t size, bool endWriting) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) std::abort();
    timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    const int connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (connected == 0) {
        (void)::send(fd, bytes, size, MSG_NOSIGNAL);
        if (endWriting) ::shutdown(fd, SHUT_WR);
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return reply;
}

std::string readBack(int port, const char* path) {
    const std::string request = std::string("GET /orvball/") + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    const std::string reply =
        exchange(port, reinterpret_cast<const std::uint8_t*>(request.data()), request.size(), false);
    const auto body = reply.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : reply.substr(body + 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& s = server();
    exchange(s.port(), data, size, true);
    const std::string x = readBack(s.port(), "readx.php");
    if (x != "0" && !engine::posserver::acceptableNumber(x)) std::abort();
    return 0;
}
