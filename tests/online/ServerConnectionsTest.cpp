// The position server's connections: slow and silent clients, malformed, pipelined and
// half-closed requests, the limits of a head, and what keeps a connection open.
#include "engine/http/Connection.h"
#include "engine/posserver/PositionServer.h"
#include "tests/online/RawClient.h"

#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tests::RawClient;

// `head` holds the status line and the header lines, each with its line end, without the blank
// line that follows.
struct Answer {
    int status = 0;
    std::string head;
    std::string body;
};

// The replies one after another in `bytes`, as far as they are whole.
std::vector<Answer> splitReplies(std::string_view bytes) {
    std::vector<Answer> answers;
    // Stops at the first reply that is cut short, so a caller that reads in pieces must pass
    // everything received so far, not just the newest piece.
    while (bytes.starts_with("HTTP/1.1 ")) {
        const std::size_t end = bytes.find("\r\n\r\n");
        if (end == std::string_view::npos) break;
        Answer a;
        a.head = std::string(bytes.substr(0, end + 2));
        // "HTTP/1.1 " is 9 characters long, so the three status digits are at 9 to 11.
        std::from_chars(bytes.data() + 9, bytes.data() + 12, a.status);
        const std::size_t field = a.head.find("Content-Length: ");
        std::size_t length = 0;
        // 16 is the length of "Content-Length: ". A reply without that header is taken to have no
        // body.
        if (field != std::string::npos) std::from_chars(a.head.data() + field + 16, a.head.data() + a.head.size(), length);
        if (bytes.size() < end + 4 + length) break;
        a.body = std::string(bytes.substr(end + 4, length));
        answers.push_back(std::move(a));
        // The 4 skips the blank line's "\r\n\r\n". For "HTTP/1.1 200 OK\r\nContent-Length:
        // 2\r\n\r\nOK", `end` is 34, the body starts at 38, and 40 bytes are dropped.
        bytes.remove_prefix(end + 4 + length);
    }
    return answers;
}

// Each line in `headers` must bring its own "\r\n"; the blank line that ends the head is added
// here. Passing `headers` replaces the default Host line, it does not add to it.
std::string request(const std::string& path, const std::string& headers = "Host: x\r\n") {
    return "GET /orvball/" + path + " HTTP/1.1\r\n" + headers + "\r\n";
}

class ServerConnectionsTest : public ::testing::Test {
protected:
    // Two loops, as on a small machine, and deadlines far beyond what a test waits for a reply,
    // so that a reply that comes at all came at once.
    void startServer(std::chrono::milliseconds requestDeadline = 30s) {
        engine::posserver::ServerSettings settings;
        settings.port = 0;
        settings.threads = 2;
        settings.times.request = requestDeadline;
        // A test may call this again after `SetUp`: the new server is built first, then the
        // assignment destroys the one before it. Clients must take the port from `server`
        // afterwards.
        server = std::make_unique<engine::posserver::PositionServer>(settings);
        const auto error = server->start();
        ASSERT_FALSE(error) << *error;
    }
    void SetUp() override { startServer(); }

    std::unique_ptr<engine::posserver::PositionServer> server;
};

