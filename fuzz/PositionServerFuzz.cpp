// Fuzz target: arbitrary bytes sent to the position server must get answers and a closed
// connection within its deadlines, never a crash or a hang, and never a kept position that is
// not a number.
#include "engine/posserver/PositionServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

engine::posserver::PositionServer& server() {
    static const auto running = [] {
        engine::posserver::ServerSettings settings;
        settings.port = 0;
        settings.threads = 2;
        // Short, so that an unfinished request ends soon and every exchange can wait for its end.
        settings.times.request = std::chrono::milliseconds(50);
        settings.times.idle = std::chrono::milliseconds(50);
        settings.times.linger = std::chrono::milliseconds(50);
        auto s = std::make_unique<engine::posserver::PositionServer>(settings);
        if (s->start()) std::abort();
        return s;
    }();
    return *running;
}

// Sends `bytes` on a fresh loopback connection, half-closed after them when `endWriting`, and
// returns what came back until the server closed. The server must close within 2 s: answered
// requests leave an idle connection, unfinished ones a request deadline, both far shorter.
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
        ssize_t n = 0;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<std::size_t>(n));
        if (n < 0 && errno != ECONNRESET) std::abort();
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
    // The first byte picks whether the client half-closes, so both endings are tried.
    const bool endWriting = size > 0 && (data[0] & 1) != 0;
    const std::string reply = exchange(s.port(), data + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0, endWriting);
    if (!reply.empty() && reply.rfind("HTTP/1.1 ", 0) != 0) std::abort();
    const std::string x = readBack(s.port(), "readx.php");
    if (x != "0" && !engine::posserver::acceptableNumber(x)) std::abort();
    return 0;
}
