// What the game's connections make of the replies servers send, over plain TCP and over TLS
// alike: well-formed ones of every framing, and ones that never end or trickle, which fail
// within the reply bounds and drop the connection.
#include "engine/http/Connection.h"
#include "tests/engine/http/ScriptedServer.h"
#include "tests/engine/http/TestCertificates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using tests::ScriptedServer;

// Sends `head` and then `repeat` again and again until the client goes away.
bool endless(const ScriptedServer::Writer& out, const std::string& head, const std::string& repeat) {
    if (!out.send(head)) return false;
    while (out.send(repeat)) {
    }
    return false;
}

// Each case runs against a plain server and against a TLS one with a certificate of the test's
// own authority, which the client is told to trust.
class ConnectionRepliesTest : public testing::TestWithParam<bool> {
protected:
    bool secure() const { return GetParam(); }
    std::unique_ptr<ScriptedServer> serve(ScriptedServer::Script script) {
        return std::make_unique<ScriptedServer>(
            std::move(script), secure() ? tests::serverContext(authority_.issue("DNS:localhost,IP:127.0.0.1")) : nullptr);
    }
    engine::http::Connection connect(engine::http::ConnectionTimeouts timeouts = {}) {
        return engine::http::Connection(timeouts, {}, engine::http::TlsTrust{authority_.pem()});
    }

private:
    tests::TestAuthority authority_;
};

TEST_P(ConnectionRepliesTest, EachFramingOfABodyIsRead) {
    auto server = serve([](const std::string& target, const ScriptedServer::Writer& out) {
        if (target == "/length") return out.send("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n4.5");
        if (target == "/chunked")
            return out.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n-1\r\n2;ext=1\r\n.5\r\n0\r\nX: t\r\n\r\n");
        // Kept alive by what it says, closed by what it does: the next request finds it gone.
        if (target == "/then-close") return out.send("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n8") && false;
        // Closing is asked among other options and the socket is left open: the client must
        // still not send another request on it.
        if (target == "/close-listed")
            return out.send("HTTP/1.1 200 OK\r\nConnection: Upgrade, close\r\nContent-Length: 1\r\n\r\n9");
        if (target == "/close") {
            out.send("HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n\r\nnot here");
            return false;
        }
        return out.send("HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\n7") && false;
    });
    auto connection = connect();
    struct Row {
        const char* path;
        int status;
        const char* body;
    };
    const Row rows[] = {{"/length", 200, "4.5"}, {"/chunked", 200, "-1.5"}, {"/close", 404, "not here"},
                        {"/old", 200, "7"},      {"/length", 200, "4.5"},   {"/length", 200, "4.5"},
                        {"/then-close", 200, "8"}, {"/length", 200, "4.5"}, {"/close-listed", 200, "9"},
                        {"/length", 200, "4.5"}};
    for (const Row& row : rows) {
        const auto reply = connection.get(server->address(row.path));
        EXPECT_EQ(reply.status, row.status) << row.path;
        EXPECT_EQ(reply.body, row.body) << row.path;
    }
    // A connection per close ("/close", "/old", "/then-close", "/close-listed"), the request
    // after "/then-close" sent again on a new connection.
    EXPECT_EQ(server->accepted(), 5);
}

TEST_P(ConnectionRepliesTest, RepliesWithoutEndFailAndDropTheConnection) {
    const std::string kilobyte(1024, 'a');
    auto server = serve([&](const std::string& target, const ScriptedServer::Writer& out) {
        if (target == "/huge-length") return endless(out, "HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\n", kilobyte);
        if (target == "/endless-chunks")
            return endless(out, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "400\r\n" + kilobyte + "\r\n");
        if (target == "/endless-headers") return endless(out, "HTTP/1.1 200 OK\r\n", "X-More: " + kilobyte + "\r\n");
        if (target == "/endless-line") return endless(out, "HTTP/1.1 200 OK\r\nX-Long: ", kilobyte);
        if (target == "/endless-until-close") return endless(out, "HTTP/1.1 200 OK\r\n\r\n", kilobyte);
        if (target == "/endless-trailer")
            return endless(out, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n5\r\n0\r\n", "X: " + kilobyte + "\r\n");
        return out.send("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n0");
    });
    auto connection = connect();
    int ended = 0;
    for (const char* path : {"/huge-length", "/endless-chunks", "/endless-headers", "/endless-line",
                             "/endless-until-close", "/endless-trailer"}) {
        const auto reply = connection.get(server->address(path));
        EXPECT_EQ(reply.status, 0) << path;
        EXPECT_EQ(reply.body, "") << path;
        // The server's endless reply stops only when the game's side has closed.
        ++ended;
        for (int wait = 0; wait < 200 && server->ended() < ended; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(server->ended(), ended) << path << ": the connection is dropped";
        EXPECT_EQ(connection.get(server->address("/fine")).body, "0") << "after " << path;
    }
}

// A byte every 20 ms would take minutes to reach the head's bound: the read timeout is for the
// whole reply, so the request fails when it runs out, however steadily bytes come.
TEST_P(ConnectionRepliesTest, ATricklingReplyFailsAtTheReadTimeout) {
    auto server = serve([](const std::string& target, const ScriptedServer::Writer& out) {
        if (target == "/fine") return out.send("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n0");
        const std::string head = target == "/head" ? "HTTP/1.1 200 OK\r\nX-Slow: " : "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n";
        if (!out.send(head)) return false;
        while (out.send("a")) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return false;
    });
    engine::http::ConnectionTimeouts timeouts;
    timeouts.read = std::chrono::milliseconds(300);
    auto connection = connect(timeouts);
    for (const char* path : {"/head", "/body"}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(connection.get(server->address(path)).status, 0) << path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << path << ": the deadline was not kept";
        EXPECT_EQ(connection.get(server->address("/fine")).body, "0") << "after " << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, ConnectionRepliesTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Tls" : "Plain"; });

} // namespace