TEST_F(ServerConnectionsTest, BadRequestsAreAnsweredAtOnceAndClosed) {
    struct Row {
        const char* what;
        std::string bytes;
        int status;
    };
    std::string headers64;
    // Exactly 64 lines: alone they must pass, as checked at the end of the test, and with a Host
    // line added they make 65 and must be refused.
    for (int i = 0; i < 64; ++i) headers64 += "X-" + std::to_string(i) + ": v\r\n";
    // The 9000-byte pads exceed the 8192 bytes allowed for one line. The last row stays under that
    // with each of its five lines of about 8000 bytes, but together they come to some 40,000, over
    // the 32,768 for a head, so only the total can refuse it.
    const Row rows[] = {
        {"not HTTP", "garbage\r\n\r\n", 400},
        {"no version", "GET /orvball/readx.php\r\n\r\n", 400},
        {"HTTP/2 text", "GET /orvball/readx.php HTTP/2.0\r\n\r\n", 505},
        {"header without a colon", request("readx.php", "Host x\r\n"), 400},
        {"chunked body", request("readx.php", "Transfer-Encoding: chunked\r\n"), 501},
        {"body too long", request("readx.php", "Content-Length: 5000\r\n"), 413},
        {"two lengths", request("readx.php", "Content-Length: 1\r\nContent-Length: 2\r\n"), 400},
        {"request line over 8 KiB", request("readx.php?pad=" + std::string(9000, 'a')), 414},
        {"header line over 8 KiB", request("readx.php", "X-Pad: " + std::string(9000, 'a') + "\r\n"), 431},
        {"65 header lines", request("readx.php", headers64 + "Host: x\r\n"), 431},
        {"head over 32 KiB in all", request("readx.php", std::string(5, 'x') + ": " + std::string(8000, 'a') +
                                                              "\r\nA: " + std::string(8000, 'a') + "\r\nB: " +
                                                              std::string(8000, 'a') + "\r\nC: " +
                                                              std::string(8000, 'a') + "\r\nD: " +
                                                              std::string(8000, 'a') + "\r\n"), 431},
    };
    for (const Row& row : rows) {
        RawClient client(server->port());
        ASSERT_TRUE(client.open()) << row.what;
        ASSERT_TRUE(client.send(row.bytes)) << row.what;
        bool closed = false;
        // The 3 seconds are far below the 30-second request deadline, so a close seen here comes
        // from the refusal and not from a timeout.
        const auto answers = splitReplies(client.receive(3s, &closed));
        ASSERT_EQ(answers.size(), 1u) << row.what;
        EXPECT_EQ(answers[0].status, row.status) << row.what;
        EXPECT_NE(answers[0].head.find("Connection: close"), std::string::npos) << row.what;
        EXPECT_TRUE(closed) << row.what;
    }
    RawClient sixtyFour(server->port());
    ASSERT_TRUE(sixtyFour.send(request("readx.php", headers64)));
    // This connection stays open, so reading until it closes would wait out the full time. The
    // stop text is the end of the head plus the body "0", x on a server nobody has written to.
    const auto answers = splitReplies(sixtyFour.receiveUntil("\r\n\r\n0", 3s));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, 200) << "64 header lines are within the limit";
}

TEST_F(ServerConnectionsTest, PipelinedRequestsAreAllAnsweredInOrder) {
    std::string bytes;
    for (int i = 1; i <= 100; ++i) bytes += request("ajaxwrite.php?x=" + std::to_string(i) + "&y=0") + request("readx.php");
    RawClient client(server->port());
    ASSERT_TRUE(client.send(bytes));
    std::string got;
    std::vector<Answer> answers;
    // A piece can end in the middle of a reply, so all bytes so far are split anew each time. The
    // loop ends at 200 replies or after 50 rounds.
    for (int tries = 0; tries < 50 && answers.size() < 200; ++tries) {
        got += client.receive(100ms);
        answers = splitReplies(got);
    }
    ASSERT_EQ(answers.size(), 200u);
    for (int i = 1; i <= 100; ++i) {
        // Each i sent a write and then a read, so their replies are at 2i-2 and 2i-1: 0 and 1 for
        // the first pair, 198 and 199 for the last.
        EXPECT_EQ(answers[2 * i - 2].body, "OK") << i;
        EXPECT_EQ(answers[2 * i - 1].body, std::to_string(i)) << "each read sees the write before it";
    }
    EXPECT_EQ(server->counts().writes, 100u);
}

TEST_F(ServerConnectionsTest, HalfClosedRequestsAreAnsweredThenTheConnectionCloses) {
    struct Row {
        const char* what;
        std::string bytes;
        std::vector<std::string> bodies;
    };
    // The rows share one server and depend on their order: the first row's write supplies the 2.5,
    // the 1 and the write count of 1 that later rows expect.
    const Row rows[] = {
        {"one write", request("ajaxwrite.php?x=2.5&y=1"), {"OK"}},
        {"three pipelined", request("readx.php") + request("ready.php") + request("ajax.php"), {"2.5", "1", "1"}},
        {"bare LF lines", "GET /orvball/readx.php HTTP/1.1\nHost: x\n\n", {"2.5"}},
        {"an unfinished request", "GET /orvball/readx.php HTTP/1.1\r\nHost:", {}},
        {"a finished and an unfinished one", request("ready.php") + "GET /orv", {"1"}},
    };
    for (const Row& row : rows) {
        RawClient client(server->port());
        ASSERT_TRUE(client.send(row.bytes)) << row.what;
        // Ends the client's sending side only, so the server sees the end of input while its
        // replies can still come back.
        client.endWriting();
        bool closed = false;
        const auto answers = splitReplies(client.receive(3s, &closed));
        ASSERT_EQ(answers.size(), row.bodies.size()) << row.what;
        for (std::size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i].body, row.bodies[i]) << row.what;
        EXPECT_TRUE(closed) << row.what;
    }
}

TEST_F(ServerConnectionsTest, ConnectionsStayOpenAsTheRequestAsks) {
    struct Row {
        const char* what;
        std::string line;
        std::string headers;
        bool staysOpen;
        const char* replyHeader;  // expected among the reply's header lines, or ""
    };
    const Row rows[] = {
        {"HTTP/1.1 keeps", "HTTP/1.1", "Host: x\r\n", true, ""},
        {"HTTP/1.1 asked to close", "HTTP/1.1", "Connection: close\r\n", false, "Connection: close"},
        {"HTTP/1.0 closes", "HTTP/1.0", "", false, "Connection: close"},
        {"HTTP/1.0 asked to keep", "HTTP/1.0", "Connection: Keep-Alive\r\n", true, "Connection: keep-alive"},
    };
    for (const Row& row : rows) {
        RawClient client(server->port());
        // Written out by hand because `request()` always says HTTP/1.1.
        const std::string one = "GET /orvball/readx.php " + row.line + "\r\n" + row.headers + "\r\n";
        ASSERT_TRUE(client.send(one)) << row.what;
        const auto first = splitReplies(client.receiveUntil("\r\n\r\n0", 3s));
        ASSERT_EQ(first.size(), 1u) << row.what;
        // An empty `replyHeader` is found at position 0, so such a row passes whatever the head
        // holds.
        EXPECT_NE(first[0].head.find(row.replyHeader), std::string::npos) << row.what;
        // The result is not checked: where the server closes after the first reply, this send may
        // fail or succeed depending on whether the close has arrived yet. The second receive
        // decides.
        client.send(one);
        bool closed = false;
        // An open connection falls silent after its reply, so a short wait is enough; where a
        // close is expected, the longer wait ends as soon as it comes.
        const auto second = splitReplies(client.receive(row.staysOpen ? 300ms : 3s, &closed));
        EXPECT_EQ(second.size(), row.staysOpen ? 1u : 0u) << row.what;
        EXPECT_EQ(closed, !row.staysOpen) << row.what;
    }
}

// Clients that trickle a request, a header line at a time: they hold no thread, they are cut off
// at the request's deadline however often they send, and everyone else is served meanwhile.
TEST_F(ServerConnectionsTest, TricklingClientsAreCutOffAndOthersServedMeanwhile) {
    startServer(1s);
    const std::size_t limit = tests::raiseDescriptorLimit();
    // Each client takes two descriptors, its own end and the server's, since both live in this
    // process, and 64 are left for everything else. A limit of 1024 gives 480 clients; from 1264
    // on it is the full 600.
    const std::size_t count = std::min<std::size_t>(600, (limit - 64) / 2);
    std::vector<std::unique_ptr<RawClient>> slow;
    for (std::size_t i = 0; i < count; ++i) {
        slow.push_back(std::make_unique<RawClient>(server->port()));
        ASSERT_TRUE(slow.back()->open()) << i;
        ASSERT_TRUE(slow.back()->send("GET /orvball/readx.php HTTP/1.1\r\n")) << i;
    }
    // A client's connect can complete before the server has accepted it, so the count is given up
    // to 2 seconds to catch up.
    for (int wait = 0; wait < 200 && server->connections() < count; ++wait) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(server->connections(), count) << "each slow client holds a connection, and no thread";
    engine::http::Connection other;
    std::size_t stillSending = count;
    // Three seconds of a header line every 100 ms each: three times the deadline.
    for (int round = 0; round < 30; ++round) {
        stillSending = 0;
        // A send fails once the server has closed the connection, so this counts the clients not
        // yet known to be cut off.
        for (auto& client : slow) stillSending += client->send("X-Slow: 1\r\n") ? 1 : 0;
        if (round % 5 == 0) {
            const auto reply = other.get(server->baseAddress() + "ajaxwrite.php?x=" + std::to_string(round) + "&y=1");
            EXPECT_EQ(reply.status, 200) << "round " << round << ", " << stillSending << " slow clients sending";
        }
        std::this_thread::sleep_for(100ms);
    }
    std::size_t closedWithoutReply = 0;
    for (auto& client : slow) {
        bool closed = false;
        // `receive` runs before `closed` is read, because `&&` evaluates its left side first. An
        // end of stream and a reset both count as closed, and the reset is likely here, as the
        // client went on sending.
        closedWithoutReply += client->receive(50ms, &closed).empty() && closed ? 1 : 0;
    }
    EXPECT_EQ(closedWithoutReply, count) << "every trickling client is cut off at its deadline";
    // The six writes are those of rounds 0, 5, 10, 15, 20 and 25; the trickled requests add none.
    EXPECT_EQ(server->counts().writes, 6u);
}

} // namespace
